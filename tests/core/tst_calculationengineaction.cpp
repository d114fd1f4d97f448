/*
 * Checks how a calculation action is read from a tab-separated line, written back, tied to nodes
 * of the item tree and taken apart again. Tests that need a complete action write a line to a
 * file, load it through the settings and look the action up by id; the others build a bare action
 * and attach what they need. The fixture supplies the tree, the task handler and the
 * subscriptions, and the settings are built after it and normally released before it. Much of the
 * checking is about lifetime: actions, destination references, text blocks and nodes point at each
 * other and may be destroyed in different orders.
 */
#include <QtTest>

#include <memory>

#include "processingfixture.h"

#include "core/calculationengineaction.h"
#include "core/calculationenginedestreference.h"
#include "core/calculationenginetasksettings.h"

#include <configlib/cfgitem.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>
#include <configlib/subscriptioninfo.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>
#include <tasklib/taskhandler.h>
#include <tasklib/trigger.h>

using ActionPointer = QSharedPointer<CalculationEngineAction>;

// Qt Test runs init and cleanup around every test function and every data row, so a test may
// change nodes, delete references or reset the members without affecting the next one.
class TestCalculationEngineAction : public QObject
{
    Q_OBJECT

private:
    // Owns the tree, core and task handler that loaded actions point into. One test resets it
    // early on purpose, so cleanup has to cope with it being empty.
    std::unique_ptr<ProcessingFixture> m_fixture;
    // Keeps the actions read by load and finds them by id. Its raw pointer is also registered with
    // the handler in the save test.
    std::unique_ptr<CalculationEngineTaskSettings> m_settings;

    // Takes the line without its line feed, which is added here, and goes through the file reader
    // as real data does. The returned shared pointer keeps the action alive even when the same id
    // is loaded again later in the test.
    ActionPointer load(const QString &line)
    {
        Error error;
        const QString path = m_fixture->writeFile(QStringLiteral("section.txt"), line + QLatin1Char('\n'));
        // A failed load only warns, because the QVERIFY family contains a plain return and can't
        // be used in a function that returns a value. Callers check the pointer or the result
        // themselves.
        if (!StatusCode_IsGood(m_settings->loadActionFile(&m_fixture->core, path, error, false)))
            qWarning("%s", qPrintable(error.getText()));
        // Section 1 is the second field, the id: "PROCESSING\tA1\tActive" gives "A1". A leading
        // "#!" belongs to field 0 and so doesn't disturb the lookup.
        return m_settings->getAction(line.section(QLatin1Char('\t'), 1, 1));
    }

    static QString validLine() { return ProcessingFixture::join(ProcessingFixture::validFields()); }

    // Indexes count from 0 and must lie inside the 15 valid fields. The tests use 5 for the
    // expression, 7 for the destination item and 13 for the trigger.
    static QString lineWith(int index, const QString &value)
    {
        QStringList fields = ProcessingFixture::validFields();
        fields[index] = value;
        return ProcessingFixture::join(fields);
    }

    // The result isn't checked here and attachDestination dereferences it, so the id must name an
    // item that the fixture's tree contains.
    CfgItem *item(const char *id) const { return m_fixture->root->findItem(QLatin1String(id)); }

    // An action of its own whose destination is the item, registered as reading does it.
    CalculationEngineDestReference *attachDestination(CalculationEngineAction &action, const char *id)
    {
        // The reference starts with the subscription the action has at this moment; a later
        // setSubscriptionInfo on the action is passed on to it.
        auto *reference = new CalculationEngineDestReference(action.getSubscriptionInfo());
        item(id)->addReference(reference);
        // From here on the action deletes the reference when it is destroyed, and the reference
        // can name its action. An earlier reference is let go but not deleted, so the caller must
        // take care of it.
        action.setDestinationReference(reference);
        return reference;
    }

private slots:
    void init()
    {
        m_fixture.reset(new ProcessingFixture);
        m_settings.reset(new CalculationEngineTaskSettings);
    }

    void cleanup()
    {
        // The settings go first, while the nodes and the handler their actions refer to still
        // exist. The opposite order is covered by actionsOutliveTheConfiguration.
        m_settings.reset();
        m_fixture.reset();
    }

    // A bare action has neither destination nor trigger, so the getters at the end must return
    // empty texts instead of following a null pointer.
    void defaults()
    {
        CalculationEngineAction action(nullptr);
        QVERIFY(action.isEngineActive());
        // The numeric defaults are the ones keywordWriters maps to words: resolution 0 is
        // "MediumResolution" and time format 0 is "utc".
        QCOMPARE(action.getResultResolution(), 0);
        QCOMPARE(action.getLocaleId(), 1033);
        QCOMPARE(action.getTimeFormat(), 0);
        QVERIFY(!action.getDestinationSupportBad());
        QVERIFY(!action.getDestinationReference());
        QVERIFY(action.getTextBlocks().isEmpty());
        QVERIFY(action.getDisplayText().isEmpty());
        QVERIFY(action.getDescriptionText().isEmpty());
        QCOMPARE(action.deserialize(QStringLiteral("anything")), EnumStatusCode_Good);
        // qt_metacast returns null for a name it doesn't know, so a non-null result shows that the
        // shared-from-this base can be reached through the meta-object.
        QVERIFY(action.qt_metacast("QEnableSharedFromThis<CalculationEngineAction>"));
        QVERIFY(action.getDestinationItemId().isEmpty());
        QVERIFY(action.getDestinationDataType().isEmpty());
        QVERIFY(action.getTriggerDisplayText().isEmpty());
        QVERIFY(action.getTriggerTooltipText().isEmpty());
    }

    void isActive_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("engine");
        QTest::addColumn<bool>("expected");
        QTest::newRow("both") << true << true << true;
        QTest::newRow("engine off") << true << false << false;
        QTest::newRow("inactive") << false << true << false;
        QTest::newRow("neither") << false << false << false;
    }

    // getIsActive combines two independent flags and is true only if both are set, whereas
    // isActive reports the action's own flag alone.
    void isActive()
    {
        QFETCH(bool, active);
        QFETCH(bool, engine);
        CalculationEngineAction action(nullptr);
        action.setActive(active);
        action.setEngineActive(engine);
        QFETCH(bool, expected);
        QCOMPARE(action.getIsActive(), expected);
    }

    void keywordWriters()
    {
        const QStringList operations{"MathematicalFunctions", "LogicalFunctions", "DatatypeConversions", "LuaEngine",
                                     "BinaryFunctions", "StringFunctions", "LimitFunctions", "ComplexOrCombinedFunctions"};
        // The position in the list is the operation type itself, so type 3 must give "LuaEngine".
        // Reordering the list would change what the test demands of saved files.
        for (int type = 0; type < operations.size(); ++type)
            QCOMPARE(CalculationEngineAction::operationTypeToString(type), operations.at(type));
        // 8 is one past the last keyword and -1 lies below the first. Both give an empty text
        // rather than a fallback keyword, which serializeFields relies on.
        QVERIFY(CalculationEngineAction::operationTypeToString(8).isEmpty());
        QVERIFY(CalculationEngineAction::operationTypeToString(-1).isEmpty());
        QCOMPARE(CalculationEngineAction::resultResolutionToString(0), QStringLiteral("MediumResolution"));
        QCOMPARE(CalculationEngineAction::resultResolutionToString(1), QStringLiteral("HighResolution"));
        QVERIFY(CalculationEngineAction::resultResolutionToString(2).isEmpty());
        QCOMPARE(CalculationEngineAction::supportBadToString(true), QStringLiteral("DestinationSupportBad_On"));
        QCOMPARE(CalculationEngineAction::supportBadToString(false), QStringLiteral("DestinationSupportBad_Off"));
        QCOMPARE(CalculationEngineAction::localeIdToString(1031), QStringLiteral("1031"));
        QCOMPARE(CalculationEngineAction::localeIdToString(1033), QStringLiteral("1033"));
        QVERIFY(CalculationEngineAction::localeIdToString(1036).isEmpty());
        QCOMPARE(CalculationEngineAction::timeFormatToString(0), QStringLiteral("utc"));
        QCOMPARE(CalculationEngineAction::timeFormatToString(1), QStringLiteral("local"));
        QVERIFY(CalculationEngineAction::timeFormatToString(2).isEmpty());
    }

    // The "#!" prefix appears as soon as one of the two flags is off, while the third field
    // follows the active flag alone. With the engine off and the action active, the line is
    // therefore marked but still says "Active".
    void serializeMarker_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("engine");
        QTest::addColumn<QString>("start");
        QTest::newRow("active") << true << true << QStringLiteral("PROCESSING\tA1\tActive\t");
        QTest::newRow("inactive") << false << true << QStringLiteral("#!PROCESSING\tA1\tInactive\t");
        QTest::newRow("engine off") << true << false << QStringLiteral("#!PROCESSING\tA1\tActive\t");
        QTest::newRow("both off") << false << false << QStringLiteral("#!PROCESSING\tA1\tInactive\t");
    }

    void serializeMarker()
    {
        QFETCH(bool, active);
        QFETCH(bool, engine);
        QFETCH(QString, start);
        const ActionPointer action = load(validLine());
        action->setActive(active);
        action->setEngineActive(engine);
        QString line;
        QCOMPARE(action->serialize(line), EnumStatusCode_Good);
        QVERIFY2(line.startsWith(start), qPrintable(line));

        // Read back: the state of field 3, the engine flag on.
        QString section = line;
        // serialize ends the line with a line feed and load adds its own, so the last character is
        // cut off first.
        const ActionPointer again = load(section.chopped(1));
        QVERIFY(again);
        QCOMPARE(again->isActive(), active);
        // The engine flag doesn't survive the round trip: the "engine off" row is written with
        // "#!" and comes back active with the engine on.
        QVERIFY(again->isEngineActive());
    }

    void serializeFields()
    {
        const ActionPointer action = load(validLine());
        QString line;
        QCOMPARE(action->serialize(line), EnumStatusCode_Good);
        // Empty timestamp format and optional field: all 15 fields are still there.
        QCOMPARE(line, validLine() + QLatin1Char('\n'));
        // Counted from 0, "utc" is field 11, the empty timestamp format 12, the trigger 13 and the
        // empty optional field 14. The trailing tab must stay, or the last field would be lost.
        QVERIFY(line.endsWith(QStringLiteral("\tutc\t\tTimer_1s\t\n")));
        // 14 separators make 15 fields.
        QCOMPARE(line.count(QLatin1Char('\t')), 14);

        // Values outside a map are written as empty fields.
        action->setOperationType(9);
        action->setResultResolution(5);
        action->setLocaleId(1036);
        action->setTimeFormat(3);
        QCOMPARE(action->serialize(line), EnumStatusCode_Good);
        // split keeps empty parts by default, so blank fields still count and the positions after
        // them don't shift.
        const QStringList fields = line.chopped(1).split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 15);
        // Fields 4, 6, 10 and 11 hold operation type, resolution, locale and time format. Unknown
        // values there leave a blank and serialize still reports success, unlike a missing trigger
        // or condition.
        QVERIFY(fields.at(4).isEmpty());
        QVERIFY(fields.at(6).isEmpty());
        QVERIFY(fields.at(10).isEmpty());
        QVERIFY(fields.at(11).isEmpty());
    }

    // The valid line already ends in an empty field, so the added text lands at index 15, one past
    // the last known field. The line is accepted, and writing it gives the usual 15 fields without
    // "extra".
    void sixteenFieldsLoseTheirFifteenth()
    {
        const ActionPointer action = load(validLine() + QStringLiteral("\textra"));
        QVERIFY(action);
        QString line;
        QCOMPARE(action->serialize(line), EnumStatusCode_Good);
        QCOMPARE(line, validLine() + QLatin1Char('\n'));
    }

    void serializeFailures()
    {
        const ActionPointer action = load(validLine());
        // Starting from "old" shows that a failing serialize clears its output; an untouched
        // variable would fail the isEmpty check. The later cases reset it for the same reason.
        QString line = QStringLiteral("old");

        ConditionInfo *condition = action->getConditionInfo();
        action->setConditionInfo(nullptr);
        QCOMPARE(action->serialize(line), EnumStatusCode_Bad);
        QVERIFY(line.isEmpty());
        // Each part is put back before the next is removed, so every case fails for its own reason
        // only.
        action->setConditionInfo(condition);

        CfgTriggerInterface *trigger = action->getTriggerInterface();
        action->setTriggerInterface(nullptr);
        line = QStringLiteral("old");
        QCOMPARE(action->serialize(line), EnumStatusCode_Bad);
        QVERIFY(line.isEmpty());
        action->setTriggerInterface(trigger);

        // A placeholder without item can not be written.
        QMap<int, ActionTextBlock *> blocks = action->getTextBlocks();
        // Relies on the valid line's expression starting with a placeholder; with plain text as
        // the first block there would be no reference to follow.
        blocks.first()->getPlaceHolderReference()->getOwnerNode()->removeReference(blocks.first()->getPlaceHolderReference());
        PlaceholderReference *orphan = blocks.first()->getPlaceHolderReference();
        // The action is the parent, so this block is freed with it although the map drops it again
        // below.
        auto *empty = new ActionTextBlock(action.data());
        empty->setPlaceHolderReference(nullptr);
        action->setTextBlocks({{0, empty}});
        line = QStringLiteral("old");
        QCOMPARE(action->serialize(line), EnumStatusCode_Bad);
        QVERIFY(line.isEmpty());
        action->setTextBlocks(blocks);
        // Its node no longer holds this reference, so the test has to delete it itself.
        delete orphan;

    }

    void withoutDestination()
    {
        // Written with empty destination fields, so the action survives a save.
        QStringList fields = ProcessingFixture::validFields();
        // Fields 7 and 8 are the destination item and its data type; they are cleared together
        // because both come from the same reference.
        fields[7].clear();
        fields[8].clear();
        const ActionPointer bare = load(ProcessingFixture::join(fields));
        QVERIFY(bare);
        QString line;
        QCOMPARE(bare->serialize(line), EnumStatusCode_Good);
        QCOMPARE(line, ProcessingFixture::join(fields) + QLatin1Char('\n'));

        // Also when the destination item went away.
        const ActionPointer action = load(validLine());
        // Deleting the reference makes the action forget it, so the line must equal the one of an
        // action that never had a destination, with no leftover item id.
        delete action->getDestinationReference();
        QCOMPARE(action->serialize(line), EnumStatusCode_Good);
        QCOMPARE(line, ProcessingFixture::join(fields) + QLatin1Char('\n'));
    }

    void arrayDestinationIsNotWritten()
    {
        // The file may name an array item; its line would not read back.
        const ActionPointer action = load(lineWith(7, QStringLiteral("PLC1.Line1.Counts_Default")));
        QVERIFY(action);
        // Only the item id was replaced in the line, yet the type is that of the array item: it is
        // taken from the node, not from field 8.
        QCOMPARE(action->getDestinationDataType(), QStringLiteral("UI4[]"));
        QString line = QStringLiteral("old");
        QCOMPARE(action->serialize(line), EnumStatusCode_Bad);
        QVERIFY(line.isEmpty());
    }

    // Each row spoils one value. Tab separates fields and a line break ends the record, so "A\t1"
    // as id would read back as "A" and shift all later fields by one.
    void valuesThatBreakTheLine_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("timestampFormat");
        QTest::addColumn<QString>("optional");
        QTest::newRow("tab in id") << QStringLiteral("A\t1") << QString() << QString();
        QTest::newRow("line feed in id") << QStringLiteral("A\n1") << QString() << QString();
        QTest::newRow("carriage return in id") << QStringLiteral("A1\r") << QString() << QString();
        // A lone high surrogate has no valid UTF-8 form, so it would be replaced on encoding and
        // the id would read back as a different one.
        QTest::newRow("half a surrogate pair in id") << QStringLiteral("A") + QChar(0xd800) << QString() << QString();
        // The id is the key that load looks actions up by, so it may not be empty. The other two
        // values may be, as serializeFields shows.
        QTest::newRow("empty id") << QString() << QString() << QString();
        QTest::newRow("tab in timestamp") << QStringLiteral("A1") << QStringLiteral("yyyy\tMM") << QString();
        QTest::newRow("line feed in timestamp") << QStringLiteral("A1") << QStringLiteral("yyyy\n") << QString();
        QTest::newRow("tab in optional") << QStringLiteral("A1") << QString() << QStringLiteral("a\tb");
        QTest::newRow("line feed in optional") << QStringLiteral("A1") << QString() << QStringLiteral("a\nb");
        QTest::newRow("carriage return in optional") << QStringLiteral("A1") << QString() << QStringLiteral("\r");
    }

    void valuesThatBreakTheLine()
    {
        QFETCH(QString, id);
        QFETCH(QString, timestampFormat);
        QFETCH(QString, optional);
        const ActionPointer action = load(validLine());
        action->setActionId(id);
        action->setTimestampFormat(timestampFormat);
        action->setOptionalFieldText(optional);
        QString line = QStringLiteral("old");
        QCOMPARE(action->serialize(line), EnumStatusCode_Bad);
        QVERIFY(line.isEmpty());

        // The host's save reports it and leaves the file as it was.
        const QString path = m_fixture->writeFile(QStringLiteral("Subscriptions.txt"), QStringLiteral("previous\n"));
        // Without registration the handler would not ask these settings for their lines, and the
        // save below would have nothing to fail on.
        m_fixture->handler->registerTaskSettings(m_settings.get());
        Error error;
        QCOMPARE(m_fixture->handler->saveSubscription(path, error), EnumStatusCode_Bad);
        QVERIFY(!error.getText().isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The old content must still be there byte for byte, so a failed save may not empty the
        // target before all lines have been produced.
        QCOMPARE(file.readAll(), QByteArray("previous\n"));
    }

    void destinationFields()
    {
        const ActionPointer action = load(validLine());
        QString itemId, dataType;
        QCOMPARE(action->getDestinationFields(itemId, dataType), EnumStatusCode_Good);
        // The written id is the item id, an underscore and the subscription id: "Server1.Result"
        // with "Default" gives "Server1.Result_Default".
        QCOMPARE(itemId, QStringLiteral("Server1.Result_Default"));
        QCOMPARE(dataType, QStringLiteral("R8"));

        CalculationEngineAction own(nullptr);
        itemId = QStringLiteral("untouched");
        // Without a destination the call fails and leaves its output arguments alone, unlike
        // serialize, which clears its line on failure.
        QCOMPARE(own.getDestinationFields(itemId, dataType), EnumStatusCode_BadInvalidArgument);
        QCOMPARE(itemId, QStringLiteral("untouched"));
        attachDestination(own, "Server1.Text");
        QCOMPARE(own.getDestinationFields(itemId, dataType), EnumStatusCode_Good);
        // No subscription was set on this action, so the id has no suffix. After "Fast" is set
        // below it becomes "Server1.Text_Fast", without attaching the reference again.
        QCOMPARE(itemId, QStringLiteral("Server1.Text"));
        QCOMPARE(dataType, QStringLiteral("String"));
        own.setSubscriptionInfo(m_fixture->handler->getSubscriptionInfo(QStringLiteral("Fast")));
        QCOMPARE(own.getDestinationFields(itemId, dataType), EnumStatusCode_Good);
        QCOMPARE(itemId, QStringLiteral("Server1.Text_Fast"));
        QCOMPARE(own.getDestinationReference()->getSubscriptionInfo()->getId(), QStringLiteral("Fast"));
        QVERIFY(!own.getDestinationAccessRights().isEmpty());
        QVERIFY(!own.getDestinationObjectType().isEmpty());
    }

    // A typed item reports its own type. An untyped one gives "Any" if it accepts any type, or if
    // it isn't type restricted and has usable access rights; with 255 as access, or restricted
    // without the any-type flag, the result is empty.
    void destinationDataType_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<bool>("anyType");
        QTest::addColumn<int>("access");
        QTest::addColumn<QString>("expected");
        QTest::newRow("typed") << QStringLiteral("Server1.Result") << true << false << 3 << QStringLiteral("R8");
        QTest::newRow("free") << QStringLiteral("PLC1.Line1.Free") << true << true << 3 << QStringLiteral("Any");
        QTest::newRow("not restricted, write only") << QStringLiteral("PLC1.Line1.Free") << false << false << 1 << QStringLiteral("Any");
        QTest::newRow("no access") << QStringLiteral("PLC1.Line1.Free") << false << false << 255 << QString();
        QTest::newRow("restricted") << QStringLiteral("PLC1.Line1.Free") << true << false << 3 << QString();
    }

    void destinationDataType()
    {
        QFETCH(QString, item);
        QFETCH(bool, restricted);
        QFETCH(bool, anyType);
        QFETCH(int, access);
        // The fetched variable hides the item helper of the same name, so the tree is asked
        // directly.
        CfgItem *node = m_fixture->root->findItem(item);
        QVERIFY(node);
        CalculationEngineAction action(nullptr);
        auto *reference = new CalculationEngineDestReference(nullptr);
        node->addReference(reference);
        action.setDestinationReference(reference);
        // The node is changed after the reference was attached, so the type has to be worked out
        // on each call and not remembered at attach time.
        node->setTypeRestricted(restricted);
        node->setAcceptsAnyType(anyType);
        node->setAccessRights(static_cast<tagNodeAccessRights>(access));
        QFETCH(QString, expected);
        QCOMPARE(action.getDestinationDataType(), expected);
    }

    // The lists are compared element by element, so order and repeats matter: toString must give
    // 13 twice, not once. For operation type 2 the expression decides the list; "1 + 1" contains
    // no conversion and gives the same single 255 as type 5.
    void allowedDestinationDataTypes_data()
    {
        QTest::addColumn<int>("operationType");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("mathematical") << 0 << QString() << QList<int>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 13, 0};
        QTest::newRow("logical") << 1 << QString() << QList<int>{12, 1, 2, 3, 4, 5, 6, 8, 9, 13, 0};
        QTest::newRow("conversion to string") << 2 << QStringLiteral("toString(1)") << QList<int>{13, 13};
        QTest::newRow("bool conversion") << 2 << QStringLiteral("stringToBool(\"x\")")
                                         << QList<int>{12, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 12, 13};
        QTest::newRow("no conversion") << 2 << QStringLiteral("1 + 1") << QList<int>{255};
        QTest::newRow("lua") << 3 << QString() << QList<int>{12, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 13, 0};
        QTest::newRow("string functions") << 5 << QString() << QList<int>{255};
    }

    void allowedDestinationDataTypes()
    {
        QFETCH(int, operationType);
        QFETCH(QString, expression);
        CalculationEngineAction action(nullptr);
        action.setOperationType(operationType);
        // The block is a child of the action on the stack and is freed with it.
        auto *block = new ActionTextBlock(expression, &action);
        action.setTextBlocks({{0, block}});
        QFETCH(QList<int>, expected);
        QCOMPARE(action.getAllowedDestinationDataTypes(), expected);
    }

    void textBlocks()
    {
        // Item names stand between @ signs in the file. The expression splits into five blocks:
        // "(", Temperature, " + ", Pressure and ") / 2". The readable text below drops the signs.
        const ActionPointer action = load(lineWith(5, QStringLiteral("(@PLC1.Line1.Temperature@ + @PLC1.Line1.Pressure@) / 2")));
        QVERIFY(action);
        QCOMPARE(action->getExpressionText(), QStringLiteral("(PLC1.Line1.Temperature + PLC1.Line1.Pressure) / 2"));
        QMap<int, ActionTextBlock *> blocks = action->getTextBlocks();
        QCOMPARE(blocks.size(), 5);

        // A placeholder that lost its reference is left out of the copy.
        ActionTextBlock *pressure = blocks.value(blocks.keys().at(3));
        QVERIFY(pressure->isPlaceholder());
        PlaceholderReference *reference = pressure->getPlaceHolderReference();
        // Only the block's pointer is cleared; the reference itself lives on in the local variable
        // and is handed back further down.
        pressure->setPlaceHolderReference(nullptr);
        const QMap<int, ActionTextBlock *> copy = action->copyTextBlocks();
        // The copy keeps the original keys and leaves a gap at the fourth one instead of
        // renumbering. The keys are read from the map, so the test doesn't depend on their values.
        QCOMPARE(copy.keys(), QList<int>({blocks.keys().at(0), blocks.keys().at(1), blocks.keys().at(2), blocks.keys().at(4)}));
        QCOMPARE(copy.value(blocks.keys().at(0))->text(), QStringLiteral("("));
        QCOMPARE(copy.value(blocks.keys().at(1))->getPlaceholderNode(), item("PLC1.Line1.Temperature"));
        // A copied placeholder points to the same node but has a reference of its own, so deleting
        // the copy leaves the original intact.
        QVERIFY(copy.value(blocks.keys().at(1))->getPlaceHolderReference() != blocks.value(blocks.keys().at(1))->getPlaceHolderReference());
        QCOMPARE(copy.value(blocks.keys().at(1))->parent(), action.data());
        // The copies are not in the action's own map, so deleteTextBlocks would not reach them.
        for (ActionTextBlock *block : copy)
            delete block;
        // The block needs its reference again, because the status calls and deleteTextBlocks find
        // references through the blocks.
        pressure->setPlaceHolderReference(reference);

        action->setPlaceholdersStatus(false);
        QVERIFY(!reference->getStatus());
        action->setPlaceholdersStatus(true);
        QVERIFY(reference->getStatus());

        // Replacing the map deletes nothing; deleteTextBlocks takes the references off the nodes.
        action->setTextBlocks({});
        // 29 selects placeholder references; 30, used in later tests, selects destination
        // references. A count of 1 shows that the node still knows the reference although the map
        // is empty.
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("PLC1.Line1.Pressure"), 29), 1);
        // deleteTextBlocks works on the current map, so the blocks must be back in it first.
        action->setTextBlocks(blocks);
        action->deleteTextBlocks();
        QVERIFY(action->getTextBlocks().isEmpty());
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("PLC1.Line1.Pressure"), 29), 0);
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("PLC1.Line1.Temperature"), 29), 0);
    }

    void blocksWithoutOwnerGoWithTheAction()
    {
        // The editor hands over text blocks of its own making without a parent.
        QPointer<ActionTextBlock> loose = new ActionTextBlock(QStringLiteral("1 + "));
        // Declared outside the inner scope so that it outlives the action, which lets the test
        // tell the two owners apart.
        QObject page;
        QPointer<ActionTextBlock> owned = new ActionTextBlock(QStringLiteral("2"), &page);
        {
            CalculationEngineAction action(nullptr);
            // A block without a parent becomes the action's responsibility here, while one that
            // has a parent stays with it.
            action.setTextBlocks({{0, loose}, {1, owned}});
            QCOMPARE(action.getExpressionText(), QStringLiteral("1 + 2"));
            QCOMPARE(owned->parent(), &page);
            // Replacing the map deletes nothing.
            action.setTextBlocks({});
            QVERIFY(loose);
        }
        // The block had already left the map, so the ownership taken on in setTextBlocks lasts
        // until the action ends. QPointer turns null on deletion, which makes this visible.
        QVERIFY(loose.isNull());
        QVERIFY(owned);
    }

    void triggerTexts()
    {
        const ActionPointer timer = load(validLine());
        QCOMPARE(timer->getTriggerDisplayText(), QStringLiteral("Timer_1s"));
        QCOMPARE(timer->getTriggerTooltipText(), timer->getTriggerInterface()->getTooltipText());
        const ActionPointer item = load(lineWith(13, QStringLiteral("PLC1.Line1.Pressure_Fast")));
        // The trigger field held "PLC1.Line1.Pressure_Fast", but the text shown is that of the
        // node without the subscription suffix.
        QCOMPARE(item->getTriggerDisplayText(), m_fixture->root->findNode(QStringLiteral("PLC1.Line1.Pressure"))->getDisplayText());
    }

    void destroyingTheActionDetachesTheDestination()
    {
        CfgNode *parent = item("Server1.Result")->getParent();
        // The spy sits on the parent node because changes to an item's references are announced
        // there, so that views of the parent can update.
        QSignalSpy parentReferences(parent, &CfgNode::referencesUpdated);
        auto action = std::make_unique<CalculationEngineAction>(nullptr);
        QPointer<CalculationEngineDestReference> reference = attachDestination(*action, "Server1.Result");
        QCOMPARE(reference->getAction(), action.get());
        action.reset();
        QVERIFY(reference.isNull());
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Result"), 30), 0);
        QVERIFY(!parentReferences.isEmpty());
        // Attaching may have been signalled too, so only the last signal is examined; its second
        // argument is the reference type.
        QCOMPARE(parentReferences.last().at(1).toInt(), 30);

        // Unregistered, it still goes with its action.
        auto unregistered = std::make_unique<CalculationEngineAction>(nullptr);
        QPointer<CalculationEngineDestReference> loose = new CalculationEngineDestReference(nullptr);
        unregistered->setDestinationReference(loose);
        unregistered.reset();
        QVERIFY(loose.isNull());
    }

    void destroyingTheReferenceFirst()
    {
        CalculationEngineAction action(nullptr);
        CalculationEngineDestReference *reference = attachDestination(action, "Server1.Result");
        // The reference goes before its action here. It must clear the action's pointer, or the
        // action's destructor would delete it a second time.
        delete reference;
        QVERIFY(!action.getDestinationReference());
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Result"), 30), 0);

        // A replaced reference no longer clears the action's new one.
        CalculationEngineDestReference *first = attachDestination(action, "Server1.Result");
        CalculationEngineDestReference *second = attachDestination(action, "Server1.Text");
        QVERIFY(!first->getAction());
        // The first reference was replaced but not deleted. Its destructor may not reset the
        // action's pointer, which by now belongs to the second one.
        delete first;
        QCOMPARE(action.getDestinationReference(), second);
    }

    void removeDestinationReference()
    {
        CalculationEngineAction action(nullptr);
        QPointer<CalculationEngineDestReference> reference = attachDestination(action, "Server1.Result");
        // Takes the reference off its node, deletes it and clears the action's pointer in one
        // call.
        action.removeDestinationReference();
        QVERIFY(!action.getDestinationReference());
        QVERIFY(reference.isNull());
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Result"), 30), 0);

        // Without node the reference stays.
        auto *loose = new CalculationEngineDestReference(nullptr);
        action.setDestinationReference(loose);
        // With no node to be removed from, the call changes nothing; the reference is still
        // deleted with the action at the end of the test.
        action.removeDestinationReference();
        QCOMPARE(action.getDestinationReference(), loose);
    }

    void destReference()
    {
        CalculationEngineAction action(nullptr);
        action.setActive(true);
        SubscriptionInfo *fast = m_fixture->handler->getSubscriptionInfo(QStringLiteral("Fast"));
        auto *reference = new CalculationEngineDestReference(fast);
        QCOMPARE(reference->getType(), NodeReferenceType_PreprocessingDestination);
        // No action is set yet, so there is nothing that could make the reference active.
        QVERIFY(!reference->getIsActive(NodeReferenceType_PreprocessingDestination));
        item("Server1.Result")->addReference(reference);
        action.setDestinationReference(reference);
        // The reference keeps no state of its own here: it answers from the action's two flags,
        // and only when asked for its own type. The steps below switch off one flag at a time.
        QVERIFY(reference->getIsActive(NodeReferenceType_PreprocessingDestination));
        QVERIFY(!reference->getIsActive(NodeReferenceType_ExpressionPlaceholder));
        action.setEngineActive(false);
        QVERIFY(!reference->getIsActive(NodeReferenceType_PreprocessingDestination));
        action.setEngineActive(true);
        action.setActive(false);
        QVERIFY(!reference->getIsActive(NodeReferenceType_PreprocessingDestination));

        QString text = QStringLiteral("old");
        // The destination is written as part of the action's line, so the reference itself
        // succeeds with an empty text.
        QCOMPARE(reference->serialize(text), EnumStatusCode_Good);
        QVERIFY(text.isEmpty());
        QCOMPARE(reference->getDetailedInfo(text), EnumStatusCode_Good);
        QCOMPARE(text, QStringLiteral("Preprocessing Engine - Item Destination    Update rate: %1").arg(fast->getDisplayUpdateRate()));

        // A clone belongs to no action and is on no node; it only remembers the node it came from.
        // With no other owner, it must be deleted by the caller.
        std::unique_ptr<CalculationEngineDestReference> copy(reference->clone());
        QVERIFY(!copy->getAction());
        QVERIFY(!copy->getOwnerNode());
        QCOMPARE(copy->getOwnerNodeCopy(), item("Server1.Result"));
        QCOMPARE(copy->getType(), NodeReferenceType_PreprocessingDestination);
        // The source has no owner node this time, so the remembered node must be handed on from
        // copy to copy.
        std::unique_ptr<CalculationEngineDestReference> copyOfCopy(copy->clone());
        QCOMPARE(copyOfCopy->getOwnerNodeCopy(), item("Server1.Result"));

        CalculationEngineDestReference unserializable(nullptr);
        text = QStringLiteral("old");
        // Without a subscription there is no update rate to show, so the text is emptied and the
        // call still succeeds.
        QCOMPARE(unserializable.getDetailedInfo(text), EnumStatusCode_Good);
        QVERIFY(text.isEmpty());
    }

    void actionsOutliveTheConfiguration()
    {
        // An item trigger is used so that destination, trigger and placeholders all depend on the
        // fixture that is destroyed next.
        const ActionPointer item = load(lineWith(13, QStringLiteral("PLC1.Line1.Pressure_Fast")));
        QVERIFY(item->getDestinationReference());
        // Tree and task handler go first: the action forgets what they owned.
        m_fixture.reset();
        QVERIFY(!item->getDestinationReference());
        QVERIFY(!item->getTriggerInterface());
        QString line;
        // The missing destination alone would still be written, as withoutDestination shows; the
        // lost trigger is enough to refuse the line.
        QCOMPARE(item->serialize(line), EnumStatusCode_Bad);
        // Must also work once the nodes are gone, when there is nothing left to unregister from.
        item->deleteTextBlocks();
        // Done after the fixture, the reverse of cleanup, which later finds both members already
        // empty.
        m_settings.reset();
    }

    void subscriptionReachesReferences()
    {
        const ActionPointer action = load(validLine());
        SubscriptionInfo *fast = m_fixture->handler->getSubscriptionInfo(QStringLiteral("Fast"));
        action->setSubscriptionInfo(nullptr);
        // Passing null doesn't leave the action without a subscription; it still reports
        // "Default".
        QCOMPARE(action->getSubscriptionInfo()->getId(), QStringLiteral("Default"));
        action->setSubscriptionInfo(fast);
        QCOMPARE(action->getSubscriptionInfo(), fast);
        QCOMPARE(action->getDestinationReference()->getSubscriptionInfo(), fast);
        for (ActionTextBlock *block : action->getTextBlocks()) {
            // Plain text blocks carry no reference, so only placeholders can be compared.
            if (block->isPlaceholder())
                QCOMPARE(block->getPlaceHolderReference()->getSubscriptionInfo(), fast);
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because a Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCalculationEngineAction)
#include "tst_calculationengineaction.moc"
