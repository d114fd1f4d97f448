/*
 * Checks the Lua script palette from two sides. The first tests build a bare LuaEngineOperations
 * and question it directly: button grid, accepted keys, placeholder text, token lookup and the
 * verdict on a script. The later ones put the same palette into a Composer, send real key events
 * to its editor and read back the editor text and the status label, so key filter, evaluation and
 * display are covered as one path. Each test builds its own palette or composer, so nothing
 * carries over between them.
 */
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "editorfixture.h"
#include "widgets/expressioneditor.h"
#include "widgets/luaengineoperations.h"
#include "widgets/operationlabel.h"

namespace {

// Looked for as a substring of the status label's style sheet, so it has to match the text there
// character for character, blanks included.
const QString validStyleColour = "rgb(107, 200, 20)";

using Composer = PaletteComposer<LuaEngineOperations>;

} // namespace

// Qt Test runs the private slots in the order of declaration and pairs a slot with the one of the
// same name plus _data, which fills the table that QFETCH reads row by row. Renaming one half of a
// pair breaks the link without a compile error.
class TestLuaEngineOperations : public QObject
{
    Q_OBJECT

private slots:
    void keywordButtons();
    void allowedKeys_data();
    void allowedKeys();
    void placeholderText_data();
    void placeholderText();
    void tokenAtCursor_data();
    void tokenAtCursor();
    void tokenAtPosition_data();
    void tokenAtPosition();
    void evaluate_data();
    void evaluate();

    void typing();
    void linesAreChecked();
    void timeoutShownAsValid();
    void keywordButtonAndNumberToken();
};

void TestLuaEngineOperations::keywordButtons()
{
    LuaEngineOperations palette;
    // The order matters as much as the words, because the position of a word in this list gives
    // its cell in the grid below.
    const QStringList keywords = {"and", "break", "do", "else", "elseif", "end", "false",
                                  "for", "function", "if", "in", "local", "nil", "or",
                                  "repeat", "return", "then", "true", "until", "while"};
    // Comparing the counts first catches a surplus button, which the walk over the expected cells
    // would not notice.
    const QList<OperationLabel*> labels = palette.findChildren<OperationLabel*>();
    QCOMPARE(labels.size(), keywords.size());

    QGridLayout* grid = palette.findChild<QGridLayout*>();
    QVERIFY(grid);
    for (int i = 0; i < keywords.size(); ++i) {
        // Five buttons to a row, filled from left to right: "for" has index 7, so it belongs in
        // row 7 / 5 = 1, column 7 % 5 = 2.
        QLayoutItem* item = grid->itemAtPosition(i / 5, i % 5);
        QVERIFY(item);
        OperationLabel* label = qobject_cast<OperationLabel*>(item->widget());
        QVERIFY(label);
        QCOMPARE(label->text(), keywords.at(i));
        // For keywords the inserted text equals the caption, with no blanks added around it.
        QCOMPARE(label->getOperation(), keywords.at(i));
    }
    QCOMPARE(palette.getOperationType(), 3);
}

void TestLuaEngineOperations::allowedKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("lower bound of the printable run") << int(Qt::Key_Exclam) << true;
    QTest::newRow("slash") << int(Qt::Key_Slash) << true;
    QTest::newRow("colon") << int(Qt::Key_Colon) << true;
    QTest::newRow("question mark") << int(Qt::Key_Question) << true;
    QTest::newRow("backslash") << int(Qt::Key_Backslash) << true;
    QTest::newRow("grave accent") << int(Qt::Key_QuoteLeft) << true;
    QTest::newRow("tilde") << int(Qt::Key_AsciiTilde) << true;
    QTest::newRow("letter A") << int(Qt::Key_A) << true;
    QTest::newRow("letter Z") << int(Qt::Key_Z) << true;
    QTest::newRow("digit") << int(Qt::Key_7) << true;
    QTest::newRow("space") << int(Qt::Key_Space) << true;
    QTest::newRow("return") << int(Qt::Key_Return) << true;
    QTest::newRow("enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("up") << int(Qt::Key_Up) << true;
    QTest::newRow("down") << int(Qt::Key_Down) << true;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << true;
    QTest::newRow("delete") << int(Qt::Key_Delete) << true;
    // The at sign lies between the question mark and the letter A in Qt's key codes, both of which
    // are allowed, so one unbroken range over the printable keys would fail here.
    QTest::newRow("at sign") << int(Qt::Key_At) << false;
    QTest::newRow("home") << int(Qt::Key_Home) << false;
    QTest::newRow("end") << int(Qt::Key_End) << false;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << false;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << false;
    // Tab and the four navigation keys above are left out of the list, while up and down are in
    // it.
    QTest::newRow("tab") << int(Qt::Key_Tab) << false;
}

void TestLuaEngineOperations::allowedKeys()
{
    QFETCH(int, key);
    QFETCH(bool, allowed);

    LuaEngineOperations palette;
    const QList<int> keys = palette.getAllowedKeys();
    // Script keys, the mathematical keypad and the three number-format key sets, repeats kept.
    QCOMPARE(keys.size(), 61 + 24 + 14 + 22 + 28);
    QCOMPARE(keys.contains(key), allowed);
}

void TestLuaEngineOperations::placeholderText_data()
{
    QTest::addColumn<bool>("isArray");
    QTest::addColumn<int>("dataType");
    QTest::addColumn<QString>("expected");

    // Two independent choices make up the function name: an array adds "_array", and data type 13
    // adds "_str" after it. Both together give placeholder_array_str.
    QTest::newRow("string") << false << 13 << "placeholder_str(\"PLC1.Unit\")";
    QTest::newRow("string array") << true << 13 << "placeholder_array_str(\"PLC1.Unit\")";
    QTest::newRow("double") << false << 11 << "placeholder(\"PLC1.Unit\")";
    QTest::newRow("integer array") << true << 5 << "placeholder_array(\"PLC1.Unit\")";
    // A type code other than 13 falls back to the plain form, and 255 for "no type" is no
    // exception.
    QTest::newRow("no type") << false << 255 << "placeholder(\"PLC1.Unit\")";
}

void TestLuaEngineOperations::placeholderText()
{
    QFETCH(bool, isArray);
    QFETCH(int, dataType);
    QFETCH(QString, expected);

    LuaEngineOperations palette;
    tagNodeDataType type;
    type.dataType = dataType;
    type.isArray = isArray;
    QCOMPARE(palette.getPlaceholderText(QStringLiteral("PLC1.Unit"), type), expected);
}

void TestLuaEngineOperations::tokenAtCursor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // Start is the index of the first character and end is one past the last. In "x = 125" the
    // digits occupy 4, 5 and 6, hence 4 and 7.
    QTest::newRow("inside a number") << "x = 125" << 5 << true << 4 << 7;
    // A cursor that stands just behind the token still belongs to it, here at position 7, the end
    // of the text.
    QTest::newRow("right after a number") << "x = 125" << 7 << true << 4 << 7;
    QTest::newRow("hexadecimal number") << "x = 0x1F" << 4 << true << 4 << 8;
    QTest::newRow("comparison") << "a == b" << 3 << true << 2 << 4;
    // A word operator needs no word end behind it: "order" yields the range 0 to 2 for its leading
    // "or".
    QTest::newRow("word start of an identifier") << "order" << 0 << true << 0 << 2;
    // The range covers "not" alone. The "in" further along in the word is not what gets reported
    // for position 2.
    QTest::newRow("not in nothing") << "nothing" << 2 << true << 0 << 3;
    QTest::newRow("plain identifier") << "x = y" << 1 << false << -1 << -1;
}

void TestLuaEngineOperations::tokenAtCursor()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, token);
    QFETCH(int, start);
    QFETCH(int, end);

    LuaEngineOperations palette;
    QTextDocument document(text);
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    // The -1 values double as the expectation for rows without a token, which proves that a failed
    // lookup leaves both outputs as they were.
    int s = -1;
    int e = -1;
    QCOMPARE(palette.isOperationAtCursor(cursor, &s, &e), token);
    QCOMPARE(s, start);
    QCOMPARE(e, end);
}

void TestLuaEngineOperations::tokenAtPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // This lookup is narrower than the cursor one: the same text and position that gave 4 to 7
    // there give no token here, because numbers are not counted.
    QTest::newRow("inside a number is no operator") << "x = 125" << 5 << false << -1 << -1;
    QTest::newRow("inside an operator") << "a ~= b" << 3 << true << 2 << 4;
    // Only a position strictly inside counts. Position 2 is in front of "~=" and finds nothing,
    // while position 3 between its two characters finds 2 to 4.
    QTest::newRow("on the start of an operator") << "a ~= b" << 2 << false << -1 << -1;
    QTest::newRow("inside a word operator") << "1 or 2" << 3 << true << 2 << 4;
}

void TestLuaEngineOperations::tokenAtPosition()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, token);
    QFETCH(int, start);
    QFETCH(int, end);

    LuaEngineOperations palette;
    int s = -1;
    int e = -1;
    // The position goes in by address, and the second call further down passes the same variable,
    // so it starts from whatever this call leaves in it.
    QCOMPARE(palette.isOperationAtPosition(text, &position, &s, &e), token);
    QCOMPARE(s, start);
    QCOMPARE(e, end);
    // Without both out-pointers the answer stands and nothing is written.
    s = -1;
    QCOMPARE(palette.isOperationAtPosition(text, &position, &s, nullptr), token);
    QCOMPARE(s, -1);
}

void TestLuaEngineOperations::evaluate_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("destination");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("error");

    // Has to equal the checker's message word for word, since the comparison is exact apart from
    // blanks at the ends.
    const QString boolMessage = "For BOOLEAN destination item comparatives operations requested (==, ~=)";

    // A script that runs out of time counts as valid although a message is set, so callers must
    // not take a non-empty message for a failure.
    QTest::newRow("endless loop in the chunk")
        << "while true do end return 1" << 255 << true << "Evaluation timeout";
    // The time limit has to hold inside called Lua functions too, not just in the main chunk.
    QTest::newRow("endless loop in a called function")
        << "local function spin() while true do end end return spin()" << 255 << true
        << "Evaluation timeout";
    // Same words, opposite verdict: the script raises this text itself and is invalid. The verdict
    // therefore cannot be drawn from the message text.
    QTest::newRow("error worded as the timeout")
        << "error(\"Evaluation timeout\")" << 255 << false << "Evaluation timeout";
    // Without a return the loop is turned down as a syntax error at "while" and never gets as far
    // as the timeout.
    QTest::newRow("endless loop without return")
        << "while true do end" << 255 << false << "unexpected symbol near 'while'";
    // A text document separates its paragraphs with U+2029 and soft line breaks with U+2028. Lua
    // knows neither as white space, so both have to be handled before the script is compiled.
    QTest::newRow("lines from the editor")
        << QString("x = 1") + QChar(QChar::ParagraphSeparator) + "return x" << 255 << true << "";
    QTest::newRow("line broken with Shift held")
        << QString("x = 1") + QChar(QChar::LineSeparator) + "return x" << 255 << true << "";
    QTest::newRow("string substitutes")
        << "return placeholder_array_str(\"a\")[1] .. placeholder_str(\"b\")" << 255 << true << "";
    QTest::newRow("numeric substitutes")
        << "return placeholder_array(\"a\")[5] + placeholder(\"b\")" << 255 << true << "";
    // Upper-case operator words and 0b literals are not Lua syntax, so this row passes only if
    // they are translated first.
    QTest::newRow("operator words and binary literals")
        << "return 0b101 AND 0b11 XOR NOT 0" << 255 << true << "";
    // The message names the operator as it was typed, 'AND', and not in a translated form.
    QTest::newRow("error text in words")
        << "return 1 AND AND 2" << 255 << false << "unexpected symbol near 'AND'";
    QTest::newRow("upper-case OR inside an identifier")
        << "return COLOR" << 255 << false << "unexpected symbol near <eof>";
    // Destination 12 asks for a comparison in the script. A plain 1 is refused even though it runs
    // without error, and "1 ~= 2" below passes.
    QTest::newRow("bool destination without comparison")
        << "return 1" << 12 << false << boolMessage;
    QTest::newRow("bool destination with comparison") << "return 1 ~= 2" << 12 << true << "";
}

void TestLuaEngineOperations::evaluate()
{
    QFETCH(QString, script);
    QFETCH(int, destination);
    QFETCH(bool, valid);
    QFETCH(QString, error);

    LuaEngineOperations palette;
    QString message;
    QCOMPARE(palette.evaluateExpression(script, destination, message), valid);
    // The blank that a stripped location leaves in front is the checker's business.
    QCOMPARE(message.trimmed(), error);
}

void TestLuaEngineOperations::typing()
{
    Composer composer;
    // Key events are sent only once the window is on screen, and a window that never appears ends
    // the test here.
    QVERIFY(QTest::qWaitForWindowExposed(&composer.window));
    // The at sign is dropped while its neighbours arrive, so a refused key does not stop the ones
    // after it. The Tab that follows adds no character either.
    QTest::keyClicks(composer.editor, "aB@#~{}");
    QTest::keyClick(composer.editor, Qt::Key_Tab);
    QCOMPARE(composer.editor->getPlainText(), QString("aB#~{}"));
}

void TestLuaEngineOperations::linesAreChecked()
{
    Composer composer;
    QVERIFY(QTest::qWaitForWindowExposed(&composer.window));
    QTest::keyClicks(composer.editor, "x = 1");
    QTest::keyClick(composer.editor, Qt::Key_Return);
    QTest::keyClicks(composer.editor, "return x");
    QCOMPARE(composer.editor->getPlainText(), QString("x = 1\nreturn x"));
    // Nothing waits between the last key and this check, so the status has to be up to date when
    // the key event returns.
    QCOMPARE(composer.status->text(), QString("Expression syntax correct"));
    QVERIFY(composer.status->styleSheet().contains(validStyleColour));
}

void TestLuaEngineOperations::timeoutShownAsValid()
{
    Composer composer;
    QVERIFY(QTest::qWaitForWindowExposed(&composer.window));
    QTest::keyClicks(composer.editor, "while true do end return 1");
    QCOMPARE(composer.status->text(), QString("Evaluation timeout"));
    QVERIFY(composer.status->styleSheet().contains(validStyleColour));

    // The added plus sign leaves the last expression without its right operand, so the verdict
    // must turn from timeout to error and the colour must follow.
    QTest::keyClicks(composer.editor, " +");
    QVERIFY(composer.status->text() != QString("Evaluation timeout"));
    QVERIFY(composer.status->styleSheet().contains("OrangeRed"));
}

void TestLuaEngineOperations::keywordButtonAndNumberToken()
{
    Composer composer;
    QVERIFY(QTest::qWaitForWindowExposed(&composer.window));
    // A click and typed keys write into the same editor text, and the click adds no blank, which
    // is why the typed part brings its own.
    composer.click("return");
    QTest::keyClicks(composer.editor, " 125");
    QCOMPARE(composer.editor->getPlainText(), QString("return 125"));
    QCOMPARE(composer.status->text(), QString("Expression syntax correct"));

    // A number is one token: a step into it ends at its start.
    QTest::keyClick(composer.editor, Qt::Key_Left);
    // "return " is 7 characters long and the cursor stood at 10 behind "125", so one step left
    // skips three digits at once.
    QCOMPARE(composer.editor->textCursor().position(), 7);
}

QTEST_MAIN(TestLuaEngineOperations)
#include "tst_luaengineoperations.moc"
