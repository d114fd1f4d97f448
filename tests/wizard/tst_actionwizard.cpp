/*
 * Walks the action wizard through its pages as a user would and compares page ids, navigator
 * texts, help topics and loaded values with expected ones. Each test builds its own WizardFixture
 * and passes run or runAdd a lambda with the user's steps; what is checked afterwards is gathered
 * in locals that the lambda captures by reference. The steps build on the page reached by those
 * before them, so the order of next, back and the widget calls matters. Every run ends with
 * cancel, so these tests cover the way through the pages and not what an accepted run stores.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <configlib/cfgitem.h>
#include <configlib/cfgroot.h>
#include <configlib/createwatermarklabeltext.h>
#include <configlib/treemodel.h>
#include <tasklib/taskhandler.h>
#include <tasklib/trigger.h>
#include <widgetlib/zav_treeviewwidget.h>

#include "actionwizarduser.h"
#include "core/calculationengineaction.h"
#include "core/calculationenginedestreference.h"
#include "widgets/calculationengineoperations.h"
#include "widgets/expressioneditor.h"
#include "wizard/actiondestinationwizpg.h"
#include "wizard/actionexpressioncomposerwizpg.h"
#include "wizard/actionoverviewwizpg.h"
#include "wizard/actionwizard.h"
#include "wizarddriver.h"
#include "wizardfixture.h"

using namespace WizardDriver;
using namespace ActionWizardUser;

namespace {

// Id 0 is the gap marker and is not looked up as a page: {6, 0, 11} becomes the title of 6, "..."
// and the title of 11.
QString title(ActionWizard* wizard, int id)
{
    return id ? wizard->getPageTitleById(id) : QStringLiteral("...");
}

// The navigator text of page id when the list names these pages (0 for "...").
QString navigator(ActionWizard* wizard, const QList<int>& pages, int id)
{
    QStringList titles;
    for (int page : pages)
        titles << title(wizard, page);
    // The current title goes in apart from the list and need not be in it: the text for page 9 is
    // built from a list that holds 10 instead.
    return CreateWatermarkLabelText(titles, wizard->getPageTitleById(id));
}

// The lookup goes by object name and type below the expression page. findChild gives null when
// nothing matches, and the callers use the result directly, so the name must stay in step with the
// page.
ZAV_TreeViewWidget* sourceTree(ActionWizard* wizard)
{
    return wizard->getExpressionPage()->findChild<ZAV_TreeViewWidget*>("m_pSourceItemTreeView");
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// of the same name, which then runs once per row.
class TestActionWizard : public QObject
{
    Q_OBJECT

private slots:
    // The exec handler is static in TaskWizard and so outlives the fixture. Clearing it after each
    // row, also a failed one, keeps it out of the next test.
    void cleanup() { TaskWizard::SetExecHandler({}); }

    // A new action: 23, 24, 25, 1; Back from 1 returns to 25; each trigger path ends on 11.
    void typeTenSequence_data()
    {
        // The pages column holds only what follows the trigger choice; the part common to all rows
        // is put in front of it in the comparison.
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QList<int>>("pages");

        QTest::newRow("item") << "m_pItemRadioButton" << QList<int>{3, 11};
        // The whole expected sequence of this row is 23, 24, 25, 1, 25, 6, 11.
        QTest::newRow("timer") << "m_pTimerRadioButton" << QList<int>{6, 11};
        QTest::newRow("variable") << "m_pVariableRadioButton" << QList<int>{16, 11};
    }

    // The record lambda notes the current id after each step, and both lists are compared once the
    // run is over. A failed comparison inside the run would return from the lambda only and skip
    // the cancel.
    void typeTenSequence()
    {
        QFETCH(QString, trigger);
        QFETCH(QList<int>, pages);

        WizardFixture fixture;
        QList<int> seen;
        QList<int> cutOff;
        // Each page shows whole, also where no window manager enforces the minimum size.
        auto record = [&] {
            QWizard* wizard = fixture.wizard;
            QWidget* page = wizard->currentPage();
            seen << wizard->currentId();
            // The page's corner is mapped into wizard coordinates first, since the two rectangles
            // can only be compared in the same system. A page reaching past an edge adds its id to
            // cutOff.
            if (!wizard->rect().contains(QRect(page->mapTo(wizard, QPoint()), page->size())))
                cutOff << wizard->currentId();
        };
        fixture.runAdd([&] {
            ActionWizard* wizard = fixture.wizard;
            record();
            next(wizard);
            record();
            addPlaceholder(fixture, "PLC1.Line1.Temperature");
            next(wizard);
            record();
            chooseDestination(fixture, "Server1.Result");
            next(wizard);
            record();
            back(wizard);
            record();
            // Page 1 comes up a second time here but is not recorded, so the expected list has 1
            // only once.
            next(wizard);
            check(wizard, trigger.toLatin1().constData());
            for (int i = 0; i < pages.size(); ++i) {
                // The choice pages need a selected entry before Next. In the timer row the first
                // pass starts on page 1 and moves to 6; the second selects row 0 there and moves
                // to 11.
                if (wizard->currentId() == TaskWizard::TimerChoicePage
                    || wizard->currentId() == TaskWizard::VariableChoicePage)
                    widget<QListWidget>(wizard, "m_pTriggerListWidget")->setCurrentRow(0);
                next(wizard);
                record();
            }
            cancel(wizard);
        });
        QCOMPARE(seen, QList<int>({23, 24, 25, 1, 25}) + pages);
        QCOMPARE(cutOff, QList<int>());
    }

    // Page 3 offers the expression's first placeholder as the item of the trigger.
    void itemTriggerPageTakesTheFirstPlaceholder()
    {
        WizardFixture fixture;
        fixture.runAdd([&] {
            ActionWizard* wizard = fixture.wizard;
            next(wizard);
            // Pressure goes in before Temperature, so that the first placeholder and the latest
            // one are different items and the test can tell which was taken.
            addPlaceholder(fixture, "PLC1.Line1.Pressure");
            typeExpression(fixture, "+");
            addPlaceholder(fixture, "PLC1.Line1.Temperature");
            next(wizard);
            chooseDestination(fixture, "Server1.Result");
            next(wizard);
            check(wizard, "m_pItemRadioButton");
            next(wizard);
            // The page is checked before the tree, because a selection read on another page would
            // prove nothing about the trigger page.
            QCOMPARE(wizard->currentId(), int(TaskWizard::ItemTriggerPage));
            auto* model = qobject_cast<TreeModel*>(fixture.itemsTree.model);
            // The selected node itself is compared, not its text, so an item with the same label
            // elsewhere in the tree would not pass.
            QCOMPARE(model->getNodeOfIndex(fixture.itemsTree.view->getCurrentIndex()),
                     fixture.item("PLC1.Line1.Pressure"));
            cancel(wizard);
        });
    }

    // The sub-sequence that makes a timer or a variable trigger ends on the page of the choice,
    // reached again through page 1 (type 10) or the settings page (types 3 and 6).
    void newTriggerSubSequencesUnwind_data()
    {
        // An empty action name stands for a null action, which begins a new one. The unwoundTo
        // column is the page expected just before the choice page in the history.
        QTest::addColumn<int>("wizardType");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("timer");
        QTest::addColumn<int>("unwoundTo");

        QTest::newRow("type 10, timer") << 10 << "" << true << 1;
        QTest::newRow("type 3, timer") << 3 << "Action_1" << true << 5;
        QTest::newRow("type 10, variable") << 10 << "" << false << 1;
        QTest::newRow("type 6, variable") << 6 << "Action_4" << false << 15;
    }

    // Each row goes to the choice list, picks the entry for a new trigger, fills in the pages that
    // follow and looks at where the last Next arrives. For "type 3, timer" the history must end in
    // 5, 6 with "Tick" as the current entry.
    void newTriggerSubSequencesUnwind()
    {
        QFETCH(int, wizardType);
        QFETCH(QString, action);
        QFETCH(bool, timer);
        QFETCH(int, unwoundTo);

        WizardFixture fixture;
        QList<int> history;
        QString chosen;
        fixture.run(wizardType, action.isEmpty() ? nullptr : fixture.action(action), [&] {
            ActionWizard* wizard = fixture.wizard;
            // Only type 10 has pages for the expression, the destination and the trigger type in
            // front. Types 3 and 6 skip this block and reach the choice list with the single Next
            // after it.
            if (wizardType == 10) {
                next(wizard);
                addPlaceholder(fixture, "PLC1.Line1.Temperature");
                next(wizard);
                chooseDestination(fixture, "Server1.Result");
                next(wizard);
                check(wizard, timer ? "m_pTimerRadioButton" : "m_pVariableRadioButton");
            }
            next(wizard);
            auto* list = widget<QListWidget>(wizard, "m_pTriggerListWidget");
            // The entry's text is asked from the handler, so the test does not depend on its
            // wording.
            choose(list, timer ? fixture.handler->getAddNewTimerString() : fixture.handler->getAddNewVariableString());
            next(wizard);
            if (timer) {
                type(widget<QLineEdit>(wizard, "m_pTimerIdLineEdit"), "Tick");
                next(wizard);
                check(wizard, "m_pIntervalRadioButton");
                next(wizard);
                type(widget<QSpinBox>(wizard, "m_pIntervalSpinBox"), "500");
            } else {
                // The advanced editor takes the condition as text: 17, 18, 19.
                type(widget<QLineEdit>(wizard, "m_pVariableIdLineEdit"), "Warm");
                check(wizard, "m_pAdvancedRadioButton");
                next(wizard);
                // The second Next leaves page 18 without any input; the condition is typed on 19.
                next(wizard);
                type(widget<QLineEdit>(wizard, "m_pConditionLineEdit"), "@PLC1.Line1.Pressure@ > 2");
            }
            // This Next ends both branches and is expected to land on the choice page again.
            next(wizard);
            // QWizard takes a page out of visitedIds when it is left backwards, so the list shows
            // the path as it now stands and not everything that was on screen.
            history = wizard->visitedIds();
            auto* choice = widget<QListWidget>(wizard, "m_pTriggerListWidget");
            // A missing list or no current entry leaves the text empty, so the comparison after
            // the run fails instead of a null pointer being used here.
            chosen = choice && choice->currentItem() ? choice->currentItem()->text() : QString();
            cancel(wizard);
        });
        // Guards the access to the last but one entry below.
        QVERIFY(history.size() >= 2);
        QCOMPARE(history.at(history.size() - 2), unwoundTo);
        QCOMPARE(history.last(), timer ? 6 : 16);
        QCOMPARE(chosen, QString(timer ? "Tick" : "Warm"));
    }

    // The wizard is asked for the text of pages it is not showing, and the expected text is put
    // together from page titles. The page lists are thus the real expectation, and a changed title
    // does not break the test.
    void navigatorTexts()
    {
        WizardFixture fixture;
        // Taken once and used in both runs, which relies on the fixture keeping one wizard object.
        ActionWizard* wizard = fixture.wizard;
        fixture.runAdd([&] {
            const QList<int> start = {23, 24, 25, 1};
            // Nothing is chosen on page 1 yet, so a gap stands between it and the last page.
            QCOMPARE(wizard->getNavigatorContentByPage(23), navigator(wizard, start + QList<int>{0, 11}, 23));
            QCOMPARE(wizard->getNavigatorContentByPage(1), navigator(wizard, start + QList<int>{0, 11}, 1));
            QCOMPARE(wizard->getNavigatorContentByPage(3), navigator(wizard, start + QList<int>{3, 11}, 3));
            // The gap after 6 stays open because the choice there decides whether the pages for a
            // new timer follow; from page 9 on the path is spelled out.
            QCOMPARE(wizard->getNavigatorContentByPage(6), navigator(wizard, start + QList<int>{6, 0, 11}, 6));
            // The timer path names page 10, also while page 9 is current.
            QCOMPARE(wizard->getNavigatorContentByPage(9),
                     navigator(wizard, start + QList<int>{6, 7, 8, 10, 11}, 9));
            QCOMPARE(wizard->getNavigatorContentByPage(16), navigator(wizard, start + QList<int>{16, 0, 11}, 16));
            QCOMPARE(wizard->getNavigatorContentByPage(17),
                     navigator(wizard, start + QList<int>{16, 17, 18, 11}, 17));
            QCOMPARE(wizard->getNavigatorContentByPage(19),
                     navigator(wizard, start + QList<int>{16, 17, 18, 19, 11}, 19));
            // Page 12 has no place in this run. The test asks for a null string, which Qt tells
            // apart from an empty one.
            QVERIFY(wizard->getNavigatorContentByPage(12).isNull());
            // The pages show it in their navigator column.
            QCOMPARE(wizard->getOverviewPage()->findChild<QLabel*>("m_pWatermarkLabel")->text(),
                     navigator(wizard, start + QList<int>{0, 11}, 23));

            next(wizard);
            addPlaceholder(fixture, "PLC1.Line1.Temperature");
            next(wizard);
            chooseDestination(fixture, "Server1.Result");
            next(wizard);
            check(wizard, "m_pTimerRadioButton");
            // Page 11 ends every trigger path, so its text depends on the button checked on page
            // 1: with the timer the path goes over 6.
            QCOMPARE(wizard->getNavigatorContentByPage(11),
                     navigator(wizard, start + QList<int>{6, 0, 11}, 11));
            cancel(wizard);
        });
        // Other runs have the task wizard's navigator.
        fixture.run(3, fixture.action("Action_1"), [&] {
            // The qualified call passes by the override and yields the base class text to compare
            // with.
            QCOMPARE(wizard->getNavigatorContentByPage(5), wizard->TaskWizard::getNavigatorContentByPage(5));
            cancel(wizard);
        });
    }

    // The nexts column counts the steps from the first page to the one where Help is clicked. An
    // operationType of -1 leaves the combo box alone.
    void helpTopics_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("nexts");
        QTest::addColumn<int>("operationType");
        QTest::addColumn<int>("topic");

        QTest::newRow("settings page") << 10 << "" << 0 << 0 << 2787;
        QTest::newRow("expression, mathematical") << 10 << "" << 1 << 0 << 2809;
        // Differs from the row above only in the chosen operation type: on the same page, index 0
        // leads to topic 2809 and index 3 to 2822.
        QTest::newRow("expression, chosen lua") << 10 << "" << 1 << 3 << 2822;
        QTest::newRow("expression only, logical") << 12 << "Action_2" << 0 << -1 << 2813;
        QTest::newRow("expression only, conversion") << 12 << "Action_3" << 0 << -1 << 2821;
        QTest::newRow("destination only") << 11 << "Action_1" << 0 << -1 << 2789;
        QTest::newRow("trigger type") << 10 << "Action_1" << 3 << -1 << 2790;
        QTest::newRow("timer settings") << 3 << "Action_1" << 0 << -1 << 2088;
    }

    void helpTopics()
    {
        QFETCH(int, type);
        QFETCH(QString, action);
        QFETCH(int, nexts);
        QFETCH(int, operationType);
        QFETCH(int, topic);

        WizardFixture fixture;
        fixture.run(type, action.isEmpty() ? nullptr : fixture.action(action), [&] {
            ActionWizard* wizard = fixture.wizard;
            // The type must be set before any Next, because its combo box is on the first page and
            // the topic of the expression page depends on it.
            if (operationType >= 0) {
                auto* combo = widget<QComboBox>(wizard, "m_pOperationTypeComboBox");
                combo->setCurrentIndex(operationType);
            }
            for (int i = 0; i < nexts; ++i)
                next(wizard);
            click(wizard->button(QWizard::HelpButton));
            cancel(wizard);
        });
        // Comparing the whole list also fails when the click reports no topic or more than one.
        QCOMPARE(fixture.helpTopics, QList<int>{topic});
    }

    // Page 23 locks the operation type once the expression or the destination depends on it.
    void operationTypeLocks()
    {
        WizardFixture fixture;
        fixture.runAdd([&] {
            ActionWizard* wizard = fixture.wizard;
            auto* combo = widget<QComboBox>(wizard, "m_pOperationTypeComboBox");
            QVERIFY(combo->isEnabled());
            next(wizard);
            // Merely visiting the expression page and coming back must not lock anything; the same
            // trip with a placeholder added must.
            back(wizard);
            QVERIFY(combo->isEnabled());
            next(wizard);
            addPlaceholder(fixture, "PLC1.Line1.Temperature");
            back(wizard);
            QVERIFY(!combo->isEnabled());
            // The tooltip must not be empty while the box is locked, so that a user can find out
            // why.
            QVERIFY(!combo->toolTip().isEmpty());
            cancel(wizard);
        });
    }

    // Loading an action: its settings, expression, destination and operation type on the pages.
    void existingActionIsLoaded()
    {
        WizardFixture fixture;
        CalculationEngineAction* action = fixture.action("Action_2");
        fixture.run(10, action, [&] {
            ActionWizard* wizard = fixture.wizard;
            QCOMPARE(widget<QLineEdit>(wizard, "m_pActionNameLineEdit")->text(), QString("Action_2"));
            // The loaded action already has an expression, so the type is locked from the start
            // and not only after an edit.
            QVERIFY(!widget<QComboBox>(wizard, "m_pOperationTypeComboBox")->isEnabled());
            next(wizard);
            ExpressionEditor* editor = wizard->getExpressionPage()->getExpressionEditor();
            QCOMPARE(editor->getPlainText(), action->getExpressionText());
            // The class name read through the meta object is that of the actual object, whatever
            // type getOperations declares.
            QCOMPARE(QString(editor->getOperations()->metaObject()->className()), QString("LogicalOperations"));
            auto* model = qobject_cast<TreeModel*>(sourceTree(wizard)->model());
            QCOMPARE(model->getNodeOfIndex(sourceTree(wizard)->getCurrentIndex()), fixture.item("PLC1.Line1.Running"));
            next(wizard);
            QCOMPARE(wizard->field("preprocessingDestinationItem").toString(), QString("PLC1.Line1.Command"));
            // Next is enabled without any input, so the loaded destination alone must satisfy the
            // page.
            QVERIFY(wizard->button(QWizard::NextButton)->isEnabled());
            cancel(wizard);
        });
    }

    // A new action: the destination tree shows the root (no data source is writable here) and
    // the field stays empty.
    void newActionSelectsTheRoot()
    {
        WizardFixture fixture;
        // No Next is pressed before these checks: the start of the run alone must have set the
        // selection.
        fixture.runAdd([&] {
            auto* model = qobject_cast<TreeModel*>(fixture.destinationTree.model);
            QCOMPARE(model->getNodeOfIndex(fixture.destinationTree.view->getCurrentIndex()),
                     static_cast<CfgNode*>(fixture.root));
            QVERIFY(fixture.wizard->field("preprocessingDestinationItem").toString().isEmpty());
            cancel(fixture.wizard);
        });
    }

    // Mend: going back to page 24 keeps what was typed; the blocks load once per run.
    void goingBackKeepsTheTypedExpression()
    {
        WizardFixture fixture;
        CalculationEngineAction* action = fixture.action("Action_1");
        // The expression is edited below, so cancel asks its question and needs a Yes to close the
        // wizard.
        fixture.answers = {QMessageBox::Yes};
        fixture.run(10, action, [&] {
            ActionWizard* wizard = fixture.wizard;
            next(wizard);
            typeExpression(fixture, "*2");
            // Read back from the page instead of written out, since only its staying the same
            // matters; the check on the ending shows that the typing arrived at all.
            const QString typed = wizard->getExpressionPage()->getExpressionText();
            QVERIFY(typed.endsWith("2"));
            next(wizard);
            back(wizard);
            // The second Back leaves page 24 as well, so the following Next enters it forwards
            // again. By default QWizard then calls initializePage once more, which is where the
            // typed text could be overwritten.
            back(wizard);
            next(wizard);
            QCOMPARE(wizard->getExpressionPage()->getExpressionText(), typed);
            cancel(wizard);
        });
    }

    // Mend: the destination-only command restarts the wizard before loading; an action deleted
    // since the previous run is not touched.
    void destinationRunAfterTheEditedActionWent()
    {
        WizardFixture fixture;
        // This run makes Action_1 the wizard's action, so that its removal below concerns
        // something the wizard has held.
        fixture.run(10, fixture.action("Action_1"), [&] { cancel(fixture.wizard); });
        CalculationEngineAction* gone = fixture.action("Action_1");
        // The destination reference and the text blocks go while the action is still registered.
        // The pointer is not used again once removeAction has returned.
        gone->removeDestinationReference();
        gone->deleteTextBlocks();
        fixture.settings.removeAction(gone);
        // The wizard must give null now and not the removed action.
        QVERIFY(!fixture.wizard->getAction());

        // The next run takes another action and another type. Rejected shows that it started and
        // got as far as the cancel.
        const int result = fixture.run(11, fixture.action("Action_2"), [&] { cancel(fixture.wizard); });
        QCOMPARE(result, int(QDialog::Rejected));
    }
};

// Makes the application object and runs the class. The moc file is included below because a class
// with Q_OBJECT is defined in a source file here, not in a header.
QTEST_MAIN(TestActionWizard)
#include "tst_actionwizard.moc"
