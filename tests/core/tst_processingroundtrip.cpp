/*
 * Checks that actions survive writing and reading: lines in the writer's form come out unchanged,
 * and other accepted forms keep their content and settle into that form. Sample text goes through
 * lines() and the fixture into a settings object, then through saved() into a whole host file and
 * through reload() into a second settings object. snapshot() turns actions into plain strings, so
 * both sides can be compared after the first actions are gone. The example configuration is tested
 * with a tree and handler of its own.
 */
#include <QtTest>

#include <memory>

#include "processingfixture.h"

#include "core/calculationengineaction.h"
#include "core/calculationenginedestreference.h"
#include "core/calculationenginetasksettings.h"

#include <configlib/addressspaceloader.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>
#include <configlib/subscriptioninfo.h>
#include <tasklib/cfgtriggerinterface.h>
#include <tasklib/taskhandler.h>

using ActionPointer = QSharedPointer<CalculationEngineAction>;

namespace {

// Lines in the writer's own form and in id order: written again, they come out unchanged.
// Together they use every operation type, every keyword and every kind of trigger.
const char *const canonicalSection[] = {
    "#!PROCESSING\tBinary\tInactive\tRunning\tBinaryFunctions\t@PLC1.Line1.Pressure@ & 0xFF\tHighResolution\tServer1.Result_Default\tR8\tDestinationSupportBad_Off\t1033\tutc\t\tTimer_1s\t",
    "PROCESSING\tCombined\tActive\tAlways\tComplexOrCombinedFunctions\tmin(@PLC1.Line1.Temperature@, 3)\tMediumResolution\tServer1.Price_Fast\tDecimal\tDestinationSupportBad_On\t1031\tlocal\tdd.mm.YYYY HH:MM\tShift\tgroup=1",
    "PROCESSING\tConversion\tActive\tAlways\tDatatypeConversions\ttoString(@Server1.Price@)\tMediumResolution\tServer1.Text_Default\tString\tDestinationSupportBad_On\t1033\tutc\tYYYY-mm-dd HH:MM:SS\tHighTemp\t",
    "PROCESSING\tLimit\tActive\tRunning\tLimitFunctions\t@PLC1.Line1.Temperature@ > 100\tMediumResolution\tServer1.Result_Fast\tR8\tDestinationSupportBad_Off\t1033\tlocal\t\tPLC1.Line1.Temperature_Fast\t",
    "#!PROCESSING\tLogical\tInactive\tRunning\tLogicalFunctions\t@PLC1.Line1.Running@ and not (1 == 2)\tHighResolution\tPLC1.Line1.Command_Fast\tBool\tDestinationSupportBad_Off\t1031\tlocal\t\tPLC1.Line1.Pressure_Fast\tnote with %1 and \xc3\xa4",
    "PROCESSING\tLua\tActive\tAlways\tLuaEngine\treturn @Server1.Text@ .. \"\\t@@x\\\\\"\\n\tMediumResolution\tPLC1.Line1.Free_Default\tAny\tDestinationSupportBad_On\t1033\tutc\t\tTimer_1s\t",
    "PROCESSING\tMath \xe2\x82\xac\tActive\tAlways\tMathematicalFunctions\t(@PLC1.Line1.Temperature@ + @PLC1.Line1.Pressure@) / 2\tMediumResolution\tServer1.Result_Default\tR8\tDestinationSupportBad_On\t1033\tutc\tHH:MM:SS.FFF\tTimer_1s\t",
    "PROCESSING\tNowhere\tActive\tAlways\tLuaEngine\treturn 1\tMediumResolution\t\t\tDestinationSupportBad_On\t1033\tutc\t\tTimer_1s\t",
    "PROCESSING\tString\tActive\tAlways\tStringFunctions\t\"a\" .. \"b\"\tHighResolution\tServer1.Stamp_Default\tDateTime\tDestinationSupportBad_On\t1031\tutc\t\tShift\t",
};

// Lines in another accepted form: they read back the same after one write.
const char *const otherForms[] = {
    "PROCESSING\tShort\tActive\tAlways\tMathematicalFunctions\t1 + 1\t\tServer1.Result\t\t\t\t\t\tTimer_1s",
    "PROCESSING\tConvert\tActive\tAlways\tMathematicalFunctions\t1\tMediumResolution\tServer1.Result_Default\t\tConvertToDestinationDatatype\t1033\tutc\t\tTimer_1s\t",
    "PROCESSING\tNoConvert\tInactive\tAlways\tMathematicalFunctions\t1\tMediumResolution\tServer1.Result_Default\tR8\tDoNotConvertToDestinationDatatype\t1033\tutc\t\tTimer_1s\t\tlost",
    "#!PROCESSING\tMarkedActive\tActive\tAlways\tMathematicalFunctions\t2\tMediumResolution\tServer1.Result_Default\tR8\tDestinationSupportBad_On\t1033\tutc\t\tTimer_1s\t",
};

// Takes a range, so one function serves both arrays. The literals spell other characters as UTF-8
// bytes, for example \xe2\x82\xac for the euro sign, hence fromUtf8(). The last line gets a line
// feed too, because serialize() ends its lines that way and the texts are compared as a whole.
QString lines(const char *const *begin, const char *const *end)
{
    QString text;
    for (const char *const *line = begin; line != end; ++line)
        text += QString::fromUtf8(*line) + QLatin1Char('\n');
    return text;
}

// Everything the line carries, to compare an action with its copy read back.
QStringList snapshot(const ActionPointer &action)
{
    // The statement is rebuilt from the text blocks and stands in the list beside the expression
    // text and the block count, so a difference in one of them is not hidden by the others.
    QString statement;
    action->serializeTextStatement(action->getTextBlocks(), statement);
    // An action may have no destination, as Nowhere in the canonical lines; a null reference or
    // one without subscription info becomes an empty string. Condition, trigger and subscription
    // are used below without a check, so pass only actions that were loaded successfully.
    CalculationEngineDestReference *destination = action->getDestinationReference();
    return {action->getActionId(),
            action->isActive() ? QStringLiteral("active") : QStringLiteral("inactive"),
            action->getConditionInfo()->getId(),
            QString::number(action->getOperationType()),
            statement,
            action->getExpressionText(),
            QString::number(action->getTextBlocks().size()),
            QString::number(action->getResultResolution()),
            action->getDestinationItemId(),
            destination && destination->getSubscriptionInfo() ? destination->getSubscriptionInfo()->getId() : QString(),
            action->getDestinationDataType(),
            action->getDestinationSupportBad() ? QStringLiteral("bad on") : QStringLiteral("bad off"),
            QString::number(action->getLocaleId()),
            QString::number(action->getTimeFormat()),
            action->getTimestampFormat(),
            action->getTriggerInterface()->getId(),
            QString::number(action->getTriggerType()),
            action->getSubscriptionInfo()->getId(),
            action->getOptionalFieldText()};
}

QList<QStringList> snapshots(const CalculationEngineTaskSettings &settings)
{
    // Keeps the order of getActions(), so two results are equal only if the actions also come in
    // the same order.
    QList<QStringList> result;
    for (const ActionPointer &action : settings.getActions())
        result.append(snapshot(action));
    return result;
}

} // namespace

class TestProcessingRoundTrip : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProcessingFixture> m_fixture;

    // The whole file as the host writes it, with this settings object's section.
    QString saved(CalculationEngineTaskSettings &settings)
    {
        // The settings object is registered just for this one call. It is taken out again before
        // the status is looked at, so a failed write does not leave the handler with a test's
        // local object.
        m_fixture->handler->registerTaskSettings(&settings);
        QString text;
        Error error;
        const tagEnumStatusCode status = m_fixture->handler->serializeSubscription(text, error);
        m_fixture->handler->unregisterTaskSettings(&settings);
        // A bad status is logged and the text returned as it is; the caller's comparison has to
        // show the failure.
        if (!StatusCode_IsGood(status))
            qWarning("%s", qPrintable(error.getText()));
        return text;
    }

    tagEnumStatusCode reload(CalculationEngineTaskSettings &settings, const QString &file, Error &error)
    {
        // The handler reads the file first, then the settings read their actions from the same
        // file. If the first step fails, its status and error go back to the caller and the second
        // is not tried.
        const QString path = m_fixture->writeFile(QStringLiteral("saved.txt"), file);
        const tagEnumStatusCode status = m_fixture->handler->parseSubscription(path, error, false);
        if (!StatusCode_IsGood(status))
            return status;
        return settings.loadActionFile(&m_fixture->core, path, error, false);
    }

private slots:
    // A new fixture for each slot and data row, so the items that separatorsInItemNamesReadBack()
    // adds to the tree do not reach the other tests.
    void init() { m_fixture.reset(new ProcessingFixture); }
    void cleanup() { m_fixture.reset(); }

    void canonicalLinesAreWrittenUnchanged()
    {
        // Nine lines, sorted by id from Binary to String. The order counts, because the written
        // lines are gathered in the order of getActions() and compared with the section as one
        // string.
        const QString section = lines(std::begin(canonicalSection), std::end(canonicalSection));
        CalculationEngineTaskSettings settings;
        Error error;
        QVERIFY2(StatusCode_IsGood(m_fixture->load(settings, section, error)), qPrintable(error.getText()));
        QCOMPARE(settings.getActions().size(), int(std::size(canonicalSection)));

        QString written;
        for (const ActionPointer &action : settings.getActions()) {
            QString line;
            QVERIFY2(StatusCode_IsGood(action->serialize(line)), qPrintable(action->getActionId()));
            written += line;
        }
        QCOMPARE(written, section);

        // The host puts header and lines after its common part.
        QString header;
        settings.getFileHeader(header);
        // endsWith() leaves the host's common part open, but requires that nothing follows the
        // section.
        const QString file = saved(settings);
        QVERIFY(file.endsWith(header + section));
    }

    void savedConfigurationReadsBackTheSame_data()
    {
        // Qt Test runs the slot of the same name, without the _data ending, once for each row.
        QTest::addColumn<QString>("section");
        QTest::newRow("canonical") << lines(std::begin(canonicalSection), std::end(canonicalSection));
        QTest::newRow("other forms") << lines(std::begin(otherForms), std::end(otherForms));
    }

    void savedConfigurationReadsBackTheSame()
    {
        QFETCH(QString, section);
        Error error;
        CalculationEngineTaskSettings first;
        QVERIFY2(StatusCode_IsGood(m_fixture->load(first, section, error)), qPrintable(error.getText()));
        // Contents are compared here and not lines, because the other forms are written
        // differently from how they came in: Short has no data type in its line, for example, and
        // is written with R8. The snapshot has to be taken before first.clearActions().
        const QList<QStringList> before = snapshots(first);
        const QString file = saved(first);
        first.clearActions();

        // A fresh object, so nothing kept from the first load can stand in for data missing from
        // the file.
        CalculationEngineTaskSettings second;
        QVERIFY2(StatusCode_IsGood(reload(second, file, error)), qPrintable(error.getText()));
        QCOMPARE(snapshots(second), before);

        // A second save writes the same file.
        QCOMPARE(saved(second), file);
    }

    // Item names may hold the separators that the expression text turns into line feeds; a
    // placeholder of such an item reads back (a file may also hold the separator as it is).
    void separatorsInItemNamesReadBack()
    {
        // The items have to be in the tree before the load, since the line below names them in its
        // expression, destination and trigger.
        CfgNode *line = m_fixture->root->findNode(QStringLiteral("PLC1.Line1"));
        for (const QChar separator : {QChar(0x2028), QChar(0x2029)}) {
            line->addChild(new CfgItem(QStringLiteral("A") + separator + QStringLiteral("B"), NodeObjectType_Tag,
                                       {EnumNodeSimpleDataType_R8, false}, NodeAccessRights_ReadWrite));
        }
        QStringList fields = ProcessingFixture::validFields();
        // The id, the destination and an item trigger on such an item hold them as they stand.
        fields[1] = QStringLiteral("A") + QChar(0x2028) + QStringLiteral("1") + QChar(0x2029);
        // The first placeholder holds U+2028 as a raw character. The second spells U+2029 as a
        // backslash, the letter u and four digits, because the C++ literal doubles the backslash.
        // Both spellings have to find their item.
        fields[5] = QStringLiteral("@PLC1.Line1.A") + QChar(0x2028) + QStringLiteral("B@ + @PLC1.Line1.A\\u2029B@");
        fields[7] = QStringLiteral("PLC1.Line1.A") + QChar(0x2029) + QStringLiteral("B_Default");
        fields[13] = QStringLiteral("PLC1.Line1.A") + QChar(0x2028) + QStringLiteral("B_Default");
        Error error;
        CalculationEngineTaskSettings first;
        QVERIFY2(StatusCode_IsGood(m_fixture->load(first, ProcessingFixture::join(fields) + QLatin1Char('\n'), error)),
                 qPrintable(error.getText()));
        QCOMPARE(first.getActions().size(), 1);
        const QList<QStringList> before = snapshots(first);
        const QString file = saved(first);
        // Both placeholders are written as escapes, including the one that came in raw. The tabs
        // at both ends make sure the field holds nothing else.
        QVERIFY(file.contains(QStringLiteral("\t@PLC1.Line1.A\\u2028B@ + @PLC1.Line1.A\\u2029B@\t")));
        first.clearActions();

        CalculationEngineTaskSettings second;
        QVERIFY2(StatusCode_IsGood(reload(second, file, error)), qPrintable(error.getText()));
        QCOMPARE(snapshots(second), before);
        QCOMPARE(saved(second), file);
    }

    void otherFormsAfterOneWrite()
    {
        CalculationEngineTaskSettings settings;
        Error error;
        QVERIFY(StatusCode_IsGood(m_fixture->load(settings, lines(std::begin(otherForms), std::end(otherForms)), error)));
        QString line;
        // Short stops after the trigger, field 13 counted from 0, and leaves fields 6 and 8 to 12
        // empty. Writing fills in the resolution, R8, DestinationSupportBad_On, 1033 and utc,
        // extends Server1.Result to Server1.Result_Default, leaves the timestamp format empty and
        // adds the empty last field.
        settings.getAction(QStringLiteral("Short"))->serialize(line);
        QCOMPARE(line, QStringLiteral("PROCESSING\tShort\tActive\tAlways\tMathematicalFunctions\t1 + 1\tMediumResolution\t"
                                      "Server1.Result_Default\tR8\tDestinationSupportBad_On\t1033\tutc\t\tTimer_1s\t\n"));
        // ConvertToDestinationDatatype is accepted on reading but written as
        // DestinationSupportBad_Off. The same string is passed to each serialize() call, and the
        // startsWith() check at the end holds only if the earlier text is replaced and not
        // extended.
        settings.getAction(QStringLiteral("Convert"))->serialize(line);
        QVERIFY(line.contains(QLatin1String("\tDestinationSupportBad_Off\t")));
        // This line came in with 16 fields. The surplus one, "lost", is dropped, so the output
        // ends with the trigger and the empty optional field.
        settings.getAction(QStringLiteral("NoConvert"))->serialize(line);
        QVERIFY(line.endsWith(QLatin1String("\tTimer_1s\t\n")));
        // The word Active outweighs the #! in front of the line: the action is written as active
        // and without the mark.
        settings.getAction(QStringLiteral("MarkedActive"))->serialize(line);
        QVERIFY(line.startsWith(QLatin1String("PROCESSING\tMarkedActive\tActive\t")));
    }

    void exampleConfigurationLoadsAndRoundTrips()
    {
        // The build must define ZAV_SOURCE_DIR as a string literal, because it is joined with
        // "/examples" at compile time.
        const QString folder = QStringLiteral(ZAV_SOURCE_DIR "/examples");
        CfgRoot *root = nullptr;
        Error error;
        QVERIFY2(StatusCode_IsGood(AddressSpaceLoader::loadFile(folder + QStringLiteral("/AddressSpace.json"), root, error)),
                 qPrintable(error.getText()));
        // Takes ownership of the loaded tree. Declared before the handler and the settings, it is
        // destroyed after them, so the tree outlives the objects that work on it.
        std::unique_ptr<CfgRoot> owner(root);
        TaskHandler handler(root);
        ProcessingCore core;
        core.handler = &handler;
        const QString path = folder + QStringLiteral("/Tasks/Subscriptions.txt");
        // The same order as in reload(): first the handler, then the settings, both from one file.
        QVERIFY2(StatusCode_IsGood(handler.parseSubscription(path, error, false)), qPrintable(error.getText()));
        CalculationEngineTaskSettings settings;
        QVERIFY2(StatusCode_IsGood(settings.loadActionFile(&core, path, error, false)), qPrintable(error.getText()));
        QVERIFY(settings.getActions().size() >= 8);
        QSet<int> operationTypes;
        QSet<int> triggerTypes;
        for (const ActionPointer &action : settings.getActions()) {
            operationTypes.insert(action->getOperationType());
            triggerTypes.insert(action->getTriggerType());
            QString line;
            QVERIFY2(StatusCode_IsGood(action->serialize(line)), qPrintable(action->getActionId()));
        }
        // The set holds distinct values, so the examples must use eight different operation types;
        // this is also why fewer than eight actions could not pass.
        QCOMPARE(operationTypes.size(), 8);
        QVERIFY(triggerTypes.contains(1));
        QVERIFY(triggerTypes.contains(5));
        // Types 1 and 5 must both occur, while one of 3 and 4 is enough.
        QVERIFY(triggerTypes.contains(3) || triggerTypes.contains(4));

        handler.registerTaskSettings(&settings);
        QString text;
        QVERIFY2(StatusCode_IsGood(handler.serializeSubscription(text, error)), qPrintable(error.getText()));
        // The section as shipped is the writer's own form, in id order.
        QFile file(path);
        // Text mode turns CRLF into a plain line feed, so the comparison does not depend on the
        // line endings of the file on disk.
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString shipped = QString::fromUtf8(file.readAll());
        QString header;
        settings.getFileHeader(header);
        // Everything from the header to the end of the shipped file is compared, and the common
        // part before it is left out. The position has to be checked first, as indexOf() gives -1
        // for a missing header and mid() would then start from no real position.
        const int start = shipped.indexOf(header);
        QVERIFY(start >= 0);
        QVERIFY2(text.endsWith(shipped.mid(start)), qPrintable(text));
    }
};

// Expands to a main() without a GUI, so this test has to be built as a program of its own. The moc
// output is included after it because the Q_OBJECT class is declared in this .cpp and not in a
// header.
QTEST_GUILESS_MAIN(TestProcessingRoundTrip)
#include "tst_processingroundtrip.moc"
