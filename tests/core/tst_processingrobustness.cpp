/*
 * Feeds random and damaged action files to CalculationEngineTaskSettings and checks that a load
 * ends in time and gives either an error of fixed form or actions that can be written and read
 * back. The generators in the unnamed namespace draw lines or bytes from a QRandomGenerator, and
 * the test slots pass the result to check(), which does the judging. One fixture serves the whole
 * run, so its tree has to be free of reader references after each input. The inputs follow from
 * seed(), so a failure can be repeated.
 */
#include <QtTest>

#include <memory>

#include "processingfixture.h"

#include "core/calculationengineaction.h"
#include "core/calculationenginetasksettings.h"

#include <configlib/cfgroot.h>
#include <configlib/error.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

using ActionPointer = QSharedPointer<CalculationEngineAction>;

namespace {

// Pieces that matter to the reader: keywords, ids, escapes, markers and odd characters.
const QStringList &tokens()
{
    // QChar(0xd800) is half of a surrogate pair and has no UTF-8 form of its own; toUtf8() in the
    // test slots then puts a replacement in its place.
    static const QStringList list{
        QStringLiteral("PROCESSING"), QStringLiteral("#!"), QStringLiteral("#"), QStringLiteral("A1"),
        QStringLiteral("Active"), QStringLiteral("Inactive"), QStringLiteral("Always"), QStringLiteral("Running"),
        QStringLiteral("MathematicalFunctions"), QStringLiteral("LuaEngine"), QStringLiteral("DatatypeConversions"),
        QStringLiteral("@PLC1.Line1.Temperature@"), QStringLiteral("@PLC1.Line1.Counts@"), QStringLiteral("@"),
        QStringLiteral("@@"), QStringLiteral("\\"), QStringLiteral("\\t"), QStringLiteral("\\q"),
        QStringLiteral("HighResolution"), QStringLiteral("Server1.Result_Default"), QStringLiteral("Server1.Result_Fast"),
        QStringLiteral("PLC1.Line1.Command"), QStringLiteral("PLC1.Line1.Counts_Default"), QStringLiteral("PLC1.Line1"),
        QStringLiteral("R8"), QStringLiteral("R8[]"), QStringLiteral("Any"), QStringLiteral("DestinationSupportBad_On"),
        QStringLiteral("ConvertToDestinationDatatype"), QStringLiteral("1031"), QStringLiteral("1033"),
        QStringLiteral("local"), QStringLiteral("utc"), QStringLiteral("YYYY-mm-dd"), QStringLiteral("'"),
        QStringLiteral("Timer_1s"), QStringLiteral("Shift"), QStringLiteral("HighTemp"),
        QStringLiteral("PLC1.Line1.Temperature_Fast"), QStringLiteral("PLC1.Line1.Running_Default"),
        QStringLiteral("%1"), QStringLiteral("%2%3"), QStringLiteral("\r"), QString(QChar(0)),
        QString(QChar(0x2029)), QStringLiteral("\xc3\xa4\xe2\x82\xac"), QString(QChar(0xd800)), QString(),
    };
    return list;
}

QString randomToken(QRandomGenerator &random)
{
    return tokens().at(random.bounded(tokens().size()));
}

QChar randomChar(QRandomGenerator &random)
{
    // The tab stands here three times among 15 characters, so this pool gives a field separator in
    // one draw out of five.
    static const QString special = QStringLiteral("\t\t\t@\\#!%\r\n '\"_.");
    switch (random.bounded(3)) {
    case 0:
        return special.at(random.bounded(special.size()));
    case 1:
        return QChar(random.bounded(0x20, 0x7f));
    default:
        return QChar(static_cast<ushort>(random.bounded(0x10000)));
    }
}

QString randomLine(QRandomGenerator &random)
{
    QStringList fields;
    if (random.bounded(10) < 8)
        fields << QStringLiteral("PROCESSING");
    // Up to 19 more fields, while a written line has 15, so lines come out too short, right and
    // too long. A piece may itself be a tab, which adds a further field after the join.
    const int count = random.bounded(20);
    for (int i = 0; i < count; ++i) {
        QString field;
        const int parts = random.bounded(3);
        for (int p = 0; p < parts; ++p)
            field += random.bounded(4) ? randomToken(random) : QString(randomChar(random));
        fields << field;
    }
    QString line = fields.join(QLatin1Char('\t'));
    if (random.bounded(5) == 0)
        line.prepend(QStringLiteral("#!"));
    return line;
}

// Valid lines of several kinds: timer, item and variable triggers, escapes, no destination.
QStringList validLine(QRandomGenerator &random)
{
    QStringList fields = ProcessingFixture::validFields();
    // Fields are addressed by position: 4 and 5 are operation type and expression, 7 and 8 the
    // destination and its data type, 12 the timestamp format, 13 the trigger, 14 the optional
    // text. Case 0 takes the default branch and keeps the fixture's line.
    switch (random.bounded(4)) {
    case 1:
        fields[13] = QStringLiteral("PLC1.Line1.Pressure_Fast");
        fields[7] = QStringLiteral("PLC1.Line1.Command_Fast");
        fields[8] = QStringLiteral("Bool");
        break;
    case 2:
        fields[4] = QStringLiteral("LuaEngine");
        // The C++ escapes leave a backslash and the letter t in the text; a real tab would split
        // the field in two once the line is joined.
        fields[5] = QStringLiteral("return @Server1.Text@ .. \"\\t@@\\\\\"");
        fields[13] = QStringLiteral("HighTemp");
        fields[12] = QStringLiteral("YYYY-mm-dd HH:MM:SS");
        break;
    case 3:
        fields[7].clear();
        fields[8].clear();
        fields[14] = QStringLiteral("note %1");
        break;
    default:
        break;
    }
    return fields;
}

// A valid line with a few small faults.
QString mutatedLine(QRandomGenerator &random)
{
    QStringList fields = validLine(random);
    // One to four edits on the same list. Some change nothing, such as swapping a field with
    // itself, so the line may still be valid; check() accepts both outcomes.
    const int edits = 1 + random.bounded(4);
    for (int e = 0; e < edits; ++e) {
        const int index = random.bounded(fields.size());
        // Refers into the list. Cases 4 to 6 change the list itself, so they must not use the
        // reference afterwards; the next round takes a new one.
        QString &field = fields[index];
        switch (random.bounded(7)) {
        case 0:
            field = randomToken(random);
            break;
        case 1:
            field.insert(random.bounded(field.size() + 1), randomChar(random));
            break;
        case 2:
            if (!field.isEmpty())
                field.remove(random.bounded(field.size()), 1);
            break;
        case 3:
            field.clear();
            break;
        // Index 0 is spared and a single remaining field stays, so the list cannot run empty and
        // bounded(fields.size()) keeps a usable range.
        case 4:
            if (fields.size() > 1)
                fields.removeAt(random.bounded(1, fields.size()));
            break;
        case 5:
            fields.insert(random.bounded(fields.size() + 1), randomToken(random));
            break;
        default:
            fields.swapItemsAt(random.bounded(fields.size()), random.bounded(fields.size()));
            break;
        }
    }
    return ProcessingFixture::join(fields);
}

QByteArray randomBytes(QRandomGenerator &random)
{
    QByteArray bytes;
    const int size = random.bounded(600);
    for (int i = 0; i < size; ++i) {
        // Tab and line feed get a sixth of the draws each, which cuts the data into short fields
        // and lines. The rest may be any byte and is often not valid UTF-8.
        const int kind = random.bounded(6);
        if (kind == 0)
            bytes += '\t';
        else if (kind == 1)
            bytes += '\n';
        else
            bytes += static_cast<char>(random.bounded(256));
    }
    return bytes;
}

quint32 seed()
{
    // For an unset variable or text that is no 32-bit decimal number, ok is false and the constant
    // is used. A seed of 0 is accepted, because ok decides and not the value.
    bool ok = false;
    const quint32 fromEnvironment = qEnvironmentVariable("ZAV_FUZZ_SEED").toUInt(&ok);
    return ok ? fromEnvironment : 20261227u;
}

} // namespace

class TestProcessingRobustness : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProcessingFixture> m_fixture;
    // Borrowed pointers into the fixture's tree, gathered once in initTestCase(); nodes added
    // later would not be counted.
    QList<CfgNode *> m_items;
    int m_files = 0;
    int m_filesWithActions = 0;

    void collect(CfgNode *node)
    {
        m_items.append(node);
        for (CfgNode *child : node->getChildren())
            collect(child);
    }

    // References the reader makes; the task handler's own (type 24) are not counted.
    int readerReferences() const
    {
        // Sums over the whole tree and not just the nodes an input names, so a reference left in
        // an unexpected place is found too.
        int count = 0;
        for (CfgNode *node : m_items) {
            for (int type : {28, 29, 30})
                count += node->getReferences(static_cast<tagNodeReferenceType>(type)).size();
        }
        return count;
    }

    // One file through the reader; false (with a failure) when an invariant breaks.
    void check(const QByteArray &content, const QString &what)
    {
        const QString path = m_fixture->dir.filePath(QStringLiteral("fuzz.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();

        CalculationEngineTaskSettings settings;
        Error error;
        QElapsedTimer timer;
        timer.start();
        const tagEnumStatusCode status = settings.loadActionFile(&m_fixture->core, path, error, false);
        // Measured after the load returns: this catches steep slowdowns, while an endless loop
        // would not get here.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(what));
        if (StatusCode_IsGood(status)) {
            QVERIFY2(error.getText().isEmpty(), qPrintable(what));
        } else {
            QVERIFY2(status == EnumStatusCode_Bad, qPrintable(what));
            QVERIFY2(error.getText().startsWith(QLatin1String("Line: ")), qPrintable(what + QLatin1Char('\n') + error.getText()));
            QVERIFY2(error.isCritical(), qPrintable(what));
        }

        ++m_files;
        if (!settings.getActions().isEmpty())
            ++m_filesWithActions;
        // Whatever was read can be written, or refuses cleanly.
        QString section;
        // Does not depend on status: if a failed load leaves actions behind, they are written as
        // well.
        for (const ActionPointer &action : settings.getActions()) {
            QString line;
            const tagEnumStatusCode written = action->serialize(line);
            if (StatusCode_IsGood(written)) {
                QVERIFY2(line.endsWith(QLatin1Char('\n')) && line.count(QLatin1Char('\t')) == 14, qPrintable(what));
                // chopped(1) takes off the closing line feed, so one found here lies inside the
                // line and would split the action in two on reading.
                QVERIFY2(!line.chopped(1).contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')), qPrintable(what));
                section += line;
            } else {
                QVERIFY2(line.isEmpty(), qPrintable(what));
            }
        }
        settings.clearActions();
        QVERIFY2(readerReferences() == 0, qPrintable(QStringLiteral("references left after: ") + what));

        // And what was written reads back to the same lines.
        if (section.isEmpty())
            return;
        // The second text is compared with the first written one, not with the random input: an
        // accepted line may be written in another form, but that form must then stay stable. This
        // load has to succeed, unlike the first.
        const QString again = m_fixture->writeFile(QStringLiteral("again.txt"), section);
        Error reloadError;
        QVERIFY2(StatusCode_IsGood(settings.loadActionFile(&m_fixture->core, again, reloadError, false)),
                 qPrintable(section + QLatin1Char('\n') + reloadError.getText()));
        QString rewritten;
        for (const ActionPointer &action : settings.getActions()) {
            QString line;
            QVERIFY2(StatusCode_IsGood(action->serialize(line)), qPrintable(section));
            rewritten += line;
        }
        QCOMPARE(rewritten, section);
        settings.clearActions();
        QVERIFY2(readerReferences() == 0, qPrintable(QStringLiteral("references left after reading back: ") + section));
    }

private slots:
    void initTestCase()
    {
        m_fixture.reset(new ProcessingFixture);
        collect(m_fixture->root);
        qInfo("seed %u (set ZAV_FUZZ_SEED to repeat another)", seed());
    }

    void init()
    {
        m_files = 0;
        m_filesWithActions = 0;
    }

    void cleanup()
    {
        // No check rests on these numbers. A second number near zero tells that a slot's inputs
        // hardly reach the writing part of check().
        qInfo("%d files, %d of them gave actions", m_files, m_filesWithActions);
    }

    void cleanupTestCase()
    {
        m_items.clear();
        m_fixture.reset();
    }

    void randomLines()
    {
        // The other slots add 1, 2 and 3 to the seed, so their streams differ and a slot run alone
        // still repeats its inputs.
        QRandomGenerator random(seed());
        for (int i = 0; i < 1500; ++i) {
            const QString line = randomLine(random);
            check(line.toUtf8() + '\n', line);
            // A failed QVERIFY leaves check() but not its caller, so without this test the loop
            // would go on after a failure.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void mutatedLines()
    {
        QRandomGenerator random(seed() + 1);
        for (int i = 0; i < 1500; ++i) {
            const QString line = mutatedLine(random);
            check(line.toUtf8() + '\n', line);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void mutatedFiles()
    {
        QRandomGenerator random(seed() + 2);
        for (int i = 0; i < 200; ++i) {
            QByteArray content;
            const int lines = random.bounded(12);
            for (int l = 0; l < lines; ++l) {
                QStringList fields = validLine(random);
                // Six ids, A0 to A5, for up to 11 lines make duplicates common.
                fields[1] = QStringLiteral("A%1").arg(random.bounded(6));
                // About one line in three comes from mutatedLine(), which builds its own fields
                // and does not use the id set above.
                const QString line = random.bounded(3) ? ProcessingFixture::join(fields) : mutatedLine(random);
                content += line.toUtf8() + (random.bounded(4) ? "\n" : "\r\n");
            }
            check(content, QString::fromUtf8(content));
            if (QTest::currentTestFailed())
                return;
        }
    }

    void randomBytesFiles()
    {
        QRandomGenerator random(seed() + 3);
        for (int i = 0; i < 300; ++i) {
            // With the prefix below, the random bytes start in the fourth field of the first line;
            // without it they start the file.
            QByteArray content = randomBytes(random);
            if (random.bounded(2))
                content.prepend("PROCESSING\tA1\tActive\t");
            // Hex keeps unprintable and invalid bytes, so the file can be rebuilt from the failure
            // message.
            check(content, QString::fromLatin1(content.toHex()));
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_GUILESS_MAIN(TestProcessingRobustness)
#include "tst_processingrobustness.moc"
