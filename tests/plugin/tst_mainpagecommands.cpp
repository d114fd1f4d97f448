/*
 * Drives the page's commands as a user would, by button, context menu and engine switch, and
 * checks every place where the result has to show. A test loads a PageFixture, selects rows,
 * prepares the answers for message boxes and then triggers the command; the answer has to be ready
 * first because the question is asked while the command runs. Table rows, task settings, node
 * references, signals and the saved text are then compared. heldReferences() reads from the live
 * actions what a delete should release, and savedIds() reads the ids back from the saved lines.
 */
#include "pagefixture.h"

#include "core/calculationengineaction.h"
#include "core/calculationenginedestreference.h"
#include "plugin/zav_calculationengineplugingui.h"
#include "widgets/expressioneditor.h"

#include <configlib/cfgnode.h>
#include <configlib/cfgroot.h>
#include <configlib/treemodel.h>
#include <configurator/configurator.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>
#include <tasklib/taskhandler.h>
#include <tasklib/triggerreference.h>
#include <tasklib/variabletrigger.h>
#include <widgetlib/zav_tableview.h>

#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// In string order, so Action_10 stands before Action_2. The table, the task settings and the saved
// lines are compared with this list as it is, so the order is checked along with the content.
const QStringList AllActions{QStringLiteral("Action_1"), QStringLiteral("Action_10"), QStringLiteral("Action_2"),
                             QStringLiteral("Action_3"), QStringLiteral("Action_4"), QStringLiteral("Action_5"),
                             QStringLiteral("Action_6"), QStringLiteral("Action_7"), QStringLiteral("Action_8"),
                             QStringLiteral("Action_9")};

// Compared with the complete message text, so a change of wording in the page has to be made here
// too.
const QString DeleteQuestion = QStringLiteral("Do you really want to delete the selected processing action(s)?");
const QString SwitchOffQuestion = QStringLiteral(
    "This will disable the Preprocessing Engine functionality for the local application. Do you want to continue?");

// Works on its own copy and keeps the order of what remains, so the result can be compared
// directly with rows() or savedIds(). Ids that are not in the list have no effect.
QStringList without(QStringList list, const QStringList &removed)
{
    for (const QString &item : removed)
        list.removeAll(item);
    return list;
}

// Returns the ids in file order, for active and inactive actions alike. A line is split at tabs:
// "#!PROCESSING", "Action_5" and so on gives Action_5, and so does the same line without the "#!"
// marker.
QStringList savedIds(const QString &file)
{
    QStringList ids;
    for (const QString &line : file.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The size check comes first, because at(1) needs a second field and lines of other kinds
        // may not have one.
        if (fields.size() > 1 && (fields.at(0) == QLatin1String("PROCESSING") || fields.at(0) == QLatin1String("#!PROCESSING")))
            ids << fields.at(1);
    }
    return ids;
}

// The references an action holds on nodes, by type.
QMap<int, int> heldReferences(const CalculationEngineAction &action)
{
    // Has to be called while the action still exists. An action with two attached placeholders, an
    // item trigger and a destination gives 2, 1 and 1 under the three types.
    QMap<int, int> counts;
    for (ActionTextBlock *block : action.getTextBlocks()) {
        // A placeholder whose reference has no owner node is not registered anywhere, so deleting
        // the action cannot lower a count for it.
        if (block->isPlaceholder() && block->getPlaceHolderReference()
            && block->getPlaceHolderReference()->getOwnerNode())
            ++counts[NodeReferenceType_ExpressionPlaceholder];
    }
    // Triggers of other kinds, such as timers, fail this cast and add nothing.
    if (dynamic_cast<TriggerReference *>(action.getTriggerInterface()))
        ++counts[NodeReferenceType_ItemTrigger];
    if (action.getDestinationReference())
        ++counts[NodeReferenceType_PreprocessingDestination];
    return counts;
}

QList<bool> placeholderStatus(const CalculationEngineAction &action)
{
    // Plain text blocks are left out. An action without placeholders gives an empty list, and a
    // loop over it then checks nothing.
    QList<bool> result;
    for (ActionTextBlock *block : action.getTextBlocks()) {
        if (block->isPlaceholder() && block->getPlaceHolderReference())
            result << block->getPlaceHolderReference()->getStatus();
    }
    return result;
}

// The engine switch is the check box in the title of this group box, so its checked state is the
// state of the switch.
QGroupBox *engineSwitch(QWidget *page)
{
    return page->findChild<QGroupBox *>(QStringLiteral("m_pActivateCalculationEngineGroupBox"));
}

// As a user flips the switch: the check box of the group box with the space key.
void flipSwitch(QWidget *page)
{
    // keyClick() sends a press and a release, which a checkable group box needs to toggle. Any
    // question about switching off appears within this call, so its answer must already be queued.
    QGroupBox *box = engineSwitch(page);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
}

} // namespace

class TestMainPageCommands : public QObject
{
    Q_OBJECT

private slots:
    // Only Yes deletes. No and both ways of closing the box, NoButton and Escape, leave everything
    // as it was. The buttons are stored as int and cast back in the test.
    void deleteActions_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deletes");

        // Yes is queued here too, so if the page asked without a selection, the unwanted question
        // would show up in the recorded texts.
        QTest::newRow("nothing selected") << QStringList() << int(QMessageBox::Yes) << false;
        QTest::newRow("one, Yes") << QStringList{QStringLiteral("Action_1")} << int(QMessageBox::Yes) << true;
        QTest::newRow("one, No") << QStringList{QStringLiteral("Action_1")} << int(QMessageBox::No) << false;
        QTest::newRow("one, closed") << QStringList{QStringLiteral("Action_1")} << int(QMessageBox::NoButton) << false;
        QTest::newRow("several, Yes") << QStringList{QStringLiteral("Action_2"), QStringLiteral("Action_4"),
                                                     QStringLiteral("Action_9")}
                                      << int(QMessageBox::Yes) << true;
        QTest::newRow("several, closed") << QStringList{QStringLiteral("Action_2"), QStringLiteral("Action_4")}
                                         << int(QMessageBox::Escape) << false;
    }

    // The Delete button: the question, then the actions, their rows, their references and
    // their lines go, and the details are empty.
    void deleteActions()
    {
        QFETCH(QStringList, selection);
        QFETCH(int, answer);
        QFETCH(bool, deletes);

        PageFixture fixture;
        QVERIFY(fixture.load());
        // Drops the first row that load() selects; otherwise the "nothing selected" case would
        // delete Action_1.
        fixture.table()->clearSelection();
        fixture.select(selection);
        MessageAnswers messages;
        messages.queue(static_cast<QMessageBox::StandardButton>(answer));

        // The expectation is worked out before the click, because afterwards the deleted actions
        // can no longer be asked for their references.
        QMap<int, int> expected = fixture.referenceCounts();
        if (deletes) {
            for (const QString &id : selection) {
                const QMap<int, int> held = heldReferences(*fixture.action(id));
                // Lowers each type by what this action holds. Types it does not hold keep their
                // count, so a release too many is noticed as well as one too few.
                for (auto it = held.cbegin(); it != held.cend(); ++it)
                    expected[it.key()] -= it.value();
            }
        }
        // Both spies start after loading and selecting, so they count only what the command itself
        // emits.
        QSignalSpy changed(fixture.page, SIGNAL(configurationChanged()));
        QSignalSpy actionChanged(fixture.core.get(), SIGNAL(actionChanged()));

        QTest::mouseClick(fixture.page->findChild<QPushButton *>(QStringLiteral("m_pDeletePushButton")), Qt::LeftButton);

        QCOMPARE(messages.texts(), selection.isEmpty() ? QStringList() : QStringList{DeleteQuestion});
        const QStringList left = deletes ? without(AllActions, selection) : AllActions;
        QCOMPARE(fixture.rows(), left);
        QStringList settings;
        for (const auto &action : fixture.page->getTaskSettings()->getActions())
            settings << action->getActionId();
        // The table model and the task settings each have their own list of actions; both must
        // lose the same ones and stay in the same order.
        QCOMPARE(settings, left);
        QCOMPARE(fixture.referenceCounts(), expected);
        QCOMPARE(changed.count(), deletes ? 1 : 0);
        // A delete is announced through configurationChanged() alone, once for the whole
        // selection. Toggling, further down, emits both signals.
        QCOMPARE(actionChanged.count(), 0);
        if (deletes) {
            // No neighbouring row takes over the selection after a delete, which is why the
            // details have to be empty.
            QVERIFY(fixture.selectedIds().isEmpty());
            QVERIFY(fixture.page->findChild<ExpressionEditor *>()->toPlainText().isEmpty());
            QVERIFY(fixture.page->findChild<QLineEdit *>(QStringLiteral("m_pDestinationItemIdLineEdit"))->text().isEmpty());
        } else if (!selection.isEmpty()) {
            // A declined question leaves the selection as it was, so the user can go on with the
            // same rows.
            QCOMPARE(fixture.selectedIds().size(), selection.size());
        }
        QCOMPARE(savedIds(fixture.save()), left);
    }

    // An action the task settings refuse to release keeps its row, and the user is told.
    void deleteRefused()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        auto *itemTrigger = dynamic_cast<TriggerReference *>(fixture.action(QStringLiteral("Action_2"))->getTriggerInterface());
        QVERIFY(itemTrigger);
        CfgNode *node = itemTrigger->getOwnerNode();
        // Taking the trigger's reference off its node behind the action's back is what makes the
        // release of Action_2 fail. Action_1 is untouched and can still be deleted.
        node->removeReference(itemTrigger);
        // Remembered to show that the refused delete does not leave the action half taken apart.
        const int blocks = fixture.action(QStringLiteral("Action_2"))->getTextBlocks().size();

        fixture.select({QStringLiteral("Action_1"), QStringLiteral("Action_2")});
        MessageAnswers messages(QMessageBox::Yes);
        QTest::mouseClick(fixture.page->findChild<QPushButton *>(QStringLiteral("m_pDeletePushButton")), Qt::LeftButton);

        // One refusal does not stop the rest of the selection: Action_1 goes and Action_2 stays.
        QCOMPARE(fixture.rows(), without(AllActions, {QStringLiteral("Action_1")}));
        QVERIFY(fixture.action(QStringLiteral("Action_2")));
        QCOMPARE(fixture.action(QStringLiteral("Action_2"))->getTextBlocks().size(), blocks);
        // Rules out that the comparison above passed with 0 blocks on both sides.
        QVERIFY(blocks > 0);
        // The first request is the question, the second the error that names the action left
        // behind.
        QCOMPARE(messages.requests.size(), 2);
        QCOMPARE(messages.requests.at(1).kind, CfgMessageBox::Kind::Error);
        QCOMPARE(messages.requests.at(1).text, QStringLiteral("The action(s) Action_2 could not be deleted."));
        // Puts back the reference taken away above, so that trigger and node agree again before
        // the fixture is destroyed.
        node->addReference(itemTrigger);
    }

    void releaseAllReportsEachNodeOnce_data()
    {
        QTest::addColumn<bool>("unload");
        QTest::newRow("delete all") << false;
        QTest::newRow("unload") << true;
    }

    // Releasing every action at once (a delete of all rows, an unload): each node that lost
    // references is reported as changed once, not once per reference, and every tree left
    // still marks exactly the references that stay.
    void releaseAllReportsEachNodeOnce()
    {
        QFETCH(bool, unload);
        PageFixture fixture;
        QVERIFY(fixture.load());
        // The set keeps each node once, while the counter goes up for each reference. Three
        // references on two nodes give a size of 2 and a count of 3.
        QSet<CfgNode *> holders;
        int released = 0;
        for (const QString &id : AllActions) {
            // This shared pointer lasts for one pass of the loop, so the test itself keeps no
            // action alive when the page releases them.
            const QSharedPointer<CalculationEngineAction> action = fixture.action(id);
            QList<CfgNodeReference *> references;
            for (ActionTextBlock *block : action->getTextBlocks()) {
                if (block->isPlaceholder() && block->getPlaceHolderReference())
                    references << block->getPlaceHolderReference();
            }
            // The cast gives null for timer and variable triggers; the loop below skips null
            // entries and references without an owner node.
            references << dynamic_cast<TriggerReference *>(action->getTriggerInterface())
                       << action->getDestinationReference();
            for (CfgNodeReference *reference : references) {
                if (reference && reference->getOwnerNode()) {
                    holders.insert(reference->getOwnerNode());
                    ++released;
                }
            }
        }
        // At least one node must hold several references, or one report per node could not be told
        // from one per reference.
        QVERIFY(holders.size() < released);
        int before = 0;
        for (int count : fixture.referenceCounts())
            before += count;

        QSignalSpy hierarchy(fixture.root(), &CfgRoot::hierarchyChangedSignal);
        if (unload) {
            fixture.page->clear();
        } else {
            fixture.select(AllActions);
            MessageAnswers messages(QMessageBox::Yes);
            QTest::mouseClick(fixture.page->findChild<QPushButton *>(QStringLiteral("m_pDeletePushButton")),
                              Qt::LeftButton);
            QCOMPARE(fixture.rows(), QStringList());
        }
        int after = 0;
        for (int count : fixture.referenceCounts())
            after += count;
        // Exactly the references of the actions are gone. Those held by others, such as a variable
        // trigger's own placeholders, must survive.
        QCOMPARE(after, before - released);

        int changed = 0;
        for (const QList<QVariant> &signal : hierarchy) {
            // The second signal argument is the kind of change. Other kinds, such as nodes added
            // or removed, do not count here.
            if (signal.at(1).value<NodeChangeType>() == NodeChangeType_Changed)
                ++changed;
        }
        // The upper limit alone would also be met if nothing had been reported at all.
        QVERIFY(changed > 0);
        QVERIFY(changed <= holders.size());

        // The page's four trees (gone after an unload), and any a wizard page keeps.
        const QList<TreeModel *> models = fixture.page->findChildren<TreeModel *>();
        QVERIFY(unload || models.size() >= 4);
        for (TreeModel *model : models) {
            const tagNodeReferenceType type = model->getReferenceType();
            // Visits the whole tree without recursion: an index is taken from the end of the list
            // and its children are appended, until none is left. The walk starts from the single
            // top node.
            QModelIndexList pending{model->index(0, 0)};
            while (!pending.isEmpty()) {
                const QModelIndex index = pending.takeLast();
                const CfgNode *node = model->getNodeOfIndex(index);
                QVERIFY(node);
                const QVariant font = index.data(Qt::FontRole);
                // Bold marks a node that holds references of the model's type, italic one whose
                // descendants do. A missing font counts as neither, so a stale mark fails as well
                // as a lost one.
                QCOMPARE(font.isValid() && font.value<QFont>().bold(), node->hasReferences(type));
                QCOMPARE(font.isValid() && font.value<QFont>().italic(), node->hasChildReferences(type));
                for (int row = 0; row < model->rowCount(index); ++row)
                    pending << model->index(row, 0, index);
            }
        }
    }

    // Two actions that carry one id for a moment: the row of the deleted object goes.
    void deleteRemovesTheActionsOwnRow()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        // These two shared pointers last to the end of the test, so the deleted object stays
        // allocated and its address cannot be given to another action before the comparison below.
        const QSharedPointer<CalculationEngineAction> first = fixture.action(QStringLiteral("Action_1"));
        const QSharedPointer<CalculationEngineAction> tenth = fixture.action(QStringLiteral("Action_10"));
        tenth->setActionId(QStringLiteral("Action_1"));
        fixture.table()->clearSelection();
        // Two rows now show Action_1; the last of them is taken, so a delete that looks for the
        // first row with that id would remove the wrong one.
        fixture.table()->selectRow(fixture.rows().lastIndexOf(QStringLiteral("Action_1")));
        // The table shows a proxy model, so the view row has to be mapped to the source row before
        // actionAt() can use it. Only the address is kept, since the id no longer tells the two
        // actions apart.
        CalculationEngineAction *selected = fixture.page->getTableModel()->actionAt(
            qobject_cast<const QSortFilterProxyModel *>(fixture.table()->model())->mapToSource(
                fixture.table()->selectedRowIndexes().value(0)).row()).data();

        MessageAnswers messages(QMessageBox::Yes);
        QTest::mouseClick(fixture.page->findChild<QPushButton *>(QStringLiteral("m_pDeletePushButton")), Qt::LeftButton);
        const QVector<QSharedPointer<CalculationEngineAction>> left = fixture.page->getTableModel()->getActions();
        QCOMPARE(left.size(), 9);
        // Compares objects, not ids: the selected one must be gone from the model.
        for (const auto &action : left)
            QVERIFY(action.data() != selected);
        // The other action with the same id keeps its row.
        QCOMPARE(fixture.rows().count(QStringLiteral("Action_1")), 1);
    }

    void toggle_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QStringList>("activeAfter");
        QTest::addColumn<int>("notices");

        // Action_5 is the only action that is inactive after loading, so this is the starting
        // state of every row.
        const QStringList allButFive = without(AllActions, {QStringLiteral("Action_5")});
        QTest::newRow("nothing selected") << QStringList() << allButFive << 0;
        QTest::newRow("one active") << QStringList{QStringLiteral("Action_2")}
                                    << without(allButFive, {QStringLiteral("Action_2")}) << 1;
        QTest::newRow("one inactive") << QStringList{QStringLiteral("Action_5")} << AllActions << 1;
        // One inactive action is enough to switch the whole selection on: Action_1 stays active,
        // Action_5 becomes active and all ten are on.
        QTest::newRow("several, one inactive") << QStringList{QStringLiteral("Action_1"), QStringLiteral("Action_5")}
                                               << AllActions << 1;
        // Only a selection that is active throughout is switched off. Two actions change, but
        // there is one notice for the command, not one for each action.
        QTest::newRow("several, all active") << QStringList{QStringLiteral("Action_1"), QStringLiteral("Action_2")}
                                             << without(allButFive, {QStringLiteral("Action_1"), QStringLiteral("Action_2")})
                                             << 1;
    }

    // Toggling through the context menu: the actions' states, their rows, their references'
    // status and the lines' markers.
    void toggle()
    {
        QFETCH(QStringList, selection);
        QFETCH(QStringList, activeAfter);
        QFETCH(int, notices);

        PageFixture fixture;
        QVERIFY(fixture.load());
        fixture.table()->clearSelection();
        fixture.select(selection);
        QSignalSpy changed(fixture.page, SIGNAL(configurationChanged()));
        QSignalSpy actionChanged(fixture.core.get(), SIGNAL(actionChanged()));

        // Without a selection the menu offers nothing but Add, so there is no such entry to
        // trigger and no state or signal may change.
        fixture.contextMenu(QStringLiteral("Toggle Action State On/Off"));

        QCOMPARE(changed.count(), notices);
        QCOMPARE(actionChanged.count(), notices);
        const QStringList grey = fixture.column(0, CalculationEngineTableModel::InactiveActionRole);
        const QString saved = fixture.save();
        // Toggling neither adds nor moves rows, so an index into the grey column and into rows()
        // means the same action.
        for (int row = 0; row < AllActions.size(); ++row) {
            const QString id = fixture.rows().at(row);
            const bool active = activeAfter.contains(id);
            const QSharedPointer<CalculationEngineAction> action = fixture.action(id);
            QCOMPARE(action->getIsActive(), active);
            QCOMPARE(grey.at(row), active ? QStringLiteral("0") : QStringLiteral("1"));
            for (bool status : placeholderStatus(*action))
                QCOMPARE(status, active);
            // Only item triggers carry a status of their own per action; a variable trigger can be
            // shared and is tested separately below.
            if (auto *itemTrigger = dynamic_cast<TriggerReference *>(action->getTriggerInterface()))
                QCOMPARE(itemTrigger->getStatus(), active);
            // The line break in front and the tab behind pin the complete id: a search for
            // Action_1 does not match the line of Action_10. An active action must not have the
            // marker.
            QCOMPARE(saved.contains(QStringLiteral("\n#!PROCESSING\t%1\t").arg(id)), !active);
        }
    }

    // A variable trigger that two actions use keeps its placeholders on while either is active.
    void toggleSharedVariableTrigger()
    {
        PageFixture fixture;
        // Has to come before load(). The copied line names the same trigger as Action_4, which
        // gives HighTemperature its second user.
        fixture.copyActionLine(QStringLiteral("Action_4"), QStringLiteral("Action_11"), QStringLiteral("Active"));
        QVERIFY(fixture.load());
        const QString trigger = QStringLiteral("HighTemperature");
        QCOMPARE(qobject_cast<VariableTrigger *>(fixture.handler()->getTrigger(trigger))->getActions().size(), 2);
        QVERIFY(fixture.variablePlaceholdersOn(trigger));

        // First of the two users off: Action_11 is still active, so the placeholders stay on.
        fixture.select({QStringLiteral("Action_4")});
        fixture.contextMenu(QStringLiteral("Toggle Action State On/Off"));
        QVERIFY(!fixture.action(QStringLiteral("Action_4"))->getIsActive());
        QVERIFY(fixture.variablePlaceholdersOn(trigger));

        // With the second user off as well, nobody needs the trigger and its placeholders go off.
        fixture.select({QStringLiteral("Action_11")});
        fixture.contextMenu(QStringLiteral("Toggle Action State On/Off"));
        QVERIFY(!fixture.variablePlaceholdersOn(trigger));

        // Both actions are inactive now, so one toggle switches both on, and the next, with the
        // same selection, switches both off again.
        fixture.select({QStringLiteral("Action_11"), QStringLiteral("Action_4")});
        fixture.contextMenu(QStringLiteral("Toggle Action State On/Off"));
        QVERIFY(fixture.action(QStringLiteral("Action_4"))->getIsActive());
        QVERIFY(fixture.variablePlaceholdersOn(trigger));
        fixture.contextMenu(QStringLiteral("Toggle Action State On/Off"));
        QVERIFY(!fixture.variablePlaceholdersOn(trigger));

        // Switched on, the trigger follows its actions, which are both off.
        fixture.table()->clearSelection();
        // Switching off asks for confirmation, so the Yes is needed for the first flip; the second
        // flip asks nothing.
        MessageAnswers messages(QMessageBox::Yes);
        flipSwitch(fixture.page);
        QVERIFY(!fixture.page->isEngineActive());
        flipSwitch(fixture.page);
        QVERIFY(fixture.page->isEngineActive());
        QVERIFY(!fixture.variablePlaceholdersOn(trigger));
    }

    void switchOff_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("off");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("No") << int(QMessageBox::No) << false;
        QTest::newRow("closed") << int(QMessageBox::NoButton) << false;
    }

    void switchOff()
    {
        QFETCH(int, answer);
        QFETCH(bool, off);

        PageFixture fixture;
        QVERIFY(fixture.load());
        QVERIFY(fixture.page->isEngineActive());
        QCOMPARE(fixture.selectedIds(), QStringList{QStringLiteral("Action_1")});
        // Makes sure there is a status text to remove, as the test later expects it to be empty.
        QVERIFY(!fixture.statusText().isEmpty());
        MessageAnswers messages;
        messages.queue(static_cast<QMessageBox::StandardButton>(answer));
        QSignalSpy activated(fixture.page, SIGNAL(activateCalculationEngine(bool)));
        QSignalSpy changed(fixture.page, SIGNAL(configurationChanged()));

        flipSwitch(fixture.page);

        QCOMPARE(messages.texts(), QStringList{SwitchOffQuestion});
        QCOMPARE(fixture.page->isEngineActive(), !off);
        // The key press has already changed the check box when the question appears, so after No
        // or a closed box the page must set it back.
        QCOMPARE(engineSwitch(fixture.page)->isChecked(), !off);
        QCOMPARE(activated.count(), off ? 1 : 0);
        if (off)
            QCOMPARE(activated.at(0).at(0).toBool(), false);
        QCOMPARE(changed.count(), off ? 1 : 0);
        // These flags are static, one per reference type and not per action. They are how the
        // engine state reaches all item triggers and placeholders at once.
        QCOMPARE(TriggerReference::IsActive(NodeReferenceType_ItemTrigger), !off);
        QCOMPARE(PlaceholderReference::IsActive(NodeReferenceType_ExpressionPlaceholder), !off);
        const QStringList grey = fixture.column(0, CalculationEngineTableModel::InactiveActionRole);
        // Engine off greys all 10 rows; engine on leaves only Action_5 grey.
        QCOMPARE(grey.count(QStringLiteral("1")), off ? 10 : 1);
        for (const QString &id : AllActions)
            QCOMPARE(fixture.action(id)->isEngineActive(), !off);
        if (off) {
            QVERIFY(fixture.statusText().isEmpty());
            QVERIFY(fixture.selectedIds().isEmpty());
            QVERIFY(fixture.page->findChild<ExpressionEditor *>()->toPlainText().isEmpty());
            QVERIFY(!fixture.page->findChild<QGroupBox *>(QStringLiteral("m_pDestionationGroupBox"))->isEnabled());
            // The line is marked as inactive because the engine is off, yet it still says Active.
            // The action's own state is kept apart from the engine's, so it is not lost by
            // switching off.
            QVERIFY(fixture.save().contains(QStringLiteral("\n#!PROCESSING\tAction_1\tActive\t")));
        } else {
            // A refused switch-off must not disturb the selection or disable the details.
            QCOMPARE(fixture.selectedIds(), QStringList{QStringLiteral("Action_1")});
            QVERIFY(fixture.page->findChild<QGroupBox *>(QStringLiteral("m_pTextActionGroupBox"))->isEnabled());
        }
    }

    // Switched on with actions: the first row is selected and the references count again.
    void switchOnWithActions()
    {
        PageFixture fixture;
        // Set before load(), so that the page starts with the engine off, all rows grey and
        // nothing selected.
        fixture.setEngineEntry(false);
        QVERIFY(fixture.load());
        QVERIFY(!fixture.page->isEngineActive());
        QVERIFY(fixture.selectedIds().isEmpty());
        QCOMPARE(fixture.column(0, CalculationEngineTableModel::InactiveActionRole).count(QStringLiteral("1")), 10);
        MessageAnswers messages;
        QSignalSpy activated(fixture.page, SIGNAL(activateCalculationEngine(bool)));
        QSignalSpy changed(fixture.page, SIGNAL(configurationChanged()));

        flipSwitch(fixture.page);

        // Only switching off is confirmed by the user; switching on happens without a question.
        QVERIFY(messages.requests.isEmpty());
        QVERIFY(fixture.page->isEngineActive());
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toBool(), true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(fixture.selectedIds(), QStringList{QStringLiteral("Action_1")});
        QVERIFY(TriggerReference::IsActive(NodeReferenceType_ItemTrigger));
        QVERIFY(PlaceholderReference::IsActive(NodeReferenceType_ExpressionPlaceholder));
        // Back to one grey row: Action_5 is still inactive, so switching the engine on did not
        // activate the actions themselves.
        QCOMPARE(fixture.column(0, CalculationEngineTableModel::InactiveActionRole).count(QStringLiteral("1")), 1);
        // The text belongs to Action_1, which shows that selecting the first row also updated the
        // status text.
        QCOMPARE(fixture.statusText(), QStringLiteral("Timer trigger: Timer_1s. Update rate: 1000 ms. Condition: Always."));
    }

    // The dashes stand for separators, so the grouping is compared too. With several rows the
    // trigger, configuration and property entries are missing, since they apply to one action;
    // Delete and the toggle remain.
    void contextMenu_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QStringList>("entries");

        QTest::newRow("none") << QStringList() << QStringList{QStringLiteral("Add")};
        QTest::newRow("one") << QStringList{QStringLiteral("Action_3")}
                             << QStringList{QStringLiteral("Add"), QStringLiteral("Delete"), QStringLiteral("-"),
                                            QStringLiteral("Modify Trigger Type"), QStringLiteral("Modify Trigger Settings"),
                                            QStringLiteral("-"), QStringLiteral("Toggle Action State On/Off"),
                                            QStringLiteral("-"), QStringLiteral("Processing Configuration"),
                                            QStringLiteral("-"), QStringLiteral("Properties")};
        QTest::newRow("several") << QStringList{QStringLiteral("Action_3"), QStringLiteral("Action_4")}
                                 << QStringList{QStringLiteral("Add"), QStringLiteral("Delete"), QStringLiteral("-"),
                                                QStringLiteral("Toggle Action State On/Off")};
    }

    void contextMenu()
    {
        QFETCH(QStringList, selection);
        QFETCH(QStringList, entries);
        PageFixture fixture;
        QVERIFY(fixture.load());
        fixture.table()->clearSelection();
        fixture.select(selection);
        QCOMPARE(fixture.contextMenu(), entries);

        // Its Delete asks the question of the button.
        if (entries.contains(QStringLiteral("Delete"))) {
            // Only the question is compared here; what follows each answer is covered by
            // deleteActions().
            MessageAnswers messages;
            fixture.contextMenu(QStringLiteral("Delete"));
            QCOMPARE(messages.texts(), QStringList{DeleteQuestion});
        }
    }

    // The text has three parts: the trigger with its name, the update rate and the condition. It
    // describes one action only, so no selection and several rows both give an empty text.
    void statusText_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("text");

        QTest::newRow("timer") << QStringList{QStringLiteral("Action_1")} << true
                               << QStringLiteral("Timer trigger: Timer_1s. Update rate: 1000 ms. Condition: Always.");
        QTest::newRow("item trigger") << QStringList{QStringLiteral("Action_2")} << true
                                      << QStringLiteral("Item trigger: PLC1.Line1.Temperature. Update rate: 250 ms. Condition: While line 1 runs.");
        QTest::newRow("variable trigger") << QStringList{QStringLiteral("Action_4")} << true
                                          << QStringLiteral("Variable trigger: HighTemperature. Update rate: 1000 ms. Condition: Always.");
        QTest::newRow("nothing selected") << QStringList() << true << QString();
        QTest::newRow("several") << QStringList{QStringLiteral("Action_1"), QStringLiteral("Action_2")} << true << QString();
        // A page that is not shown must leave the status text alone, because another page may be
        // using it.
        QTest::newRow("hidden page") << QStringList{QStringLiteral("Action_2")} << false << QStringLiteral("kept");
    }

    void statusText()
    {
        QFETCH(QStringList, selection);
        QFETCH(bool, visible);
        QFETCH(QString, text);
        PageFixture fixture;
        QVERIFY(fixture.load());
        if (!visible) {
            // The page is hidden before the marker text is set, so only the selection changes that
            // follow could overwrite it.
            fixture.hidePage();
            fixture.core->setStatusText(QStringLiteral("kept"));
        }
        // Clears the row selected by load(); for the hidden page this is one more change that must
        // not reach the status text.
        fixture.table()->clearSelection();
        fixture.select(selection);
        QCOMPARE(fixture.statusText(), text);
    }
};

// Creates the application object that the widgets need and runs the slots. The moc include below
// belongs to the Q_OBJECT class defined in this source file.
QTEST_MAIN(TestMainPageCommands)
#include "tst_mainpagecommands.moc"
