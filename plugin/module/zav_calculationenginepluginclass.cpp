/*
 * Connects the host with the page of the Preprocessing Engine and keeps the library's entry in the
 * task document in step with it. The host calls init() for path and core interface, then
 * getWidget(), which makes the page, and only then can load() fill it. From load() to unload() a
 * parser works on the host's document; save() and the activation slot change the library entry
 * through it. The page outlives an unload and is filled again by the next load. Files that fail to
 * load are copied before the user is asked whether to go on.
 */
#include "zav_calculationenginepluginclass.h"

#include "core/calculationenginetasksettings.h"
#include "plugin/calculationenginetablemodel.h"
#include "plugin/zav_calculationengineplugingui.h"

#include <configlib/error.h>
#include <configlib/errorreportdialog.h>
#include <configlib/renameinvalidfile.h>
#include <interfaces/zav_cfg_coreinterface.h>
#include <tasklib/taskhandler.h>
#include <tasklib/tasksxmlparser.h>
#include <widgetlib/zav_tableview.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDomNode>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QTranslator>

namespace {

// The task document's entry for the runtime library is made from these three; addRuntimeLibrary()
// puts them together.
const char LibraryId[] = "LibraryID_CalculationEngine";
const char LibraryName[] = "CalculationEngine";
const char LibraryFileName[] = "ZAV_AO_CalculationEngine.dll";
const char BackupInfix[] = "_backup_CalculationEngine";
const QPair<int, int> EngineEntry(0, 16);

} // namespace

ZAV_CalculationEnginePluginClass::ZAV_CalculationEnginePluginClass()
    : m_pluginType(1)
    , m_moduleState(3)
    , m_moduleId(QStringLiteral("ZAV_DP_CalculationEngine"))
    , m_pluginCategory(3)
    , m_pIcon(nullptr)
    , m_pCoreInterface(nullptr)
    , m_pTaskDocument(nullptr)
    , m_pTranslator(new QTranslator(this))
    , m_isLoaded(false)
    , m_isShown(false)
    , m_pTasksXmlParser(nullptr)
{
}

ZAV_CalculationEnginePluginClass::~ZAV_CalculationEnginePluginClass()
{
    // Only the pointer is dropped; the page is not deleted here.
    m_pPage = nullptr;
    delete m_pIcon;
    // A translator removes itself from the application when deleted, and from its parent's
    // children, so the base class does not delete it again.
    delete m_pTranslator;
    m_pCoreInterface = nullptr;
    m_pTaskDocument = nullptr;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::init(const QString &path, ZAV_CFG_CoreInterface *core)
{
    m_initPath = path;
    m_pCoreInterface = core;
    // The icon stays owned here. A second init() replaces it, so a pointer from getIcon() holds
    // only until then.
    delete m_pIcon;
    m_pIcon = new QIcon;
    m_pIcon->addFile(QStringLiteral(":/CalculationEngineIcon.png"));
    return EnumStatusCode_Good;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::exit()
{
    unload();
    return EnumStatusCode_Good;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::setLanguage(const QString &language)
{
    // Taken out before loading, so that a language without a file does not leave the previous one
    // in use and a repeated call does not install the translator twice.
    QCoreApplication::removeTranslator(m_pTranslator);
    // Only the file's own name is lower case; the folder keeps its name.
    const QString fileName = QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(),
                                                         QStringLiteral("%1_%2").arg(m_moduleId, language).toLower());
    // For the language "DE" the file name is zav_dp_calculationengine_de in the application's
    // folder; load() also tries it with the .qm suffix.
    const bool loaded = m_pTranslator->load(fileName);
    if (loaded)
        QCoreApplication::installTranslator(m_pTranslator);
    else
        qDebug().noquote() << m_moduleId + QStringLiteral(" - ") + QString::fromLatin1(metaObject()->className())
                                  + QStringLiteral(" --> ")
                                  + QStringLiteral("Could not load translation file for language \"%1\"."
                                                   "Expected translation file: %2")
                                        .arg(language, fileName);
    // Also without a translation: the page then shows the English texts, none of the previous language.
    if (m_pPage) {
        m_pPage->retranslate();
        // hide() leaves the host's status text empty, so a change of language does not update it
        // for a hidden page.
        if (m_isShown)
            m_pPage->updateStatusText();
    }
    return loaded ? EnumStatusCode_Good : EnumStatusCode_BadInvalidArgument;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::operation4(const QVariant &)
{
    // This and the next two operations report that they are not implemented; operation11() to
    // operation13(), operation28() and operation29() do nothing either but report success.
    return EnumStatusCode_BadNotImplemented;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::operation5(const QVariant &)
{
    return EnumStatusCode_BadNotImplemented;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::operation6(const QVariant &)
{
    return EnumStatusCode_BadNotImplemented;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::load(QDomNode *document)
{
    // The other overload leaves the flag untouched, so a local one is enough.
    bool flag = false;
    return load(document, flag);
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::load(QDomNode *document, bool &)
{
    if (!document || !document->isDocument())
        return EnumStatusCode_BadInvalidArgument;
    // The host asks for the page before it loads; without one there is nothing to fill.
    if (!m_pPage)
        return EnumStatusCode_Bad;

    // A configuration loaded before goes first, as at unload: a failing file must not leave
    // its actions in the table.
    if (m_isLoaded)
        m_pPage->clear();
    // Set before the steps that can fail: after a refused load, unload() or the next load() still
    // clears the page.
    m_isLoaded = true;
    m_pTaskDocument = document;
    delete m_pTasksXmlParser;
    // Made before the page is set up, because the engine's state and both file names are read
    // through it.
    m_pTasksXmlParser = new TasksXmlParser(this, document);

    QString folder = m_initPath;
    QString folderName;
    // Without a folder name the files are looked for directly under the path from init().
    if (m_pCoreInterface && m_pCoreInterface->getConfigurationFolderName(folderName) == EnumStatusCode_Good)
        folder += QDir::separator() + folderName;

    m_pPage->init(m_pCoreInterface, m_initPath);
    // The task document decides the engine's state: it starts as on when the library is listed
    // there.
    m_pPage->setEngineActive(m_pTasksXmlParser->findLibrary(QString::fromLatin1(LibraryName)));
    if (m_pCoreInterface)
        m_pCoreInterface->registerTaskSettings(m_pPage->getTaskSettings());

    TaskHandler *handler = nullptr;
    // A good status alone is not enough; the handler must also have been filled in.
    const bool hasTaskHandler =
        m_pCoreInterface && m_pCoreInterface->getTaskHandler(handler) == EnumStatusCode_Good && handler;

    QString subscriptionFile;
    const bool hasSubscriptionFile = m_pTasksXmlParser->getDefaultSubscriptionFilePath(subscriptionFile);
    const QString subscriptionPath = hasSubscriptionFile ? filePath(folder, subscriptionFile) : QString();

    bool taskFileFailed = false;
    QString taskFile;
    if (m_pTasksXmlParser->getDefaultTaskFilePath(taskFile)) {
        const QString path = filePath(folder, taskFile);
        tagEnumStatusCode status = EnumStatusCode_Good;
        // The task file is not read in this method. An empty path or a missing task handler is
        // what fails it here.
        if (path.isEmpty())
            status = EnumStatusCode_BadInvalidArgument;
        else if (!hasTaskHandler)
            status = EnumStatusCode_Bad;
        if (status != EnumStatusCode_Good) {
            // Copied before the question, so that the details can name the copies. They remain
            // even if the user declines.
            QStringList backupNotes{backUpInvalidFile(path)};
            // The subscription file is not read then, but the next save writes it anew.
            if (hasSubscriptionFile)
                backupNotes << backUpInvalidFile(subscriptionPath);
            Error error;
            error.insertBeforeCurrentText(tr("Invalid task file: \n%1.\n\n", "ZAV_STRING_ID_05926").arg(path));
            if (!askToContinue(tr("Unable to load the Preprocessing Engine configuration - invalid task "
                                  "configuration file.\nDo you want to continue?\n",
                                  "ZAV_STRING_ID_06074"),
                               error, backupNotes))
                return status;
            // The user went on: the subscription file is skipped, but the page is still populated
            // and the load reports success.
            taskFileFailed = true;
        }
    }

    if (hasSubscriptionFile && !taskFileFailed) {
        Error error;
        const tagEnumStatusCode status = m_pPage->loadSubscription(subscriptionPath, error);
        if (status != EnumStatusCode_Good) {
            // The copy is made before the question here too, so it exists whatever the answer.
            const QString backupNote = backUpInvalidFile(subscriptionPath);
            // The table shows no action; neither may the task settings keep, count or save the
            // ones read before the failing line. The file's content is in the backup.
            m_pPage->getTaskSettings()->clearActions();
            // Puts the file's path in front of what loadSubscription() reported.
            error.insertBeforeCurrentText(
                tr("Invalid subscription file: \n%1.\n\n", "ZAV_STRING_ID_05928").arg(subscriptionPath));
            if (!askToContinue(tr("Unable to load the Preprocessing Engine configuration - invalid "
                                  "subscription configuration file.\nDo you want to continue?\n",
                                  "ZAV_STRING_ID_06075"),
                               error, {backupNote}))
                return status;
        }
    }

    // Reached without a failure or after the user chose to go on; a refused question returns
    // earlier and leaves the page unpopulated.
    m_pPage->populate();
    m_isLoaded = true;
    return EnumStatusCode_Good;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::save(QDomNode *)
{
    // Nothing to write is no failure. The node passed in is not used; the work goes through the
    // parser made by load().
    if (!m_isLoaded || !m_pTasksXmlParser || !m_pPage)
        return EnumStatusCode_Good;
    // The switch alone is not enough: with it on but no active action, the library is not added.
    // appendEngineEntry() uses the same test, so the two have to change together.
    if (m_pPage->isEngineSwitchChecked() && m_pPage->getTaskSettings()->hasActiveAction()) {
        addRuntimeLibrary();
    } else {
        bool changed = false;
        m_pTasksXmlParser->removeLibrary(QString::fromLatin1(LibraryFileName), changed);
    }
    return EnumStatusCode_Good;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::unload()
{
    if (m_isLoaded) {
        if (m_pPage)
            m_pPage->clear();
        m_isLoaded = false;
    }
    // Deleted even if nothing was loaded. Setting it to null matters, as save() and the activation
    // slot take null to mean that there is no document.
    delete m_pTasksXmlParser;
    m_pTasksXmlParser = nullptr;
    m_pTaskDocument = nullptr;
    return EnumStatusCode_Good;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::operation11(const QVariant &, const QVariant &)
{
    return EnumStatusCode_Good;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::operation12(const QVariant &, const QVariant &,
                                                               const QVariant &)
{
    return EnumStatusCode_Good;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::operation13(const QVariant &, const QVariant &)
{
    return EnumStatusCode_Good;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::show(QWidget *)
{
    // A second call without hide() in between keeps the user's selection.
    if (m_isShown || !m_pPage)
        return EnumStatusCode_Good;
    m_pPage->setPageVisible(true);
    m_pPage->updateStatusText();
    ZAV_TableView *table = m_pPage->getTableView();
    // The old selection goes first, so the page opens with the first row or with none. Row 0 is
    // chosen only if the engine is active and the table has rows.
    table->clearSelection();
    if (m_pPage->isEngineActive() && m_pPage->getTableModel()->rowCount() > 0)
        table->selectRow(0);
    m_pPage->show();
    m_isShown = true;
    return EnumStatusCode_Good;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::hide()
{
    // Runs also when the page was not shown, so repeated calls do no harm to the shown state. The
    // status text is emptied because it belongs to the host and would otherwise stay under another
    // page.
    if (m_pPage) {
        m_pPage->hide();
        m_pPage->setPageVisible(false);
        if (ZAV_CFG_CoreInterface *core = m_pPage->getCoreInterface())
            core->setStatusText(QString());
    }
    m_isShown = false;
    return EnumStatusCode_Good;
}

QString ZAV_CalculationEnginePluginClass::getModuleId()
{
    return m_moduleId;
}

QString ZAV_CalculationEnginePluginClass::getDisplayName(const QString &)
{
    // The language argument is not used here or in the next two methods; tr() follows the
    // translator that setLanguage() installed.
    return tr("Preprocessing Engine", "ZAV_STRING_ID_06010");
}

QString ZAV_CalculationEnginePluginClass::getDescription(const QString &)
{
    return tr("Data Processing - Preprocessing Engine.", "ZAV_STRING_ID_06114");
}

QString ZAV_CalculationEnginePluginClass::getInfoText(const QString &)
{
    return tr("Data Processing - Preprocessing Engine.", "ZAV_STRING_ID_06011");
}

int ZAV_CalculationEnginePluginClass::getPluginType()
{
    return m_pluginType;
}

int ZAV_CalculationEnginePluginClass::getModuleState()
{
    return m_moduleState;
}

int ZAV_CalculationEnginePluginClass::getPluginCategory()
{
    return m_pluginCategory;
}

QWidget *ZAV_CalculationEnginePluginClass::getWidget()
{
    // Later calls return the same page, so the signals are connected once.
    if (!m_pPage) {
        m_pPage = new ZAV_CalculationEnginePluginGui;
        // Connections by name are checked at run time: a renamed signal or slot still compiles,
        // but Qt only prints a warning and nothing arrives.
        connect(m_pPage, SIGNAL(configurationChanged()), this, SLOT(configChangedSlot()));
        connect(m_pPage, SIGNAL(activateCalculationEngine(bool)), this, SLOT(activateCalculationEngineSlot(bool)));
    }
    return m_pPage;
}

QIcon *ZAV_CalculationEnginePluginClass::getIcon()
{
    return m_pIcon;
}

int ZAV_CalculationEnginePluginClass::getHelpId()
{
    return 2783;
}

QStringList ZAV_CalculationEnginePluginClass::getEntryList()
{
    return QStringList();
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::appendEngineEntry(QList<QPair<int, int>> &entries)
{
    // The pair is added once at most, even if the list already has it from an earlier call.
    if (m_pPage && m_pPage->isEngineSwitchChecked() && m_pPage->getTaskSettings()->hasActiveAction()
        && !entries.contains(EngineEntry))
        entries.append(EngineEntry);
    return EnumStatusCode_Good;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::operation28()
{
    return EnumStatusCode_Good;
}

tagEnumStatusCode ZAV_CalculationEnginePluginClass::operation29(const QVariant &)
{
    return EnumStatusCode_Good;
}

void ZAV_CalculationEnginePluginClass::configChangedSlot()
{
    // The page can report a change before init() has supplied the core interface; that change is
    // then not passed on.
    if (m_pCoreInterface)
        m_pCoreInterface->notifyConfigurationChanged();
}

void ZAV_CalculationEnginePluginClass::activateCalculationEngineSlot(bool isActive)
{
    // The parser exists only between load() and unload(), so a switch outside that time changes no
    // document.
    if (!m_pTasksXmlParser)
        return;
    // The switch alone decides here; save() looks at the actions as well.
    if (isActive) {
        addRuntimeLibrary();
    } else {
        bool changed = false;
        m_pTasksXmlParser->removeLibrary(QString::fromLatin1(LibraryId), changed);
    }
}

void ZAV_CalculationEnginePluginClass::addRuntimeLibrary()
{
    bool changed = false;
    // Needs a parser, which both callers check. The path entered is
    // .\ZAV_AO_CalculationEngine.dll, relative and with a backslash.
    m_pTasksXmlParser->addLibrary(QString::fromLatin1(LibraryId), QString::fromLatin1(LibraryName),
                                  QStringLiteral(".\\%1").arg(QString::fromLatin1(LibraryFileName)), changed,
                                  QString(), QStringList());
}

QString ZAV_CalculationEnginePluginClass::filePath(const QString &folder, const QString &relativeName)
{
    // The task document writes the framework's backslashes; here they would be part of a name.
    QString name = relativeName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // For the folder /cfg/A the name .\sub\x.xml gives /cfg/A/sub/x.xml. A name that is already
    // absolute stays as it is, apart from the cleaning.
    return QDir::cleanPath(QDir(folder).absoluteFilePath(name));
}

QString ZAV_CalculationEnginePluginClass::backUpInvalidFile(const QString &path)
{
    const QFileInfo file(path);
    // No file means no copy and an empty note, which askToContinue() leaves out. Otherwise the
    // result is a sentence for the user, not a path.
    if (path.isEmpty() || !file.exists())
        return QString();
    // The name's last dot only: a dot in a folder name must not move the backup elsewhere.
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    // For /cfg/a.b.xml the stem is /cfg/a.b_backup_CalculationEngine; the first copy adds .xml and
    // the next one _2.xml.
    const QString stem = file.dir().filePath(file.completeBaseName() + QLatin1String(BackupInfix));
    // An older backup is never overwritten: a later failure gets the next free number.
    QString backup = stem + suffix;
    // exists() follows links, so a link to a missing file looks free although its name is taken;
    // isSymLink() catches that.
    for (int number = 2; QFileInfo(backup).exists() || QFileInfo(backup).isSymLink(); ++number)
        backup = QStringLiteral("%1_%2%3").arg(stem, QString::number(number), suffix);

    // QFile::copy() does not overwrite either: should the name be taken after the loop, it fails
    // and the user is told so.
    if (!QFile::copy(path, backup)) {
        return tr("No backup of the file could be made (%1). Saving the configuration overwrites the file.",
                  "ZAV_STRING_ID_91702")
            .arg(QDir::toNativeSeparators(backup));
    }
    // Gets the path of the copy, not that of the original.
    RenameInvalidFile(backup);
    return tr("A copy of the file was kept as %1.", "ZAV_STRING_ID_91701").arg(QDir::toNativeSeparators(backup));
}

bool ZAV_CalculationEnginePluginClass::askToContinue(const QString &message, const Error &error,
                                                     const QStringList &backupNotes)
{
    QString details = error.getText();
    for (const QString &note : backupNotes) {
        if (note.isEmpty())
            continue;
        // Sets each note off by a blank line: a text without a line break gets two, one ending in
        // a single break gets one more. Empty details get none, so the first note starts at the
        // top.
        while (!details.isEmpty() && !details.endsWith(QLatin1String("\n\n")))
            details += QLatin1Char('\n');
        details += note;
    }
    auto *dialog = new ErrorReportDialog(message, details, 0, nullptr);
    // Blocks load() until the user answers; any result but 0 means going on.
    const int result = dialog->exec();
    delete dialog;
    return result != 0;
}
