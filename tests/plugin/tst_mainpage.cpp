/*
 * Checks what the plug-in page shows and owns after it is loaded, has rows selected, is cleared,
 * loaded again, resized and retranslated. Each test builds its own PageFixture, brings the page
 * into a state and then reads the widgets back by object name through child(). Slots ending in
 * _data feed the slot of the same name, which Qt Test runs once per row. The detail fields are
 * compared as one list from details(), with NoDetails as the empty case. treeViews() and guarded
 * pointers show whether views, wizards and delegates are destroyed.
 */
#include "pagefixture.h"

#include "core/calculationengineaction.h"
#include "plugin/calculationengineitemdelegate.h"
#include "plugin/zav_calculationengineplugingui.h"
#include "widgets/expressioneditor.h"

#include <configlib/treemodel.h>
#include <tasklib/taskwizard.h>
#include <widgetlib/zav_tableview.h>
#include <widgetlib/zav_treeviewwidget.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

namespace {

// Every text of the plug-in's contexts in brackets, so that a retranslation shows.
class BracketTranslator : public QTranslator
{
public:
    // The null string returned for a foreign context tells Qt that this translator has no entry,
    // so the lookup goes on and ends at the source text. In the three listed contexts "Add"
    // becomes "[Add]".
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Wrapped in a QByteArray so that the comparisons below compare characters, not the
        // addresses of two C strings.
        const QByteArray name(context);
        if (name != "ZAV_CalculationEnginePluginGui" && name != "ZAV_CalculationEnginePluginUIClass"
            && name != "CalculationEngineTableModel")
            return QString();
        return QStringLiteral("[%1]").arg(QString::fromUtf8(sourceText));
    }
    // QTranslator reports itself empty until a translation file is loaded. This one computes its
    // texts, so it has to say otherwise for Qt to count it as a working translator.
    bool isEmpty() const override { return false; }
};

// Searches all descendants of the page and needs both the object name and the type T to match;
// otherwise the result is null and the log names the widget. Callers dereference the result
// directly, so a widget renamed in the page must be renamed here as well.
template <typename T>
T *child(QWidget *page, const char *name)
{
    T *widget = page->findChild<T *>(QLatin1String(name));
    if (!widget)
        qWarning() << "no widget" << name;
    return widget;
}

// The order is fixed, because the data rows below and the index used in retranslate() rely on it:
// expression, destination item, bad-quality flag, data type, access rights, node type. The check
// box becomes "bad" or an empty string so that it fits into the list.
QStringList details(QWidget *page)
{
    return {child<ExpressionEditor>(page, "m_pZAV_ActionEditor")->toPlainText(),
            child<QLineEdit>(page, "m_pDestinationItemIdLineEdit")->text(),
            child<QCheckBox>(page, "m_pDestinationItemIdCanBad")->isChecked() ? QStringLiteral("bad") : QString(),
            child<QLineEdit>(page, "m_pDataTypeLineEdit")->text(),
            child<QLineEdit>(page, "m_pAccessRightsLineEdit")->text(),
            child<QLineEdit>(page, "m_pNodeTypeLineEdit")->text()};
}

// Needs one entry for each field of details(), since lists of different length never compare
// equal.
const QStringList NoDetails{QString(), QString(), QString(), QString(), QString(), QString()};

// The address-space trees alive in the process: the page's four and the expression page's
// source tree.
int treeViews()
{
    // Goes through all widgets of the application rather than the children of one page, so a tree
    // that lost its parent but was not deleted still counts. The cast result compared with null
    // adds 1 or 0.
    int count = 0;
    for (QWidget *widget : QApplication::allWidgets())
        count += qobject_cast<ZAV_TreeViewWidget *>(widget) != nullptr;
    return count;
}

} // namespace

// No state is kept between the slots. What one test leaves alive in the process would still show
// in the treeViews() counts of a later one.
class TestMainPage : public QObject
{
    Q_OBJECT

private slots:
    // What the load road leaves on the page.
    void loadedPage()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        QWidget *page = fixture.page;
        QCOMPARE(page->objectName(), QStringLiteral("ZAV_CalculationEnginePluginUIClass"));
        QCOMPARE(page->windowTitle(), QStringLiteral("ZAV_DP_CalculationEngine"));
        QCOMPARE(child<QLabel>(page, "m_pTitleLabel")->text(), QStringLiteral("Data Processing - Preprocessing Engine"));
        QCOMPARE(child<QLabel>(page, "m_pTitleLabel")->font().pointSize(), 18);
        // isVisible() is also false for a child of a hidden window. The visible Add button in the
        // next check proves that the page is on screen, so the global button is hidden in its own
        // right.
        QVERIFY(!child<QPushButton>(page, "m_pGlobalPushButton")->isVisible());
        QVERIFY(child<QPushButton>(page, "m_pAddPushButton")->isVisible());
        QCOMPARE(fixture.rows().size(), 10);
        QCOMPARE(fixture.table()->horizontalHeader()->count(), 5);
        // The cast gives null for the view's default delegate, so this fails when the page has not
        // set its own.
        QVERIFY(qobject_cast<CalculationEngineItemDelegate *>(fixture.table()->itemDelegate()));

        // The expression view only shows.
        fixture.select({QStringLiteral("Action_1")});
        auto *editor = child<ExpressionEditor>(page, "m_pZAV_ActionEditor");
        const QString shown = editor->toPlainText();
        // Makes sure that there is text to protect; two empty strings would also pass the
        // comparison after the key strokes.
        QVERIFY(shown.contains(QStringLiteral("PLC1.Line1.Temperature")));
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("12+"));
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(editor->toPlainText(), shown);
        QVERIFY(editor->isReadOnly());
    }

    // A single selected row fills the details and enables everything. Several rows leave the
    // details empty as if nothing were selected, yet Delete stays enabled because it works on more
    // than one action.
    void detailsOfTheSelectedAction_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QStringList>("details");
        QTest::addColumn<bool>("destinationEnabled");
        QTest::addColumn<bool>("modifyEnabled");
        QTest::addColumn<bool>("deleteEnabled");

        QTest::newRow("none") << QStringList() << NoDetails << false << false << false;
        QTest::newRow("one") << QStringList{QStringLiteral("Action_3")}
                             << QStringList{QStringLiteral("decimalToString(Server1.Price)"),
                                            QStringLiteral("Server1.Text"), QStringLiteral("bad"),
                                            QStringLiteral("String"), QStringLiteral("Read and write"),
                                            QStringLiteral("Tag")}
                             << true << true << true;
        QTest::newRow("without bad quality") << QStringList{QStringLiteral("Action_2")}
                                             << QStringList{QStringLiteral("(PLC1.Line1.Running and not Local.Flag) == true"),
                                                            QStringLiteral("PLC1.Line1.Command"), QString(),
                                                            QStringLiteral("Bool"), QStringLiteral("Write only"),
                                                            QStringLiteral("Tag")}
                                             << true << true << true;
        // The ids are deliberately out of order here, which is why the test sorts them before
        // comparing.
        QTest::newRow("several") << QStringList{QStringLiteral("Action_3"), QStringLiteral("Action_2")}
                                 << NoDetails << false << false << true;
    }

    void detailsOfTheSelectedAction()
    {
        QFETCH(QStringList, selection);
        QFETCH(QStringList, details);
        QFETCH(bool, destinationEnabled);
        QFETCH(bool, modifyEnabled);
        QFETCH(bool, deleteEnabled);

        PageFixture fixture;
        QVERIFY(fixture.load());
        // load() leaves the first row selected, so without this the "none" case would start with
        // Action_1 and its details.
        fixture.table()->clearSelection();
        fixture.select(selection);
        QStringList sorted = selection;
        sorted.sort();
        QCOMPARE(fixture.selectedIds(), sorted);
        // The fetched variable of the same name hides the helper function, so the call needs the
        // global qualifier.
        QCOMPARE(::details(fixture.page), details);
        // The destination box and the expression box are enabled together, hence one data column
        // for both.
        QCOMPARE(child<QGroupBox>(fixture.page, "m_pDestionationGroupBox")->isEnabled(), destinationEnabled);
        QCOMPARE(child<QGroupBox>(fixture.page, "m_pTextActionGroupBox")->isEnabled(), destinationEnabled);
        QCOMPARE(child<QPushButton>(fixture.page, "m_pModifyPushButton")->isEnabled(), modifyEnabled);
        QCOMPARE(child<QPushButton>(fixture.page, "m_pDeletePushButton")->isEnabled(), deleteEnabled);
        QVERIFY(child<QPushButton>(fixture.page, "m_pAddPushButton")->isEnabled());
    }

    // The bad-quality box shows the action's setting and nothing else.
    void badQualityBoxOnlyShows()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        fixture.select({QStringLiteral("Action_3")});
        auto *box = child<QCheckBox>(fixture.page, "m_pDestinationItemIdCanBad");
        QVERIFY(box->isChecked());
        // A click in the middle would toggle an ordinary check box; here the state has to survive
        // it.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        QVERIFY(box->isChecked());
        // Without focus the box cannot be reached with the Tab key and toggled with the space key
        // either.
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
        QVERIFY(fixture.action(QStringLiteral("Action_3"))->getDestinationSupportBad());
    }

    // A row is selected only if the engine is on and there is an action to select; either
    // condition missing gives 0.
    void populateSelectsTheFirstRow_data()
    {
        QTest::addColumn<bool>("engineOn");
        QTest::addColumn<bool>("withActions");
        QTest::addColumn<int>("selectedRows");

        QTest::newRow("engine on") << true << true << 1;
        QTest::newRow("engine off") << false << true << 0;
        QTest::newRow("engine on, no action") << true << false << 0;
    }

    void populateSelectsTheFirstRow()
    {
        QFETCH(bool, engineOn);
        QFETCH(bool, withActions);
        QFETCH(int, selectedRows);

        PageFixture fixture;
        // The configuration has to be changed before load(), which builds the page from it.
        fixture.setEngineEntry(engineOn);
        if (!withActions)
            fixture.setActionLines({});
        QVERIFY(fixture.load(false));
        QCOMPARE(fixture.page->isEngineActive(), engineOn);
        QCOMPARE(fixture.page->isEngineSwitchChecked(), engineOn);
        QCOMPARE(fixture.table()->selectedRowCount(), selectedRows);
        if (selectedRows)
            QCOMPARE(fixture.table()->selectedRowIndexes().value(0).row(), 0);
        // Engine off: every row is drawn inactive.
        const QStringList inactive = fixture.column(0, CalculationEngineTableModel::InactiveActionRole);
        // With the engine on, only the one action that is itself inactive is grey, so the count is
        // 1. With it off all 10 are, and without actions there is no row to count.
        QCOMPARE(inactive.count(QStringLiteral("1")), !withActions ? 0 : engineOn ? 1 : 10);
    }

    void clearEmptiesThePage()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        fixture.select({QStringLiteral("Action_1")});
        // Fixes the starting point at one reference, so that the 0 after clear() shows a release
        // and not a reference that was never there.
        QVERIFY(fixture.referenceCount(QStringLiteral("Server1.Result"), NodeReferenceType_PreprocessingDestination) == 1);

        fixture.page->clear();
        auto *box = child<QGroupBox>(fixture.page, "m_pActivateCalculationEngineGroupBox");
        QVERIFY(!box->isChecked());
        QVERIFY(!box->isEnabled());
        QVERIFY(!fixture.page->isEngineActive());
        QCOMPARE(fixture.table()->model()->rowCount(), 0);
        QVERIFY(fixture.page->getTaskSettings()->getActions().isEmpty());
        QCOMPARE(details(fixture.page), NoDetails);
        // The actions took their references with them.
        QCOMPARE(fixture.referenceCount(QStringLiteral("Server1.Result"), NodeReferenceType_PreprocessingDestination), 0);
        QCOMPARE(fixture.referenceCounts().value(NodeReferenceType_ExpressionPlaceholder), 0);

        // Counted over the whole process, this also covers the source tree of the expression page,
        // not just the page's own four.
        QCOMPARE(treeViews(), 0);
        QVERIFY(fixture.page->findChildren<TaskWizard *>().isEmpty());

        // Clearing a page that is already empty has to work and leave it empty.
        fixture.page->clear();
        QCOMPARE(fixture.table()->model()->rowCount(), 0);
    }

    // A second load, after an unload or over the first, builds a new delegate and frees the old.
    void loadAgain_data()
    {
        QTest::addColumn<bool>("unloadFirst");
        QTest::newRow("after unload") << true;
        QTest::newRow("without unload") << false;
    }

    void loadAgain()
    {
        QFETCH(bool, unloadFirst);
        PageFixture fixture;
        QVERIFY(fixture.load());
        // A QPointer turns null when its object is deleted, so it can show after the second load
        // that the old delegate is gone. The wizards below are watched the same way.
        QPointer<QAbstractItemDelegate> first = fixture.table()->itemDelegate();
        QCOMPARE(treeViews(), 5);
        QList<QPointer<TaskWizard>> wizards;
        for (TaskWizard *wizard : fixture.page->findChildren<TaskWizard *>())
            wizards << wizard;
        // The action wizard and the four auxiliary task wizards.
        QCOMPARE(wizards.size(), 5);
        if (unloadFirst)
            fixture.page->clear();
        QVERIFY(fixture.load());
        QVERIFY(!first);
        for (const QPointer<TaskWizard> &wizard : wizards)
            QVERIFY(!wizard);
        // Five again, not ten: the second load replaces the wizards and trees instead of adding to
        // them.
        QCOMPARE(fixture.page->findChildren<TaskWizard *>().size(), 5);
        QCOMPARE(treeViews(), 5);
        QVERIFY(fixture.table()->itemDelegate());
        QCOMPARE(fixture.rows().size(), 10);
        QCOMPARE(fixture.page->findChildren<CalculationEngineItemDelegate *>().size(), 1);
        // A leftover action from the first load would still hold its reference and make this 2.
        QCOMPARE(fixture.referenceCount(QStringLiteral("Server1.Result"), NodeReferenceType_PreprocessingDestination), 1);
    }

    void resizeColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1000") << 1000;
        QTest::newRow("narrower than 610") << 500;
    }

    void resizeColumns()
    {
        QFETCH(int, width);
        PageFixture fixture;
        QVERIFY(fixture.load());
        ZAV_TableView *table = fixture.table();
        table->setMinimumWidth(0);
        table->setFixedWidth(width);
        // The new width may arrive only with later events, so this waits for it; resizeColumns()
        // would otherwise work with the old one.
        QTRY_COMPARE(table->width(), width);
        fixture.page->resizeColumns();

        // Widths below 610 are treated as 610, and the scroll bar plus 2 pixels is taken off. With
        // a scroll bar of 16, a table 1000 wide leaves 982 and columns of 196, 294, 98 and 245;
        // one 500 wide leaves 592 and columns of 118, 177, 59 and 148.
        const int available = qMax(width, 610) - (QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
        const int percentages[] = {20, 30, 10, 25};
        // Only four of the five columns have a share, 85 percent in total. The last one stretches
        // over the rest, which the final check covers.
        for (int column = 0; column < 4; ++column)
            QCOMPARE(table->horizontalHeader()->sectionSize(column), percentages[column] * available / 100);
        QVERIFY(table->horizontalHeader()->stretchLastSection());
    }

    void retranslate_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("loaded") << true;
        QTest::newRow("before any load") << false;
    }

    void retranslate()
    {
        QFETCH(bool, loaded);
        PageFixture fixture;
        if (loaded) {
            QVERIFY(fixture.load());
            fixture.select({QStringLiteral("Action_3")});
        } else {
            // A bare page without configuration: the static texts must be translatable before any
            // tree or action exists.
            fixture.page = new ZAV_CalculationEnginePluginGui;
        }
        BracketTranslator translator;
        // Installed just around retranslate(). The brackets checked below stay in the widgets
        // after the removal because the texts were stored there during that call.
        QCoreApplication::installTranslator(&translator);
        fixture.page->retranslate();
        QCoreApplication::removeTranslator(&translator);

        QWidget *page = fixture.page;
        QCOMPARE(child<QLabel>(page, "m_pTitleLabel")->text(), QStringLiteral("[Data Processing - Preprocessing Engine]"));
        QCOMPARE(child<QGroupBox>(page, "m_pActivateCalculationEngineGroupBox")->title(),
                 QStringLiteral("[&Activate Preprocessing Engine]"));
        QCOMPARE(child<QLabel>(page, "m_pDestinationItemIdLabel")->text(), QStringLiteral("[Destination &Item:]"));
        QCOMPARE(child<QPushButton>(page, "m_pDeletePushButton")->toolTip(),
                 QStringLiteral("[Delete the selected preprocessing action (Del)]"));
        QStringList actions;
        // Direct children only, which leaves out actions that belong to the widgets inside the
        // page.
        for (QAction *action : page->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
            actions << action->text();
        QVERIFY2(actions.contains(QStringLiteral("[Modify Trigger Settings]")), qPrintable(actions.join(',')));
        QVERIFY(actions.contains(QStringLiteral("[Add]")));
        // Item ids are data, not translatable text, so the selected destination must come through
        // without brackets.
        QCOMPARE(details(page).value(1), loaded ? QStringLiteral("Server1.Text") : QString());
        const QList<TreeModel *> trees = page->findChildren<TreeModel *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(trees.size(), loaded ? 4 : 0);
        for (TreeModel *tree : trees)
            QCOMPARE(tree->headerData(0, Qt::Horizontal).toString(), QStringLiteral("[ZAV Namespace]"));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a source file
// and not in a header.
QTEST_MAIN(TestMainPage)
#include "tst_mainpage.moc"
