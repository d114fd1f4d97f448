/*
 * Exercises the LogicalOperations palette alone and together with an editor and a status label.
 * The number format chosen by radio button decides which keys are accepted and which labels are
 * enabled; the cursor tests show the reverse path, where a literal under the cursor selects the
 * format. Text rewriting and expression evaluation are checked without a window, while clicks and
 * typed keys go to an exposed one. The last tests follow the whole path from a label or key
 * through the editor text to the status message.
 */
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "editorfixture.h"
#include "widgets/expressioneditor.h"
#include "widgets/logicaloperations.h"
#include "widgets/operationlabel.h"
#include "widgets/palettetext.h"

namespace {

// Expected both from a direct evaluation and in the status label, so the two tests must agree on
// the exact wording.
const QString boolMessage = "For BOOLEAN destination item comparatives operations requested (==, ~=)";

// Finds a button by its exact text and returns null when there is none, so callers have to pass a
// caption the palette really shows.
QRadioButton* radio(LogicalOperations& palette, const QString& text)
{
    const QList<QRadioButton*> buttons = palette.findChildren<QRadioButton*>();
    for (QRadioButton* button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// A radio button takes clicks on its indicator and text only, which a wide button's
// centre can miss.
void clickRadio(QRadioButton* button)
{
    // A failure here records the test as failed and leaves this helper only; the calling function
    // continues with its next statement.
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, button->height() / 2));
}

// Returns the caption of the first checked button, or an empty string when none is checked, which
// then fails a comparison with any format name.
QString checkedFormat(LogicalOperations& palette)
{
    const QList<QRadioButton*> buttons = palette.findChildren<QRadioButton*>();
    for (QRadioButton* button : buttons) {
        if (button->isChecked())
            return button->text();
    }
    return QString();
}

// Sorted, because the order in which child widgets are found says nothing about the expected set.
// Expected lists must therefore go through sorted() as well.
QStringList enabledLabels(LogicalOperations& palette)
{
    QStringList texts;
    const QList<OperationLabel*> labels = palette.findChildren<OperationLabel*>();
    for (OperationLabel* label : labels) {
        if (label->isEnabled())
            texts << label->text();
    }
    texts.sort();
    return texts;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// These twelve labels stay enabled in all three formats; only digits and letters come and go. With
// the sixteen hexadecimal digits they make up the 28 labels of the palette.
const QStringList operatorLabels = {"(", ")", "AND", "NAND", ">>", "OR", "<<", "NOR", "==", "XOR", "~=", "NOT"};

struct Composer : PaletteComposer<LogicalOperations> {
    // Uses a real click instead of setChecked(), so the format change takes the same path as a
    // user's.
    void format(const QString& text) { clickRadio(radio(*palette, text)); }
};

} // namespace

// Qt Test runs each test once per row of the _data slot of the same name. Palettes and composers
// are local to the test function, so a format chosen in one row cannot leak into the next.
class TestLogicalOperations : public QObject
{
    Q_OBJECT

private slots:
    void labels();
    void startsInDecimal();
    void formatButtons_data();
    void formatButtons();
    void tokenAtCursor_data();
    void tokenAtCursor();
    void tokenAtPosition_data();
    void tokenAtPosition();
    void checkText_data();
    void checkText();
    void evaluate_data();
    void evaluate();

    void typedKeys_data();
    void typedKeys();
    void formatChangeConvertsLiteral();
    void cursorOnLiteralSwitchesFormat();
    void composeWithLabels();
};

void TestLogicalOperations::labels()
{
    // The caption and the inserted text differ for operators: AND inserts a blank on both sides,
    // and NAND inserts a whole template with its operands left out.
    struct Expected {
        const char* text;
        const char* operation;
        int row;
        int column;
        int columnSpan;
    };
    const Expected expected[] = {
        {"E", "E", 0, 0, 1}, {"F", "F", 0, 1, 1}, {"(", "(", 0, 2, 1}, {")", ")", 0, 3, 1},
        {"AND", " AND ", 0, 4, 1}, {"D", "D", 1, 0, 1}, {"7", "7", 1, 1, 1}, {"8", "8", 1, 2, 1},
        {"9", "9", 1, 3, 1}, {"NAND", " NOT ( AND ) ", 1, 4, 1}, {">>", " >> ", 1, 5, 1},
        {"C", "C", 2, 0, 1}, {"4", "4", 2, 1, 1}, {"5", "5", 2, 2, 1}, {"6", "6", 2, 3, 1},
        {"OR", " OR ", 2, 4, 1}, {"<<", " << ", 2, 5, 1}, {"B", "B", 3, 0, 1}, {"1", "1", 3, 1, 1},
        {"2", "2", 3, 2, 1}, {"3", "3", 3, 3, 1}, {"NOR", " NOT ( OR ) ", 3, 4, 1},
        {"==", " == ", 3, 5, 1}, {"A", "A", 4, 0, 1}, {"0", "0", 4, 1, 2}, {"NOT", " NOT ", 4, 3, 1},
        {"XOR", " XOR ", 4, 4, 1}, {"~=", " ~= ", 4, 5, 1},
    };

    LogicalOperations palette;
    QCOMPARE(palette.getOperationType(), 1);
    QGridLayout* grid = palette.findChild<QGridLayout*>();
    QVERIFY(grid);
    // Comparing the total as well means that a label added to the palette without a row in this
    // table fails the test.
    QCOMPARE(palette.findChildren<OperationLabel*>().size(), int(std::size(expected)));
    for (const Expected& e : expected) {
        QLayoutItem* item = grid->itemAtPosition(e.row, e.column);
        QVERIFY2(item, e.text);
        OperationLabel* label = qobject_cast<OperationLabel*>(item->widget());
        QVERIFY2(label, e.text);
        QCOMPARE(label->text(), QString(e.text));
        QCOMPARE(label->getOperation(), QString(e.operation));
        int row, column, rowSpan, columnSpan;
        // A grid finds an item through any cell it covers, so the width is read separately. The 0
        // label starts in column 1 and spans two columns, which is why NOT follows in column 3.
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(columnSpan, e.columnSpan);
    }
}

void TestLogicalOperations::startsInDecimal()
{
    LogicalOperations palette;
    QCOMPARE(checkedFormat(palette), QString("Dec"));
    QCOMPARE(palette.getAllowedKeys(), PaletteText::decimalKeys());
    QVERIFY(!enabledLabels(palette).contains("A"));
}

void TestLogicalOperations::formatButtons_data()
{
    QTest::addColumn<QString>("button");
    // A value of -1 means that no signal is expected; other values are the format that the signal
    // must carry.
    QTest::addColumn<int>("emitted");
    QTest::addColumn<int>("keyCount");
    QTest::addColumn<QList<int>>("allowed");
    QTest::addColumn<QList<int>>("refused");
    QTest::addColumn<QStringList>("enabled");

    const QStringList digits2to9 = {"2", "3", "4", "5", "6", "7", "8", "9"};
    const QStringList letters = {"A", "B", "C", "D", "E", "F"};
    // These 14 keys are accepted in each format. Decimal adds the digits 2 to 9, giving 22, and
    // hexadecimal adds six letters on top, giving 28.
    const QList<int> common = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Space, Qt::Key_0, Qt::Key_1,
                               Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_ParenLeft,
                               Qt::Key_ParenRight, Qt::Key_Exclam, Qt::Key_Ampersand, Qt::Key_Bar,
                               Qt::Key_AsciiCircum, Qt::Key_Equal};

    // Dec is checked already: checking it again changes nothing and says nothing.
    QTest::newRow("Dec again") << "Dec" << -1 << 22 << (common + QList<int>{Qt::Key_9})
                               << QList<int>{Qt::Key_A, Qt::Key_F, Qt::Key_Period}
                               << sorted(QStringList{"0", "1"} + digits2to9 + operatorLabels);
    QTest::newRow("Hex") << "Hex" << int(Hex) << 28
                         << (common + QList<int>{Qt::Key_9, Qt::Key_A, Qt::Key_F})
                         << QList<int>{Qt::Key_G, Qt::Key_X}
                         << sorted(QStringList{"0", "1"} + digits2to9 + letters + operatorLabels);
    // The key count equals the length of the common list, so finding all of those keys also proves
    // that nothing else is accepted.
    QTest::newRow("Bin") << "Bin" << int(Bin) << 14 << common
                         << QList<int>{Qt::Key_2, Qt::Key_9, Qt::Key_A}
                         << sorted(QStringList{"0", "1"} + operatorLabels);
}

void TestLogicalOperations::formatButtons()
{
    QFETCH(QString, button);
    QFETCH(int, emitted);
    QFETCH(int, keyCount);
    QFETCH(QList<int>, allowed);
    QFETCH(QList<int>, refused);
    QFETCH(QStringList, enabled);

    LogicalOperations palette;
    palette.show();
    QVERIFY(QTest::qWaitForWindowExposed(&palette));
    // Connected after the palette is built and shown, so only signals caused by the click are
    // counted.
    QSignalSpy spy(&palette, &LogicalOperations::numberFormatChanged);

    clickRadio(radio(palette, button));

    QCOMPARE(checkedFormat(palette), button);
    if (emitted < 0) {
        QCOMPARE(spy.count(), 0);
    } else {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<EditorNumberFormat>(), EditorNumberFormat(emitted));
    }
    const QList<int> keys = palette.getAllowedKeys();
    QCOMPARE(keys.size(), keyCount);
    for (int key : allowed)
        QVERIFY2(keys.contains(key), qPrintable(QString::number(key, 16)));
    for (int key : refused)
        QVERIFY2(!keys.contains(key), qPrintable(QString::number(key, 16)));
    QCOMPARE(enabledLabels(palette), enabled);
}

void TestLogicalOperations::tokenAtCursor_data()
{
    QTest::addColumn<QString>("startFormat");
    QTest::addColumn<QString>("text");
    // Positions lie between characters, with 0 before the first. A found token is reported from
    // its start up to, but not including, its end: in 5==3 the operator gives 1 and 3.
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("token");
    // The test presets both outputs to -1, so -1 here means that no range was reported.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("format");

    // Patterns are tried in order, so the literal before "==" decides first.
    QTest::newRow("decimal before an operator") << "Hex" << "5==3" << 1 << false << -1 << -1 << "Dec";
    // One step further right the cursor no longer touches the 5, so the operator is found and the
    // format stays as it was.
    QTest::newRow("inside ==") << "Hex" << "5==3" << 2 << true << 1 << 3 << "Hex";
    // Position 5 is the end of the text: a literal still counts when the cursor stands right
    // behind its last digit.
    QTest::newRow("just after a binary literal") << "Dec" << "0b101" << 5 << false << -1 << -1 << "Bin";
    QTest::newRow("on a hexadecimal prefix") << "Dec" << "0x1F" << 0 << false << -1 << -1 << "Hex";
    QTest::newRow("decimal with a point") << "Bin" << "1.5" << 3 << false << -1 << -1 << "Dec";
    QTest::newRow("lower-case word") << "Dec" << "1 and 2" << 3 << true << 2 << 5 << "Dec";
    QTest::newRow("shift") << "Dec" << "x << y" << 2 << true << 2 << 4 << "Dec";
    // Operator words match in lower case and without a boundary behind them, so the first two
    // letters of order are taken as OR, giving 0 to 2.
    QTest::newRow("word start of an identifier") << "Dec" << "order" << 1 << true << 0 << 2 << "Dec";
    QTest::newRow("nothing there") << "Hex" << "( )" << 1 << false << -1 << -1 << "Hex";
}

void TestLogicalOperations::tokenAtCursor()
{
    QFETCH(QString, startFormat);
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, token);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, format);

    LogicalOperations palette;
    // The start format differs from the expected one wherever a literal should switch it, so an
    // unchanged format cannot pass by accident.
    radio(palette, startFormat)->setChecked(true);
    QTextDocument document(text);
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    int s = -1;
    int e = -1;
    QCOMPARE(palette.isOperationAtCursor(cursor, &s, &e), token);
    QCOMPARE(s, start);
    QCOMPARE(e, end);
    QCOMPARE(checkedFormat(palette), format);
}

void TestLogicalOperations::tokenAtPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // Both edges are excluded here. AND covers 2 to 5, so positions 2 and 5 find nothing while 3
    // does.
    QTest::newRow("on the start of a word") << "1 AND 2" << 2 << false << -1 << -1;
    QTest::newRow("inside a word") << "1 AND 2" << 3 << true << 2 << 5;
    QTest::newRow("on the end of a word") << "1 AND 2" << 5 << false << -1 << -1;
    // A number is never an operator, and only the cursor test switches the format.
    QTest::newRow("inside a binary literal") << "0b101" << 3 << false << -1 << -1;
}

void TestLogicalOperations::tokenAtPosition()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, token);
    QFETCH(int, start);
    QFETCH(int, end);

    LogicalOperations palette;
    // Neither the decimal default nor the format of the binary literal in the last row, so a
    // switch to either would show in the final check.
    radio(palette, "Hex")->setChecked(true);
    int s = -1;
    int e = -1;
    QCOMPARE(palette.isOperationAtPosition(text, &position, &s, &e), token);
    QCOMPARE(s, start);
    QCOMPARE(e, end);
    QCOMPARE(checkedFormat(palette), QString("Hex"));
}

void TestLogicalOperations::checkText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("checked");

    QTest::newRow("binary literals") << "0b1 AND 0b11" << "1 & 3";
    // XOR has to be replaced before OR, otherwise its last two letters would turn into a bar and
    // leave a stray X. XOR and NOT both become a tilde, as Lua uses that sign for the binary and
    // the unary operator.
    QTest::newRow("XOR before OR") << "NOT 0b0 XOR 0b10 OR 1" << "~ 0 ~ 2 | 1";
    QTest::newRow("lower-case words stay") << "0b111 and 0b1" << "7 and 1";
    // The replacement ignores word boundaries and quotes, so AND is replaced even at the start of
    // a quoted name.
    QTest::newRow("word inside a name") << "placeholder(\"ANDROID\")" << "placeholder(\"&ROID\")";
    QTest::newRow("lone prefix") << "0b AND 1" << "0b & 1";
    // Lua reads a decimal integer beyond its signed range as a float but wraps a hexadecimal one,
    // so the written form matters here. Sixty-three ones still fit and come out in decimal.
    QTest::newRow("64 bits above the signed range")
        << "0b" + QString(64, '1') << "0xFFFFFFFFFFFFFFFF";
    QTest::newRow("largest signed value") << "0b0" + QString(63, '1') << "9223372036854775807";
    // A one followed by 64 zeros needs 65 bits and is left exactly as written.
    QTest::newRow("beyond 64 bits") << "0b1" + QString(64, '0') << "0b1" + QString(64, '0');
}

void TestLogicalOperations::checkText()
{
    QFETCH(QString, text);
    QFETCH(QString, checked);
    QCOMPARE(PaletteText::toCheckText(text), checked);
}

void TestLogicalOperations::evaluate_data()
{
    QTest::addColumn<QString>("expression");
    // With 12 an expression must contain a comparison; with 255 there is no such demand, as the
    // row with a plain lower-case and shows.
    QTest::addColumn<int>("destination");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("error");

    QTest::newRow("bool destination without comparison") << "1 AND 2" << 12 << false << boolMessage;
    QTest::newRow("bool destination with comparison") << "1 AND 2 == 0" << 12 << true << "";
    QTest::newRow("bool destination with ~=") << "1 ~= 2" << 12 << true << "";
    QTest::newRow("binary literals") << "0b1 AND 0b11 == 1" << 255 << true << "";
    QTest::newRow("all words") << "NOT 5 XOR 0x0F OR 3 AND 1 << 2 >> 1" << 255 << true << "";
    QTest::newRow("words inside an item name")
        << "placeholder(\"PLC1.NOTE_OR_AND\") AND 0xFF" << 255 << true << "";
    QTest::newRow("lower-case and is Lua's own") << "1 and 2" << 255 << true << "";
    QTest::newRow("64-bit binary literal") << "0b" + QString(64, '1') + " AND 1" << 255 << true << "";
    QTest::newRow("lone prefix") << "0b" << 255 << false << "malformed number near '0b'";
    // The error names the word the user wrote, although the checker works with symbols: the second
    // & is reported as AND.
    QTest::newRow("error in words") << "1 AND AND 2" << 255 << false << "unexpected symbol near 'AND'";
    // A tilde may stem from XOR or from NOT, so translating the message back names both, and the
    // equals sign of ~= stays behind them.
    QTest::newRow("one symbol for XOR and NOT")
        << "~= 1" << 255 << false << "unexpected symbol near 'XOR/NOT='";
}

void TestLogicalOperations::evaluate()
{
    QFETCH(QString, expression);
    QFETCH(int, destination);
    QFETCH(bool, valid);
    QFETCH(QString, error);

    LogicalOperations palette;
    QString message;
    QCOMPARE(palette.evaluateExpression(expression, destination, message), valid);
    // The blank that a stripped location leaves in front is the checker's business.
    QCOMPARE(message.trimmed(), error);
}

void TestLogicalOperations::typedKeys_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");

    QTest::newRow("equals doubles") << "Dec" << "1=" << "1==";
    // A digit typed right after an operator token is set apart from it.
    QTest::newRow("digit after ==") << "Dec" << "1=2" << "1== 2";
    // The key inserts the operator word with a blank on each side, so the following digit needs no
    // extra blank.
    QTest::newRow("ampersand") << "Dec" << "1&2" << "1 AND 2";
    QTest::newRow("bar") << "Dec" << "1|2" << "1 OR 2";
    QTest::newRow("caret") << "Dec" << "1^2" << "1 XOR 2";
    // At the start of the text no blank is left in front of NOT, unlike the operation text of its
    // label.
    QTest::newRow("exclamation mark") << "Dec" << "!1" << "NOT 1";
    QTest::newRow("parentheses") << "Dec" << "(1)" << "(1)";
    QTest::newRow("letter swallowed in Dec") << "Dec" << "A" << "";
    // Neither the plus sign nor the x is an allowed key, so both vanish and the text before them
    // is untouched.
    QTest::newRow("unknown key swallowed") << "Dec" << "1+x" << "1";
    // The first digit brings the prefix along. Later digits extend the same literal, so AF gives
    // one 0xAF, and lower-case letters are stored in upper case.
    QTest::newRow("hex prefix") << "Hex" << "A" << "0xA";
    QTest::newRow("hex digits join the literal") << "Hex" << "AF" << "0xAF";
    QTest::newRow("hex letter in lower case") << "Hex" << "b" << "0xB";
    QTest::newRow("binary prefix") << "Bin" << "101" << "0b101";
    // A refused digit leaves nothing behind, not even the 0b prefix.
    QTest::newRow("digit swallowed in Bin") << "Bin" << "2" << "";
}

void TestLogicalOperations::typedKeys()
{
    QFETCH(QString, format);
    QFETCH(QString, keys);
    QFETCH(QString, text);

    Composer composer;
    QVERIFY(QTest::qWaitForWindowExposed(&composer.window));
    composer.format(format);
    QTest::keyClicks(composer.editor, keys);
    QCOMPARE(composer.editor->getPlainText(), text);
}

// The cursor stays behind the literal, so each click converts the result of the one before: 31 is
// 16 + 15, hence 0x1F, then five binary ones, then 31 again.
void TestLogicalOperations::formatChangeConvertsLiteral()
{
    Composer composer;
    QVERIFY(QTest::qWaitForWindowExposed(&composer.window));
    QTest::keyClicks(composer.editor, "31");

    composer.format("Hex");
    QCOMPARE(composer.editor->getPlainText(), QString("0x1F"));
    composer.format("Bin");
    QCOMPARE(composer.editor->getPlainText(), QString("0b11111"));
    composer.format("Dec");
    QCOMPARE(composer.editor->getPlainText(), QString("31"));
}

void TestLogicalOperations::cursorOnLiteralSwitchesFormat()
{
    Composer composer;
    QVERIFY(QTest::qWaitForWindowExposed(&composer.window));
    composer.format("Bin");
    QTest::keyClicks(composer.editor, "101|");
    // The cursor now stands behind the operator and its blank, not on a literal, so this click
    // changes the format for new input and leaves 0b101 alone.
    composer.format("Hex");
    QTest::keyClicks(composer.editor, "F");
    QCOMPARE(composer.editor->getPlainText(), QString("0b101 OR 0xF"));
    QCOMPARE(checkedFormat(*composer.palette), QString("Hex"));

    // Walk left until the cursor stands just after 0b101.
    for (int i = 0; i < 12 && checkedFormat(*composer.palette) != "Bin"; ++i)
        QTest::keyClick(composer.editor, Qt::Key_Left);
    // The loop is limited to 12 steps, the length of the text, so it ends even if the format never
    // switches. Position 5 is the end of 0b101, where the literal first counts as being at the
    // cursor.
    QCOMPARE(checkedFormat(*composer.palette), QString("Bin"));
    QCOMPARE(composer.editor->textCursor().position(), 5);
    QCOMPARE(composer.palette->getAllowedKeys().size(), 14);
    QCOMPARE(enabledLabels(*composer.palette), sorted(QStringList{"0", "1"} + operatorLabels));
    // Switching the format by the cursor leaves the literals as they are.
    QCOMPARE(composer.editor->getPlainText(), QString("0b101 OR 0xF"));
}

void TestLogicalOperations::composeWithLabels()
{
    Composer composer;
    QVERIFY(QTest::qWaitForWindowExposed(&composer.window));
    composer.click("7");
    composer.click("AND");
    composer.click("3");
    QCOMPARE(composer.editor->getPlainText(), QString("7 AND 3"));
    QCOMPARE(composer.status->text(), QString("Expression syntax correct"));

    // The text stays the same and only the demand on it changes, so validation is started by hand.
    // An expression that was correct a moment ago now lacks a comparison.
    composer.editor->setDestinationDataType(12);
    composer.editor->textChangedValidation();
    QCOMPARE(composer.status->text(), boolMessage);
    QVERIFY(composer.status->styleSheet().contains("OrangeRed"));

    // Adding a comparison meets the demand of the destination, and the clicks refresh the status
    // without another explicit call.
    composer.click("==");
    composer.click("3");
    QCOMPARE(composer.editor->getPlainText(), QString("7 AND 3 == 3"));
    QCOMPARE(composer.status->text(), QString("Expression syntax correct"));

    // NAND inserts its template without operands. Behind the 3 the tilde of NOT reads as a binary
    // operator, so the first error is the AND that follows the opening parenthesis.
    composer.click("NAND");
    QCOMPARE(composer.editor->getPlainText(), QString("7 AND 3 == 3 NOT ( AND ) "));
    QCOMPARE(composer.status->text().trimmed(), QString("unexpected symbol near 'AND'"));
}

QTEST_MAIN(TestLogicalOperations)
#include "tst_logicaloperations.moc"
