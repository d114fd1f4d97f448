/*
 * Runs ExpressionHighlighter over small text documents and checks which characters end up
 * formatted, in what style, and from which list of patterns. Each test builds its own document,
 * attaches a highlighter and calls rehighlight() before reading the layout formats, so no event
 * loop is needed. The table-driven cases reduce those formats to a string of marks that can be
 * compared with the source text column by column.
 */
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "widgets/expressionhighlighter.h"

namespace {

// One character per character of the block: "x" where the highlighter set its format.
QString marks(const QTextBlock& block)
{
    // Starts as blanks of the block's length, so an untouched block yields only blanks and both
    // strings in a comparison stay aligned.
    QString result(block.text().size(), QLatin1Char(' '));
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        // Overlapping ranges just write the same mark again, and a range that runs past the text
        // is cut at its end.
        for (int i = range.start; i < range.start + range.length && i < result.size(); ++i)
            result[i] = QLatin1Char('x');
    }
    return result;
}

} // namespace

class TestExpressionHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void highlighted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // The plain digit pattern cannot match the 0 of 0x1F, since 0 and x are both word
        // characters with no boundary between them. The four marks therefore come from the
        // hexadecimal pattern.
        QTest::newRow("hexadecimal as a whole") << "0x1F + 2" << "xxxx   x";
        QTest::newRow("binary as a whole") << "0b101" << "xxxxx";
        QTest::newRow("and in any case") << "AND And and" << "xxx xxx xxx";
        QTest::newRow("whole words only") << "mysqrt sqrt2 sqrt(4)" << "             xxxx x ";
        // The point is not a word character, so 1 and 5 are two separate whole-number matches.
        QTest::newRow("fraction digits but not the point") << "1.5" << "x x";
        QTest::newRow("digit inside a name") << "x2" << "  ";
        QTest::newRow("comparisons but not assignment") << "a == b ~= c = d" << "  xx   xx      ";
        QTest::newRow("shifts") << "1 << 2 >> 3" << "x xx x xx x";
        QTest::newRow("conversion in upper case") << "TOSTRING(x)" << "xxxxxxxx   ";
        QTest::newRow("lua keywords") << "if x then return nil end" << "xx   xxxx xxxxxx xxx xxx";
        QTest::newRow("date time conversion") << "dateTimeToString(v)" << "xxxxxxxxxxxxxxxx   ";
        QTest::newRow("not a conversion") << "stringToX(v)" << "            ";
    }

    void highlighted()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);

        QTextDocument document(text);
        ExpressionHighlighter highlighter(&document);
        highlighter.rehighlight();
        QCOMPARE(marks(document.firstBlock()), expected);
    }

    void formatIsDarkBlueBold()
    {
        QTextDocument document(QStringLiteral("sqrt"));
        ExpressionHighlighter* highlighter = new ExpressionHighlighter(&document);
        highlighter->rehighlight();
        const QVector<QTextLayout::FormatRange> formats = document.firstBlock().layout()->formats();
        // Must come before first(), which needs a non-empty list.
        QVERIFY(!formats.isEmpty());
        const QTextCharFormat format = formats.first().format;
        QCOMPARE(format.foreground(), QBrush(Qt::darkBlue, Qt::SolidPattern));
        QCOMPARE(format.fontWeight(), 75);
    }

    void patternsInOrder()
    {
        const QStringList& patterns = ExpressionHighlighter::highlightingPatterns();
        QCOMPARE(patterns.size(), 95);
        QCOMPARE(patterns.mid(0, 4), (QStringList{"\\b\\d+\\b", "\\b0[xX][0-9a-fA-F]+\\b", "\\b0b[01]+\\b",
                                                  "(?i)\\band\\b"}));
        // These positions pin the order of the list, not just its contents.
        QCOMPARE(patterns.mid(9, 4), (QStringList{"==", "~=", ">>", "<<"}));
        QCOMPARE(patterns.at(13), QStringLiteral("(?i)\\bsqrt\\b"));
        QCOMPARE(patterns.at(39), QStringLiteral("(?i)\\breturn\\b"));
        // The repeated pattern counts twice in the total of 95, so removing duplicates would break
        // both checks.
        QCOMPARE(patterns.count(QStringLiteral("(?i)\\bstringToBool\\b")), 2);
        QCOMPARE(patterns.last(), QStringLiteral("(?i)\\bdateTimeToString\\b"));
        for (const QString& pattern : patterns)
            QVERIFY2(QRegularExpression(pattern).isValid(), qPrintable(pattern));
    }

    void everyBlockEndsInStateZero()
    {
        QTextDocument document(QStringLiteral("1 +\n2 and\nx"));
        ExpressionHighlighter highlighter(&document);
        highlighter.rehighlight();
        QCOMPARE(document.blockCount(), 3);
        // A block whose state was never set reports -1, so 0 shows that highlighting reached each
        // of the three lines.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            QCOMPARE(block.userState(), 0);
        QCOMPARE(document.toPlainText(), QStringLiteral("1 +\n2 and\nx"));
    }
};

QTEST_MAIN(TestExpressionHighlighter)
#include "tst_expressionhighlighter.moc"
