/*
 * Checks what a run of the action wizard leaves in the configuration: the registered actions, the
 * references held by the nodes, the saved lines and the reported changes. Most tests take a
 * snapshot or a count before the run, play the user's steps in a lambda and compare afterwards.
 * Message boxes are answered from fixture.answers and their texts gathered in the fixture; with no
 * answer queued, the wizard stays open. An accepted run must change just what was edited, while a
 * cancelled or refused one must change nothing.
 */
#include <QCheckBox>
#include <QMessageBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <configlib/cfgactionreference.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>
#include <configlib/subscriptioninfo.h>
#include <tasklib/taskhandler.h>
#include <widgetlib/zav_treeviewwidget.h>

#include "actionwizarduser.h"
#include "core/calculationengineaction.h"
#include "core/calculationenginedestreference.h"
#include "widgets/expressioneditor.h"
#include "wizard/actiondestinationwizpg.h"
#include "wizard/actionexpressioncomposerwizpg.h"
#include "wizard/actionwizard.h"
#include "wizarddriver.h"
#include "wizardfixture.h"

using namespace WizardDriver;
using namespace ActionWizardUser;

namespace {

// Both questions are compared character for character with the messages shown, so new wording in
// the wizard has to be repeated here.
const QString CancelQuestion = "Do you want to cancel this wizard? (All changed data will be lost.)";
const QString EmptyQuestion = "The field for the action text is empty.\nDo you really want to continue?";

// Each value picks one script in cancelLeavesEverything.
enum Edit { AddAction, EditProperties, EditDestination, EditExpression, EditConversion };

// A null action gives a null reference, so the result can be compared or stored without a check of
// the action first.
CalculationEngineDestReference* destinationOf(CalculationEngineAction* action)
{
    return action ? action->getDestinationReference() : nullptr;
}

// Counts the references of the destination kind only; placeholders on the same node do not enter
// into it.
int destinations(CfgNode* node)
{
    return node->getReferences(NodeReferenceType_PreprocessingDestination).size();
}

// Puts the editor's cursor in front of the placeholder and presses Delete; the cursor stays
// where the placeholder was.
void deletePlaceholder(WizardFixture& fixture, const QString& name)
{
    // The name must occur in the text, since indexOf gives -1 otherwise, and the first occurrence
    // is the one deleted. In "(PLC1.Line1.Temperature + ..." the cursor goes to position 1, behind
    // the bracket, and the single key press is expected to remove the whole name, not one letter.
    ExpressionEditor* editor = fixture.wizard->getExpressionPage()->getExpressionEditor();
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(editor->getPlainText().indexOf(name));
    // textCursor returns a copy, so the new position has no effect until it is set back on the
    // editor.
    editor->setTextCursor(cursor);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Delete);
}

// The check box has no text: a user reaches it with the keyboard as well.
void toggleSupportBad(WizardFixture& fixture)
{
    // The key flips the current state and does not set a given one, so a caller that checks the
    // result must read the old value first.
    auto* box = fixture.wizard->getDestinationPage()->findChild<QCheckBox*>("m_pDestinationItemIdCanBad");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
}

} // namespace

// Lets Edit travel through a test data column and QFETCH. The macro has to stand outside any
// namespace and before the first use in addColumn.
Q_DECLARE_METATYPE(Edit)

class TestActionWizardAccept : public QObject
{
    Q_OBJECT

private slots:
    // A handler left in the static slot would still be there when the next test starts.
    void cleanup() { TaskWizard::SetExecHandler({}); }

    // An accepted add run registers the action with its destination reference pointing back,
    // and its line comes back unchanged from the saved file.
    void acceptedAddRunIsSavedAndReloaded()
    {
        WizardFixture fixture;
        // The tests count from what the example already holds, so only the difference of one is
        // fixed.
        const int before = fixture.settings.getActions().size();
        const int result = fixture.runAdd([&] {
            QVERIFY(composeNewAction(fixture));
            finish(fixture.wizard);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        auto* action = qobject_cast<CalculationEngineAction*>(fixture.wizard->getAction());
        QVERIFY(action);
        QCOMPARE(fixture.settings.getActions().size(), before + 1);
        // The lowest free number (the example holds Action_1 to Action_10).
        QCOMPARE(action->getActionId(), QString("Action_11"));
        QCOMPARE(fixture.action("Action_11"), action);
        QVERIFY(fixture.wizard->getAnyChanges());
        // The link is checked from both ends: the reference sits on the chosen node, and it names
        // the new action.
        QCOMPARE(destinationOf(action)->getOwnerNode(), static_cast<CfgNode*>(fixture.item("Server1.Result")));
        QCOMPARE(destinationOf(action)->getAction(), action);

        const QString line = WizardFixture::lineOf(action);
        // The fields are separated by tabs, and a placeholder stands between @ signs in the line.
        // On failure the whole line is printed.
        QVERIFY2(line.startsWith("PROCESSING\tAction_11\tActive\tAlways\tMathematicalFunctions\t"
                                 "@PLC1.Line1.Temperature@ + 1\t"),
                 qPrintable(line));
        // The tabs on both sides of Timer_1s make it match as a whole field; a longer id such as
        // Timer_10s would not pass.
        QVERIFY2(line.contains("\tServer1.Result") && line.contains("\tTimer_1s\t"), qPrintable(line));
        QString message;
        const QStringList reread = fixture.saveAndReload(&message);
        // The reread list must hold the very same line, and the size check after it shows that the
        // file has one line per action with none lost or doubled.
        QVERIFY2(reread.contains(line), qPrintable(message + reread.join(QString())));
        QCOMPARE(reread.size(), before + 1);
    }

    // Every cancel leaves the actions, the task settings and every node's references as they
    // were; twice in a row, so nothing of the first run is left for the second.
    void cancelLeavesEverything_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("add") << AddAction;
        QTest::newRow("properties") << EditProperties;
        QTest::newRow("destination") << EditDestination;
        QTest::newRow("expression") << EditExpression;
        QTest::newRow("conversion") << EditConversion;
    }

    // Each script makes changes in its pages and then cancels. The second round finds Action_1 by
    // name again, which works only if the first one took its renaming back.
    void cancelLeavesEverything()
    {
        QFETCH(Edit, edit);

        WizardFixture fixture;
        const QStringList world = fixture.world();
        const QStringList names = fixture.actionNames();
        for (int round = 0; round < 2; ++round) {
            // The queue is set anew each round, so an answer that was not needed cannot pile up
            // for a later question.
            fixture.answers = {QMessageBox::Yes};
            int result = 0;
            switch (edit) {
            case AddAction:
                result = fixture.runAdd([&] {
                    QVERIFY(composeNewAction(fixture));
                    cancel(fixture.wizard);
                });
                break;
            case EditProperties:
                result = fixture.run(10, fixture.action("Action_1"), [&] {
                    ActionWizard* wizard = fixture.wizard;
                    type(widget<QLineEdit>(wizard, "m_pActionNameLineEdit"), "Renamed");
                    next(wizard);
                    // The cursor stays at the gap, so the next placeholder takes the place of the
                    // deleted one. One node has to get a reference back on cancel, and another has
                    // to lose one.
                    deletePlaceholder(fixture, "PLC1.Line1.Pressure");
                    addPlaceholder(fixture, "Local.Counter");
                    next(wizard);
                    chooseDestination(fixture, "PLC1.Line2.Status");
                    next(wizard);
                    // The item trigger leads over page 3 to 11, so the cancel comes on the last
                    // page, after all pages have had their chance to change something.
                    check(wizard, "m_pItemRadioButton");
                    next(wizard);
                    next(wizard);
                    cancel(wizard);
                });
                break;
            case EditDestination:
                result = fixture.run(11, fixture.action("Action_1"), [&] {
                    // Changes both things the destination page can edit, the item and the quality
                    // choice.
                    chooseDestination(fixture, "PLC1.Line2.Status");
                    toggleSupportBad(fixture);
                    cancel(fixture.wizard);
                });
                break;
            case EditExpression:
                result = fixture.run(12, fixture.action("Action_1"), [&] {
                    deletePlaceholder(fixture, "PLC1.Line1.Temperature");
                    addPlaceholder(fixture, "Local.Counter");
                    typeExpression(fixture, "*2");
                    cancel(fixture.wizard);
                });
                break;
            case EditConversion:
                result = fixture.run(12, fixture.action("Action_3"), [&] {
                    // The same item goes in twice, so that two references on one node must be
                    // taken back, not just one.
                    addPlaceholder(fixture, "Server1.Price");
                    addPlaceholder(fixture, "Server1.Price");
                    cancel(fixture.wizard);
                });
                break;
            }
            QCOMPARE(result, int(QDialog::Rejected));
            // Names are compared before the full snapshot, so that a left over, lost or renamed
            // action shows up as a short difference.
            QCOMPARE(fixture.actionNames(), names);
            QCOMPARE(fixture.world(), world);
            QVERIFY(!fixture.wizard->getAnyChanges());
        }
    }

    // The question comes only when something changed; No keeps the wizard and its pages.
    void cancelAsksOnlyAboutChanges()
    {
        // The message list grows over the runs. The first two must add nothing, which is why
        // exactly one text can be expected in the third.
        WizardFixture fixture;
        fixture.run(10, fixture.action("Action_1"), [&] { cancel(fixture.wizard); });
        QCOMPARE(fixture.messageTexts(), QStringList());
        // A different destination alone brings no question in this kind of run, although the item
        // was changed.
        fixture.run(11, fixture.action("Action_1"), [&] {
            chooseDestination(fixture, "PLC1.Line2.Status");
            cancel(fixture.wizard);
        });
        QCOMPARE(fixture.messageTexts(), QStringList());

        fixture.runAdd([&] {
            ActionWizard* wizard = fixture.wizard;
            // A new action is asked about even before anything is entered. No answer is queued,
            // which counts as No.
            cancel(wizard);
            QVERIFY(wizard->isVisible());
            QCOMPARE(fixture.messageTexts(), QStringList{CancelQuestion});
            next(wizard);
            addPlaceholder(fixture, "PLC1.Line1.Temperature");
            cancel(wizard);
            QVERIFY(wizard->isVisible());
            // The refused cancel must leave the entered expression on its page.
            QCOMPARE(wizard->getExpressionPage()->getExpressionText(), QString("PLC1.Line1.Temperature"));
            // Only now is the question answered with Yes, and the same cancel closes the wizard.
            fixture.answers = {QMessageBox::Yes};
            cancel(wizard);
            QVERIFY(!wizard->isVisible());
        });
    }

    // Mend: the page is checked once, before anything changes; a refused Finish leaves the
    // action as it was and a later cancel restores everything.
    void finishChecksOnceBeforeChanging()
    {
        WizardFixture fixture;
        CalculationEngineAction* action = fixture.action("Action_1");
        const QStringList world = fixture.world();
        const QString line = WizardFixture::lineOf(action);
        fixture.run(12, action, [&] {
            ActionWizard* wizard = fixture.wizard;
            ExpressionEditor* editor = wizard->getExpressionPage()->getExpressionEditor();
            editor->setFocus();
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            QVERIFY(editor->getPlainText().isEmpty());
            // No answer is queued, so the question about the empty text is declined and Finish is
            // refused.
            finish(wizard);
            QVERIFY(wizard->isVisible());
            QCOMPARE(fixture.messageTexts(), QStringList{EmptyQuestion});
            // Read while the wizard is still open: the action must not have been written before
            // the question was answered.
            QCOMPARE(WizardFixture::lineOf(action), line);
            // This Yes belongs to the cancel question, as the emptied expression counts as a
            // change.
            fixture.answers = {QMessageBox::Yes};
            cancel(wizard);
        });
        QCOMPARE(fixture.world(), world);

        // Accepted after one question.
        fixture.messages.clear();
        // Here the Yes goes to the question about the empty text, and Finish carries on.
        fixture.answers = {QMessageBox::Yes};
        const int result = fixture.run(12, action, [&] {
            ExpressionEditor* editor = fixture.wizard->getExpressionPage()->getExpressionEditor();
            editor->setFocus();
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            finish(fixture.wizard);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // A second check of the page during Finish would add the same question again and break
        // this comparison.
        QCOMPARE(fixture.messageTexts(), QStringList{EmptyQuestion});
        QVERIFY(action->getTextBlocks().isEmpty());
    }

    // Mend: an action that could not be written is never registered; the wizard says why and
    // stays open.
    void refusedFinishKeepsTheWizardOpen_data()
    {
        // The number picks what is spoiled in the test below: 0 the task settings, 1 the selected
        // destination, 2 the timer, 3 the free name.
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("message");

        QTest::newRow("no task settings") << 0
                                          << "The action cannot be created: the configuration offers no place for "
                                             "preprocessing actions or no default condition.";
        QTest::newRow("no destination") << 1 << "Please select the destination item of the preprocessing action.";
        QTest::newRow("no trigger") << 2 << "Please select the trigger of the preprocessing action.";
        QTest::newRow("id taken meanwhile")
            << 3
            << "Invalid action name. Defined action name: \"Action_11\" already used other action definition - "
               "this operation is not allowed.";
    }

    // Everything is composed properly first and one requirement is then taken away, so only the
    // check on accepting can notice it. The exception is the name, which has to be taken while the
    // wizard is already open. Each cause must give one message, keep the wizard open and leave the
    // configuration alone after the cancel.
    void refusedFinishKeepsTheWizardOpen()
    {
        QFETCH(int, cause);
        QFETCH(QString, message);

        WizardFixture fixture;
        // Not const, because cause 3 adds an action during the run and needs a later snapshot.
        QStringList world = fixture.world();
        const QStringList counts = fixture.referenceCounts();
        QString takenLine;
        fixture.runAdd([&] {
            ActionWizard* wizard = fixture.wizard;
            if (cause == 3) {
                // Another action takes the proposed name while the wizard is open.
                takenLine = WizardFixture::lineOf(fixture.action("Action_2")).replace("Action_2", "Action_11");
                // Removes the line break at the end before the text is parsed; the comparison at
                // the end of the test puts it back.
                takenLine.chop(1);
                Error error;
                QCOMPARE(fixture.settings.parseActionLine(fixture.handler, takenLine, error), EnumStatusCode_Good);
                // The added action belongs to the expected state from here on. With the earlier
                // snapshot, the comparison after the cancel would fail.
                world = fixture.world();
            }
            QVERIFY(composeNewAction(fixture));
            if (cause == 0)
                wizard->setTaskSettings(nullptr);
            if (cause == 1)
                fixture.destinationTree.view->clearSelection();
            // The timer is removed through the handler, behind the back of the page on which it
            // was chosen.
            if (cause == 2)
                QCOMPARE(fixture.handler->removeTrigger("Timer_1s"), EnumStatusCode_Good);
            // Finish, also where the page would have disabled it.
            wizard->accept();
            QVERIFY(wizard->isVisible());
            // One message only: the first failed requirement ends the attempt.
            QCOMPARE(fixture.messageTexts(), QStringList{message});
            if (cause == 0)
                wizard->setTaskSettings(&fixture.settings);
            // The composed input is still there after the refusal, so the cancel asks and needs a
            // Yes.
            fixture.answers = {QMessageBox::Yes};
            cancel(wizard);
        });
        // Removing the timer took it from the actions it served; the references stay as they were.
        if (cause == 2)
            QCOMPARE(fixture.referenceCounts(), counts);
        else
            QCOMPARE(fixture.world(), world);
        // The action that took the name must not have been overwritten by the refused one.
        if (cause == 3)
            QCOMPARE(WizardFixture::lineOf(fixture.action("Action_11")), takenLine + "\n");
    }

    // Mend: a change of the update rate alone is reported.
    void updateRateAloneIsAChange()
    {
        WizardFixture fixture;
        CalculationEngineAction* action = fixture.action("Action_1");
        const int result = fixture.run(10, action, [&] {
            ActionWizard* wizard = fixture.wizard;
            // A disabled Next ends the loop as well, so a page that blocks the way leads to a
            // failed comparison below and not to an endless loop.
            while (wizard->currentId() != TaskWizard::ConditionPage && wizard->button(QWizard::NextButton)->isEnabled())
                next(wizard);
            QCOMPARE(wizard->currentId(), int(TaskWizard::ConditionPage));
            // The rate is picked by its text, but the action is checked by id: "250 ms" must
            // become the rate named Fast.
            type(widget<QComboBox>(wizard, "m_pUpdateRateComboBox"), "250 ms");
            finish(wizard);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(fixture.wizard->getAnyChanges());
        QCOMPARE(action->getSubscriptionInfo()->getId(), QString("Fast"));
    }

    // Every example action the wizard can compose passes its own pages again untouched.
    void untouchedPropertiesRunAccepts_data()
    {
        QTest::addColumn<QString>("id");
        for (const char* id : {"Action_1", "Action_2", "Action_3", "Action_4", "Action_9", "Action_10"})
            QTest::newRow(id) << QString(id);
    }

    // Presses Next until the condition page and then Finish, without touching a widget. Loading
    // and writing back must therefore agree: a value altered on the way would be reported as a
    // change.
    void untouchedPropertiesRunAccepts()
    {
        QFETCH(QString, id);
        WizardFixture fixture;
        CalculationEngineAction* action = fixture.action(id);
        QVERIFY(action);
        const int result = fixture.run(10, action, [&] {
            ActionWizard* wizard = fixture.wizard;
            // A page that refuses keeps the wizard where it is.
            for (int step = 0; step < 10 && wizard->currentId() != TaskWizard::ConditionPage; ++step)
                next(wizard);
            // The path 23, 24, 25, 1, a trigger page, 11 takes five Nexts, so the limit of ten
            // leaves room to spare. A page that refuses uses up the remaining steps, and its
            // messages are printed here.
            QVERIFY2(wizard->currentId() == TaskWizard::ConditionPage, qPrintable(fixture.messageTexts().join(" | ")));
            finish(wizard);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // Accepted and still without changes: the result tells how the wizard was closed, not
        // whether anything is different.
        QVERIFY(!fixture.wizard->getAnyChanges());
    }

    // Mend: the destination reference is made anew only for another item or another quality
    // choice, and the old one is freed.
    void destinationReferenceFollowsItemAndQuality()
    {
        // Four runs edit the same action one after the other, each starting from the state the one
        // before left. Reordering them would make the expected counts wrong.
        WizardFixture fixture;
        CalculationEngineAction* action = fixture.action("Action_1");
        CfgItem* result = fixture.item("Server1.Result");
        CfgItem* status = fixture.item("PLC1.Line2.Status");
        // A QPointer turns null when its object is destroyed, so it can show later that the old
        // reference was freed and not merely detached.
        QPointer<CalculationEngineDestReference> first = destinationOf(action);
        // Other actions may write to these items as well, so the counts are compared with their
        // starting values.
        const int onResult = destinations(result);
        const int onStatus = destinations(status);

        // Only the name changes: the same reference stays.
        fixture.run(10, action, [&] {
            type(widget<QLineEdit>(fixture.wizard, "m_pActionNameLineEdit"), "Renamed");
            while (fixture.wizard->currentId() != TaskWizard::ConditionPage)
                next(fixture.wizard);
            finish(fixture.wizard);
        });
        QCOMPARE(action->getActionId(), QString("Renamed"));
        // The same address means the reference was kept, not replaced by an equal one.
        QCOMPARE(destinationOf(action), first.data());
        QVERIFY(fixture.wizard->getAnyChanges());

        // Another item: the old node loses it, the new one gets a reference pointing back.
        fixture.run(11, action, [&] {
            chooseDestination(fixture, "PLC1.Line2.Status");
            finish(fixture.wizard);
        });
        QVERIFY(!first);
        // The reference moves: Server1.Result has one less and PLC1.Line2.Status one more than at
        // the start.
        QCOMPARE(destinations(result), onResult - 1);
        QCOMPARE(destinations(status), onStatus + 1);
        QCOMPARE(destinationOf(action)->getOwnerNode(), static_cast<CfgNode*>(status));
        QCOMPARE(destinationOf(action)->getAction(), action);
        QVERIFY(fixture.wizard->getAnyChanges());

        // The quality choice alone.
        QPointer<CalculationEngineDestReference> second = destinationOf(action);
        // Remembered because the key press flips the value, whatever it was.
        const bool supportBad = action->getDestinationSupportBad();
        fixture.run(11, action, [&] {
            toggleSupportBad(fixture);
            finish(fixture.wizard);
        });
        QVERIFY(!second);
        QCOMPARE(action->getDestinationSupportBad(), !supportBad);
        // Still one more than at the start. A count of two more would mean that the replaced
        // reference had stayed on the node.
        QCOMPARE(destinations(status), onStatus + 1);

        // Nothing changed: nothing made, no change reported.
        QPointer<CalculationEngineDestReference> third = destinationOf(action);
        fixture.run(11, action, [&] { finish(fixture.wizard); });
        // Finishing without an edit must keep the very same object.
        QCOMPARE(destinationOf(action), third.data());
        QVERIFY(!fixture.wizard->getAnyChanges());
    }

    // Accepting an edited expression keeps exactly the references of the new expression.
    void acceptedExpressionHoldsItsReferences()
    {
        WizardFixture fixture;
        CalculationEngineAction* action = fixture.action("Action_1");
        CfgItem* pressure = fixture.item("PLC1.Line1.Pressure");
        CfgItem* counter = fixture.item("Local.Counter");
        // Not the default rate: a placeholder made on the page must take the action's.
        action->setSubscriptionInfo(fixture.handler->getSubscriptionInfo(QString("Fast")));
        // Only references of the placeholder kind are counted, as the same item can also serve as
        // a destination or in another role.
        const int onPressure = pressure->getReferences(NodeReferenceType_ExpressionPlaceholder).size();
        const int onCounter = counter->getReferences(NodeReferenceType_ExpressionPlaceholder).size();
        fixture.run(12, action, [&] {
            deletePlaceholder(fixture, "PLC1.Line1.Pressure");
            addPlaceholder(fixture, "Local.Counter");
            finish(fixture.wizard);
        });
        // The new placeholder stands exactly where the deleted one was, and the rest of the
        // formula is untouched.
        QCOMPARE(action->getExpressionText(), QString("(PLC1.Line1.Temperature + Local.Counter) / 2"));
        // Pressure loses one reference and Counter gains one; an unchanged count would mean a
        // reference left behind or never made.
        QCOMPARE(pressure->getReferences(NodeReferenceType_ExpressionPlaceholder).size(), onPressure - 1);
        QCOMPARE(counter->getReferences(NodeReferenceType_ExpressionPlaceholder).size(), onCounter + 1);
        QVERIFY(fixture.wizard->getAnyChanges());
        // The placeholder made on the page has the action's update rate.
        const QList<CfgNodeReference*> added = counter->getReferences(NodeReferenceType_ExpressionPlaceholder);
        // Takes the last entry as the one just made, which relies on new references being added at
        // the end of the list. The cast holds because placeholders of actions are
        // CfgActionReference objects.
        QCOMPARE(static_cast<CfgActionReference*>(added.last())->getSubscriptionInfo()->getId(), QString("Fast"));
        // The line reads back.
        const QString line = WizardFixture::lineOf(action);
        // The edited line must come back word for word from the saved file, just as for a new
        // action.
        QVERIFY(fixture.saveAndReload().contains(line));
    }
};

// Each test source has its own main and so becomes a program of its own.
QTEST_MAIN(TestActionWizardAccept)
#include "tst_actionwizardaccept.moc"
