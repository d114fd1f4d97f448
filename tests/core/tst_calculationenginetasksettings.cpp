/*
 * Checks how tab-separated action lines become CalculationEngineAction objects and how the
 * settings keep, rename, replace and remove them by id. Most tests change one field of a valid
 * line, load it through loadSection or loadOne, and compare the status, the error text or the
 * action. They also count the references on configuration nodes: type 28 for an item trigger, 29
 * for an expression placeholder, 30 for a destination. These must come and go with the action, so
 * a wrong count shows a leftover. Fixture and settings are built anew for each test.
 */
#include <QtTest>

#include <memory>

#include "processingfixture.h"

#include "core/calculationengineaction.h"
#include "core/calculationenginedestreference.h"
#include "core/calculationenginetasksettings.h"

#include <configlib/cfgnode.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>
#include <configlib/subscriptioninfo.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>
#include <tasklib/taskhandler.h>
#include <tasklib/trigger.h>
#include <tasklib/triggerreference.h>
#include <tasklib/variabletrigger.h>
#include <widgetlib/zav_timestampformatsettings.h>

using ActionPointer = QSharedPointer<CalculationEngineAction>;

Q_DECLARE_METATYPE(tagEnumStatusCode)

namespace {

// Gives a valid line with one field replaced. Fields count from 0, the record word: 1 id, 2 state,
// 3 condition, 4 operation type, 5 expression, 6 resolution, 7 destination, 8 data type, 9 support
// bad, 10 locale, 11 time format, 12 timestamp format, 13 trigger, 14 optional text. The index
// must lie within the valid list.
QString withField(int index, const QString &value)
{
    QStringList fields = ProcessingFixture::validFields();
    fields[index] = value;
    return ProcessingFixture::join(fields);
}

// The opening shared by the errors of a bad line, with the line number counted from 0.
QString prefix(int lineNumber, const QString &line)
{
    // The line is appended after arg has run, so a %1 inside it stays as it is instead of being
    // replaced.
    return QStringLiteral("Line: %1 is an invalid action PROCESSING line: \n").arg(lineNumber) + line
        + QStringLiteral("\n\n");
}

// Asks the validator itself for its message, so the expected text follows its wording. The split
// date, time and flags are not needed here.
QString timestampMessage(const QString &format)
{
    QString date, time, message;
    bool hasDate = false, hasTime = false;
    ZAV_TimestampFormatSettings::validateConfiguredDateTimeFormat(format, date, time, hasDate, hasTime, message);
    return message;
}

} // namespace

// A trigger that calls itself an item trigger without being an item reference.
class ItemTypedTimer : public Trigger
{
public:
    ItemTypedTimer()
        : Trigger(QStringLiteral("Odd"))
    {
    }
    // Contradicts the real class of the object, so code that goes by the type and then looks for
    // an item reference finds none.
    int getType() const override { return TriggerType_Item; }
};

// Qt Test runs init and cleanup around each test function, and for row-driven ones around each
// row, so no action or reference passes from one row to the next.
class TestCalculationEngineTaskSettings : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProcessingFixture> m_fixture;
    // Declared after the fixture and so destroyed before it: actions held here still have
    // references on nodes the fixture owns.
    std::unique_ptr<CalculationEngineTaskSettings> m_settings;

    // Writes the text to a file and loads it as the program would. Each call replaces the actions
    // of the one before. The false at the end leaves the base text alone.
    tagEnumStatusCode loadSection(const QString &section, Error &error)
    {
        const QString path = m_fixture->writeFile(QStringLiteral("section.txt"), section);
        return m_settings->loadActionFile(&m_fixture->core, path, error, false);
    }

    // Loads a single line and returns its action, or a null pointer after a warning if the line
    // was refused, so callers check the result first. The id is read from the second tab field,
    // which also works for a line with a "#!" marker, since that sits in the first.
    ActionPointer loadOne(const QString &line)
    {
        Error error;
        const tagEnumStatusCode status = loadSection(line + QLatin1Char('\n'), error);
        if (!StatusCode_IsGood(status))
            qWarning("%s", qPrintable(error.getText()));
        return m_settings->getAction(line.section(QLatin1Char('\t'), 1, 1));
    }

    // A new action with a timer trigger, as the wizard hands it over.
    CalculationEngineAction *newAction(const QString &id)
    {
        // The raw pointer belongs to the caller until addAction hands it to a shared pointer.
        auto *action = new CalculationEngineAction(m_fixture->handler->getConditionInfoById(QString()));
        action->setActionId(id);
        action->setActive(true);
        action->setTriggerInterface(m_fixture->handler->getTrigger(QStringLiteral("Timer_1s")));
        return action;
    }

private slots:
    void init()
    {
        m_fixture.reset(new ProcessingFixture);
        m_settings.reset(new CalculationEngineTaskSettings);
    }

    // The settings go first, because destroying an action takes its destination reference off a
    // node in the fixture.
    void cleanup()
    {
        m_settings.reset();
        m_fixture.reset();
    }

    void fileHeader()
    {
        // Text already in the string must be replaced, not added to.
        QString text = QStringLiteral("old");
        QCOMPARE(m_settings->getFileHeader(text), EnumStatusCode_Good);
        QCOMPARE(text, QStringLiteral("#\tPreprocessing Engine Add-on - configuration\n#\nPROCESSING_TIMEOUT\t1000\n#\n"));

        // The header is no action line.
        Error error;
        // A valid line right after the header gives exactly one action, so the header's comments
        // and timeout record can stand in a file that is loaded.
        QCOMPARE(loadSection(text + ProcessingFixture::join(ProcessingFixture::validFields()) + QLatin1Char('\n'), error),
                 EnumStatusCode_Good);
        QCOMPARE(m_settings->getActions().size(), 1);
    }

    // A file that cannot be opened and a bad argument are told apart by status. A separate Error
    // for each load keeps an earlier critical message from being taken for a new one.
    void fileErrors()
    {
        Error error;
        const QString missing = m_fixture->dir.filePath(QStringLiteral("missing.txt"));
        QCOMPARE(m_settings->checkActionFile(missing, error), EnumStatusCode_BadCannotOpenFile);
        QCOMPARE(error.getText(), QStringLiteral("File: %1 can not be open.").arg(missing));
        QVERIFY(error.isCritical());

        Error loadError;
        // Loading reports the same missing file with its own wording, without the path that
        // checkActionFile gives.
        QCOMPARE(m_settings->loadActionFile(&m_fixture->core, missing, loadError, false),
                 EnumStatusCode_BadCannotOpenFile);
        QCOMPARE(loadError.getText(), QStringLiteral("Subscription file can not be open."));
        QVERIFY(loadError.isCritical());

        const QString existing = m_fixture->writeFile(QStringLiteral("x.txt"), QStringLiteral("a\nb\n"));
        Error checkError;
        // The content is no action line at all, yet the check passes: it tells whether the file
        // opens, not whether its lines are valid.
        QCOMPARE(m_settings->checkActionFile(existing, checkError), EnumStatusCode_Good);

        Error noPath;
        // An empty path counts as a bad argument, not as a file that cannot be opened.
        QCOMPARE(m_settings->loadActionFile(&m_fixture->core, QString(), noPath, false), EnumStatusCode_BadInvalidArgument);
        QCOMPARE(noPath.getText(), QStringLiteral("Internal error."));
        QVERIFY(noPath.isCritical());

        // A core without a task handler is refused in the same way as no core at all.
        ProcessingCore noHandler;
        Error noHandlerError;
        QCOMPARE(m_settings->loadActionFile(&noHandler, existing, noHandlerError, false), EnumStatusCode_BadInvalidArgument);
        QCOMPARE(noHandlerError.getText(), QStringLiteral("Internal error."));
        Error noCore;
        QCOMPARE(m_settings->loadActionFile(nullptr, existing, noCore, false), EnumStatusCode_BadInvalidArgument);
    }

    // One row for each way a field can be refused. The messages are compared literally, including
    // the differing word order of "not correctly" and "correctly not".
    void invalidLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");

        // The trigger at index 13 is the last field a line must have, so 14 fields are the least
        // accepted and 13 are too few.
        QStringList thirteen = ProcessingFixture::validFields().mid(0, 13);
        QTest::newRow("13 fields") << ProcessingFixture::join(thirteen)
                                   << QStringLiteral("It does not contain enough elements.");
        QTest::newRow("empty id") << withField(1, QString())
                                  << QStringLiteral("The action id is empty - this is not accepted as action id.");
        // State words respect case: "Active" is known, "active" is not.
        QTest::newRow("state case") << withField(2, QStringLiteral("active"))
                                    << QStringLiteral("The action state: active is not correctly defined.");
        QTest::newRow("empty state") << withField(2, QString())
                                     << QStringLiteral("The action state:  is not correctly defined.");
        // Text from the file can contain %1. If the message were built by repeated arg calls, a
        // later call would replace it, so it must come out unchanged.
        QTest::newRow("%1 in a field") << withField(2, QStringLiteral("%1 %2"))
                                       << QStringLiteral("The action state: %1 %2 is not correctly defined.");
        QTest::newRow("condition") << withField(3, QStringLiteral("Nope"))
                                   << QStringLiteral("The condition id: Nope is not correctly defined.");
        QTest::newRow("operation type") << withField(4, QStringLiteral("Mathematical"))
                                        << QStringLiteral("The operation type: Mathematical is not correctly defined.");
        QTest::newRow("empty operation type") << withField(4, QString())
                                              << QStringLiteral("The operation type:  is not correctly defined.");
        QTest::newRow("resolution") << withField(6, QStringLiteral("LowResolution"))
                                    << QStringLiteral("The result resolution type: LowResolution is correctly not defined.");
        QTest::newRow("data type") << withField(8, QStringLiteral("Float"))
                                   << QStringLiteral("The destination item data type: Float is correctly not defined.");
        // An array type gets a message of its own, apart from that for an unknown type.
        QTest::newRow("array data type") << withField(8, QStringLiteral("R8[]"))
                                         << QStringLiteral("The destination item data type: R8[] as array is not supported.");
        QTest::newRow("support bad") << withField(9, QStringLiteral("DestinationSupportBad_on"))
                                     << QStringLiteral("The destination item support bad attribute: DestinationSupportBad_on is not correctly defined.");
        QTest::newRow("locale") << withField(10, QStringLiteral("1036"))
                                << QStringLiteral("The localization id: 1036 is correctly not defined.");
        QTest::newRow("time format") << withField(11, QStringLiteral("UTC"))
                                     << QStringLiteral("The time format: UTC is correctly not defined.");
        QTest::newRow("timestamp format") << withField(12, QStringLiteral("yyyy-QQ"))
                                          << QStringLiteral("The timestamp format: yyyy-QQ is correctly not defined (validation message: %1).")
                                                 .arg(timestampMessage(QStringLiteral("yyyy-QQ")));
        // The destination is a node id, an underscore and a subscription id. This row has an
        // unknown node, the next a known node with an unknown subscription, and both get the same
        // message.
        QTest::newRow("destination") << withField(7, QStringLiteral("Server1.Nope_Default"))
                                     << QStringLiteral("The destination item id: Server1.Nope_Default is not defined.");
        QTest::newRow("destination subscription") << withField(7, QStringLiteral("Server1.Result_Slow"))
                                                  << QStringLiteral("The destination item id: Server1.Result_Slow is not defined.");
        // An unknown trigger leaves the error as it was: only the line prefix tells.
        QTest::newRow("trigger") << withField(13, QStringLiteral("NoSuchTimer")) << QString();
        QTest::newRow("empty trigger") << withField(13, QString()) << QString();
    }

    // Each refused line must give its exact message, a critical error, no action and no leftover
    // reference.
    void invalidLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);

        // Comments and other records count as lines too.
        const QString section = QStringLiteral("# comment\nPROCESSING_TIMEOUT\t1000\n") + line + QStringLiteral("\n");
        Error error;
        QCOMPARE(loadSection(section, error), EnumStatusCode_Bad);
        // Two lines stand before the bad one, and counting from 0 makes it number 2.
        QCOMPARE(error.getText(), prefix(2, line) + message);
        QVERIFY(error.isCritical());
        QVERIFY(m_settings->getActions().isEmpty());
        // A failed line leaves no reference behind.
        for (const char *item : {"Server1.Result", "PLC1.Line1.Temperature"}) {
            // The trigger, placeholder and destination types are checked on both nodes, since a
            // line can fail after some of its references were already made.
            for (int type : {28, 29, 30})
                QCOMPARE(m_fixture->referenceCount(QLatin1String(item), type), 0);
        }
    }

    // A placeholder between @ signs names a node that does not exist. Only the start of the
    // message and the node name are checked, as the wording in between comes from the expression
    // check.
    void invalidExpression()
    {
        const QString line = withField(5, QStringLiteral("@PLC1.Line1.Nope@ + 1"));
        Error error;
        QCOMPARE(loadSection(line + QLatin1Char('\n'), error), EnumStatusCode_Bad);
        QVERIFY(error.getText().startsWith(prefix(0, line)));
        QVERIFY(error.getText().contains(QLatin1String("PLC1.Line1.Nope")));
        QVERIFY(error.isCritical());
        // The destination itself was valid, so its reference must be gone again after the
        // expression failed.
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Result"), 30), 0);
    }

    // Lines with the "#!" marker are read like others. Loading ends at the first bad line but
    // keeps the actions read before it.
    void markedLineCountsAndStopsAtFailure()
    {
        QStringList second = ProcessingFixture::validFields();
        second[1] = QStringLiteral("A2");
        QStringList bad = ProcessingFixture::validFields();
        bad[1] = QStringLiteral("A3");
        bad[2] = QStringLiteral("Off");
        QStringList after = ProcessingFixture::validFields();
        after[1] = QStringLiteral("A4");

        const QString section = ProcessingFixture::join(ProcessingFixture::validFields()) + QLatin1Char('\n')
            + QStringLiteral("#!") + ProcessingFixture::join(second) + QLatin1Char('\n')
            + QStringLiteral("#!") + ProcessingFixture::join(bad) + QLatin1Char('\n')
            + ProcessingFixture::join(after) + QLatin1Char('\n');
        Error error;
        QCOMPARE(loadSection(section, error), EnumStatusCode_Bad);
        // Line 2 counted from 0, shown without its marker.
        QCOMPARE(error.getText(), prefix(2, ProcessingFixture::join(bad))
                     + QStringLiteral("The action state: Off is not correctly defined."));
        // A1 and A2 were read before the failure and stay; A4 stands after it and is not read.
        QCOMPARE(m_settings->getActions().size(), 2);
        QVERIFY(m_settings->getAction(QStringLiteral("A2")));
        QVERIFY(!m_settings->getAction(QStringLiteral("A4")));
    }

    // Within one file a second line with a used id is refused, unlike addAction and createAction,
    // where the newcomer replaces the holder of the id.
    void duplicateId()
    {
        const QString line = ProcessingFixture::join(ProcessingFixture::validFields());
        Error error;
        QCOMPARE(loadSection(line + QLatin1Char('\n') + line + QLatin1Char('\n'), error), EnumStatusCode_Bad);
        QCOMPARE(error.getText(), prefix(1, line) + QStringLiteral("Duplicate action id: A1 - this is not accepted as action id."));
        QCOMPARE(m_settings->getActions().size(), 1);
        // The first action keeps its destination reference, and the refused line adds none: 1, not
        // 0 or 2.
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Result"), 30), 1);
    }

    // Lines that are no action records are passed over without an error, unlike action lines with
    // bad fields.
    void skippedLines_data()
    {
        QTest::addColumn<QString>("line");
        const QString valid = ProcessingFixture::join(ProcessingFixture::validFields());
        QTest::newRow("comment") << QStringLiteral("#") + valid;
        // One "#!" is taken off, and what remains starts with "#" and so is a comment. The same
        // holds for the doubled marker in the next row.
        QTest::newRow("marker and comment") << QStringLiteral("#!#") + valid;
        QTest::newRow("two markers") << QStringLiteral("#!#!") + valid;
        QTest::newRow("leading blank") << QStringLiteral(" ") + valid;
        // The record word has 10 letters, so mid(10) keeps the tab and the fields and puts them
        // behind another word.
        QTest::newRow("other record") << QStringLiteral("PROCESSINGX") + valid.mid(10);
        // Without a tab the word is not taken for an action record; otherwise it would fail for
        // too few elements.
        QTest::newRow("no tab") << QStringLiteral("PROCESSING");
        QTest::newRow("lower case") << QStringLiteral("processing") + valid.mid(10);
        QTest::newRow("timeout") << QStringLiteral("PROCESSING_TIMEOUT\t1000");
        QTest::newRow("empty") << QString();
    }

    // Good together with an empty list is what sets a skipped line apart from both a loaded and a
    // refused one.
    void skippedLines()
    {
        QFETCH(QString, line);
        Error error;
        QCOMPARE(loadSection(line + QLatin1Char('\n'), error), EnumStatusCode_Good);
        QVERIFY(m_settings->getActions().isEmpty());
    }

    // Each row gives a line and the values its action must have. Most rows change one field, so
    // the other columns repeat the values of the plain valid line.
    void fieldValues_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("operationType");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<bool>("supportBad");
        QTest::addColumn<int>("locale");
        QTest::addColumn<int>("timeFormat");
        QTest::addColumn<QString>("optional");

        const QStringList valid = ProcessingFixture::validFields();
        QTest::newRow("15 fields") << ProcessingFixture::join(valid) << true << 0 << 0 << true << 1033 << 0 << QString();
        // The optional text may be missing altogether and then reads as empty.
        QTest::newRow("14 fields") << ProcessingFixture::join(valid.mid(0, 14)) << true << 0 << 0 << true << 1033 << 0 << QString();
        QTest::newRow("optional") << withField(14, QStringLiteral("note")) << true << 0 << 0 << true << 1033 << 0
                                  << QStringLiteral("note");
        // With 16 fields the optional text stays empty: neither "x" nor "y" is taken, although "x"
        // stands where a line of 15 fields has it.
        QTest::newRow("16 fields") << ProcessingFixture::join(QStringList(valid.mid(0, 14)) << QStringLiteral("x") << QStringLiteral("y"))
                                   << true << 0 << 0 << true << 1033 << 0 << QString();
        QTest::newRow("inactive") << withField(2, QStringLiteral("Inactive")) << false << 0 << 0 << true << 1033 << 0 << QString();
        QTest::newRow("logical") << withField(4, QStringLiteral("LogicalFunctions")) << true << 1 << 0 << true << 1033 << 0 << QString();
        QTest::newRow("combined") << withField(4, QStringLiteral("ComplexOrCombinedFunctions")) << true << 7 << 0 << true << 1033 << 0 << QString();
        // An empty field is accepted and gives 0, while an unknown word in the same place is
        // refused.
        QTest::newRow("empty resolution") << withField(6, QString()) << true << 0 << 0 << true << 1033 << 0 << QString();
        QTest::newRow("high resolution") << withField(6, QStringLiteral("HighResolution")) << true << 0 << 1 << true << 1033 << 0 << QString();
        QTest::newRow("empty data type") << withField(8, QString()) << true << 0 << 0 << true << 1033 << 0 << QString();
        QTest::newRow("other data type") << withField(8, QStringLiteral("String")) << true << 0 << 0 << true << 1033 << 0 << QString();
        // An empty field means true here, so false has to be written out.
        QTest::newRow("empty support bad") << withField(9, QString()) << true << 0 << 0 << true << 1033 << 0 << QString();
        QTest::newRow("support bad off") << withField(9, QStringLiteral("DestinationSupportBad_Off")) << true << 0 << 0 << false << 1033 << 0 << QString();
        // This word and its opposite in the next row are both accepted and both give false.
        QTest::newRow("convert") << withField(9, QStringLiteral("ConvertToDestinationDatatype")) << true << 0 << 0 << false << 1033 << 0 << QString();
        QTest::newRow("do not convert") << withField(9, QStringLiteral("DoNotConvertToDestinationDatatype")) << true << 0 << 0 << false << 1033 << 0 << QString();
        // The locale then comes from the handler, which has 1033 in the fixture.
        QTest::newRow("empty locale") << withField(10, QString()) << true << 0 << 0 << true << 1033 << 0 << QString();
        QTest::newRow("german") << withField(10, QStringLiteral("1031")) << true << 0 << 0 << true << 1031 << 0 << QString();
        QTest::newRow("empty time format") << withField(11, QString()) << true << 0 << 0 << true << 1033 << 0 << QString();
        QTest::newRow("local time") << withField(11, QStringLiteral("local")) << true << 0 << 0 << true << 1033 << 1 << QString();
    }

    // Loads the line of one row and compares every column, then the fields that no row changes.
    void fieldValues()
    {
        QFETCH(QString, line);
        const ActionPointer action = loadOne(line);
        // loadOne gives a null pointer for a refused line, so this must come before the first use
        // of the action.
        QVERIFY(action);
        QFETCH(bool, active);
        QFETCH(int, operationType);
        QFETCH(int, resolution);
        QFETCH(bool, supportBad);
        QFETCH(int, locale);
        QFETCH(int, timeFormat);
        QFETCH(QString, optional);
        QCOMPARE(action->isActive(), active);
        // The engine flag is separate from the state in the line: it is on even in the row with an
        // inactive action.
        QVERIFY(action->isEngineActive());
        QCOMPARE(action->getOperationType(), operationType);
        QCOMPARE(action->getResultResolution(), resolution);
        QCOMPARE(action->getDestinationSupportBad(), supportBad);
        QCOMPARE(action->getLocaleId(), locale);
        QCOMPARE(action->getTimeFormat(), timeFormat);
        QCOMPARE(action->getOptionalFieldText(), optional);
        // From here on the values are the same for every row, since none alters the expression,
        // condition, destination or trigger.
        QCOMPARE(action->getExpressionText(), QStringLiteral("PLC1.Line1.Temperature * 2"));
        QCOMPARE(action->getConditionInfo()->getId(), QStringLiteral("Always"));
        QCOMPARE(action->getDestinationItemId(), QStringLiteral("Server1.Result"));
        QCOMPARE(action->getTriggerInterface()->getId(), QStringLiteral("Timer_1s"));
    }

    // The marker does not switch the action off: the state field still says active, and that
    // counts.
    void markedLineLoadsWithItsOwnState()
    {
        const ActionPointer action = loadOne(QStringLiteral("#!") + ProcessingFixture::join(ProcessingFixture::validFields()));
        QVERIFY(action);
        QVERIFY(action->isActive());
        QVERIFY(action->isEngineActive());
        QVERIFY(m_settings->hasActiveAction());
    }

    // An empty locale field falls back on the locale in the common part of the configuration,
    // which is parsed again here with another number.
    void emptyLocaleTakesHandlerLocale()
    {
        Error error;
        const QString common = ProcessingFixture::commonPart().replace(QStringLiteral("\t1033\n"), QStringLiteral("\t1031\n"));
        QVERIFY(StatusCode_IsGood(m_fixture->handler->parseSubscription(
            m_fixture->writeFile(QStringLiteral("c.txt"), common), error, false)));
        // The line names no locale, so 1031 can only have come from the handler.
        QCOMPARE(loadOne(withField(10, QString()))->getLocaleId(), 1031);

        // A locale taken from the handler goes through the same check as one in the line.
        const QString unknown = ProcessingFixture::commonPart().replace(QStringLiteral("\t1033\n"), QStringLiteral("\t1036\n"));
        QVERIFY(StatusCode_IsGood(m_fixture->handler->parseSubscription(
            m_fixture->writeFile(QStringLiteral("c.txt"), unknown), error, false)));
        const QString line = withField(10, QString());
        QCOMPARE(loadSection(line + QLatin1Char('\n'), error), EnumStatusCode_Bad);
        // The message names 1036, which the line itself does not contain.
        QCOMPARE(error.getText(), prefix(0, line) + QStringLiteral("The localization id: 1036 is correctly not defined."));
    }

    // An action uses one subscription throughout. An item trigger decides it; otherwise the
    // destination does, and without either it is the default.
    void subscriptions_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("subscription");

        QTest::newRow("timer, destination") << QStringLiteral("Server1.Result_Fast") << QStringLiteral("Timer_1s") << QStringLiteral("Fast");
        // A destination without a suffix names no subscription, which gives the default one.
        QTest::newRow("timer, bare destination") << QStringLiteral("Server1.Result") << QStringLiteral("Shift") << QStringLiteral("Default");
        QTest::newRow("timer, no destination") << QString() << QStringLiteral("Timer_1s") << QStringLiteral("Default");
        QTest::newRow("variable, destination") << QStringLiteral("Server1.Result_Fast") << QStringLiteral("HighTemp") << QStringLiteral("Fast");
        // Destination and trigger disagree here, Default against Fast, and the trigger decides.
        QTest::newRow("item trigger wins") << QStringLiteral("Server1.Result_Default") << QStringLiteral("PLC1.Line1.Pressure_Fast") << QStringLiteral("Fast");
        QTest::newRow("item trigger, no destination") << QString() << QStringLiteral("PLC1.Line1.Pressure_Fast") << QStringLiteral("Fast");
    }

    // Compares the subscription in the places where it is kept: the action, its destination
    // reference and the placeholder in its expression.
    void subscriptions()
    {
        QFETCH(QString, destination);
        QFETCH(QString, trigger);
        QFETCH(QString, subscription);

        QStringList fields = ProcessingFixture::validFields();
        fields[7] = destination;
        fields[8].clear();
        fields[13] = trigger;
        const ActionPointer action = loadOne(ProcessingFixture::join(fields));
        QVERIFY(action);
        QCOMPARE(action->getSubscriptionInfo()->getId(), subscription);
        if (!destination.isEmpty()) {
            // The reference carries the subscription that was settled on, even if the destination
            // in the line named another.
            QCOMPARE(action->getDestinationReference()->getSubscriptionInfo()->getId(), subscription);
            QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Result"), 30), 1);
            QCOMPARE(action->getDestinationReference()->getAction(), action.data());
        } else {
            // Without a destination id there must be no reference object at all.
            QVERIFY(!action->getDestinationReference());
        }
        const QList<CfgNodeReference *> placeholders = m_fixture->root->findNode(QStringLiteral("PLC1.Line1.Temperature"))
                                                            ->getReferences(NodeReferenceType_ExpressionPlaceholder);
        QCOMPARE(placeholders.size(), 1);
        // The placeholder must follow as well; otherwise the expression would read its item under
        // another subscription than the rest of the action.
        QCOMPARE(qobject_cast<CfgActionReference *>(placeholders.first())->getSubscriptionInfo()->getId(), subscription);
        // Type 1 is an item trigger, which has a reference of its own on its node. The other
        // triggers in these rows leave no reference of type 28 to count.
        if (action->getTriggerType() == 1) {
            QCOMPARE(m_fixture->referenceCount(QStringLiteral("PLC1.Line1.Pressure"), 28), 1);
            QCOMPARE(action->getTriggerInterface()->getId(), trigger);
        }
    }

    // createAction is called directly, first with arguments it must refuse and then with good
    // ones.
    void createActionFailures()
    {
        ConditionInfo *condition = m_fixture->handler->getConditionInfoById(QString());
        const QString expression = QStringLiteral("@PLC1.Line1.Temperature@ + 1");
        // Lives on the stack, so an action or a list that kept a pointer to it would outlast it.
        // The refusal must leave no link in either direction.
        ItemTypedTimer odd;
        Error error;
        QCOMPARE(m_settings->createAction(m_fixture->handler, QStringLiteral("X"), true, condition, 0, expression, 0,
                                          QStringLiteral("Server1.Result_Default"), true, 1033, 0, QString(), QString(),
                                          &odd, error),
                 EnumStatusCode_Bad);
        QCOMPARE(error.getText(), QStringLiteral("Internal error."));
        QVERIFY(error.isCritical());
        // Refused as a whole: no action in the settings, none on the trigger, and the destination
        // and placeholder references taken back.
        QVERIFY(m_settings->getActions().isEmpty());
        QVERIFY(odd.getActions().isEmpty());
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Result"), 30), 0);
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("PLC1.Line1.Temperature"), 29), 0);

        Error noHandler;
        QCOMPARE(m_settings->createAction(nullptr, QStringLiteral("X"), true, condition, 0, expression, 0, QString(),
                                          true, 1033, 0, QString(), QString(), &odd, noHandler),
                 EnumStatusCode_Bad);
        QCOMPARE(noHandler.getText(), QStringLiteral("Internal error."));

        // Built directly, an action is stored like a read one.
        Trigger *timer = m_fixture->handler->getTrigger(QStringLiteral("Timer_1s"));
        Error none;
        // Every value differs from the usual valid line where it can: inactive, no destination,
        // locale 1031, a time format and an optional text.
        QCOMPARE(m_settings->createAction(m_fixture->handler, QStringLiteral("X"), false, condition, 3, expression, 1,
                                          QString(), false, 1031, 1, QStringLiteral("HH:MM"), QStringLiteral("opt"),
                                          timer, none),
                 EnumStatusCode_Good);
        const ActionPointer action = m_settings->getAction(QStringLiteral("X"));
        QVERIFY(action);
        // The link between action and timer has to exist on both sides; removal relies on finding
        // the action in the timer's list.
        QVERIFY(timer->getActions().contains(action.data()));
        // A timer trigger and no destination leave nothing to take a subscription from, so the
        // default is used.
        QCOMPARE(action->getSubscriptionInfo(), m_fixture->handler->getDefaultSubscriptionInfo());
        // An inactive action's placeholders are off.
        auto *placeholder = qobject_cast<CfgActionReference *>(
            m_fixture->root->findNode(QStringLiteral("PLC1.Line1.Temperature"))->getReferences(NodeReferenceType_ExpressionPlaceholder).first());
        QVERIFY(!static_cast<PlaceholderReference *>(placeholder)->getStatus());
    }

    // A second action under a used id replaces the first, as addAction does: the first
    // leaves every node and timer, even while somebody else still holds it.
    void createActionReplacesActionOfSameId_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("released") << false;
        QTest::newRow("held elsewhere") << true;
    }

    // Loads two actions, creates two new ones under the same ids, and checks that nothing of the
    // old pair is left on nodes, timer or in the written file.
    void createActionReplacesActionOfSameId()
    {
        QFETCH(bool, held);
        // A1 on a timer, A2 on an item trigger; both with a placeholder and a destination.
        Error loaded;
        // The second line is a valid one with its trigger text exchanged, so A1 hangs on a timer
        // and A2 on an item node. Detaching works differently for the two.
        QCOMPARE(loadSection(withField(13, QStringLiteral("Timer_1s")) + QLatin1Char('\n')
                                 + withField(1, QStringLiteral("A2")).replace(QStringLiteral("Timer_1s"),
                                                                             QStringLiteral("PLC1.Line1.Pressure_Default"))
                                 + QLatin1Char('\n'),
                             loaded),
                 EnumStatusCode_Good);
        ActionPointer first = m_settings->getAction(QStringLiteral("A1"));
        ActionPointer second = m_settings->getAction(QStringLiteral("A2"));
        QVERIFY(first && second);
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("PLC1.Line1.Pressure"), 28), 1);
        // Weak pointers tell whether an action still exists without keeping it alive.
        QWeakPointer<CalculationEngineAction> weakFirst = first;
        QWeakPointer<CalculationEngineAction> weakSecond = second;
        if (!held) {
            // Leaves the settings as the only owner, so replacing the actions must destroy them.
            first.reset();
            second.reset();
        }
        Trigger *timer = m_fixture->handler->getTrigger(QStringLiteral("Timer_1s"));
        ConditionInfo *condition = m_fixture->handler->getConditionInfoById(QString());
        Error error;
        // The new actions use other nodes, Running and Text, so the counts below tell old
        // references from new ones.
        for (const QString &id : {QStringLiteral("A1"), QStringLiteral("A2")}) {
            QCOMPARE(m_settings->createAction(m_fixture->handler, id, true, condition, 0,
                                              QStringLiteral("@PLC1.Line1.Running@ + 1"), 0,
                                              QStringLiteral("Server1.Text_Default"), true, 1033, 0, QString(),
                                              QString(), timer, error),
                     EnumStatusCode_Good);
        }

        QCOMPARE(m_settings->getActions().size(), 2);
        // Gone if the settings were the only owner, still there if the test holds it.
        QCOMPARE(weakFirst.isNull(), !held);
        QCOMPARE(weakSecond.isNull(), !held);
        // Zero in both rows: a replaced action has to let go of its nodes at once, not when its
        // last owner drops it.
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("PLC1.Line1.Temperature"), 29), 0);
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("PLC1.Line1.Pressure"), 28), 0);
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Result"), 30), 0);
        // One placeholder and one destination from each of the two new actions.
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("PLC1.Line1.Running"), 29), 2);
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Text"), 30), 2);
        // Exactly the new actions, in the order they were created. An old one left here would
        // still be run by the timer.
        QCOMPARE(timer->getActions(),
                 (QList<Action *>{m_settings->getAction(QStringLiteral("A1")).data(),
                                  m_settings->getAction(QStringLiteral("A2")).data()}));
        if (held) {
            // Replaced actions that are still held have lost their trigger and destination, so
            // they no longer point at anything they were detached from.
            QVERIFY(!first->getTriggerInterface() && !second->getTriggerInterface());
            QVERIFY(!first->getDestinationReference());
        }

        // The whole configuration is written again, each id once.
        m_fixture->handler->registerTaskSettings(m_settings.get());
        QString text;
        QCOMPARE(m_fixture->handler->serializeSubscription(text, error), EnumStatusCode_Good);
        // Searching for the record word, the id and the tabs around it counts whole ids, so an A1
        // in another field does not match.
        QCOMPARE(text.count(QStringLiteral("PROCESSING\tA1\t")), 1);
        QCOMPARE(text.count(QStringLiteral("PROCESSING\tA2\t")), 1);
    }

    // Timers, schedules and variable triggers are looked up at the handler, while an item trigger
    // is a reference on a node. Removal has to undo both kinds of link.
    void removeAction_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("timer") << QStringLiteral("Timer_1s");
        QTest::newRow("schedule") << QStringLiteral("Shift");
        QTest::newRow("variable") << QStringLiteral("HighTemp");
        QTest::newRow("item") << QStringLiteral("PLC1.Line1.Pressure_Fast");
    }

    // Removing takes away the trigger and the placeholders at once, while the destination stays
    // until the action itself is destroyed.
    void removeAction()
    {
        QFETCH(QString, trigger);
        ActionPointer action = loadOne(withField(13, trigger));
        QVERIFY(action);
        // Fetched beforehand, because the action has no trigger any more once it is removed.
        CfgTriggerInterface *triggerInterface = action->getTriggerInterface();
        QWeakPointer<CalculationEngineAction> weak = action;

        QCOMPARE(m_settings->removeAction(action.data()), EnumStatusCode_Good);
        QVERIFY(!m_settings->getAction(QStringLiteral("A1")));
        QVERIFY(m_settings->getActions().isEmpty());
        QVERIFY(m_settings->getSerializableActions().isEmpty());
        // The test still holds the action, so it can be examined after its removal.
        QVERIFY(!action->getTriggerInterface());
        QVERIFY(action->getTextBlocks().isEmpty());
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("PLC1.Line1.Temperature"), 29), 0);
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("PLC1.Line1.Pressure"), 28), 0);
        // The handler's triggers outlive the action, so they can be compared and must have an
        // empty list. For an item trigger the saved pointer is not touched again, as its reference
        // has left the node.
        if (Trigger *timer = m_fixture->handler->getTrigger(trigger)) {
            QCOMPARE(timer, dynamic_cast<Trigger *>(triggerInterface));
            QVERIFY(timer->getActions().isEmpty());
        }
        // The destination goes with the action.
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Result"), 30), 1);
        // The last owner lets go: the action is destroyed and takes the destination reference with
        // it, from 1 to 0.
        action.reset();
        QVERIFY(weak.isNull());
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Result"), 30), 0);
    }

    // A variable trigger's placeholders stay on while any action using it is active,
    // whatever the order of the lines.
    void sharedVariableTriggerPlaceholders_data()
    {
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<bool>("on");
        // This row and the next differ only in order. If the last line simply set the status, one
        // of them would come out wrong.
        QTest::newRow("active, inactive") << QStringList{QStringLiteral("Active"), QStringLiteral("Inactive")} << true;
        QTest::newRow("inactive, active") << QStringList{QStringLiteral("Inactive"), QStringLiteral("Active")} << true;
        QTest::newRow("both inactive") << QStringList{QStringLiteral("Inactive"), QStringLiteral("Inactive")} << false;
        QTest::newRow("one inactive") << QStringList{QStringLiteral("Inactive")} << false;
    }

    // Builds one line per state, with ids A1, A2 and so on, all using the same variable trigger.
    void sharedVariableTriggerPlaceholders()
    {
        QFETCH(QStringList, states);
        QFETCH(bool, on);
        QString section;
        for (int i = 0; i < states.size(); ++i) {
            QStringList fields = ProcessingFixture::validFields();
            fields[1] = QStringLiteral("A%1").arg(i + 1);
            fields[2] = states.at(i);
            fields[13] = QStringLiteral("HighTemp");
            section += ProcessingFixture::join(fields) + QLatin1Char('\n');
        }
        Error error;
        QCOMPARE(loadSection(section, error), EnumStatusCode_Good);
        auto *variable = qobject_cast<VariableTrigger *>(m_fixture->handler->getTrigger(QStringLiteral("HighTemp")));
        QVERIFY(variable);
        // Inactive actions are entered in the trigger's list too; they just do not keep its
        // placeholders on.
        QCOMPARE(variable->getActions().size(), states.size());
        // Plain text blocks have no reference, so only placeholder blocks are asked for their
        // status.
        for (ActionTextBlock *block : variable->getTextBlocks()) {
            if (block->isPlaceholder())
                QCOMPARE(block->getPlaceHolderReference()->getStatus(), on);
        }
    }

    // A removal that fails must leave the action complete, so that it can be tried again.
    void removeActionErrors()
    {
        QCOMPARE(m_settings->removeAction(nullptr), EnumStatusCode_BadInvalidArgument);

        // An item trigger taken off its node: nothing changes.
        ActionPointer action = loadOne(withField(13, QStringLiteral("PLC1.Line1.Pressure_Fast")));
        auto *reference = dynamic_cast<TriggerReference *>(action->getTriggerInterface());
        QVERIFY(reference);
        CfgNode *node = reference->getOwnerNode();
        // Taking the reference off by hand means removeAction can no longer detach it from the
        // node, which makes the removal fail.
        node->removeReference(reference);
        QCOMPARE(m_settings->removeAction(action.data()), EnumStatusCode_Bad);
        // The action is still listed, with its trigger and its text blocks, so the failed step
        // came before anything was cleared.
        QCOMPARE(m_settings->getAction(QStringLiteral("A1")), action);
        QCOMPARE(action->getTriggerInterface(), static_cast<CfgTriggerInterface *>(reference));
        QVERIFY(!action->getTextBlocks().isEmpty());
        // Puts the node back as it was before the next case.
        node->addReference(reference);

        // Without trigger there is nothing to detach; the action still goes.
        action->setTriggerInterface(nullptr);
        QCOMPARE(m_settings->removeAction(action.data()), EnumStatusCode_Good);
        QVERIFY(m_settings->getActions().isEmpty());
    }

    // Adding under a used id replaces the earlier action. Adding takes a raw pointer, so the
    // settings must recognise one that is already owned.
    void addAction()
    {
        QCOMPARE(m_settings->addAction(nullptr), EnumStatusCode_BadInvalidArgument);

        ActionPointer loaded = loadOne(ProcessingFixture::join(ProcessingFixture::validFields()));
        QWeakPointer<CalculationEngineAction> weak = loaded;
        // Drops the test's own hold, so that the replacement below destroys the loaded action and
        // the weak pointer can show it.
        loaded.reset();

        CalculationEngineAction *replacement = newAction(QStringLiteral("A1"));
        QCOMPARE(m_settings->addAction(replacement), EnumStatusCode_Good);
        QVERIFY(weak.isNull());
        // The replacement has no destination, and the reference of the destroyed action went with
        // it.
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Result"), 30), 0);
        QCOMPARE(m_settings->getAction(QStringLiteral("A1")).data(), replacement);
        QCOMPARE(m_settings->getActions().size(), 1);

        // Adding it again, or one that a shared pointer holds already, keeps one owner.
        QCOMPARE(m_settings->addAction(replacement), EnumStatusCode_Good);
        QCOMPARE(m_settings->getActions().size(), 1);
        // This time the test owns the action first, and the settings have to join that owner
        // instead of starting a new one.
        ActionPointer held(newAction(QStringLiteral("B")));
        QCOMPARE(m_settings->addAction(held.data()), EnumStatusCode_Good);
        QCOMPARE(m_settings->getAction(QStringLiteral("B")), held);
        QCOMPARE(m_settings->getActions().size(), 2);
        QVERIFY(m_settings->hasActiveAction());
        held->setActive(false);
        replacement->setEngineActive(false);
        // Either flag switches an action off: one has its state turned off, the other its engine
        // flag, and neither counts as active any more.
        QVERIFY(!m_settings->hasActiveAction());
    }

    // Ids are sorted by character code and respect case: "C" comes before "a" and "b", whatever
    // the order of adding.
    void getActionsInIdOrder()
    {
        for (const QString &id : {QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("a")})
            m_settings->addAction(newAction(id));
        QStringList ids;
        for (const ActionPointer &action : m_settings->getActions())
            ids << action->getActionId();
        QCOMPARE(ids, QStringList({QStringLiteral("C"), QStringLiteral("a"), QStringLiteral("b")}));
        // The list used for writing follows the same order, so the file does not depend on the
        // order in which actions were added.
        QCOMPARE(m_settings->getSerializableActions().first(), static_cast<Action *>(m_settings->getAction(QStringLiteral("C")).data()));
        QVERIFY(!m_settings->getAction(QStringLiteral("c")));
    }

    // Renaming happens on the action, yet the settings find it under its new id at once. The id
    // used when it was added must not linger as a key.
    void renamedAction()
    {
        CalculationEngineAction *renamed = newAction(QStringLiteral("Old"));
        m_settings->addAction(renamed);
        m_settings->addAction(newAction(QStringLiteral("Other")));
        QWeakPointer<CalculationEngineAction> weak = m_settings->getAction(QStringLiteral("Old"));

        // Done through the action alone; the settings are not told by the caller.
        renamed->setActionId(QStringLiteral("New"));
        QCOMPARE(m_settings->getAction(QStringLiteral("New")).data(), renamed);
        QVERIFY(!m_settings->getAction(QStringLiteral("Old")));
        QCOMPARE(m_settings->getActions().size(), 2);

        // A new action under the old id leaves the renamed one alone.
        CalculationEngineAction *newcomer = newAction(QStringLiteral("Old"));
        // If the renamed action were still filed under "Old", this would replace and destroy it.
        // The weak pointer shows that it lives on.
        m_settings->addAction(newcomer);
        QVERIFY(!weak.isNull());
        QCOMPARE(m_settings->getActions().size(), 3);
        QCOMPARE(m_settings->getAction(QStringLiteral("Old")).data(), newcomer);

        // Removed by its current id, with no entry left.
        QCOMPARE(m_settings->removeAction(renamed), EnumStatusCode_Good);
        // The settings were its only owner, so the removal must leave no second entry that keeps
        // it alive.
        QVERIFY(weak.isNull());
        QVERIFY(!m_settings->getAction(QStringLiteral("New")));
        QCOMPARE(m_settings->getActions().size(), 2);
        QCOMPARE(m_settings->getAction(QStringLiteral("Old")).data(), newcomer);
    }

    // A rename can give two actions the same id. Both stay in the settings, but writing is blocked
    // until the ids differ again.
    void renameOntoUsedId()
    {
        CalculationEngineAction *first = newAction(QStringLiteral("First"));
        CalculationEngineAction *second = newAction(QStringLiteral("Second"));
        m_settings->addAction(first);
        m_settings->addAction(second);

        // Neither is lost: both are listed, each once.
        second->setActionId(QStringLiteral("First"));
        QList<ActionPointer> actions = m_settings->getActions();
        QCOMPARE(actions.size(), 2);
        QVERIFY(actions.at(0) != actions.at(1));
        // Two lines of one id would not read back: neither is written.
        QString line;
        // The line would clash with the other action's, and loading refuses a duplicate id, so
        // serialize fails and leaves the string empty.
        QCOMPARE(first->serialize(line), EnumStatusCode_Bad);
        QVERIFY(line.isEmpty());
        // Moving the first action away ends the clash: each is found under its own id and the
        // second can be written.
        first->setActionId(QStringLiteral("Third"));
        QCOMPARE(m_settings->getAction(QStringLiteral("Third")).data(), first);
        QCOMPARE(m_settings->getAction(QStringLiteral("First")).data(), second);
        QCOMPARE(second->serialize(line), EnumStatusCode_Good);
        QVERIFY(line.startsWith(QLatin1String("PROCESSING\tFirst\t")));

        // A removed action no longer follows renames into the map.
        QCOMPARE(m_settings->removeAction(first), EnumStatusCode_Good);
        QCOMPARE(m_settings->getActions().size(), 1);
    }

    // An action may live longer than its entry in the settings, and even longer than the settings
    // themselves.
    void clearActionsAndOutliving()
    {
        ActionPointer kept = loadOne(ProcessingFixture::join(ProcessingFixture::validFields()));
        m_settings->clearActions();
        QVERIFY(m_settings->getActions().isEmpty());
        // Renaming a cleared action must not put it back into the list.
        kept->setActionId(QStringLiteral("Later"));
        QVERIFY(m_settings->getActions().isEmpty());
        m_settings.reset();
        // The settings no longer exist here, so the action must not try to report the rename to
        // them.
        kept->setActionId(QStringLiteral("AfterSettings"));
        // The destination reference belongs to the action, so it is still on the node until the
        // last holder lets go in the next step.
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Result"), 30), 1);
        kept.reset();
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Result"), 30), 0);
    }

    void loadReplacesActions()
    {
        // The returned pointer is dropped, so the settings are the only owner and the next load
        // can destroy this action.
        loadOne(ProcessingFixture::join(ProcessingFixture::validFields()));
        QStringList other = ProcessingFixture::validFields();
        other[1] = QStringLiteral("B1");
        loadOne(ProcessingFixture::join(other));
        QCOMPARE(m_settings->getActions().size(), 1);
        QVERIFY(m_settings->getAction(QStringLiteral("B1")));
        // Both lines use the same destination and placeholder, so a first action that was not
        // released would make these counts 2.
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("Server1.Result"), 30), 1);
        QCOMPARE(m_fixture->referenceCount(QStringLiteral("PLC1.Line1.Temperature"), 29), 1);
    }

    // The last argument of loadActionFile decides whether the base text is emptied. loadSection
    // passes false, so the text stays; with true it is cleared, even for an empty file.
    void clearBaseText()
    {
        m_settings->setBaseText(QStringLiteral("kept"));
        Error error;
        QCOMPARE(loadSection(QString(), error), EnumStatusCode_Good);
        QCOMPARE(m_settings->getBaseText(), QStringLiteral("kept"));
        const QString path = m_fixture->writeFile(QStringLiteral("empty.txt"), QString());
        QCOMPARE(m_settings->loadActionFile(&m_fixture->core, path, error, true), EnumStatusCode_Good);
        QVERIFY(m_settings->getBaseText().isEmpty());
    }
};

// Supplies a main without a graphical interface. The include below brings in the moc output for
// the class, which is defined in this source file.
QTEST_GUILESS_MAIN(TestCalculationEngineTaskSettings)
#include "tst_calculationenginetasksettings.moc"
