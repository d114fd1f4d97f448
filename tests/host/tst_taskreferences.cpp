/*
 * Runs node references, triggers and the text blocks that show them against a small address space,
 * checking who owns an object and what the other side sees once it is deleted. init builds a new
 * node tree before a test and cleanup deletes it, so references still registered with a node go
 * with the tree. The activation switches are static and shared by the references of a type, which
 * is why cleanup turns them on again. Actions and blocks are mostly locals of a test, so they are
 * gone before cleanup takes the nodes they point to.
 */
#include <QtTest>

#include <memory>

#include "tasklibfixture.h"

#include <configlib/cfgroot.h>
#include <configlib/subscriptioninfo.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>
#include <tasklib/trigger.h>
#include <tasklib/triggerreference.h>
#include <tasklib/variabletrigger.h>

class TestTaskReferences : public QObject
{
    Q_OBJECT

private:
    // Owns the nodes, which in turn own the references added to them. The tests therefore pass raw
    // pointers from new to addReference and do not delete them.
    std::unique_ptr<CfgRoot> m_root;

    // Looks the node up anew, so it follows m_root when a test replaces the tree. It dereferences
    // m_root and must not be called while that is empty.
    CfgNode *temperature() const { return m_root->findNode("PLC1.Line1.Temperature"); }

private slots:
    void init()
    {
        m_root.reset(TaskLibFixture::createAddressSpace());
        QVERIFY(m_root);
    }

    void cleanup()
    {
        m_root.reset();
        // These switches are static and outlive the tree. A test that stops at a failed check
        // before turning one on again would otherwise change the results of later tests.
        PlaceholderReference::SetActive(NodeReferenceType_ExpressionPlaceholder, true);
        PlaceholderReference::SetActive(NodeReferenceType_VariablePlaceholder, true);
        TriggerReference::SetActive(NodeReferenceType_ItemTrigger, true);
    }

    // The expected value is the AND of both switches: type off with status on gives false, and so
    // does type on with status off.
    void placeholderActivation_data()
    {
        QTest::addColumn<bool>("typeActive");
        QTest::addColumn<bool>("status");
        QTest::addColumn<bool>("active");

        QTest::newRow("both on") << true << true << true;
        QTest::newRow("type off") << false << true << false;
        QTest::newRow("status off") << true << false << false;
    }

    // Two references of one type sit on different nodes. setStatus has to be called for both,
    // while one SetActive call reaches both.
    void placeholderActivation()
    {
        QFETCH(bool, typeActive);
        QFETCH(bool, status);
        QFETCH(bool, active);

        auto *first = new PlaceholderReference(nullptr, NodeReferenceType_ExpressionPlaceholder);
        auto *second = new PlaceholderReference(nullptr, NodeReferenceType_ExpressionPlaceholder);
        auto *variable = new PlaceholderReference(nullptr, NodeReferenceType_VariablePlaceholder);
        temperature()->addReference(first);
        m_root->findNode("PLC1.Line1.Counts")->addReference(second);
        temperature()->addReference(variable);

        first->setStatus(status);
        second->setStatus(status);
        // Set after the references were made and registered, so the checks show that the switch
        // also reaches existing references.
        PlaceholderReference::SetActive(NodeReferenceType_ExpressionPlaceholder, typeActive);
        QCOMPARE(first->getIsActive(NodeReferenceType_ExpressionPlaceholder), active);
        QCOMPARE(second->getIsActive(NodeReferenceType_ExpressionPlaceholder), active);
        // Asked about a type that is not its own, a reference answers false, although that other
        // type is switched on here.
        QVERIFY(!first->getIsActive(NodeReferenceType_VariablePlaceholder));
        QVERIFY(variable->getIsActive(NodeReferenceType_VariablePlaceholder)); // another type is untouched
    }

    // An item trigger is active when its type switch, its action and its own status agree. They
    // are turned off one at a time, the previous one being restored first, so a false result has a
    // single cause.
    void itemTriggerActivation()
    {
        FakeAction action;
        auto *reference = new TriggerReference(nullptr);
        temperature()->addReference(reference);
        action.setTriggerInterface(reference);
        QVERIFY(reference->getIsActive(NodeReferenceType_ItemTrigger));

        TriggerReference::SetActive(NodeReferenceType_ItemTrigger, false);
        QVERIFY(!reference->getIsActive(NodeReferenceType_ItemTrigger));
        TriggerReference::SetActive(NodeReferenceType_ItemTrigger, true);
        QVERIFY(reference->getIsActive(NodeReferenceType_ItemTrigger));
        action.active = false;
        QVERIFY(!reference->getIsActive(NodeReferenceType_ItemTrigger));
        action.active = true;
        reference->setStatus(false);
        QVERIFY(!reference->getIsActive(NodeReferenceType_ItemTrigger));
        // SetActive of placeholders leaves item triggers alone.
        reference->setStatus(true);
        PlaceholderReference::SetActive(NodeReferenceType_ItemTrigger, false);
        QVERIFY(reference->getIsActive(NodeReferenceType_ItemTrigger));
    }

    void placeholderCloneKeepsItsNode()
    {
        SubscriptionInfo subscription("S", 100);
        auto *reference = new PlaceholderReference(&subscription, NodeReferenceType_ExpressionPlaceholder);
        reference->setStatus(false);
        // Item type and property get different values, 2 and 3, so a clone that swapped the two
        // fields would fail below.
        reference->setItemType(2);
        reference->setItemProperty(3);
        temperature()->addReference(reference);

        // The clone belongs to the caller and is not registered with a node: getOwnerNode is null,
        // and the node it came from is kept apart as getOwnerNodeCopy.
        std::unique_ptr<PlaceholderReference> copy(reference->clone());
        QVERIFY(!copy->getOwnerNode());
        QCOMPARE(copy->getOwnerNodeCopy(), temperature());
        QCOMPARE(copy->getType(), NodeReferenceType_ExpressionPlaceholder);
        QCOMPARE(copy->getSubscriptionInfo(), &subscription);
        QVERIFY(!copy->getStatus());
        QCOMPARE(copy->getItemType(), 2);
        QCOMPARE(copy->getItemProperty(), 3);

        // A copy has no owner node to start from, so cloning it has to pass on the remembered node
        // instead.
        std::unique_ptr<PlaceholderReference> copyOfCopy(copy->clone());
        QCOMPARE(copyOfCopy->getOwnerNodeCopy(), temperature());

        // Generic copies through the base keep the placeholder's data too.
        std::unique_ptr<CfgNodeReference> generic(static_cast<CfgNodeReference *>(reference)->clone());
        // The cast gives null if the clone made through the base were a plain CfgNodeReference, so
        // it proves that clone dispatches to the derived class.
        auto *placeholder = qobject_cast<PlaceholderReference *>(generic.get());
        QVERIFY(placeholder);
        QCOMPARE(placeholder->getOwnerNodeCopy(), temperature());

        ActionTextBlock block;
        // release gives up ownership before the block takes the object, as two owners would delete
        // it twice. The QPointer turns null on deletion, which the later check relies on.
        QPointer<PlaceholderReference> loose = copy.release();
        block.setPlaceHolderReference(loose);
        QCOMPARE(loose->parent(), &block); // the block frees the loose copy
        QCOMPARE(block.getDisplayName(), QString("PLC1.Line1.Temperature"));
        // Without its node the reference has no display name left, but the block still knows the
        // item key, so the key does not depend on the remembered node.
        loose->resetOwnerNodeCopy();
        QVERIFY(!loose->getOwnerNodeCopy());
        QVERIFY(block.getDisplayName().isEmpty());
        QCOMPARE(block.getItemKey(), QString("PLC1.Line1.Temperature"));

        // Registered again, it stays the node's when the node goes first...
        temperature()->addReference(loose);
        // Deleting the tree deletes the reference although the block was its parent before. The
        // block stays a placeholder block but must not hand out the dead pointer.
        m_root.reset();
        QVERIFY(!loose);
        QVERIFY(block.isPlaceholder() && !block.getPlaceHolderReference());
        // ...and a registered one is not taken by a block.
        m_root.reset(TaskLibFixture::createAddressSpace());
        auto *registered = new PlaceholderReference(nullptr, NodeReferenceType_ExpressionPlaceholder);
        temperature()->addReference(registered);
        {
            // The inner scope destroys the block before the count below. Had the block taken the
            // registered reference, the count would be 0 instead of 1.
            ActionTextBlock other;
            other.setPlaceHolderReference(registered);
            QVERIFY(!registered->parent());
        }
        QCOMPARE(temperature()->getReferences().size(), 1);
    }

    // Takes one block from no kind to placeholder, text and placeholder again. setText and clear
    // treat the reference differently: the first leaves it on the node, the second takes it off.
    void blockKinds()
    {
        auto *reference = new PlaceholderReference(nullptr, NodeReferenceType_ExpressionPlaceholder);
        temperature()->addReference(reference);
        ActionTextBlock block;
        QCOMPARE(block.kind(), ActionTextBlock::Kind_None);
        block.setPlaceHolderReference(reference);
        QVERIFY(block.isPlaceholder() && !block.isText());
        QCOMPARE(block.text(), QString("PLC1.Line1.Temperature"));
        // The reference survives this change on its node, so the same pointer can be given to the
        // block again further down.
        block.setText("x + 1");
        QVERIFY(block.isText());
        QVERIFY(!block.getPlaceHolderReference());
        QCOMPARE(block.text(), QString("x + 1"));
        QCOMPARE(temperature()->getReferences().size(), 1); // letting go is not releasing
        // On a text block, clear empties the text and keeps the kind.
        block.clear();
        QVERIFY(block.isText() && block.text().isEmpty());

        // Clearing a placeholder releases its reference from the node.
        QSignalSpy changes(m_root.get(), &CfgNode::nodeChanged);
        block.setPlaceHolderReference(reference);
        block.clear();
        QVERIFY(temperature()->getReferences().isEmpty());
        QVERIFY(block.isPlaceholder());
        QVERIFY(!block.getPlaceHolderReference());
        QVERIFY(changes.size() >= 1);
    }

    void triggerTypes_data()
    {
        QTest::addColumn<int>("kind"); // 0 none, 1 item, 3 schedule, 4 interval, 5 variable
        QTest::addColumn<QString>("text");

        QTest::newRow("none") << 0 << "";
        QTest::newRow("item") << 1 << "Item Trigger";
        // Both timer kinds share one text, so the number is what tells a schedule (3) from an
        // interval (4).
        QTest::newRow("schedule timer") << 3 << "Timer Trigger";
        QTest::newRow("interval timer") << 4 << "Timer Trigger";
        QTest::newRow("variable") << 5 << "Variable Trigger";
    }

    // The action derives its type from the trigger object it was given. For row 4 the timer is set
    // to an interval, and the action must answer 4 and "Timer Trigger".
    void triggerTypes()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);

        FakeAction action;
        Trigger timer("T");
        VariableTrigger variable("V");
        auto *reference = new TriggerReference(nullptr);
        temperature()->addReference(reference);
        if (kind == 1)
            action.setTriggerInterface(reference);
        else if (kind == 3 || kind == 4) {
            timer.setTimerKind(kind == 3 ? Trigger::TimerKind_Schedule : Trigger::TimerKind_Interval);
            action.setTriggerInterface(&timer);
        } else if (kind == 5)
            action.setTriggerInterface(&variable);
        QCOMPARE(action.getTriggerType(), kind);
        QCOMPARE(action.getStringTriggerType(), text);
        QCOMPARE(Action::getStringTriggerType(kind), text);
        // The timer and the variable trigger are declared after the action and so are destroyed
        // before it. Letting go here ends the link first.
        action.setTriggerInterface(nullptr);
    }

    // Neither side may keep a pointer to the other once it is gone.
    void actionAndTimerForgetEachOther()
    {
        // The timer and the first action live on the heap so that the test can choose which side
        // is deleted first.
        auto *timer = new Trigger("T");
        Trigger other("U");
        auto *first = new FakeAction;
        FakeAction second;
        first->setTriggerInterface(timer);
        second.setTriggerInterface(timer);
        // One timer can serve several actions and lists them in the order in which they were
        // attached.
        QCOMPARE(timer->getActions(), (QList<Action *>{first, &second}));

        // Moving the action to another timer also takes it off the old timer's list, without a
        // separate call.
        second.setTriggerInterface(&other);
        QCOMPARE(timer->getActions(), QList<Action *>{first});
        QCOMPARE(other.getActions(), QList<Action *>{&second});

        delete first;
        QVERIFY(timer->getActions().isEmpty());
        first = new FakeAction;
        // Now the timer goes first, the reverse of the case above, and the action's pointer has to
        // become null.
        first->setTriggerInterface(timer);
        delete timer;
        QVERIFY(!first->getTriggerInterface());
        delete first;

        other.removeAction(&second);
        QVERIFY(other.getActions().isEmpty());
        second.setTriggerInterface(&other);
        // Passing null detaches the timer's action, and the action's own pointer is cleared with
        // it.
        other.setAction(nullptr);
        QVERIFY(!second.getTriggerInterface());
    }

    // Unlike a timer, an item trigger reference keeps a single action. The last one set wins, and
    // the earlier one loses its pointer so that two actions do not claim one reference.
    void itemTriggerServesOneAction()
    {
        auto *reference = new TriggerReference(nullptr);
        temperature()->addReference(reference);
        FakeAction first;
        FakeAction second;
        first.setTriggerInterface(reference);
        second.setTriggerInterface(reference);
        QCOMPARE(reference->getAction(), &second);
        QVERIFY(!first.getTriggerInterface());

        m_root.reset(); // the node deletes its references
        QVERIFY(!second.getTriggerInterface());
    }

    // Removing an item trigger also takes the reference off its node and signals a change, while a
    // timer is merely unlinked and lives on for other actions.
    void removeTriggerInterface()
    {
        auto *reference = new TriggerReference(nullptr);
        temperature()->addReference(reference);
        FakeAction onItem;
        onItem.setTriggerInterface(reference);
        QSignalSpy changes(m_root.get(), &CfgNode::nodeChanged);
        onItem.removeTriggerInterface(NodeReferenceType_RemoveTriggerInterface);
        QVERIFY(!onItem.getTriggerInterface());
        QVERIFY(temperature()->getReferences().isEmpty());
        QVERIFY(changes.size() >= 1);

        Trigger timer("T");
        FakeAction onTimer;
        onTimer.setTriggerInterface(&timer);
        onTimer.removeTriggerInterface(NodeReferenceType_RemoveTriggerInterface);
        QVERIFY(!onTimer.getTriggerInterface());
        QVERIFY(timer.getActions().isEmpty());
        onTimer.removeTriggerInterface(NodeReferenceType_RemoveTriggerInterface); // nothing left
    }

    // The texts depend on the node: before registration the id is empty and the status text call
    // returns Bad. Afterwards the id joins node and subscription, "PLC1.Line1.Temperature" and
    // "Fast" giving "PLC1.Line1.Temperature_Fast".
    void itemTriggerTexts()
    {
        SubscriptionInfo subscription("Fast", 250);
        auto *reference = new TriggerReference(&subscription);
        QString text;
        QCOMPARE(reference->getStatusBarText(text), EnumStatusCode_Bad);
        QVERIFY(reference->getId().isEmpty());
        temperature()->addReference(reference);
        QCOMPARE(reference->getId(), QString("PLC1.Line1.Temperature_Fast"));
        QCOMPARE(reference->getStatusBarText(text), EnumStatusCode_Good);
        QVERIFY(text.contains("PLC1.Line1.Temperature"));
        QVERIFY(reference->getTooltipText().contains("250 ms"));

        std::unique_ptr<TriggerReference> copy(reference->clone());
        QVERIFY(!copy->getOwnerNode());
        QCOMPARE(copy->getOwnerNodeCopy(), temperature());
        // The ids agree although the copy has no owner node, so the id can also be built from the
        // remembered node.
        QCOMPARE(copy->getId(), reference->getId());
    }
};

// A core application is enough because the tests create no widgets. The moc include below is
// needed since the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestTaskReferences)
#include "tst_taskreferences.moc"
