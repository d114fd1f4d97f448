/*
 * Checks how TaskHandler reads, looks up and writes its tab-separated configuration text against a
 * small address space. Every test function and data row starts with a fresh address space, handler
 * and temporary folder. Most tests parse GoodFile or a variation of it and then look at the
 * handler's objects, its signals, or the references it leaves on nodes of the address space. The
 * save tests write a file and read it back with a second handler on the same root, or provoke a
 * failure and check that the old file is untouched.
 */
#include <QtTest>

#include <memory>

#include "tasklibfixture.h"

#include <configlib/addressspaceloader.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgroot.h>
#include <configlib/conditioninfo.h>
#include <configlib/error.h>
#include <configlib/subscriptioninfo.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>
#include <tasklib/taskhandler.h>
#include <tasklib/trigger.h>
#include <tasklib/triggerreference.h>
#include <tasklib/variabletrigger.h>

// DEFAULTS names S1000 and Always before their own records follow, so references have to be
// resolved after the whole text is read. The last five lines are not common records, and the parse
// still has to succeed without a message. Several tests edit this text with replace, which
// silently does nothing if the searched line no longer matches exactly.
static const char *const GoodFile =
    "# common part\n"
    "DEFAULTS\tS1000\tAlways\t1031\n"
    "SUBSCRIPTION\tS1000\t1000\n"
    "SUBSCRIPTION\tS250\t250\n"
    "\n"
    "CONDITION\tAlways\tAlways true\n"
    "CONDITION\tNight\n"
    "ITEM\tPLC1.Line1.Counts\tS250\n"
    "TIMER\tT1\tinterval\t500\n"
    "TIMER\tShift\tschedule\t06:00;14:00\n"
    "VARIABLE_TRIGGER\tHot\t@PLC1.Line1.Temperature@ > 80\n"
    "#\tPreprocessing Engine Add-on - configuration\n"
    "PROCESSING_TIMEOUT\t1000\n"
    "PROCESSING\tAction_1\tActive\tAlways\tLuaEngine\n"
    "#!PROCESSING\tAction_2\n"
    "SOMETHING_ELSE\n";

class TestTaskHandler : public QObject
{
    Q_OBJECT

private:
    // The handler holds a plain pointer into the address space, so the root has to outlive it.
    // Members are destroyed in reverse order, which agrees with the order in cleanup.
    std::unique_ptr<CfgRoot> m_root;
    std::unique_ptr<TaskHandler> m_handler;
    std::unique_ptr<QTemporaryDir> m_dir;

    // The default name is the file that parse writes, so each parse in a test replaces the input
    // of the one before.
    QString path(const QString &name = "Subscriptions.txt") const { return m_dir->filePath(name); }

    // Writes the text into a file and parses it; the error text is returned.
    tagEnumStatusCode parse(const QString &text, QString *message = nullptr, bool checkOnly = false)
    {
        TaskLibFixture::writeFile(path(), text);
        Error error;
        const tagEnumStatusCode status = m_handler->parseSubscription(path(), error, checkOnly);
        // Copied whatever the status is, so a caller can also check that a good parse left no
        // message.
        if (message)
            *message = error.getText();
        return status;
    }

    // The item has to exist, as the found node is used at once. The count shows from outside
    // whether the handler attached, kept or dropped its references.
    int referenceCount(const QString &itemId, tagNodeReferenceType type) const
    {
        return m_root->findNode(itemId)->getReferences(type).size();
    }

private slots:
    // QtTest runs this before each test function and again before each data row, so no row sees
    // the state of another.
    void init()
    {
        m_root.reset(TaskLibFixture::createAddressSpace());
        QVERIFY(m_root);
        m_handler.reset(new TaskHandler(m_root.get()));
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }

    void cleanup()
    {
        // The handler goes first, while the nodes that its triggers refer to still exist.
        m_handler.reset();
        m_root.reset();
        m_dir.reset();
    }

    // Before any file is read, built-in defaults have to be in place, so callers need no null
    // check for the default subscription and condition.
    void defaultsWithoutFile()
    {
        QVERIFY(m_handler->getDefaultSubscriptionInfo());
        QCOMPARE(m_handler->getConditionInfoById(""), m_handler->getDefaultConditionInfo());
        QVERIFY(m_handler->getDefaultConditionInfo());
        QCOMPARE(m_handler->getLocaleId(), QString("1033"));
        // The list ends with an entry for adding a new timer, even when there are no timers.
        // Passing false, as in the check below, leaves such an entry out.
        QCOMPARE(m_handler->getTimerIds(), QStringList{m_handler->getAddNewTimerString()});
        QCOMPARE(m_handler->getVariableTriggerIds(false), QStringList());
    }

    void parseCommonPart()
    {
        // The spies are attached before the parse, so they count every emission it causes.
        QSignalSpy timers(m_handler.get(), &TaskHandler::timersListChanged);
        QSignalSpy variables(m_handler.get(), &TaskHandler::variableTriggersListChanged);
        QString message;
        QCOMPARE(parse(GoodFile, &message), EnumStatusCode_Good);
        QVERIFY2(message.isEmpty(), qPrintable(message));

        QCOMPARE(m_handler->getDefaultSubscriptionInfo()->getId(), QString("S1000"));
        QCOMPARE(m_handler->getSubscriptionInfo("S250")->getUpdateRate(), 250u);
        QVERIFY(!m_handler->getSubscriptionInfo("S999"));
        // An empty id stands for the default condition, here Always from the DEFAULTS record. An
        // unknown id such as Day gives null and does not fall back to the default.
        QCOMPARE(m_handler->getConditionInfoById("")->getId(), QString("Always"));
        // The CONDITION record of Night has no name field, so its id serves as the display name.
        QCOMPARE(m_handler->getConditionInfoById("Night")->getDisplayName(), QString("Night"));
        QVERIFY(!m_handler->getConditionInfoById("Day"));
        QCOMPARE(m_handler->getLocaleId(), QString("1031"));

        // Ids come in file order, not sorted, with the entry for adding a timer at the end.
        QCOMPARE(m_handler->getTimerIds(), (QStringList{"T1", "Shift", m_handler->getAddNewTimerString()}));
        QCOMPARE(m_handler->getVariableTriggerIds(), (QStringList{"Hot", m_handler->getAddNewVariableString()}));
        // One signal per parse and list, not one per record: the file holds two timers.
        QCOMPARE(timers.size(), 1);
        QCOMPARE(variables.size(), 1);
        // getType returns an int, and QCOMPARE needs both sides to have the same type, hence the
        // conversion of the enumerator.
        QCOMPARE(m_handler->getTrigger("T1")->getType(), int(CfgTriggerInterface::TriggerType_IntervalTimer));
        QCOMPARE(m_handler->getTrigger("T1")->getInterval(), 500u);
        QCOMPARE(m_handler->getTrigger("Shift")->getType(), int(CfgTriggerInterface::TriggerType_ScheduleTimer));
        QCOMPARE(m_handler->getTrigger("Shift")->getSchedule(), QString("06:00;14:00"));
        auto *hot = qobject_cast<VariableTrigger *>(m_handler->getTrigger("Hot"));
        QVERIFY(hot);
        QCOMPARE(hot->getVariableText(), QString("@PLC1.Line1.Temperature@ > 80"));
        // The text between the @ signs is an item id; reading the trigger attaches one placeholder
        // reference to that node.
        QCOMPARE(referenceCount("PLC1.Line1.Temperature", NodeReferenceType_VariablePlaceholder), 1);
        // The key is the item id, an underscore and the subscription id.
        QCOMPARE(m_handler->getItemProperties().value("PLC1.Line1.Counts_S250").subscriptionId, QString("S250"));
    }

    void malformedLines_data()
    {
        QTest::addColumn<QString>("text");
        // Counted from 1, with comments and blank lines included.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");

        const QString head = "# x\nSUBSCRIPTION\tS1\t100\nCONDITION\tC1\tOne\n";
        QTest::newRow("too few fields") << head + "SUBSCRIPTION\tS2\n" << 4
                                        << "needs 3 fields (SUBSCRIPTION, id, update rate in ms), the line has 2";
        QTest::newRow("item too short") << head + "ITEM\tPLC1.Line1.Temperature\n" << 4
                                        << "needs 3 fields (ITEM, item id, subscription id)";
        QTest::newRow("rate no number") << head + "SUBSCRIPTION\tS2\tfast\n" << 4 << "\"fast\" is no number";
        QTest::newRow("repeated subscription") << head + "SUBSCRIPTION\tS1\t200\n" << 4 << "S1 is repeated";
        QTest::newRow("empty condition id") << head + "CONDITION\t\tNone\n" << 4 << "condition id is empty";
        QTest::newRow("timer kind") << head + "TIMER\tT\tdaily\t1\n" << 4 << "\"daily\" is neither";
        // Zero is a number but no usable interval, so it is refused like a negative one would be
        // by the wording of the message.
        QTest::newRow("timer interval zero") << head + "TIMER\tT\tinterval\t0\n" << 4 << "no positive number";
        QTest::newRow("trigger id repeated") << head + "TIMER\tT\tinterval\t5\nVARIABLE_TRIGGER\tT\t1\n" << 5
                                             << "trigger id T is repeated";
        QTest::newRow("defaults repeated") << head + "DEFAULTS\tS1\tC1\t1033\nDEFAULTS\tS1\tC1\t1033\n" << 5
                                           << "repeated (first given in line 4)";
        QTest::newRow("default subscription unknown") << "DEFAULTS\tS9\t\t1033\n" + head << 1
                                                      << "default subscription S9";
        QTest::newRow("default condition unknown") << head + "\nDEFAULTS\tS1\tC9\t1033\n" << 5
                                                   << "default condition C9";
        QTest::newRow("item with unknown subscription") << head + "ITEM\tPLC1.Line1.Temperature\tS9\n" << 4
                                                        << "undefined subscription S9";
        // S1 is defined in the head, so only the item can be at fault.
        QTest::newRow("item not in address space") << head + "ITEM\tPLC1.Line9\tS1\n" << 4
                                                   << "PLC1.Line9 is not in the address space";
        QTest::newRow("variable condition unknown item") << head + "VARIABLE_TRIGGER\tV\t@PLC1.X@ > 1\n" << 4
                                                         << "\"PLC1.X\", which is not";
        QTest::newRow("variable condition unmatched @") << head + "VARIABLE_TRIGGER\tV\ta @ b\n" << 4
                                                        << "Unmatched \"@\"";
    }

    // A bad line names file and line and leaves the state of the last good file.
    void malformedLines()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, message);

        // A good file first, so that there is a state that the bad text could damage.
        QCOMPARE(parse(GoodFile), EnumStatusCode_Good);
        // Kept as a pointer: the comparison below asks for the same object, not for an equal one.
        SubscriptionInfo *defaultSubscription = m_handler->getDefaultSubscriptionInfo();
        const QStringList timers = m_handler->getTimerIds();
        // Attached after the good parse, so any emission counted here would come from the bad
        // text.
        QSignalSpy timerSignals(m_handler.get(), &TaskHandler::timersListChanged);

        QString error;
        QCOMPARE(parse(text, &error), EnumStatusCode_Bad);
        QVERIFY2(error.contains(QDir::toNativeSeparators(path())), qPrintable(error));
        QVERIFY2(error.contains(QString("line %1: ").arg(line)), qPrintable(error));
        QVERIFY2(error.contains(message), qPrintable(error));

        QCOMPARE(m_handler->getDefaultSubscriptionInfo(), defaultSubscription);
        QCOMPARE(m_handler->getTimerIds(), timers);
        QVERIFY(m_handler->getSubscriptionInfo("S250"));
        // S1 is a valid record in each of the bad texts. Finding it here would mean that records
        // were applied before the whole text was checked.
        QVERIFY(!m_handler->getSubscriptionInfo("S1"));
        QCOMPARE(timerSignals.size(), 0);
        // Still exactly one: the bad parse neither dropped the reference of the trigger Hot nor
        // added another.
        QCOMPARE(referenceCount("PLC1.Line1.Temperature", NodeReferenceType_VariablePlaceholder), 1);
    }

    void unreadableFile()
    {
        Error error;
        // A missing file and an empty file name have different status codes, and the message for
        // the missing file names it with native separators.
        QCOMPARE(m_handler->parseSubscription(path("missing.txt"), error, false), EnumStatusCode_BadCannotOpenFile);
        QVERIFY(error.getText().contains(QDir::toNativeSeparators(path("missing.txt"))));
        QCOMPARE(m_handler->parseSubscription(QString(), error, false), EnumStatusCode_BadInvalidArgument);
    }

    // With checkOnly the text is fully judged, but neither triggers nor references on nodes may
    // appear.
    void checkOnlyKeepsState()
    {
        QCOMPARE(parse(GoodFile, nullptr, true), EnumStatusCode_Good);
        QVERIFY(!m_handler->getTrigger("T1"));
        QCOMPARE(referenceCount("PLC1.Line1.Temperature", NodeReferenceType_VariablePlaceholder), 0);
    }

    // Objects of an id that stays are kept, so actions keep their pointers;
    // triggers that go detach their actions.
    void reparseKeepsObjectsOfTheSameId()
    {
        QCOMPARE(parse(GoodFile), EnumStatusCode_Good);
        SubscriptionInfo *fast = m_handler->getSubscriptionInfo("S250");
        ConditionInfo *always = m_handler->getConditionInfoById("Always");
        FakeAction onTimer(always);
        FakeAction onShift(always);
        // The actions hold plain pointers to the handler's objects, so the next parse has to keep
        // these objects or clear the pointers.
        onTimer.setTriggerInterface(m_handler->getTrigger("T1"));
        onShift.setTriggerInterface(m_handler->getTrigger("Shift"));
        onTimer.setSubscriptionInfo(fast);

        QString text = GoodFile;
        text.replace("SUBSCRIPTION\tS250\t250", "SUBSCRIPTION\tS250\t300");
        text.replace("TIMER\tShift\tschedule\t06:00;14:00\n", "");
        QCOMPARE(parse(text), EnumStatusCode_Good);
        QCOMPARE(m_handler->getSubscriptionInfo("S250"), fast);
        // The rate changed from 250 to 300 within the same object, so the action sees the new
        // value without being assigned again.
        QCOMPARE(fast->getUpdateRate(), 300u);
        QCOMPARE(m_handler->getConditionInfoById("Always"), always);
        QCOMPARE(onTimer.getTriggerInterface(), m_handler->getTrigger("T1"));
        // Shift is no longer in the file, so the action that used it must end up with null and not
        // with a dangling pointer.
        QVERIFY(!onShift.getTriggerInterface());
        QCOMPARE(referenceCount("PLC1.Line1.Temperature", NodeReferenceType_VariablePlaceholder), 1);

        // The ITEM record has to go together with its subscription; left in, it would name an
        // undefined subscription and the parse would fail.
        text.replace("SUBSCRIPTION\tS250\t300\n", "").replace("ITEM\tPLC1.Line1.Counts\tS250\n", "");
        QCOMPARE(parse(text), EnumStatusCode_Good);
        QVERIFY(!onTimer.getSubscriptionInfo());
    }

    void standardChangesAreSignalled()
    {
        QSignalSpy condition(m_handler.get(), &TaskHandler::standardConditionTypeChangedSignal);
        QSignalSpy rate(m_handler.get(), &TaskHandler::standardUpdateRateChangedSignal);
        QCOMPARE(parse(GoodFile), EnumStatusCode_Good); // from the built-in defaults
        QCOMPARE(condition.size(), 1);
        QCOMPARE(condition.at(0).at(0).toString(), QString("Always"));
        // The default is now S1000 from the file, but no rate signal comes, while the changed
        // condition is signalled once.
        QCOMPARE(rate.size(), 0);

        QString text = GoodFile;
        // Changes only the default, from S1000 to S250. Both subscriptions stay defined, so the
        // text remains valid.
        text.replace("DEFAULTS\tS1000", "DEFAULTS\tS250");
        // A check alone must not announce a change that is not made; the signal with 250 comes
        // with the real parse that follows.
        QCOMPARE(parse(text, nullptr, true), EnumStatusCode_Good);
        QCOMPARE(rate.size(), 0);
        QCOMPARE(parse(text), EnumStatusCode_Good);
        QCOMPARE(rate.size(), 1);
        QCOMPARE(rate.at(0).at(0).toInt(), 250);
        // Parsing the same text again changes nothing, so both counts stay at 1.
        QCOMPARE(parse(text), EnumStatusCode_Good);
        QCOMPARE(rate.size(), 1);
        QCOMPARE(condition.size(), 1);
    }

    void itemProperties()
    {
        QCOMPARE(parse(GoodFile), EnumStatusCode_Good);
        const QMap<QString, _ItemProperties> properties = m_handler->getItemProperties();
        CfgNode *temperature = m_root->findNode("PLC1.Line1.Temperature");
        // GoodFile has no ITEM record for Temperature. The map nevertheless offers it with each
        // subscription, here S250 and S1000.
        QCOMPARE(properties.value("PLC1.Line1.Temperature_S250").node, temperature);
        QCOMPARE(properties.value("PLC1.Line1.Temperature_S250").subscriptionId, QString("S250"));
        QCOMPARE(properties.value("PLC1.Line1.Temperature_S1000").subscriptionId, QString("S1000"));
        // The bare item id is a key too and stands for the default subscription.
        QCOMPARE(properties.value("PLC1.Line1.Temperature").subscriptionId, QString("S1000"));
        QCOMPARE(properties.value("PLC1.Odd.Température_S250").node, m_root->findNode("PLC1.Odd.Température"));
        QVERIFY(!properties.contains("PLC1.Line1.Temperature_S9"));
        // PLC1.Line1 is a parent of items and not an item itself, so it gets no key.
        QVERIFY(!properties.contains("PLC1.Line1_S250"));
    }

    void subscriptionByUpdateRate()
    {
        QCOMPARE(parse(GoodFile), EnumStatusCode_Good);
        // The unsigned argument selects the lookup by update rate; the string argument selects the
        // one by id.
        QCOMPARE(m_handler->getSubscriptionInfo(250u), m_handler->getSubscriptionInfo("S250"));
        QCOMPARE(m_handler->getSubscriptionInfo(1000u), m_handler->getDefaultSubscriptionInfo());
        // No subscription has this rate, so the handler makes one. It has to keep it as well: the
        // second request returns the same object, and the lookup by its new id finds it.
        SubscriptionInfo *made = m_handler->getSubscriptionInfo(750u);
        QVERIFY(made);
        QCOMPARE(made->getUpdateRate(), 750u);
        QCOMPARE(m_handler->getSubscriptionInfo(750u), made);
        QCOMPARE(m_handler->getSubscriptionInfo(made->getId()), made);
        // A made subscription takes part in the item keys like one that was read from the file.
        QVERIFY(m_handler->getItemProperties().contains("PLC1.Line1.Temperature_" + made->getId()));
    }

    void triggerLookup_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("referenceType");
        QTest::addColumn<int>("type");           // 0: no trigger
        QTest::addColumn<QString>("triggerId");
        QTest::addColumn<QString>("subscription"); // of a made item trigger

        const int item = NodeReferenceType_ItemTrigger;
        // The numbers are the trigger types that getType reports: 4 for the interval timer, 3 for
        // the schedule timer, 5 for the variable trigger and 1 for an item trigger.
        QTest::newRow("timer") << "T1" << item << 4 << "T1" << "";
        QTest::newRow("schedule timer") << "Shift" << item << 3 << "Shift" << "";
        QTest::newRow("variable trigger") << "Hot" << item << 5 << "Hot" << "";
        QTest::newRow("item key") << "PLC1.Line1.Temperature_S250" << item << 1 << "PLC1.Line1.Temperature_S250"
                                  << "S250";
        // Without a subscription in the id the default one is used, and the trigger's own id
        // spells it out: Temperature becomes Temperature_S1000.
        QTest::newRow("item id") << "PLC1.Line1.Temperature" << item << 1 << "PLC1.Line1.Temperature_S1000"
                                 << "S1000";
        // The key has the right form and a known subscription, but an item that can not be read
        // gives no trigger.
        QTest::newRow("write-only item") << "PLC1.Line1.Command_S250" << item << 0 << "" << "";
        QTest::newRow("unknown subscription") << "PLC1.Line1.Temperature_S9" << item << 0 << "" << "";
        QTest::newRow("unknown id") << "Nothing" << item << 0 << "" << "";
        QTest::newRow("empty id") << "" << item << 0 << "" << "";
        // An item trigger is made only for the item trigger reference type. The row after this one
        // shows that the type does not matter for a trigger that already exists.
        QTest::newRow("item key, other type") << "PLC1.Line1.Temperature_S250"
                                              << int(NodeReferenceType_ExpressionPlaceholder) << 0 << "" << "";
        QTest::newRow("timer, other type") << "T1" << int(NodeReferenceType_ExpressionPlaceholder) << 4 << "T1" << "";
    }

    void triggerLookup()
    {
        QFETCH(QString, id);
        QFETCH(int, referenceType);
        QFETCH(int, type);
        QFETCH(QString, triggerId);
        QFETCH(QString, subscription);

        QCOMPARE(parse(GoodFile), EnumStatusCode_Good);
        CfgTriggerInterface *trigger =
            m_handler->getTimerOrCreateItemTrigger(id, tagNodeReferenceType(referenceType));
        QCOMPARE(trigger ? trigger->getType() : 0, type);
        if (!trigger) {
            // A refused lookup must not leave a half-made reference on the node.
            QCOMPARE(referenceCount("PLC1.Line1.Temperature", NodeReferenceType_ItemTrigger), 0);
            return;
        }
        QCOMPARE(trigger->getId(), triggerId);
        if (type != CfgTriggerInterface::TriggerType_Item) {
            // Timers and variable triggers are not copied: the lookup returns the handler's own
            // object, the one getTrigger gives.
            QCOMPARE(trigger, static_cast<CfgTriggerInterface *>(m_handler->getTrigger(id)));
            return;
        }
        // The result is typed as the trigger interface; the cast reaches the reference side of the
        // same object, which knows its node and subscription.
        auto *reference = dynamic_cast<TriggerReference *>(trigger);
        QVERIFY(reference);
        QCOMPARE(reference->getOwnerNode(), m_root->findNode("PLC1.Line1.Temperature"));
        // getType of a TriggerReference is the trigger's; the node sees the reference type.
        QCOMPARE(static_cast<CfgNodeReference *>(reference)->getType(), NodeReferenceType_ItemTrigger);
        QCOMPARE(reference->getSubscriptionInfo()->getId(), subscription);
        // The stored id finds an equal trigger again.
        CfgTriggerInterface *again = m_handler->getTimerOrCreateItemTrigger(trigger->getId(), NodeReferenceType_ItemTrigger);
        QVERIFY(again);
        QCOMPARE(again->getId(), trigger->getId());
        // Two, because each lookup of an item trigger makes a reference of its own, unlike timers,
        // which are shared.
        QCOMPARE(referenceCount("PLC1.Line1.Temperature", NodeReferenceType_ItemTrigger), 2);
    }

    void triggerPlaceholdersStatus()
    {
        QCOMPARE(parse(GoodFile), EnumStatusCode_Good);
        FakeAction onItem;
        FakeAction onVariable;
        auto *reference = dynamic_cast<TriggerReference *>(
            m_handler->getTimerOrCreateItemTrigger("PLC1.Line1.Temperature_S250", NodeReferenceType_ItemTrigger));
        onItem.setTriggerInterface(reference);
        onVariable.setTriggerInterface(m_handler->getTrigger("Hot"));

        // For an item trigger the status is set on the reference itself; for a variable trigger,
        // further down, it reaches the placeholders in its text.
        m_handler->setTriggerPlaceholdersStatus(&onItem, false);
        QVERIFY(!reference->getStatus());
        QVERIFY(!reference->getIsActive(NodeReferenceType_ItemTrigger));
        m_handler->setTriggerPlaceholdersStatus(&onItem, true);
        QVERIFY(reference->getIsActive(NodeReferenceType_ItemTrigger));

        auto *variable = qobject_cast<VariableTrigger *>(m_handler->getTrigger("Hot"));
        // The text of Hot begins with its placeholder, so the first text block is the one that
        // holds the reference.
        PlaceholderReference *placeholder = variable->getTextBlocks().value(0)->getPlaceHolderReference();
        m_handler->setTriggerPlaceholdersStatus(&onVariable, false);
        QVERIFY(!placeholder->getStatus());
        m_handler->setTriggerPlaceholdersStatus(&onVariable, true);
        QVERIFY(placeholder->getStatus());
        // A null action is accepted and ignored; the check is simply that the call returns.
        m_handler->setTriggerPlaceholdersStatus(nullptr, false);

        // A second action of the trigger keeps its placeholders on while it is active.
        FakeAction alsoOnVariable;
        alsoOnVariable.setTriggerInterface(variable);
        m_handler->setTriggerPlaceholdersStatus(&onVariable, false);
        QVERIFY(placeholder->getStatus());
        // Now no other active action uses the trigger, so the same call that left the placeholder
        // on before switches it off.
        alsoOnVariable.active = false;
        m_handler->setTriggerPlaceholdersStatus(&onVariable, false);
        QVERIFY(!placeholder->getStatus());
        // Either action can switch the shared placeholders on again, even though the flag of this
        // one is still false.
        m_handler->setTriggerPlaceholdersStatus(&alsoOnVariable, true);
        QVERIFY(placeholder->getStatus());
    }

    void saveWholeFile()
    {
        QCOMPARE(parse(GoodFile), EnumStatusCode_Good);
        // Gives the item a trigger reference that no ITEM record has described, so the save has to
        // derive a new record from the address space.
        auto *reference = new TriggerReference(m_handler->getSubscriptionInfo("S250"));
        QCOMPARE(m_root->findNode("PLC1.Odd.Température")->addReference(reference), EnumStatusCode_Good);

        FakeTaskSettings settings;
        // The header has no line end, the first action's line has one and the last action's has
        // none. The saved section must still hold exactly one record per line.
        settings.header = "#\tSection\nSECTION_OPTION\t1";
        FakeAction first;
        first.line = "PROCESSING\tA\n";
        FakeAction withoutDestination;
        // This status means that the action has nothing to write: it is skipped like the null
        // entry, and the save succeeds. Other bad statuses fail the save, see
        // failedSaveKeepsOldFile.
        withoutDestination.status = EnumStatusCode_BadInvalidArgument;
        FakeAction last;
        last.line = "PROCESSING\tB";
        settings.actions = {&first, &withoutDestination, nullptr, &last};
        m_handler->registerTaskSettings(&settings);
        // Registering the same settings twice must not write the section twice; the count of
        // SECTION_OPTION below checks this.
        m_handler->registerTaskSettings(&settings);

        Error error;
        const QString target = path("Saved.txt");
        QCOMPARE(m_handler->saveSubscription(target, error), EnumStatusCode_Good);
        const QString text = TaskLibFixture::readFile(target);
        const QStringList lines = text.split('\n');
        // The text ends with a line feed, so the part after the last split is empty.
        QCOMPARE(lines.last(), QString());
        QVERIFY(lines.contains("DEFAULTS\tS1000\tAlways\t1031"));
        QVERIFY(lines.contains("TIMER\tShift\tschedule\t06:00;14:00"));
        QVERIFY(lines.contains("VARIABLE_TRIGGER\tHot\t@PLC1.Line1.Temperature@ > 80"));
        QVERIFY(lines.contains("ITEM\tPLC1.Line1.Counts\tS250"));
        QVERIFY(lines.contains("ITEM\tPLC1.Odd.Température\tS250"));
        QVERIFY(lines.contains("ITEM\tPLC1.Line1.Temperature\tS1000")); // the variable trigger's placeholder
        const int header = lines.indexOf("#\tSection");
        // The task section comes after the common part, including the derived ITEM records.
        QVERIFY(header > lines.indexOf("ITEM\tPLC1.Odd.Température\tS250"));
        // From the header to the end of the file, so the skipped actions have left neither a
        // record nor a blank line.
        QCOMPARE(lines.mid(header), (QStringList{"#\tSection", "SECTION_OPTION\t1", "PROCESSING\tA", "PROCESSING\tB", ""}));
        QCOMPARE(text.count("SECTION_OPTION"), 1);

        // What was written reads back to the same file.
        TaskHandler reread(m_root.get());
        QCOMPARE(reread.parseSubscription(target, error, false), EnumStatusCode_Good);
        // The section is written from the registered settings and not from the lines that were
        // read, so the second handler needs them too.
        reread.registerTaskSettings(&settings);
        QString again;
        QCOMPARE(reread.serializeSubscription(again, error), EnumStatusCode_Good);
        QCOMPARE(again, text);
    }

    void leadingComment_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("start");

        // A null file means that nothing is parsed, and the handler then writes a comment of its
        // own.
        QTest::newRow("no file read") << QString() << "# Subscriptions\nDEFAULTS\t";
        // The whole block is kept with its blank line, up to the first record. The records after
        // it are written anew, so DEFAULTS comes first although the input has none.
        QTest::newRow("comments and blank lines") << "# one\n\n#\ttwo\nSUBSCRIPTION\tS\t100\n"
                                                  << "# one\n\n#\ttwo\nDEFAULTS\t";
        // A file without a comment stays without one; the handler's own comment is not added.
        QTest::newRow("no comment") << "SUBSCRIPTION\tS\t100\n" << "DEFAULTS\t";
        // The tab after the hash does not decide: "#\ttwo" above is kept in front of a common
        // record, while this comment precedes a task record and is not taken as the leading one.
        QTest::newRow("comment of a task section") << "#\tSection\nPROCESSING\tx\n" << "DEFAULTS\t";
    }

    // The comment in front of the common part survives a save.
    void leadingComment()
    {
        QFETCH(QString, file);
        QFETCH(QString, start);

        // isNull and not isEmpty: only the row without a file skips the parse.
        if (!file.isNull())
            QCOMPARE(parse(file), EnumStatusCode_Good);
        QString text;
        Error error;
        QCOMPARE(m_handler->serializeSubscription(text, error), EnumStatusCode_Good);
        QVERIFY2(text.startsWith(start), qPrintable(text));
    }

    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");

        QTest::newRow("serialize fails") << int(EnumStatusCode_Bad) << "" << "The action Action_7 can not be written";
        // The action reports success here, but its line holds a break in the middle, which would
        // read back as two records. A single break at the end is fine, as in saveWholeFile.
        QTest::newRow("line break in line") << int(EnumStatusCode_Good) << "PROCESSING\ta\nb\n"
                                            << "Action_7 gave a line with a line break";
    }

    void failedSaveKeepsOldFile()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        QFETCH(QString, message);

        const QString target = path("Old.txt");
        QVERIFY(TaskLibFixture::writeFile(target, "OLD CONTENT\n"));
        FakeTaskSettings settings;
        FakeAction good;
        good.line = "PROCESSING\tgood\n";
        FakeAction bad;
        bad.setObjectName("Action_7");
        bad.status = tagEnumStatusCode(status);
        bad.line = line;
        // The good action comes first, so the failure happens when part of the output has already
        // been produced.
        settings.actions = {&good, &bad};
        m_handler->registerTaskSettings(&settings);

        Error error;
        QVERIFY(!StatusCode_IsGood(m_handler->saveSubscription(target, error)));
        QVERIFY2(error.getText().contains(message), qPrintable(error.getText()));
        QVERIFY2(error.getText().contains(QDir::toNativeSeparators(target)), qPrintable(error.getText()));
        QCOMPARE(TaskLibFixture::readFile(target), QString("OLD CONTENT\n"));
        // The failed save must not leave a temporary or partly written file beside the old one.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"Old.txt"});
    }

    // Every id and text the reader takes is written back as it was read.
    void commonPartRoundTrip_data()
    {
        QTest::addColumn<QString>("value");

        QTest::newRow("blanks") << QString(" a  b ");
        // Unicode line and paragraph separators are ordinary characters in this format; only real
        // line breaks end a record.
        QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b";
        QTest::newRow("paragraph separator") << QString("a") + QChar(0x2029) + "b";
        QTest::newRow("both separators alone") << QString(QChar(0x2028)) + QChar(0x2029);
        QTest::newRow("backslashes") << QString("C:\\t \\n \\\\");
        QTest::newRow("at signs") << QString("@a@@b@");
        QTest::newRow("quotes and hash") << QString("#1 \"x\" 'y'");
        // The literal is split before the e because e is a hex digit and would otherwise be read
        // as part of the \x9f escape.
        QTest::newRow("non-ASCII") << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e \xe2\x89\xa5 \xf0\x9f\x98\x80");
        QTest::newRow("byte-order mark inside") << QString("a") + QChar(0xfeff) + "b";
        // Built from QChar values, so the NUL counts as a character and does not end the string.
        QTest::newRow("other control characters") << QString("a") + QChar(0) + QChar(0x1b) + QChar(0x85) + "b";
    }

    void commonPartRoundTrip()
    {
        QFETCH(QString, value);

        // Every field gets its own letter in front of the value. Two fields that were mixed up
        // would show, and no record field starts with the special character itself.
        const QString file = "DEFAULTS\tS" + value + "\tC" + value + "\tL" + value + "\n"
                             "SUBSCRIPTION\tS" + value + "\t250\n"
                             "CONDITION\tC" + value + "\tN" + value + "\n"
                             "TIMER\tT" + value + "\tschedule\tP" + value + "\n"
                             "TIMER\tI" + value + "\tinterval\t75\n"
                             "VARIABLE_TRIGGER\tV" + value + "\t@PLC1.Line1.Temperature@ > 1\n"
                             "ITEM\tPLC1.Line1.Counts\tS" + value + "\n";
        QString message;
        QCOMPARE(parse(file, &message), EnumStatusCode_Good);
        Error error;
        const QString saved = path("Saved.txt");
        QCOMPARE(m_handler->saveSubscription(saved, error), EnumStatusCode_Good);

        TaskHandler reread(m_root.get());
        QCOMPARE(reread.parseSubscription(saved, error, false), EnumStatusCode_Good);
        QCOMPARE(reread.getDefaultSubscriptionInfo()->getId(), "S" + value);
        QCOMPARE(reread.getSubscriptionInfo("S" + value)->getUpdateRate(), 250u);
        QCOMPARE(reread.getDefaultConditionInfo()->getId(), "C" + value);
        QCOMPARE(reread.getConditionInfoById("C" + value)->getDisplayName(), "N" + value);
        QCOMPARE(reread.getLocaleId(), "L" + value);
        // Passing false leaves out the entry for adding a timer, so the list holds just the two
        // ids in file order.
        QCOMPARE(reread.getTimerIds(false), (QStringList{"T" + value, "I" + value}));
        QCOMPARE(reread.getTrigger("T" + value)->getSchedule(), "P" + value);
        QCOMPARE(reread.getVariableTriggerIds(false), QStringList{"V" + value});
        QCOMPARE(reread.getItemProperties().value("PLC1.Line1.Counts_S" + value).subscriptionId, "S" + value);
        QString again;
        QCOMPARE(reread.serializeSubscription(again, error), EnumStatusCode_Good);
        // Opened without text translation, so the comparison covers the exact bytes: UTF-8, line
        // ends and anything in front of the first record.
        QFile written(saved);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(again.toUtf8(), written.readAll());
    }

    // Ids that differ only in a blank and a separator stay two ids.
    void separatorIsNoBlank()
    {
        // If the separator were turned into a blank on reading or writing, both records would have
        // the id "A B".
        QCOMPARE(parse(QString("CONDITION\tA B\nCONDITION\tA") + QChar(0x2028) + "B\n"), EnumStatusCode_Good);
        Error error;
        QCOMPARE(m_handler->saveSubscription(path("Saved.txt"), error), EnumStatusCode_Good);
        TaskHandler reread(m_root.get());
        QVERIFY2(StatusCode_IsGood(reread.parseSubscription(path("Saved.txt"), error, false)), qPrintable(error.getText()));
        QCOMPARE(reread.getConditionInfos().size(), 2);
        QVERIFY(reread.getConditionInfoById(QString("A") + QChar(0x2028) + "B"));
    }

    // A value no line can carry fails the save and names its record; the old file stays.
    void unwritableValueFailsSave_data()
    {
        // Such values can not come from a file, as a tab would start a new field and a break a new
        // record. They are therefore set on the live objects.
        QTest::addColumn<int>("fault"); // what the test puts in memory after reading GoodFile
        QTest::addColumn<QString>("message");

        QTest::newRow("tab in a timer id") << 0 << "The TIMER record \"T\tX\" can not be written";
        QTest::newRow("line feed in a condition name") << 1 << "The CONDITION record \"Always\" can not be written";
        // The message quotes the offending value itself, so a maintainer can find it even when the
        // record id looks harmless.
        QTest::newRow("carriage return in a schedule") << 2 << "\"06:00\r14:00\" holds a tab, a line break";
        QTest::newRow("half a surrogate pair in a variable condition") << 3 << "The VARIABLE_TRIGGER record \"Hot\"";
        QTest::newRow("tab in an item name") << 4 << "The ITEM record \"PLC1.Line1.A\tB\" can not be written";
    }

    void unwritableValueFailsSave()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);

        QCOMPARE(parse(GoodFile), EnumStatusCode_Good);
        Error error;
        if (fault == 0) {
            QCOMPARE(m_handler->addTrigger(new Trigger("T\tX"), error), EnumStatusCode_Good);
        } else if (fault == 1) {
            m_handler->getConditionInfoById("Always")->setDisplayName("always\ntrue");
        } else if (fault == 2) {
            m_handler->getTrigger("Shift")->setSchedule("06:00\r14:00");
        } else if (fault == 3) {
            // A lone high surrogate has no valid UTF-8 form, so it could not be read back as it
            // was.
            qobject_cast<VariableTrigger *>(m_handler->getTrigger("Hot"))->setVariableText(QString("1 > ") + QChar(0xd800));
        } else {
            // The item hangs below PLC1.Line1, so the tab ends up inside the full item id that the
            // ITEM record would have to carry.
            auto *item = new CfgItem("A\tB", NodeObjectType_Tag, {EnumNodeSimpleDataType_R8, false}, NodeAccessRights_ReadWrite);
            m_root->findNode("PLC1.Line1")->addChild(item);
            // The trigger reference is what makes the item need a record; without it the odd name
            // would not have to be written.
            item->addReference(new TriggerReference(nullptr));
        }
        const QString target = path("Old.txt");
        QVERIFY(TaskLibFixture::writeFile(target, "OLD CONTENT\n"));
        QCOMPARE(m_handler->saveSubscription(target, error), EnumStatusCode_Bad);
        QVERIFY2(error.getText().contains(message), qPrintable(error.getText()));
        QVERIFY2(error.getText().contains(QDir::toNativeSeparators(target)), qPrintable(error.getText()));
        QCOMPARE(TaskLibFixture::readFile(target), QString("OLD CONTENT\n"));
    }

    void saveIntoMissingFolder()
    {
        Error error;
        // The save does not create missing folders; it reports that the file can not be opened.
        QCOMPARE(m_handler->saveSubscription(path("no/such/folder.txt"), error), EnumStatusCode_BadCannotOpenFile);
        QVERIFY(!error.getText().isEmpty());
    }

    void destroyedTaskSettingsDropOut()
    {
        auto *settings = new FakeTaskSettings;
        m_handler->registerTaskSettings(settings);
        QCOMPARE(m_handler->getTaskSettings().size(), 1);
        // The settings are deleted without being unregistered first. The handler must notice this
        // by itself, or the serialize below would use a dangling pointer.
        delete settings;
        QVERIFY(m_handler->getTaskSettings().isEmpty());
        QString text;
        Error error;
        QCOMPARE(m_handler->serializeSubscription(text, error), EnumStatusCode_Good);
    }

    void exampleFileFitsExampleAddressSpace()
    {
        CfgRoot *root = nullptr;
        Error error;
        QCOMPARE(AddressSpaceLoader::loadFile(ZAV_SOURCE_DIR "/examples/AddressSpace.json", root, error),
                 EnumStatusCode_Good);
        // The loader hands over the root through its reference argument, and the caller owns it.
        // Declared before the handler, it is destroyed after it.
        std::unique_ptr<CfgRoot> example(root);
        TaskHandler handler(root);
        // ZAV_SOURCE_DIR has to be a string literal, since the path is joined to it by literal
        // concatenation.
        QCOMPARE(handler.parseSubscription(ZAV_SOURCE_DIR "/examples/Tasks/Subscriptions.txt", error, false),
                 EnumStatusCode_Good);
        QVERIFY(handler.getTrigger("Timer_1s"));
        QVERIFY(handler.getConditionInfoById(""));
    }
};

// Creates only a QCoreApplication, so these tests run without a display and must not create
// widgets.
QTEST_GUILESS_MAIN(TestTaskHandler)
#include "tst_taskhandler.moc"
