/*
 * Drives an expression editor widget with real key, mouse and drag events and compares its text,
 * cursor, selection and status label with expected values. Nearly every test builds its own Setup,
 * which joins a block fixture, a shown window and one palette of operations, so no editor state
 * passes from one row to the next. The usual order is to load content, place the cursor, act, then
 * compare. Functions ending in _data fill a table, and QtTest runs the function of the same name
 * once per row. The last test makes the editor directly, because it has to watch what happens to
 * the text blocks when the editor is destroyed.
 */
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <configlib/openonlinehelp.h>
#include <configlib/subscriptioninfo.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>

#include "core/calculationengineaction.h"
#include "editorfixture.h"
#include "widgets/expressioneditor.h"
#include "widgets/luaengineoperations.h"
#include "widgets/mathematicaloperations.h"

namespace {

// Compared character for character with the label's style sheet, so a change of spacing or case in
// the widget's own strings has to be repeated here.
const QString Green = QStringLiteral("QLabel { background-color : rgb(107, 200, 20); color : white; }");
const QString Red = QStringLiteral("QLabel { background-color : OrangeRed; color : white; }");

// Keys as a user presses them: "Left", "S-Left" (with Shift), "Backspace", or characters.
void press(QWidget* widget, const QString& keys)
{
    // Names are matched with case and in full. A name missing from this table is not an error: it
    // is typed as its letters, so add a key here before using it in a row.
    static const QHash<QString, Qt::Key> named = {
        {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Home", Qt::Key_Home}, {"End", Qt::Key_End},
        {"PgUp", Qt::Key_PageUp}, {"PgDown", Qt::Key_PageDown}, {"Backspace", Qt::Key_Backspace},
        {"Delete", Qt::Key_Delete}, {"Tab", Qt::Key_Tab}, {"Space", Qt::Key_Space}, {"F1", Qt::Key_F1},
    };
    // Blanks only separate keys, so "1 +" types 1 and then +. To press the space bar a row has to
    // say "Space". The loop variable is a copy because the shift prefix is cut off below.
    for (QString key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        // The size test keeps a bare "S-" as two characters to type. "S-Left" becomes the Shift
        // modifier plus "Left".
        if (key.startsWith(QLatin1String("S-")) && key.size() > 2) {
            modifiers = Qt::ShiftModifier;
            key = key.mid(2);
        }
        if (named.contains(key))
            QTest::keyClick(widget, named.value(key), modifiers);
        else
            QTest::keyClicks(widget, key, modifiers);
    }
}

} // namespace

// The private slots are the tests. Helpers stay in the plain private section, since QtTest would
// run a parameterless slot as a test.
class TestExpressionEditor : public QObject
{
    Q_OBJECT

private:
    // The fixture is declared before the window, so it is built first and destroyed last. Whatever
    // it holds is still there while the window is being torn down.
    struct Setup
    {
        EditorFixture fixture;
        ComposerWindow window;

        // Tests pass a palette fresh from new and do not delete it themselves. A null palette is a
        // legal argument too, used to check the editor without operations.
        explicit Setup(CalculationEngineOperations* palette)
            : window(palette)
        {
            window.show();
            // Focus is requested after the window system has exposed the window, because a test
            // further down relies on the editor really having focus.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.editor->setFocus();
        }
        // The cursor counts characters of the shown text, not of the notation: "1+{0x}" shows as
        // "1+P.0x", so its end is 6. The blocks have to be set first, since QTextCursor refuses a
        // position beyond the end of the document. No action is attached here; a test that needs
        // one calls setTextBlocks itself.
        void load(const QString& notation, int cursor)
        {
            window.editor->setTextBlocks(fixture.blocks(notation), nullptr);
            QTextCursor c = window.editor->textCursor();
            c.setPosition(cursor);
            window.editor->setTextCursor(c);
        }
    };

    // Makes a new palette on each call. Any name other than "math" gives the fake one, so a
    // misspelt name in a row goes unnoticed here.
    static CalculationEngineOperations* paletteNamed(const QString& name)
    {
        if (name == QLatin1String("math"))
            return new MathematicalOperations;
        return new FakePalette;
    }

private slots:
    // Placeholders ("{A}" shows as "P.A") and palette tokens are single units for the cursor.
    void editing_data()
    {
        // Content is in the fixture's notation, while text, position and anchor describe what the
        // editor shows. Equal position and anchor mean that nothing is selected.
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("anchor");

        // navigation
        QTest::newRow("left into placeholder ends at its start") << "math" << "1+{A}" << 5 << "Left" << "1+P.A" << 2 << 2;
        QTest::newRow("right into placeholder ends at its end") << "math" << "{A}+1" << 0 << "Right" << "P.A+1" << 3 << 3;
        // The placeholder covers 2 to 5. The position moves to 2 while the anchor stays at 5, so
        // the whole unit is selected by one key.
        QTest::newRow("shift left grows the selection to the start") << "math" << "1+{A}" << 5 << "S-Left" << "1+P.A" << 2 << 5;
        // The first press crosses the plus sign, 1 to 2, and the second the whole placeholder, 2
        // to 5. The anchor stays at 1.
        QTest::newRow("shift right grows the selection to the end") << "math" << "1+{A}" << 1 << "S-Right S-Right" << "1+P.A" << 5 << 1;
        // The two directions differ: going right stops at 4, between name and parenthesis, while
        // going left from 5 takes name and parenthesis in one step to 0.
        QTest::newRow("right into a function name jumps to its parenthesis") << "math" << "sqrt(9)" << 0 << "Right" << "sqrt(9)" << 4 << 4;
        QTest::newRow("left from behind the parenthesis jumps over the name") << "math" << "sqrt(9)" << 5 << "Left" << "sqrt(9)" << 0 << 0;
        QTest::newRow("cursor moves freely inside a number") << "math" << "125" << 0 << "Right" << "125" << 1 << 1;
        // A key the palette does not allow is swallowed, so the cursor stays at 2. The next row
        // shows the same key working with the other palette.
        QTest::newRow("home is not a key of the mathematical palette") << "math" << "125" << 2 << "Home" << "125" << 2 << 2;
        QTest::newRow("home with a palette that allows it") << "fake" << "12 TOK" << 5 << "Home" << "12 TOK" << 0 << 0;
        QTest::newRow("right into a token ends at its end") << "fake" << "1 TOK" << 2 << "Right" << "1 TOK" << 5 << 5;

        // deletion
        QTest::newRow("backspace after 0x removes the literal") << "math" << "1 + 0x1F" << 6 << "Backspace" << "1 + " << 4 << 4;
        // Digits behind the prefix go one at a time. The literal goes as a whole when the key
        // would hit the prefix itself: Backspace right behind 0x, or Delete between 0 and b.
        QTest::newRow("backspace at the end of 0x1F removes F") << "math" << "0x1F" << 4 << "Backspace" << "0x1" << 3 << 3;
        QTest::newRow("delete inside the binary prefix removes the literal") << "math" << "0b101" << 1 << "Delete" << "" << 0 << 0;
        QTest::newRow("backspace in a decimal removes one digit") << "math" << "125" << 2 << "Backspace" << "15" << 1 << 1;
        QTest::newRow("backspace after a placeholder removes all of it") << "math" << "1+{A}" << 5 << "Backspace" << "1+" << 2 << 2;
        // The shown text ends in "0x", just like a lone hexadecimal prefix. The placeholder has to
        // win, otherwise "P." would be left behind as a fragment.
        QTest::newRow("backspace after a placeholder named like a prefix removes all of it") << "math" << "1+{0x}" << 6 << "Backspace" << "1+" << 2 << 2;
        QTest::newRow("delete before a placeholder removes all of it") << "math" << "{A}+1" << 0 << "Delete" << "+1" << 0 << 0;
        QTest::newRow("backspace behind a function removes name and parenthesis") << "math" << "sqrt(9)" << 5 << "Backspace" << "9)" << 0 << 0;
        // The selection runs from 1 to 3 and cuts the placeholder at 2 to 5. It is widened to 1 to
        // 5, which leaves "1" and "+2".
        QTest::newRow("delete of a selection cutting a placeholder removes it whole") << "math" << "1+{A}+2" << -3 << "Delete" << "1+2" << 1 << 1;

        // insertion
        QTest::newRow("leading blank dropped in an empty editor") << "math" << "" << 0 << "+" << "+ " << 2 << 2;
        // The operator arrives as " + ". Its leading blank is dropped at the start of the text or
        // after a blank, so no double blank arises and the cursor ends at 4.
        QTest::newRow("leading blank dropped after a blank") << "math" << "1 " << 2 << "+" << "1 + " << 4 << 4;
        QTest::newRow("operator after a digit keeps its blanks") << "math" << "1" << 1 << "+" << "1 + " << 4 << 4;
        // The cursor ends behind the closing blank, at 9, and not between the parentheses.
        QTest::newRow("exclamation mark inserts fact") << "math" << "2" << 1 << "!" << "2 fact() " << 9 << 9;
        QTest::newRow("parenthesis without blanks") << "math" << "2" << 1 << "(" << "2(" << 2 << 2;
        QTest::newRow("space is allowed but inserts nothing") << "math" << "2" << 1 << "Space" << "2" << 1 << 1;
        QTest::newRow("letters are swallowed") << "math" << "2" << 1 << "a" << "2" << 1 << 1;
        QTest::newRow("tab inserts nothing") << "math" << "2" << 1 << "Tab" << "2" << 1 << 1;
        // The blank put in front comes on top of the operator's own, hence two blanks. Four
        // characters are inserted at 4, which gives 8.
        QTest::newRow("insertion at a token's end puts a blank in front") << "math" << "sqrt(9)" << 4 << "+" << "sqrt  + (9)" << 8 << 8;
        // The blank is added behind the typed digit but the cursor stays in front of it, at 1, so
        // that a further digit would join the number.
        QTest::newRow("insertion at a token's start appends a blank") << "fake" << "TOK" << 0 << "1" << "1 TOK" << 1 << 1;
        // Characters 1 to 3, "23", give way to the 7.
        QTest::newRow("typing over a selection replaces it") << "math" << "123" << -3 << "7" << "17" << 2 << 2;
    }

    void editing()
    {
        QFETCH(QString, palette);
        QFETCH(QString, content);
        QFETCH(int, cursor);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, anchor);

        Setup setup(paletteNamed(palette));
        ExpressionEditor* editor = setup.window.editor;
        // A negative cursor -n selects the two characters from n - 2 to n.
        setup.load(content, cursor < 0 ? -cursor - 2 : cursor);
        // The load has put the anchor at n - 2, and KeepAnchor stretches the selection from there.
        // For -3 that is 1 to 3. The value has to be -2 or lower, as -1 would ask for a position
        // before the start.
        if (cursor < 0) {
            QTextCursor c = editor->textCursor();
            c.setPosition(-cursor, QTextCursor::KeepAnchor);
            editor->setTextCursor(c);
        }

        press(editor, keys);

        QCOMPARE(editor->getPlainText(), text);
        QCOMPARE(editor->textCursor().position(), position);
        // Comparing the anchor as well catches a selection left behind, which text and position
        // alone would not show.
        QCOMPARE(editor->textCursor().anchor(), anchor);
    }

    void clickedLabelsInsertTheirOperation_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");

        QTest::newRow("n!") << "n!" << "2 fact() ";
        // The label carries blanks but the inserted text does not, so label and operation text are
        // separate things.
        QTest::newRow("open parenthesis") << " ( " << "2(";
        QTest::newRow("square root") << QString::fromUtf8("\u221A x") << "2 sqrt() ";
        QTest::newRow("ten to the power") << "10^x" << "2 10 ^ ";
        QTest::newRow("digit") << "7" << "27";
    }

    void clickedLabelsInsertTheirOperation()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);

        Setup setup(new MathematicalOperations);
        // The digit comes first so that the leading blank of an operation is kept. In an empty
        // editor it would be dropped and the expected texts would differ.
        press(setup.window.editor, QStringLiteral("2"));
        QVERIFY(setup.window.clickLabel(label));
        QCOMPARE(setup.window.editor->getPlainText(), text);
        // A click on the palette must leave the focus in the editor, so that the user can go on
        // typing.
        QVERIFY(setup.window.editor->hasFocus());
    }

    void composingShowsTheStatusAfterEveryChange()
    {
        Setup setup(new MathematicalOperations);
        ExpressionEditor* editor = setup.window.editor;
        QLabel* status = setup.window.status;

        // Types 1 and +; the blanks in the result come from the operator. The expression lacks its
        // right side, so the status has to be red with a message.
        press(editor, QStringLiteral("1 +"));
        QVERIFY(status->isVisible());
        QCOMPARE(editor->getPlainText(), QStringLiteral("1 + "));
        QCOMPARE(status->styleSheet(), Red);
        QVERIFY(!status->text().isEmpty());
        // Lua puts [string "..."] in front of errors from a chunk loaded from a string. That
        // prefix must not reach the user.
        QVERIFY(!status->text().contains(QLatin1String("[string")));

        press(editor, QStringLiteral("2"));
        QCOMPARE(status->text(), QStringLiteral("Expression syntax correct"));
        QCOMPARE(status->styleSheet(), Green);

        // A placeholder from the host editor, then an operator and a number from the palette.
        press(editor, QStringLiteral("*"));
        editor->handlePlaceHolderInsertedSlot(setup.fixture.placeholder(QStringLiteral("A")), editor->textCursor());
        QCOMPARE(editor->getPlainText(), QStringLiteral("1 + 2 * P.A"));
        // The eight characters of "1 + 2 * " plus the three of "P.A". The cursor has to end behind
        // the placeholder, and the status has to follow this insertion as it follows a key.
        QCOMPARE(editor->textCursor().position(), 11);
        QCOMPARE(status->text(), QStringLiteral("Expression syntax correct"));

        // One key removes the placeholder whole and leaves a dangling operator, which turns the
        // status red again.
        press(editor, QStringLiteral("Backspace"));
        QCOMPARE(editor->getPlainText(), QStringLiteral("1 + 2 * "));
        QCOMPARE(status->styleSheet(), Red);
    }

    void validationMessages_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message");

        QTest::newRow("placeholders side by side") << "{A}{B}" << false << "Invalid placeholder placement";
        // Blanks and dots do not count as something between two placeholders; an operator does, as
        // the next row shows.
        QTest::newRow("placeholders apart by blanks and dots") << "{A} . {B}" << false << "Invalid placeholder placement";
        QTest::newRow("placeholders apart by an operator") << "{A} + {B}" << true << "Expression syntax correct";
        // The position is the index of the literal's first character: "1 + " is four characters
        // long, so 4. The number exceeds 18446744073709551615, the largest unsigned 64-bit value.
        QTest::newRow("twenty-digit number") << "1 + 99999999999999999999" << false << "Invalid number at position: 4";
        QTest::newRow("lone hexadecimal prefix") << "2 * 0x" << false << "Invalid number at position: 4";
        QTest::newRow("decimal fraction") << "1.5 * 2" << true << "Expression syntax correct";
        // Sixteen F digits are 2^64 - 1, the last value that fits. The next row is exactly one
        // more, 2^64, and has to fail.
        QTest::newRow("largest unsigned 64-bit hexadecimal") << "0xFFFFFFFFFFFFFFFF" << true << "Expression syntax correct";
        QTest::newRow("hexadecimal beyond 64 bits") << "1 + 0x10000000000000000" << false << "Invalid number at position: 4";
        // An empty message means that the wording is not fixed. The test then checks just the
        // result, the colour and that some status text is shown.
        QTest::newRow("unknown function") << "foo(1)" << false << "";
    }

    void validationMessages()
    {
        QFETCH(QString, content);
        QFETCH(bool, valid);
        QFETCH(QString, message);

        Setup setup(new MathematicalOperations);
        setup.load(content, 0);
        QString error;
        QCOMPARE(setup.window.editor->validateExpression(error), valid);
        // For a valid expression the error text is not checked; the success message is expected in
        // the status label alone.
        if (!valid && !message.isEmpty())
            QCOMPARE(error, message);
        QCOMPARE(setup.window.status->text().isEmpty(), false);
        if (!message.isEmpty())
            QCOMPARE(setup.window.status->text(), message);
        QCOMPARE(setup.window.status->styleSheet(), valid ? Green : Red);
    }

    // The check sees placeholders as the palette's calls, with the item's data type.
    void evaluableTextAndDestination()
    {
        // The raw pointer is kept so that the test can read back what the editor passed to the
        // palette.
        FakePalette* palette = new FakePalette;
        Setup setup(palette);
        // Set before the load, because the check set off by the load is the one whose destination
        // is compared below.
        setup.window.editor->setDestinationDataType(12);
        setup.load(QStringLiteral("{A} + {B}"), 0);
        QCOMPARE(palette->lastExpression, QStringLiteral("ph(P.A:11) + ph(P.B:6)"));
        QCOMPARE(palette->lastDestination, 12);

        // A placeholder whose reference is gone contributes nothing.
        ActionTextBlock* first = setup.window.editor->getTextBlocks().first();
        delete first->getPlaceHolderReference();
        // The deletion changes no text, so the check has to be started by hand. The leading blank
        // in the expected string belongs to the text run between the placeholders.
        setup.window.editor->textChangedValidation();
        QCOMPARE(palette->lastExpression, QStringLiteral(" + ph(P.B:6)"));
    }

    void timeoutIsShownGreenAndRejectionRed()
    {
        FakePalette* palette = new FakePalette;
        Setup setup(palette);
        // The message has to be in place before the key press, since the press runs the check.
        palette->message = QStringLiteral("Evaluation timeout");
        press(setup.window.editor, QStringLiteral("1"));
        QCOMPARE(setup.window.status->text(), QStringLiteral("Evaluation timeout"));
        QCOMPARE(setup.window.status->styleSheet(), Green);

        // The colour follows the palette's answer: with true the timeout message stays green, with
        // false the label turns red.
        palette->answer = false;
        palette->message = QStringLiteral("rejected");
        press(setup.window.editor, QStringLiteral("2"));
        QCOMPARE(setup.window.status->text(), QStringLiteral("rejected"));
        QCOMPARE(setup.window.status->styleSheet(), Red);
    }

    void numberFormatConversion_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("cursor");
        // The format travels as an int, which needs no metatype registration, and is cast back for
        // the call.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");

        QTest::newRow("dec to hex") << "31" << 1 << int(Hex) << "0x1F";
        // 0x1F is 16 + 15 = 31, in binary 11111. The first three rows take this one value round
        // the three formats.
        QTest::newRow("hex to bin") << "0x1F" << 2 << int(Bin) << "0b11111";
        QTest::newRow("bin to dec") << "0b11111" << 3 << int(Dec) << "31";
        QTest::newRow("fraction stays") << "1.5" << 1 << int(Hex) << "1.5";
        QTest::newRow("same format stays") << "31" << 1 << int(Dec) << "31";
        // The cursor at 6 lies inside the second literal, which covers 5 to 7, so the equal number
        // in front stays decimal.
        QTest::newRow("only the literal under the cursor") << "31 + 31" << 6 << int(Hex) << "31 + 0x1F";
        // A prefix without digits has no value to convert, so the text stays as it is.
        QTest::newRow("lone prefix does not convert") << "0x" << 1 << int(Dec) << "0x";
        QTest::newRow("beside a placeholder") << "{A} + 31" << 8 << int(Bin) << "P.A + 0b11111";
        // Position 3 lies between a blank and the plus sign and touches no digit.
        QTest::newRow("no literal at the cursor") << "31 + 2" << 3 << int(Hex) << "31 + 2";
    }

    void numberFormatConversion()
    {
        QFETCH(QString, content);
        QFETCH(int, cursor);
        QFETCH(int, format);
        QFETCH(QString, text);

        Setup setup(new MathematicalOperations);
        setup.load(content, cursor);
        // Blocks are compared by pointer further down, so a placeholder recreated with the same
        // content would fail. Text blocks may be replaced and are left out.
        const QMap<int, ActionTextBlock*> before = setup.window.editor->getTextBlocks();
        setup.window.editor->updateNumberToFormat(EditorNumberFormat(format));
        QCOMPARE(setup.window.editor->getPlainText(), text);
        // Placeholders survive the reload as the same blocks.
        const QMap<int, ActionTextBlock*> after = setup.window.editor->getTextBlocks();
        for (ActionTextBlock* block : before) {
            if (block->isPlaceholder())
                QVERIFY(after.values().contains(block));
        }
    }

    // The editor reloads its blocks for these edits; the action it shows must stay, so that a
    // placeholder added afterwards takes the action's subscription.
    void reloadKeepsTheAction_data()
    {
        // An empty keys column selects the number format conversion instead of key presses.
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");

        QTest::newRow("number format") << "{A} + 31" << 8 << "" << "P.A + 0x1F";
        // "P.A + 0x1F" has its prefix at 6 to 8, so Backspace at 8 removes the whole literal and
        // forces the reload.
        QTest::newRow("prefix deletion") << "{A} + 0x1F" << 8 << "Backspace" << "P.A + ";
    }

    void reloadKeepsTheAction()
    {
        QFETCH(QString, content);
        QFETCH(int, cursor);
        QFETCH(QString, keys);
        QFETCH(QString, text);

        Setup setup(new MathematicalOperations);
        SubscriptionInfo fast(QStringLiteral("Fast"), 100);
        CalculationEngineAction action(nullptr);
        action.setSubscriptionInfo(&fast);
        // Called directly instead of through load(), which would pass no action.
        setup.window.editor->setTextBlocks(setup.fixture.blocks(content), &action);
        QTextCursor c = setup.window.editor->textCursor();
        c.setPosition(cursor);
        setup.window.editor->setTextCursor(c);
        // Confirms that the subscription comes from the action before the edit; without this the
        // comparison at the end would prove little.
        QCOMPARE(setup.window.editor->getSubscriptionInfo(), &fast);

        if (keys.isEmpty())
            setup.window.editor->updateNumberToFormat(Hex);
        else
            press(setup.window.editor, keys);
        QCOMPARE(setup.window.editor->getPlainText(), text);
        QCOMPARE(setup.window.editor->getAction(), &action);
        QCOMPARE(setup.window.editor->getSubscriptionInfo(), &fast);
    }

    // The editor tells a run stopped by the checker's time limit from a text that merely raises
    // an error worded like it.
    void timedOutIsTheCheckersState_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("timedOut");

        // A run cut off by the time limit counts as valid, since it shows no error in the text.
        // The second flag is what tells it from a clean run.
        QTest::newRow("endless loop") << "while true do end return 1" << true << true;
        // Same wording, but raised by the script: it has to be invalid and not timed out. An
        // editor that compared message texts would fail here.
        QTest::newRow("error worded as the timeout") << "error(\"Evaluation timeout\")" << false << false;
        QTest::newRow("plain error") << "error(\"x\")" << false << false;
        QTest::newRow("valid") << "return 1" << true << false;
    }

    void timedOutIsTheCheckersState()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(bool, timedOut);

        Setup setup(new LuaEngineOperations);
        // A timeout first, so that a stale state would show.
        setup.load(QStringLiteral("while true do end return 1"), 0);
        QString message;
        setup.window.editor->validateExpression(message);
        // Makes sure that the timeout state is really set, as the later check for its reset
        // depends on it.
        QVERIFY(setup.window.editor->isEvaluationTimedOut());

        setup.load(text, 0);
        // Emptied so that the message of the first run cannot satisfy the comparison below.
        message.clear();
        QCOMPARE(setup.window.editor->validateExpression(message), valid);
        QCOMPARE(setup.window.editor->isEvaluationTimedOut(), timedOut);
        // Of the four rows just the one raising this wording is compared. It is trimmed, so
        // surrounding white space does not matter.
        if (text.contains(QLatin1String("Evaluation timeout")))
            QCOMPARE(message.trimmed(), QStringLiteral("Evaluation timeout"));
    }

    void helpAndReadOnlyMode()
    {
        int topic = 0;
        // The handler writes to a local variable by reference, so the previous one has to be put
        // back before this function ends.
        const OnlineHelpHandler previous = SetOnlineHelpHandler([&topic](int t) { topic = t; });
        Setup setup(new MathematicalOperations);
        ExpressionEditor* editor = setup.window.editor;
        press(editor, QStringLiteral("F1"));
        QCOMPARE(topic, 2809);
        QCOMPARE(editor->getPlainText(), QString());

        press(editor, QStringLiteral("12"));
        editor->setReadOnlyMode(true);
        // Typing, deleting and moving have to be refused alike. The click that follows aims at the
        // top left corner, yet the cursor must stay at 2.
        press(editor, QStringLiteral("3 Backspace Left"));
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QCOMPARE(editor->getPlainText(), QStringLiteral("12"));
        QCOMPARE(editor->textCursor().position(), 2);
        SetOnlineHelpHandler(previous);
    }

    void withoutPaletteKeysAreSwallowedAndStatusUntouched()
    {
        Setup setup(nullptr);
        setup.window.status->setText(QStringLiteral("untouched"));
        // With no palette there is nothing to allow a key, so no character gets in. The load below
        // sets the text without going through the keys.
        press(setup.window.editor, QStringLiteral("1+2"));
        QCOMPARE(setup.window.editor->getPlainText(), QString());
        setup.load(QStringLiteral("1 + 2"), 0);
        // The two checks answer differently without a palette: the one for text changes returns
        // true and leaves the label alone, while validateExpression returns false.
        QVERIFY(setup.window.editor->textChangedValidation());
        QCOMPARE(setup.window.status->text(), QStringLiteral("untouched"));
        QString error;
        QVERIFY(!setup.window.editor->validateExpression(error));
    }

    void dragsTheEditorAccepts_data()
    {
        // An empty format means that no custom data is attached. With withText false as well, the
        // data has nothing the editor can use.
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("withText");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("operation from a palette") << CalculationEngineOperations::getOperationMimeType() << true << false << true;
        QTest::newRow("source item") << CalculationEngineOperations::getSourceItemMimeType() << false << false << true;
        QTest::newRow("plain text") << QString() << true << false << true;
        QTest::newRow("neither format nor text") << QStringLiteral("application/octet-stream") << false << false << false;
        QTest::newRow("read-only expression") << CalculationEngineOperations::getOperationMimeType() << true << true << false;
    }

    void dragsTheEditorAccepts()
    {
        QFETCH(QString, format);
        QFETCH(bool, withText);
        QFETCH(bool, readOnly);
        QFETCH(bool, accepted);

        Setup setup(new MathematicalOperations);
        ExpressionEditor* editor = setup.window.editor;
        editor->setReadOnlyMode(readOnly);
        setup.load(QStringLiteral("1 + 2"), 0);
        QMimeData data;
        if (!format.isEmpty())
            data.setData(format, "0 0");
        if (withText)
            data.setText(QStringLiteral("7"));
        // The load left the cursor at 0, so this point lies at the start of the text and a drop
        // there inserts in front of the 1.
        const QPoint at = editor->cursorRect(editor->textCursor()).center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The events go to the viewport, because a scroll area such as a text edit receives its
        // drag events there.
        QCoreApplication::sendEvent(editor->viewport(), &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        if (!accepted)
            return;
        // Copy and move are both offered and copy has to be chosen, as a move would tell the
        // source to remove its data.
        QCOMPARE(enter.dropAction(), Qt::CopyAction);

        // The host editor inserts a dropped text where it falls.
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor->viewport(), &drop);
        // The dropped 7 lands before the 1, giving "71 + 2". The source item row carries no text,
        // so its drop leaves the expression unchanged.
        QCOMPARE(editor->getPlainText(), withText ? QStringLiteral("71 + 2") : QStringLiteral("1 + 2"));
    }

    // A click inside a placeholder never leaves the cursor in it.
    void clickInsidePlaceholderGoesToNearerEnd()
    {
        Setup setup(new MathematicalOperations);
        ExpressionEditor* editor = setup.window.editor;
        setup.load(QStringLiteral("1 + {A}"), 0);
        QTextCursor probe = editor->textCursor();
        // "1 + P.A" has its placeholder at 4 to 7, so 5 lies between the P and the dot. The
        // rectangle found there gives the place to click.
        probe.setPosition(5);
        const QRect between = editor->cursorRect(probe);
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(between.x() + 1, between.center().y()));
        const int position = editor->textCursor().position();
        // Either end passes, since the nearer one depends on the glyph widths of the font in use.
        QVERIFY2(position == 4 || position == 7, qPrintable(QString::number(position)));
    }

    // Text runs the editor made itself and handed to nobody go with the editor, also after
    // a number conversion reloaded them and after clear(); blocks that getTextBlocks handed
    // out belong to the caller and outlive the editor.
    void ownTextBlocksGoWithTheEditor()
    {
        // Looks at the blocks the way the editor's own validation does.
        struct PeekingEditor : ExpressionEditor
        {
            using ActionEditor::peekTextBlocks;
        };

        // Fixture, palette and action live outside the inner block and so outlive the editor.
        // Their objects can still be examined once it is gone.
        EditorFixture fixture;
        MathematicalOperations palette;
        // A QPointer turns null when its object is destroyed, which is how the test sees deletions
        // without touching freed memory.
        QList<QPointer<ActionTextBlock>> own;
        QPointer<ActionTextBlock> placeholder;
        QPointer<ActionTextBlock> handedOut;
        QObject action;
        QPointer<ActionTextBlock> taken;
        {
            PeekingEditor editor;
            const auto collect = [&editor, &own]() {
                // Peeking does not hand the blocks out. Calling getTextBlocks here would pass them
                // to the test and spoil what is being checked. The same block may be listed more
                // than once.
                for (ActionTextBlock* block : editor.peekTextBlocks()) {
                    if (block->isText())
                        own << block;
                }
            };
            editor.setOperations(&palette);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            editor.setFocus();
            placeholder = fixture.placeholder(QStringLiteral("A"));
            editor.handlePlaceHolderInsertedSlot(placeholder, editor.textCursor());
            press(&editor, QStringLiteral("+ 3 1"));
            collect();
            editor.updateNumberToFormat(Hex);
            QCOMPARE(editor.getPlainText(), QStringLiteral("P.A + 0x1F"));
            collect();
            // From 0x1F the first two presses take F and 1, and the third, now right behind the
            // prefix, takes 0x in one go.
            press(&editor, QStringLiteral("Backspace Backspace Backspace"));
            QCOMPARE(editor.getPlainText(), QStringLiteral("P.A + "));
            collect();
            editor.clear();
            press(&editor, QStringLiteral("4"));
            const QMap<int, ActionTextBlock*> blocks = editor.getTextBlocks();
            QCOMPARE(blocks.size(), 1);
            handedOut = blocks.value(0);
            // A block without a parent is left to its receiver, which is why the test deletes this
            // one at the end.
            QVERIFY(!handedOut->parent());
            editor.clear();
            press(&editor, QStringLiteral("5 * 2"));
            QCOMPARE(editor.getPlainText(), QStringLiteral("5 * 2"));
            // This collects the block of "5 * 2" before it is taken below, so it has to be struck
            // from the list again later.
            collect();

            // Taken as an action's child, a block stays the action's even once its text is gone.
            taken = editor.getTextBlocks().value(0);
            taken->setParent(&action);
            // Deleting the text drops the taken block from the document, and the 7 then starts a
            // new run. Neither step may delete a block that has a parent elsewhere.
            editor.selectAll();
            press(&editor, QStringLiteral("Delete 7"));
            QCOMPARE(editor.getPlainText(), QStringLiteral("7"));
            collect();
        }
        QVERIFY(taken);
        QCOMPARE(taken->parent(), &action);
        // removeAll, because the block may have been collected several times. It stays alive as a
        // child of the action, which deletes it as QObject parents do.
        own.removeAll(taken);
        // Without this an empty list would let the loop below pass having checked nothing.
        QVERIFY(!own.isEmpty());
        for (const QPointer<ActionTextBlock>& block : qAsConst(own))
            QVERIFY(!block || block == handedOut);
        QVERIFY(placeholder);
        QVERIFY(handedOut);
        // Reads the content too, so the block has to be intact and not merely still allocated
        // after two calls of clear() and the end of the editor.
        QCOMPARE(handedOut->text(), QStringLiteral("4"));
        delete handedOut.data();
    }
};

// Supplies main() with an application object and runs the tests. The moc include below is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestExpressionEditor)
#include "tst_expressioneditor.moc"
