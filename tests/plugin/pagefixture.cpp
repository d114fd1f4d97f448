/*
 * Runs the plug-in's page against a real Configurator on a private copy of the example folder. A
 * test may first rewrite the copied files, then calls load, which opens the folder, sets up the
 * page and fills its table. After that it clicks, edits and opens menus through the helpers, and
 * checks the table, the node references or the saved file. The page talks to the Configurator
 * through PageCore, which passes calls on and can hide the node container.
 */
#include "pagefixture.h"

#include "core/calculationengineaction.h"
#include "plugin/zav_calculationengineplugingui.h"

#include <configlib/cfgnode.h>
#include <configlib/cfgnodereference.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>
#include <configurator/configurationfolder.h>
#include <configurator/configurator.h>
#include <interfaces/zav_cfg_nodecontainer.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>
#include <tasklib/taskhandler.h>
#include <tasklib/variabletrigger.h>
#include <tasklib/tasksxmlparser.h>
#include <widgetlib/zav_tableview.h>

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QMenu>
#include <QtTest>

namespace {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the node itself and all nodes below it. A type that never occurs has no key in the map,
// rather than a zero.
void countReferences(const CfgNode *node, QMap<int, int> &counts)
{
    for (CfgNodeReference *reference : node->getReferences())
        ++counts[reference->getType()];
    for (const CfgNode *child : node->getChildren())
        countReferences(child, counts);
}

} // namespace

// Keeps a plain pointer and does not own the configurator, which must outlive this object.
PageCore::PageCore(Configurator *configurator)
    : m_configurator(configurator)
{
}

void PageCore::notifyConfigurationChanged()
{
    m_configurator->notifyConfigurationChanged();
}

tagEnumStatusCode PageCore::getConfigurationFolderName(QString &name)
{
    return m_configurator->getConfigurationFolderName(name);
}

tagEnumStatusCode PageCore::getNodeContainer(ZAV_CFG_NodeContainer *&container)
{
    // With this flag set the page is refused the container, and the caller's pointer is left
    // untouched.
    if (withoutRoot)
        return EnumStatusCode_Bad;
    return m_configurator->getNodeContainer(container);
}

tagEnumStatusCode PageCore::registerTaskSettings(TaskSettings *settings)
{
    return m_configurator->registerTaskSettings(settings);
}

tagEnumStatusCode PageCore::getTaskHandler(TaskHandler *&handler)
{
    return m_configurator->getTaskHandler(handler);
}

void PageCore::setStatusText(const QString &text)
{
    m_configurator->setStatusText(text);
}

void PageCore::notifyActionChanged()
{
    m_configurator->notifyActionChanged();
}

PageFixture::PageFixture()
    : core(new Configurator)
    , pageCore(core.get())
{
    const QString source = QStringLiteral(ZAV_SOURCE_DIR "/examples");
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The relative path keeps the subfolders, so Tasks/Subscriptions.txt lands under Tasks in
        // the copy. The folder must be made first, because QFile::copy creates none.
        const QString copy = dir.filePath(QDir(source).relativeFilePath(file));
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::copy(file, copy);
        // A copy takes over the permissions of its source, so a read-only example would otherwise
        // make later writes fail.
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

PageFixture::~PageFixture()
{
    if (page) {
        // The page goes before the configurator, because its settings are registered there and its
        // calls through pageCore end there.
        page->clear();
        delete page;
    }
    core.reset();
}

QString PageFixture::folder() const
{
    return dir.path();
}

QString PageFixture::subscriptionFile() const
{
    return dir.filePath(QStringLiteral("Tasks/Subscriptions.txt"));
}

// Replaces the whole file. The path is relative to the copied folder, and the folder it names must
// already exist.
void PageFixture::writeFile(const QString &relative, const QByteArray &data)
{
    QFile file(dir.filePath(relative));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), qint64(data.size()));
}

// Edits Tasks.xml on disk, so it has to run before the first load. Later loads take the document
// of the folder already opened and do not read the file again.
void PageFixture::setEngineEntry(bool on)
{
    const QString path = dir.filePath(QStringLiteral("Tasks.xml"));
    QDomDocument document;
    Error error;
    QVERIFY2(TasksXmlParser::ReadDocument(path, document, error) == EnumStatusCode_Good,
             qPrintable(error.getText()));
    TasksXmlParser parser(nullptr, &document);
    bool changed = false;
    if (on) {
        parser.addLibrary(QStringLiteral("LibraryID_CalculationEngine"), QStringLiteral("CalculationEngine"),
                          QStringLiteral(".\\ZAV_AO_CalculationEngine.dll"), changed, QString(), QStringList());
    } else {
        parser.removeLibrary(QStringLiteral("CalculationEngine"), changed);
    }
    QVERIFY(TasksXmlParser::WriteDocument(path, document, error) == EnumStatusCode_Good);
}

void PageFixture::setActionLines(const QStringList &lines)
{
    const QString text = QString::fromUtf8(readBytes(subscriptionFile()));
    QStringList kept;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Both forms of an action line are dropped, the plain one and the one marked with "#!".
        // Other lines stay in their order.
        if (!line.startsWith(QLatin1String("PROCESSING\t")) && !line.startsWith(QLatin1String("#!PROCESSING\t")))
            kept << line;
    }
    // Trailing blanks go so that the new lines follow directly. "A", an action line and two empty
    // lines, with "L" as the new line, become "A\nL\n".
    while (!kept.isEmpty() && kept.last().isEmpty())
        kept.removeLast();
    QString result = kept.join(QLatin1Char('\n')) + QLatin1Char('\n');
    for (const QString &line : lines)
        result += line + QLatin1Char('\n');
    writeFile(QStringLiteral("Tasks/Subscriptions.txt"), result.toUtf8());
}

void PageFixture::copyActionLine(const QString &actionId, const QString &copyId, const QString &state)
{
    const QString text = QString::fromUtf8(readBytes(subscriptionFile()));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QStringList fields = line.split(QLatin1Char('\t'));
        // endsWith also accepts the "#!" form as a source, and the first field is then rewritten,
        // so the copy takes the plain form. More than two fields are required because the first
        // three are replaced.
        if (fields.size() > 2 && fields.at(0).endsWith(QLatin1String("PROCESSING")) && fields.at(1) == actionId) {
            fields[0] = QStringLiteral("PROCESSING");
            fields[1] = copyId;
            fields[2] = state;
            // The copy is appended to the text as it is, so the file must end with a line break,
            // as setActionLines leaves it.
            writeFile(QStringLiteral("Tasks/Subscriptions.txt"),
                      (text + fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no line of %1").arg(actionId)));
}

// Answers for the first placeholder that has a reference and looks no further. An unknown trigger,
// one of another kind or one without placeholders gives false.
bool PageFixture::variablePlaceholdersOn(const QString &triggerId) const
{
    auto *trigger = qobject_cast<VariableTrigger *>(handler()->getTrigger(triggerId));
    for (ActionTextBlock *block : trigger ? trigger->getTextBlocks() : QMap<int, ActionTextBlock *>()) {
        if (block->isPlaceholder() && block->getPlaceHolderReference())
            return block->getPlaceHolderReference()->getStatus();
    }
    return false;
}

// May be called again: the opened folder and the page are kept, while init, the loading of the
// actions and populate are repeated. On failure it prints the error text and returns false, except
// when just the window does not become active.
bool PageFixture::load(bool show)
{
    Error error;
    if (!core->folder()) {
        std::unique_ptr<ConfigurationFolder> opened = ConfigurationFolder::read(folder(), error);
        if (!opened) {
            qWarning().noquote() << error.getText();
            return false;
        }
        core->openFolder(std::move(opened));
    }

    if (!page) {
        page = new ZAV_CalculationEnginePluginGui;
        // As the plug-in object forwards it.
        QObject::connect(page, &ZAV_CalculationEnginePluginGui::configurationChanged, core.get(),
                         &Configurator::notifyConfigurationChanged);
    }
    page->init(&pageCore, folder());
    TasksXmlParser parser(nullptr, &core->folder()->document());
    // The engine counts as active when the folder's document lists its library, so setEngineEntry
    // decides this beforehand.
    page->setEngineActive(parser.findLibrary(QStringLiteral("CalculationEngine")));
    pageCore.registerTaskSettings(page->getTaskSettings());
    const tagEnumStatusCode status = page->loadSubscription(core->folder()->subscriptionFilePath(), error);
    if (status != EnumStatusCode_Good) {
        // The status is written as hexadecimal padded to eight digits, so 5 would read 0x00000005.
        qWarning().noquote() << QStringLiteral("loadSubscription: 0x%1").arg(status, 8, 16, QLatin1Char('0'))
                             << error.getText();
        return false;
    }
    page->populate();
    if (show) {
        page->resize(1000, 800);
        showPage();
        page->activateWindow();
        // Simulated key presses and focus depend on an active window, so the tests must not start
        // earlier.
        if (!QTest::qWaitForWindowActive(page))
            return false;
    }
    return true;
}

void PageFixture::showPage()
{
    page->setPageVisible(true);
    page->updateStatusText();
    ZAV_TableView *view = table();
    // The old selection is dropped first, so a shown page starts from a known state: the first
    // row, or nothing if the engine is inactive or the table is empty.
    view->clearSelection();
    if (page->isEngineActive() && page->getTableModel()->rowCount() > 0)
        view->selectRow(0);
    page->show();
}

void PageFixture::hidePage()
{
    page->hide();
    page->setPageVisible(false);
    // Emptied after the page is told it is no longer visible, so its last text does not stay
    // behind.
    core->setStatusText(QString());
}

ZAV_TableView *PageFixture::table() const
{
    return page->getTableView();
}

QSharedPointer<CalculationEngineAction> PageFixture::action(const QString &actionId) const
{
    return page->getTaskSettings()->getAction(actionId);
}

// Searches the text of column 0 in the model the view itself uses, so the row found is the one on
// screen even after sorting. An unknown id or a missing model gives an invalid index.
QModelIndex PageFixture::index(const QString &actionId, int column) const
{
    const QAbstractItemModel *model = table()->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == actionId)
            return model->index(row, column);
    }
    return QModelIndex();
}

QStringList PageFixture::rows() const
{
    return column(0);
}

QStringList PageFixture::column(int column, int role) const
{
    QStringList texts;
    const QAbstractItemModel *model = table()->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        texts << model->index(row, column).data(role).toString();
    return texts;
}

void PageFixture::select(const QStringList &actionIds)
{
    ZAV_TableView *view = table();
    for (int i = 0; i < actionIds.size(); ++i) {
        const QModelIndex cell = index(actionIds.at(i), 0);
        QVERIFY2(cell.isValid(), qPrintable(actionIds.at(i)));
        view->scrollTo(cell);
        // The first click is plain and replaces the old selection, the later ones hold Control and
        // add to it. Naming an id twice would toggle it off again, and an empty list changes
        // nothing.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          view->visualRect(cell).center());
    }
}

void PageFixture::clickCell(const QString &actionId, int column, Qt::KeyboardModifiers modifiers, bool twice)
{
    ZAV_TableView *view = table();
    const QModelIndex cell = index(actionId, column);
    QVERIFY2(cell.isValid(), qPrintable(actionId));
    // Scrolling must come before the rectangle is taken, because its coordinates are relative to
    // the viewport and change with scrolling.
    view->scrollTo(cell);
    const QPoint point = view->visualRect(cell).center();
    if (twice)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, modifiers, point);
    else
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, point);
}

QWidget *PageFixture::openEditor()
{
    ZAV_TableView *view = table();
    // F2 edits the current cell, so a test has to make the wanted cell current first, for example
    // with clickCell.
    QTest::keyClick(view, Qt::Key_F2);
    // A timeout shows as a null editor, which every caller checks.
    (void)QTest::qWaitFor([view] { return view->indexWidget(view->currentIndex()) != nullptr; });
    return view->indexWidget(view->currentIndex());
}

void PageFixture::chooseInEditor(const QString &text)
{
    // The view deletes the editor when it closes. QPointer turns null at that moment, which is
    // what the wait below looks for.
    QPointer<QComboBox> combo = qobject_cast<QComboBox *>(openEditor());
    QVERIFY(combo);
    const int item = combo->findText(text);
    QVERIFY2(item >= 0, qPrintable(text));
    combo->setCurrentIndex(item);
    // Setting the index from code commits nothing, so Return is pressed as a user would to finish
    // the edit.
    QTest::keyClick(combo, Qt::Key_Return);
    // The view commits and closes the editor from the event loop.
    QTRY_VERIFY(!combo);
    QTest::qWait(0);
}

QStringList PageFixture::selectedIds() const
{
    QStringList ids;
    for (const QModelIndex &index : table()->selectedRowIndexes())
        ids << index.data().toString();
    return ids;
}

QStringList PageFixture::contextMenu(const QString &choose)
{
    QStringList offered;
    // This handler receives the menu and stands in for the user's choice. It lists the entries,
    // with "-" for a separator, and returns null if the wanted text is not offered, so nothing is
    // chosen.
    const ZAV_TableView::MenuHandler previous = ZAV_TableView::SetMenuHandler([&](QMenu &menu) -> QAction * {
        QAction *chosen = nullptr;
        for (QAction *entry : menu.actions()) {
            offered << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
            if (!entry->isSeparator() && entry->text() == choose)
                chosen = entry;
        }
        return chosen;
    });
    ZAV_TableView *view = table();
    const QPoint position = view->viewport()->rect().center();
    // Sent straight to the viewport at its centre, so the menu belongs to whatever lies there.
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, view->viewport()->mapToGlobal(position));
    QCoreApplication::sendEvent(view->viewport(), &event);
    // The handler refers to locals of this call and must be replaced before they go.
    ZAV_TableView::SetMenuHandler(previous);
    return offered;
}

// Returns the file as read back from disk, not the text held in memory. A failed save gives a null
// string.
QString PageFixture::save()
{
    Error error;
    if (!core->save(error)) {
        qWarning().noquote() << error.getText();
        return QString();
    }
    return QString::fromUtf8(readBytes(subscriptionFile()));
}

// Saves the configuration first, so asking for a line writes the file. The "#!" form is found too,
// and an unknown id or a failed save gives a null string.
QString PageFixture::actionLine(const QString &actionId)
{
    for (const QString &line : save().split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() > 1 && fields.at(0).endsWith(QLatin1String("PROCESSING")) && fields.at(1) == actionId)
            return line;
    }
    return QString();
}

int PageFixture::referenceCount(const QString &itemId, int type) const
{
    CfgNode *node = root()->findNode(itemId);
    // -1 means that there is no such node, while 0 means a node without references of that type.
    return node ? node->getReferences(static_cast<tagNodeReferenceType>(type)).size() : -1;
}

QMap<int, int> PageFixture::referenceCounts() const
{
    QMap<int, int> counts;
    countReferences(root(), counts);
    return counts;
}

QString PageFixture::statusText() const
{
    return core->statusText();
}

bool PageFixture::isModified() const
{
    return core->isModified();
}

CfgRoot *PageFixture::root() const
{
    ZAV_CFG_NodeContainer *container = nullptr;
    // Asks the configurator directly instead of pageCore, so a test still reaches the tree while
    // withoutRoot hides it from the page.
    return core->getNodeContainer(container) == EnumStatusCode_Good ? container->getCfgRoot() : nullptr;
}

TaskHandler *PageFixture::handler() const
{
    TaskHandler *result = nullptr;
    // A null result means that the configurator has no handler to give, so callers that follow the
    // pointer need a loaded configuration.
    return core->getTaskHandler(result) == EnumStatusCode_Good ? result : nullptr;
}
