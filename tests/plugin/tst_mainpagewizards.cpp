/*
 * Checks which wizard each command of the page starts, on which page and for which action, and
 * what an accepted or cancelled run leaves behind. WizardRuns takes the place of the wizards'
 * exec(): it records the run, lets a drive function press the buttons and hands the wizard's
 * result back to the page, so no test blocks in a modal dialog. A test loads a PageFixture,
 * installs WizardRuns, triggers a command by click, key, menu or slot, and then compares the
 * recorded runs with the table, the node references and the saved text. The handler is shared by
 * all wizards, so WizardRuns restores the previous one when it goes out of scope.
 */
#include "pagefixture.h"
#include "wizarddriver.h"

#include "core/calculationengineaction.h"
#include "plugin/zav_calculationengineplugingui.h"
#include "widgets/expressioneditor.h"
#include "wizard/actionexpressioncomposerwizpg.h"
#include "wizard/actionwizard.h"

#include <configlib/cfgroot.h>
#include <configurator/configurator.h>
#include <tasklib/taskhandler.h>
#include <tasklib/trigger.h>
#include <widgetlib/zav_tableview.h>
#include <widgetlib/zav_treeviewwidget.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace WizardDriver;

namespace {

// Answers exec() of every wizard the page starts: notes the run ("<type>@<start page>"),
// whether a table editor was still open, and the action it runs on, then drives it (by
// default Cancel).
class WizardRuns
{
public:
    using Drive = std::function<void(TaskWizard *)>;

    // The handler captures this object and the fixture by reference, so a WizardRuns must stay
    // where it was created and must be destroyed before its fixture. Declaring it after the
    // fixture in each test gives that order.
    explicit WizardRuns(PageFixture &fixture, Drive drive = cancel)
        : drive(std::move(drive))
    {
        // SetExecHandler returns the handler it replaces, and keeping that one lets the destructor
        // put it back. Otherwise a later wizard would call into a destroyed WizardRuns.
        m_previous = TaskWizard::SetExecHandler([this, &fixture](TaskWizard *wizard) {
            // Everything is recorded before the drive runs, because the drive changes the current
            // page and may close the wizard. A wizard of type 10 that starts on page 23 is noted
            // as "10@23".
            runs << QStringLiteral("%1@%2").arg(wizard->getWizardType()).arg(wizard->currentId());
            ZAV_TableView *table = fixture.table();
            // An open cell editor is the index widget of the current cell, so a null pointer here
            // means that the editor was already gone when the wizard started.
            editorOpen << (table->indexWidget(table->currentIndex()) != nullptr);
            actions << wizard->getAction();
            // The plain name would mean the constructor's parameter, which is moved from and not
            // captured. Reading the member on each run also lets a test swap the drive between two
            // runs. An empty function is skipped.
            if (this->drive)
                this->drive(wizard);
            // The page receives this value as the outcome of exec(), so it sees an accepted run
            // only if the drive really got the wizard to finish.
            return wizard->result();
        });
    }
    ~WizardRuns() { TaskWizard::SetExecHandler(m_previous); }

    QStringList runs;
    QList<bool> editorOpen;
    QList<Action *> actions;
    // Returns void, so that QVERIFY and QCOMPARE, which leave with a bare return on failure,
    // compile inside the drives that the tests pass in.
    Drive drive;

private:
    TaskWizard::ExecHandler m_previous;
};

// Finds the wizard among the page's children, which gives access to it after a run has ended. The
// result is null if the page has no such child.
ActionWizard *actionWizard(PageFixture &fixture)
{
    return fixture.page->findChild<ActionWizard *>();
}

// Searches the current page only, because several pages of the same wizard hold a tree and a
// search from the wizard could return one that is not showing. Gives null when there is no current
// page.
ZAV_TreeViewWidget *pageTree(QWizard *wizard)
{
    return wizard->currentPage() ? wizard->currentPage()->findChild<ZAV_TreeViewWidget *>() : nullptr;
}

// A new action, from page 23 to Finish: the proposed name, the placeholder of the source
// with " + 1", the destination, the timer Timer_1s.
void composeNewAction(PageFixture &fixture, TaskWizard *shown)
{
    // A failed check leaves this function only. The wizard then stays unfinished, and the page
    // gets whatever result it holds at that point.
    auto *wizard = qobject_cast<ActionWizard *>(shown);
    QVERIFY(wizard);
    QCOMPARE(wizard->currentId(), int(ActionWizard::ActionSettingsPage));
    next(wizard);
    QCOMPARE(wizard->currentId(), int(ActionWizard::ExpressionComposerPage));
    ActionExpressionComposerWizPg *page = wizard->getExpressionPage();
    QVERIFY(chooseInTree(page->findChild<ZAV_TreeViewWidget *>(QStringLiteral("m_pSourceItemTreeView")),
                         fixture.root()->findNode(QStringLiteral("PLC1.Line1.Temperature"))));
    // The button puts the placeholder of the chosen node into the expression. It has to come
    // before the typing, so that " + 1" follows the placeholder and the saved text reads
    // "@PLC1.Line1.Temperature@ + 1".
    click(page->findChild<QPushButton *>(QStringLiteral("m_pAddSelectedButton")));
    page->getExpressionEditor()->setFocus();
    QTest::keyClicks(page->getExpressionEditor(), QStringLiteral(" + 1"));
    next(wizard);
    QCOMPARE(wizard->currentId(), int(ActionWizard::DestinationPage));
    QVERIFY(chooseInTree(pageTree(wizard), fixture.root()->findNode(QStringLiteral("Server1.Result"))));
    next(wizard);
    QCOMPARE(wizard->currentId(), int(TaskWizard::TriggerTypePage));
    check(wizard, "m_pTimerRadioButton");
    next(wizard);
    QVERIFY(choose(widget<QListWidget>(wizard, "m_pTriggerListWidget"), QStringLiteral("Timer_1s")));
    next(wizard);
    QCOMPARE(wizard->currentId(), int(TaskWizard::ConditionPage));
    finish(wizard);
}

// Next until the last page, then Finish.
void finishThrough(TaskWizard *wizard)
{
    // Remembers each page reached, starting with the first, to keep the loop finite. If a page
    // refuses Next, the current id stays the same, is found in the list and fails the check;
    // without the list the loop would press Next forever.
    QList<int> visited{wizard->currentId()};
    // Next is hidden or disabled where the wizard can't go on, and that ends the walk. The pages
    // are taken with the values they already show, so a drive makes its own changes before calling
    // this.
    while (wizard->button(QWizard::NextButton)->isVisible() && wizard->button(QWizard::NextButton)->isEnabled()) {
        next(wizard);
        QVERIFY2(!visited.contains(wizard->currentId()), qPrintable(QStringLiteral("stays on page %1").arg(wizard->currentId())));
        visited << wizard->currentId();
    }
    finish(wizard);
}

} // namespace

class TestMainPageWizards : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        quietOffscreenWarnings();
    }

    void whichWizard_data()
    {
        // A row gives the rows to select, the command as "kind:target", a state to prepare and the
        // expected run. An empty run means that no wizard may start.
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QString>("run");

        const QStringList none;
        const QStringList one{QStringLiteral("Action_1")};
        const QStringList several{QStringLiteral("Action_1"), QStringLiteral("Action_2")};
        QTest::newRow("Add, nothing selected") << none << "button:m_pAddPushButton" << "" << "10@23";
        QTest::newRow("Add, several") << several << "button:m_pAddPushButton" << "" << "10@23";
        QTest::newRow("Add, no root") << none << "button:m_pAddPushButton" << "noRoot" << "";
        QTest::newRow("Properties button") << one << "button:m_pModifyPushButton" << "" << "10@23";
        QTest::newRow("Properties menu") << one << "menu:Properties" << "" << "10@23";
        // These rows call the slot directly, so the handler's own check of the selection is tested
        // even if the button or menu entry could not be used in that state.
        QTest::newRow("Properties, nothing selected") << none << "slot:modifyActionHandler" << "" << "";
        QTest::newRow("Properties, several") << several << "slot:modifyActionHandler" << "" << "";
        QTest::newRow("Properties, no root") << one << "button:m_pModifyPushButton" << "noRoot" << "";
        QTest::newRow("Properties, no condition") << one << "button:m_pModifyPushButton" << "noCondition" << "";
        // The number after "double:" is the table column. Columns 0 and 1 open the full action
        // wizard, 2 the choice of trigger type and 3 the settings of the present trigger, while 4
        // opens no wizard.
        QTest::newRow("double click name") << QStringList{QStringLiteral("Action_3")} << "double:0" << "" << "10@23";
        QTest::newRow("double click operation") << QStringList{QStringLiteral("Action_3")} << "double:1" << "" << "10@23";
        QTest::newRow("double click trigger type") << QStringList{QStringLiteral("Action_3")} << "double:2" << "" << "1@1";
        // The same column leads to different wizards, depending on the trigger of the action:
        // "3@5" for the timer of Action_3, "2@3" for the item of Action_2 and "6@15" for the
        // variable of Action_4.
        QTest::newRow("double click timer") << QStringList{QStringLiteral("Action_3")} << "double:3" << "" << "3@5";
        QTest::newRow("double click item trigger") << QStringList{QStringLiteral("Action_2")} << "double:3" << "" << "2@3";
        QTest::newRow("double click variable trigger") << QStringList{QStringLiteral("Action_4")} << "double:3" << "" << "6@15";
        QTest::newRow("double click update rate") << QStringList{QStringLiteral("Action_3")} << "double:4" << "" << "";
        QTest::newRow("Modify Trigger Type menu") << one << "menu:Modify Trigger Type" << "" << "1@1";
        // An action without a condition can still get a new trigger type, although the same state
        // stops the Properties and destination commands. A missing root stops this command too.
        QTest::newRow("Modify Trigger Type, no condition") << one << "menu:Modify Trigger Type" << "noCondition" << "1@1";
        QTest::newRow("Modify Trigger Type, no root") << one << "menu:Modify Trigger Type" << "noRoot" << "";
        QTest::newRow("Modify Trigger Settings menu") << one << "menu:Modify Trigger Settings" << "" << "3@5";
        QTest::newRow("trigger settings, several") << several << "slot:modifyTriggerSettingsActionHandler" << "" << "";
        QTest::newRow("Processing Configuration menu") << one << "menu:Processing Configuration" << "" << "12@24";
        QTest::newRow("expression button") << one << "button:m_pExpressionWizardPushButton" << "" << "12@24";
        QTest::newRow("expression, nothing selected") << none << "slot:processExpressionComposerHandler" << "" << "";
        QTest::newRow("destination button") << one << "button:m_pModifyDestinationItemPushButton" << "" << "11@25";
        QTest::newRow("destination, no condition") << one << "button:m_pModifyDestinationItemPushButton" << "noCondition" << "";
        QTest::newRow("Global settings") << one << "button:m_pGlobalPushButton" << "" << "";
    }

    // Each command opens the wizard of its kind on its start page, or nothing when its
    // preconditions fail; a cancelled run changes nothing.
    void whichWizard()
    {
        QFETCH(QStringList, selection);
        QFETCH(QString, how);
        QFETCH(QString, prepare);
        QFETCH(QString, run);

        PageFixture fixture;
        QVERIFY(fixture.load());
        // Starts from an empty selection, so that a row with no ids really tests the command with
        // nothing selected.
        fixture.table()->clearSelection();
        fixture.select(selection);
        if (prepare == QLatin1String("noRoot"))
            fixture.pageCore.withoutRoot = true;
        // The condition is taken from Action_1 whatever the row selects, so a "noCondition" row
        // must select Action_1 to have an effect.
        if (prepare == QLatin1String("noCondition"))
            fixture.action(QStringLiteral("Action_1"))->setConditionInfo(nullptr);
        // Taken after the preparation, so that a condition removed above belongs to the starting
        // state and is not mistaken for a change made by the command.
        const QString before = fixture.save();
        const QMap<int, int> references = fixture.referenceCounts();
        MessageAnswers messages(QMessageBox::Yes);
        WizardRuns runs(fixture);

        // Takes everything after the first colon: "menu:Modify Trigger Type" gives the menu text,
        // and "double:3" gives "3", which becomes the column number.
        const QString target = how.section(QLatin1Char(':'), 1);
        if (how.startsWith(QLatin1String("button:"))) {
            auto *button = fixture.page->findChild<QPushButton *>(target);
            QVERIFY(button);
            // A hidden or disabled button is left alone, as a user could not press it. A row that
            // expects no run therefore passes both when the button is unavailable and when the
            // click starts nothing.
            if (button->isVisible() && button->isEnabled())
                QTest::mouseClick(button, Qt::LeftButton);
        } else if (how.startsWith(QLatin1String("menu:"))) {
            fixture.contextMenu(target);
        } else if (how.startsWith(QLatin1String("double:"))) {
            fixture.clickCell(selection.value(0), target.toInt(), Qt::NoModifier, true);
        } else {
            // The slot is looked up by its name at run time, and invokeMethod returns false if
            // there is none. Renaming a handler therefore shows up as a failure here and not as a
            // compile error.
            QVERIFY(QMetaObject::invokeMethod(fixture.page, target.toLatin1().constData()));
        }

        // An empty run has to become an empty list, since a list holding one empty string would
        // not equal the list of no runs.
        QCOMPARE(runs.runs, run.isEmpty() ? QStringList() : QStringList{run});
        // Runs of type 10 are left out because Add uses them too: in the row "Add, several" two
        // actions are selected, but the wizard is not there to edit the first of them.
        if (!run.isEmpty() && !run.startsWith(QLatin1String("10@")) && !selection.isEmpty())
            QCOMPARE(runs.actions.value(0), static_cast<Action *>(fixture.action(selection.first()).data()));
        QCOMPARE(fixture.referenceCounts(), references);
        fixture.pageCore.withoutRoot = false;
        QCOMPARE(fixture.save(), before);
    }

    // An accepted add run: the new action's row is appended and selected, its line saved.
    void addAccepted()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        MessageAnswers messages;
        WizardRuns runs(fixture, [&fixture](TaskWizard *wizard) { composeNewAction(fixture, wizard); });
        QSignalSpy changed(fixture.page, SIGNAL(configurationChanged()));
        QSignalSpy actionChanged(fixture.core.get(), SIGNAL(actionChanged()));
        // Counted beforehand, because the item can already be the destination of other actions;
        // the test asks for exactly one more.
        const int destinations = fixture.referenceCount(QStringLiteral("Server1.Result"), NodeReferenceType_PreprocessingDestination);

        QTest::mouseClick(fixture.page->findChild<QPushButton *>(QStringLiteral("m_pAddPushButton")), Qt::LeftButton);

        QCOMPARE(runs.runs, QStringList{QStringLiteral("10@23")});
        QVERIFY2(messages.requests.isEmpty(), qPrintable(messages.texts().join('\n')));
        // The fixture starts with ten actions, so the accepted run makes eleven, and the proposed
        // name continues the numbering with Action_11.
        QCOMPARE(fixture.rows().size(), 11);
        QCOMPARE(fixture.selectedIds(), QStringList{QStringLiteral("Action_11")});
        QVERIFY(fixture.action(QStringLiteral("Action_11")));
        QCOMPARE(fixture.referenceCount(QStringLiteral("Server1.Result"), NodeReferenceType_PreprocessingDestination),
                 destinations + 1);
        QVERIFY(changed.count() >= 1);
        QCOMPARE(actionChanged.count(), 1);
        QCOMPARE(fixture.statusText(), QStringLiteral("Timer trigger: Timer_1s. Update rate: 1000 ms. Condition: Always."));
        QCOMPARE(fixture.page->findChild<QLineEdit *>(QStringLiteral("m_pDestinationItemIdLineEdit"))->text(),
                 QStringLiteral("Server1.Result"));
        const QString line = fixture.actionLine(QStringLiteral("Action_11"));
        QVERIFY2(line.startsWith(QStringLiteral("PROCESSING\tAction_11\tActive\tAlways\tMathematicalFunctions\t"
                                                "@PLC1.Line1.Temperature@ + 1\t")),
                 qPrintable(line));
    }

    void addCancelled()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        const QString before = fixture.save();
        const QMap<int, int> references = fixture.referenceCounts();
        MessageAnswers messages(QMessageBox::Yes);
        // Puts a source item into the expression before cancelling, so that there is something to
        // undo. The node references and the saved text must afterwards equal those taken before
        // the run.
        WizardRuns runs(fixture, [&fixture](TaskWizard *wizard) {
            next(wizard);
            ActionExpressionComposerWizPg *page = qobject_cast<ActionWizard *>(wizard)->getExpressionPage();
            QVERIFY(chooseInTree(page->findChild<ZAV_TreeViewWidget *>(QStringLiteral("m_pSourceItemTreeView")),
                                 fixture.root()->findNode(QStringLiteral("PLC1.Line1.Pressure"))));
            click(page->findChild<QPushButton *>(QStringLiteral("m_pAddSelectedButton")));
            cancel(wizard);
        });
        QTest::mouseClick(fixture.page->findChild<QPushButton *>(QStringLiteral("m_pAddPushButton")), Qt::LeftButton);
        QCOMPARE(runs.runs.size(), 1);
        QCOMPARE(fixture.rows().size(), 10);
        QCOMPARE(fixture.referenceCounts(), references);
        QCOMPARE(fixture.save(), before);
    }

    // Accepted runs on an existing action: what the table, the details, the nodes and the file
    // show afterwards.
    void propertiesAccepted()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        fixture.select({QStringLiteral("Action_1")});
        MessageAnswers messages;
        // Toggles the state check box and accepts the other pages as they stand. Action_1 starts
        // active, so one click makes it inactive.
        WizardRuns runs(fixture, [](TaskWizard *wizard) {
            QTest::mouseClick(widget<QCheckBox>(wizard, "m_pActionStateCheckBox"), Qt::LeftButton);
            finishThrough(wizard);
        });
        QSignalSpy changed(fixture.page, SIGNAL(configurationChanged()));
        QSignalSpy actionChanged(fixture.core.get(), SIGNAL(actionChanged()));
        QTest::mouseClick(fixture.page->findChild<QPushButton *>(QStringLiteral("m_pModifyPushButton")), Qt::LeftButton);

        QCOMPARE(runs.runs, QStringList{QStringLiteral("10@23")});
        QVERIFY(!fixture.action(QStringLiteral("Action_1"))->getIsActive());
        QCOMPARE(fixture.index(QStringLiteral("Action_1"), 3).data(CalculationEngineTableModel::InactiveActionRole).toInt(), 1);
        QVERIFY(changed.count() >= 1);
        QCOMPARE(actionChanged.count(), 1);
        // An inactive action is kept in the file: its line gets the prefix "#!" and the state
        // "Inactive".
        QVERIFY(fixture.actionLine(QStringLiteral("Action_1")).startsWith(QStringLiteral("#!PROCESSING\tAction_1\tInactive\t")));
        QCOMPARE(fixture.selectedIds(), QStringList{QStringLiteral("Action_1")});
    }

    void destinationAccepted()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        fixture.select({QStringLiteral("Action_1")});
        MessageAnswers messages;
        WizardRuns runs(fixture, [&fixture](TaskWizard *wizard) {
            QVERIFY(chooseInTree(pageTree(wizard), fixture.root()->findNode(QStringLiteral("PLC1.Line1.Temperature"))));
            finish(wizard);
        });
        QSignalSpy actionChanged(fixture.core.get(), SIGNAL(actionChanged()));
        QTest::mouseClick(fixture.page->findChild<QPushButton *>(QStringLiteral("m_pModifyDestinationItemPushButton")),
                          Qt::LeftButton);

        QCOMPARE(runs.runs, QStringList{QStringLiteral("11@25")});
        // The reference has to move, not be added: the old destination drops to 0, so no other
        // action writes to it, and the new one goes to 1.
        QCOMPARE(fixture.referenceCount(QStringLiteral("Server1.Result"), NodeReferenceType_PreprocessingDestination), 0);
        QCOMPARE(fixture.referenceCount(QStringLiteral("PLC1.Line1.Temperature"), NodeReferenceType_PreprocessingDestination), 1);
        QCOMPARE(fixture.page->findChild<QLineEdit *>(QStringLiteral("m_pDestinationItemIdLineEdit"))->text(),
                 QStringLiteral("PLC1.Line1.Temperature"));
        QCOMPARE(actionChanged.count(), 1);
        // Field 7, counted from zero, holds the destination as the item's id followed by
        // "_Default", not the bare id that the line edit shows.
        QCOMPARE(fixture.actionLine(QStringLiteral("Action_1")).section(QLatin1Char('\t'), 7, 7),
                 QStringLiteral("PLC1.Line1.Temperature_Default"));
    }

    void triggerTypeAccepted()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        fixture.select({QStringLiteral("Action_3")});
        MessageAnswers messages;
        // Action_3 starts with a timer. Choosing the item button makes Next lead to the page for
        // item triggers, where the node is picked from that page's own tree.
        WizardRuns runs(fixture, [&fixture](TaskWizard *wizard) {
            check(wizard, "m_pItemRadioButton");
            next(wizard);
            QCOMPARE(wizard->currentId(), int(TaskWizard::ItemTriggerPage));
            QVERIFY(chooseInTree(pageTree(wizard), fixture.root()->findNode(QStringLiteral("PLC1.Line1.Pressure"))));
            next(wizard);
            finish(wizard);
        });
        // Other triggers may already refer to this node, so the check compares with this count
        // plus one.
        const int itemTriggers = fixture.referenceCount(QStringLiteral("PLC1.Line1.Pressure"), NodeReferenceType_ItemTrigger);
        fixture.contextMenu(QStringLiteral("Modify Trigger Type"));

        QCOMPARE(runs.runs, QStringList{QStringLiteral("1@1")});
        QCOMPARE(fixture.action(QStringLiteral("Action_3"))->getTriggerType(), int(CfgTriggerInterface::TriggerType_Item));
        QCOMPARE(fixture.referenceCount(QStringLiteral("PLC1.Line1.Pressure"), NodeReferenceType_ItemTrigger), itemTriggers + 1);
        QCOMPARE(fixture.index(QStringLiteral("Action_3"), 2).data().toString(), QStringLiteral("Item Trigger"));
        QVERIFY(fixture.statusText().startsWith(QStringLiteral("Item trigger: PLC1.Line1.Pressure.")));
        QVERIFY(fixture.actionLine(QStringLiteral("Action_3")).contains(QStringLiteral("\tPLC1.Line1.Pressure_")));
    }

    void expressionAccepted()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        fixture.select({QStringLiteral("Action_1")});
        MessageAnswers messages;
        WizardRuns runs(fixture, [](TaskWizard *wizard) {
            ExpressionEditor *editor = qobject_cast<ActionWizard *>(wizard)->getExpressionPage()->getExpressionEditor();
            editor->setFocus();
            // The cursor has to go to the end first, so that " * 3" follows the "/ 2" already
            // there and does not land inside the expression.
            editor->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor, QStringLiteral(" * 3"));
            finish(wizard);
        });
        QTest::mouseClick(fixture.page->findChild<QPushButton *>(QStringLiteral("m_pExpressionWizardPushButton")),
                          Qt::LeftButton);

        QCOMPARE(runs.runs, QStringList{QStringLiteral("12@24")});
        QVERIFY2(messages.requests.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(fixture.page->findChild<ExpressionEditor *>(QStringLiteral("m_pZAV_ActionEditor"))->toPlainText(),
                 QStringLiteral("(PLC1.Line1.Temperature + PLC1.Line1.Pressure) / 2 * 3"));
        // The details show plain item ids, while the file puts each id between @ signs. Field 5,
        // counted from zero, is the expression, after the keyword, id, state, condition and
        // function group.
        QCOMPARE(fixture.actionLine(QStringLiteral("Action_1")).section(QLatin1Char('\t'), 5, 5),
                 QStringLiteral("(@PLC1.Line1.Temperature@ + @PLC1.Line1.Pressure@) / 2 * 3"));
    }

    void triggerTypeEdit_data()
    {
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("run");

        QTest::newRow("item") << QStringLiteral("Action_1") << QStringLiteral("Item Trigger") << QStringLiteral("2@3");
        QTest::newRow("variable") << QStringLiteral("Action_1") << QStringLiteral("Variable Trigger") << QStringLiteral("6@15");
        QTest::newRow("timer") << QStringLiteral("Action_2") << QStringLiteral("Timer Trigger") << QStringLiteral("3@5");
        // Choosing the type that the action already has is no change, so no wizard may start.
        QTest::newRow("the same") << QStringLiteral("Action_1") << QStringLiteral("Timer Trigger") << QString();
    }

    // The trigger-type editor opens the wizard only after the editor has closed, on the edited
    // action, even when another row is the one selected.
    void triggerTypeEdit()
    {
        QFETCH(QString, actionId);
        QFETCH(QString, choice);
        QFETCH(QString, run);

        PageFixture fixture;
        QVERIFY(fixture.load());
        MessageAnswers messages(QMessageBox::Yes);
        WizardRuns runs(fixture);
        fixture.table()->clearSelection();
        fixture.clickCell(QStringLiteral("Action_6"), 0);
        ZAV_TableView *view = fixture.table();
        const QModelIndex cell = fixture.index(actionId, CalculationEngineTableModel::TriggerTypeColumn);
        // Ctrl+click twice: the edited cell is current, Action_6 stays the selected row.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->visualRect(cell).center());
        // The second click takes the row out of the selection again. A handler that looked at the
        // selected row would run on Action_6, and the comparison of the recorded action below
        // would catch it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->visualRect(cell).center());
        QCOMPARE(fixture.selectedIds(), QStringList{QStringLiteral("Action_6")});

        fixture.chooseInEditor(choice);

        QCOMPARE(runs.runs, run.isEmpty() ? QStringList() : QStringList{run});
        if (!run.isEmpty()) {
            QCOMPARE(runs.editorOpen, QList<bool>{false});
            QCOMPARE(runs.actions.value(0), static_cast<Action *>(fixture.action(actionId).data()));
        }
    }

    // "<Add new timer...>" in the trigger-settings editor: the add-timer wizard after the
    // editor has closed; its new timer becomes the action's trigger and an entry of the editor.
    void addNewTimerEntry()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        MessageAnswers messages;
        // Names the timer, picks the interval kind and enters 100, one page after the other. These
        // values come back in the saved line "TIMER", "Timer_Fast", "interval", "100".
        WizardRuns runs(fixture, [](TaskWizard *wizard) {
            type(widget<QLineEdit>(wizard, "m_pTimerIdLineEdit"), QStringLiteral("Timer_Fast"));
            next(wizard);
            check(wizard, "m_pIntervalRadioButton");
            next(wizard);
            type(widget<QSpinBox>(wizard, "m_pIntervalSpinBox"), QStringLiteral("100"));
            finish(wizard);
        });
        QSignalSpy changed(fixture.page, SIGNAL(configurationChanged()));
        fixture.clickCell(QStringLiteral("Action_6"), CalculationEngineTableModel::TriggerSettingsColumn);
        fixture.chooseInEditor(fixture.handler()->getAddNewTimerString());

        QCOMPARE(runs.runs, QStringList{QStringLiteral("4@7")});
        QCOMPARE(runs.editorOpen, QList<bool>{false});
        QCOMPARE(fixture.action(QStringLiteral("Action_6"))->getTriggerId(), QStringLiteral("Timer_Fast"));
        QVERIFY(changed.count() >= 1);
        QVERIFY(fixture.actionLine(QStringLiteral("Action_6")).contains(QStringLiteral("\tTimer_Fast\t")));
        QVERIFY(fixture.save().contains(QStringLiteral("TIMER\tTimer_Fast\tinterval\t100")));

        // Opens the editor on another action to show that the new timer is offered everywhere and
        // not just where it was made. findText gives -1 for a missing entry, and Escape closes the
        // list without choosing.
        fixture.clickCell(QStringLiteral("Action_1"), CalculationEngineTableModel::TriggerSettingsColumn);
        auto *combo = qobject_cast<QComboBox *>(fixture.openEditor());
        QVERIFY(combo);
        QVERIFY(combo->findText(QStringLiteral("Timer_Fast")) >= 0);
        QTest::keyClick(combo, Qt::Key_Escape);
    }

    // A cancelled add-variable run leaves the action its trigger.
    void addNewVariableEntryCancelled()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        MessageAnswers messages(QMessageBox::Yes);
        WizardRuns runs(fixture);
        const QString before = fixture.save();
        fixture.clickCell(QStringLiteral("Action_4"), CalculationEngineTableModel::TriggerSettingsColumn);
        fixture.chooseInEditor(fixture.handler()->getAddNewVariableString());

        // The entry for a new variable starts its own kind of wizard, and the default drive
        // cancels it at once. The entry's text must not end up as the trigger id of the action.
        QCOMPARE(runs.runs, QStringList{QStringLiteral("7@17")});
        QCOMPARE(fixture.action(QStringLiteral("Action_4"))->getTriggerId(), QStringLiteral("HighTemperature"));
        QCOMPARE(fixture.save(), before);
    }

    // An action that leaves a shared variable trigger leaves its placeholders to the other
    // actions: off when those are all inactive.
    void leavingASharedVariableTrigger()
    {
        PageFixture fixture;
        // Adds an inactive Action_11 with the same trigger as Action_4. This comes before load(),
        // so that the page reads both actions from the start.
        fixture.copyActionLine(QStringLiteral("Action_4"), QStringLiteral("Action_11"), QStringLiteral("Inactive"));
        QVERIFY(fixture.load());
        const QString trigger = QStringLiteral("HighTemperature");
        // The active Action_4 keeps the placeholders on at first. Once it has moved to Timer_1s,
        // only the inactive copy uses the trigger, and they must be off.
        QVERIFY(fixture.variablePlaceholdersOn(trigger));

        fixture.select({QStringLiteral("Action_4")});
        MessageAnswers messages;
        WizardRuns runs(fixture, [](TaskWizard *wizard) {
            check(wizard, "m_pTimerRadioButton");
            next(wizard);
            QVERIFY(choose(widget<QListWidget>(wizard, "m_pTriggerListWidget"), QStringLiteral("Timer_1s")));
            next(wizard);
            finish(wizard);
        });
        fixture.contextMenu(QStringLiteral("Modify Trigger Type"));
        QCOMPARE(runs.runs, QStringList{QStringLiteral("1@1")});
        QCOMPARE(fixture.action(QStringLiteral("Action_4"))->getTriggerId(), QStringLiteral("Timer_1s"));
        QVERIFY(!fixture.variablePlaceholdersOn(trigger));
    }

    // Switched on without any action, the page opens the add wizard first.
    void switchOnWithoutActions()
    {
        PageFixture fixture;
        fixture.setEngineEntry(false);
        // The engine entry and the action lines are set before load(), so the page comes up
        // switched off and with an empty table.
        fixture.setActionLines({});
        QVERIFY(fixture.load());
        MessageAnswers messages(QMessageBox::Yes);
        WizardRuns runs(fixture);
        QSignalSpy activated(fixture.page, SIGNAL(activateCalculationEngine(bool)));
        QGroupBox *box = fixture.page->findChild<QGroupBox *>(QStringLiteral("m_pActivateCalculationEngineGroupBox"));
        box->setFocus();
        // Space toggles the checkable group box just as a user would from the keyboard, so the
        // page's own handling of the switch runs.
        QTest::keyClick(box, Qt::Key_Space);

        QCOMPARE(runs.runs, QStringList{QStringLiteral("10@23")});
        // The wizard was cancelled and there is still no action, yet the engine stays switched on
        // and the activation is signalled exactly once.
        QVERIFY(fixture.page->isEngineActive());
        QCOMPARE(activated.count(), 1);
        QVERIFY(fixture.rows().isEmpty());
    }

    // After the action the wizard last ran on is deleted, the wizard holds nothing of it.
    void deleteLeavesTheWizardClean()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        MessageAnswers messages(QMessageBox::Yes);
        // The first run has to be accepted, because the test needs a wizard that still holds an
        // action and its expression after closing.
        WizardRuns runs(fixture, finish);
        fixture.select({QStringLiteral("Action_1")});
        QTest::mouseClick(fixture.page->findChild<QPushButton *>(QStringLiteral("m_pExpressionWizardPushButton")), Qt::LeftButton);
        // An accepted run leaves the expression page showing the action's blocks.
        QVERIFY(!actionWizard(fixture)->getExpressionPage()->getExpressionEditor()->toPlainText().isEmpty());
        // Later runs are only to be recorded, so the drive changes to Cancel while the same
        // handler stays installed.
        runs.drive = cancel;
        QCOMPARE(actionWizard(fixture)->getAction(), static_cast<Action *>(fixture.action(QStringLiteral("Action_1")).data()));

        QTest::mouseClick(fixture.page->findChild<QPushButton *>(QStringLiteral("m_pDeletePushButton")), Qt::LeftButton);
        QVERIFY(!fixture.action(QStringLiteral("Action_1")));
        // The wizard outlives the deleted action, so both its action pointer and the text of its
        // expression page must be cleared. A pointer kept here would refer to an action that is no
        // longer in the configuration.
        QVERIFY(!actionWizard(fixture)->getAction());
        QVERIFY(actionWizard(fixture)->getExpressionPage()->getExpressionEditor()->toPlainText().isEmpty());

        // The destination run restarts before it loads its action.
        fixture.select({QStringLiteral("Action_2")});
        QTest::mouseClick(fixture.page->findChild<QPushButton *>(QStringLiteral("m_pModifyDestinationItemPushButton")),
                          Qt::LeftButton);
        // The extra parentheses are needed because the macro would otherwise split its arguments
        // at the comma inside the braces.
        QCOMPARE(runs.runs, (QStringList{QStringLiteral("12@24"), QStringLiteral("11@25")}));
        QCOMPARE(actionWizard(fixture)->getAction(), static_cast<Action *>(fixture.action(QStringLiteral("Action_2")).data()));
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it for the test slots to be found and linked.
QTEST_MAIN(TestMainPageWizards)
#include "tst_mainpagewizards.moc"
