/*
 * Checks the palette of arithmetic buttons: what each button inserts, where it sits in the grid,
 * and the order in which the buttons are created and reached by Tab. Further tests ask the palette
 * which function name lies at a text position, whether an expression is valid, and how an item
 * name becomes a placeholder call. The tests find buttons by caption through two small helpers and
 * use a fresh palette each time. A subclass without its expression checker covers the case in
 * which nothing can be evaluated.
 */
#include <QGridLayout>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "core/calculationengineexpression.h"
#include "widgets/mathematicaloperations.h"

namespace {

// For the direct children of a palette, findChildren returns the labels in the order in which they
// became children, and the creation-order test relies on that.
QList<OperationLabel*> labels(QWidget* palette)
{
    return palette->findChildren<OperationLabel*>();
}

// The caption must match exactly, blanks included, so "(" alone would not find the button " ( ".
// The result is null when no label matches, and the caller has to check it.
OperationLabel* labelNamed(QWidget* palette, const QString& text)
{
    for (OperationLabel* label : labels(palette)) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// The square root sign, given by code point so that it does not depend on the encoding of the
// source file.
const QString Root = QString(QChar(0x221A));

// A palette that lost its checker.
class WithoutChecker : public MathematicalOperations
{
public:
    WithoutChecker()
    {
        delete m_pExpression;
        // The pointer is cleared after the delete so that evaluateExpression meets null and not a
        // dangling address.
        m_pExpression = nullptr;
    }
};

} // namespace

class TestMathematicalOperations : public QObject
{
    Q_OBJECT

private slots:
    void buttons_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("columnSpan");

        // The blanks in the operation are part of what is checked: operators and functions carry
        // one on each side, digits and the point carry none.
        QTest::newRow("1/x") << "1/x" << " 1 / " << 0 << 0 << 1;
        QTest::newRow("mod") << "mod" << " mod(,) " << 0 << 1 << 1;
        QTest::newRow("n!") << "n!" << " fact() " << 0 << 2 << 1;
        // For the parentheses it is the other way round: the caption has the blanks and the
        // inserted text does not.
        QTest::newRow("(") << " ( " << "(" << 0 << 3 << 1;
        QTest::newRow(")") << " ) " << ")" << 0 << 4 << 1;
        QTest::newRow("x^2") << "x^2" << " ^ 2 " << 1 << 0 << 1;
        QTest::newRow("sqrt") << Root + " x" << " sqrt() " << 1 << 1 << 1;
        QTest::newRow("7") << "7" << "7" << 1 << 2 << 1;
        QTest::newRow("9") << "9" << "9" << 1 << 4 << 1;
        QTest::newRow("/") << "/" << " / " << 1 << 5 << 1;
        QTest::newRow("x^3") << "x^3" << " ^ 3 " << 2 << 0 << 1;
        QTest::newRow("cuberoot") << "3 " + Root + " x" << " cuberoot() " << 2 << 1 << 1;
        QTest::newRow("*") << "*" << " * " << 2 << 5 << 1;
        QTest::newRow("x^y") << "x^y" << " ^ " << 3 << 0 << 1;
        QTest::newRow("nroot") << "x " + Root + " y" << " nroot(,) " << 3 << 1 << 1;
        QTest::newRow("1") << "1" << "1" << 3 << 2 << 1;
        QTest::newRow("-") << "-" << " - " << 3 << 5 << 1;
        QTest::newRow("10^x") << "10^x" << " 10 ^ " << 4 << 0 << 1;
        QTest::newRow("log") << "log" << " log() " << 4 << 1 << 1;
        // The zero button covers columns 2 and 3, which is why the decimal point beside it starts
        // at column 4.
        QTest::newRow("0") << "0" << "0" << 4 << 2 << 2;
        QTest::newRow(".") << "." << "." << 4 << 4 << 1;
        QTest::newRow("+") << "+" << " + " << 4 << 5 << 1;
    }

    void buttons()
    {
        QFETCH(QString, text);
        QFETCH(QString, operation);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, columnSpan);

        MathematicalOperations palette;
        OperationLabel* label = labelNamed(&palette, text);
        QVERIFY(label);
        QCOMPARE(label->getOperation(), operation);
        QGridLayout* grid = qobject_cast<QGridLayout*>(palette.layout());
        QVERIFY(grid);
        // Starting values that no row expects, so a position that is never filled in fails the
        // comparisons.
        int r = -1, c = -1, rowSpan = 0, colSpan = 0;
        grid->getItemPosition(grid->indexOf(label), &r, &c, &rowSpan, &colSpan);
        QCOMPARE(r, row);
        QCOMPARE(c, column);
        QCOMPARE(colSpan, columnSpan);
    }

    void creationAndTabOrder()
    {
        MathematicalOperations palette;
        QStringList created;
        for (OperationLabel* label : labels(&palette))
            created << label->text();
        // Creation order runs by kind, digits first and operators last. It is checked apart from
        // the Tab order because the two differ.
        QCOMPARE(created, (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", " ( ", " ) ",
                                       "x^2", "x^3", "x^y", Root + " x", "3 " + Root + " x", "x " + Root + " y",
                                       "log", "10^x", "n!", "1/x", "mod", "/", "*", "-", "+"}));

        // Tab goes through the grid row by row from the top, with one exception: the first row
        // starts with the parentheses and n! before it turns to 1/x and mod.
        const QStringList expected = {" ( ", " ) ", "n!", "1/x", "mod", "x^2", Root + " x", "7", "8", "9", "/",
                                      "x^3", "3 " + Root + " x", "4", "5", "6", "*", "x^y", "x " + Root + " y",
                                      "1", "2", "3", "-", "10^x", "log", "0", ".", "+"};
        QStringList tabbed;
        QWidget* widget = labelNamed(&palette, expected.first());
        // The focus chain is a ring without an end, so the number of expected buttons limits the
        // walk. If the first button is missing, the list stays empty and the comparison fails.
        for (int i = 0; i < expected.size() && widget; ++i) {
            tabbed << static_cast<OperationLabel*>(widget)->text();
            // The chain also holds widgets that are not buttons, such as the palette itself, and
            // these are skipped. Stopping only at an OperationLabel or null is what makes the
            // static_cast above valid in the next round.
            do
                widget = widget->nextInFocusChain();
            while (widget && !qobject_cast<OperationLabel*>(widget));
        }
        QCOMPARE(tabbed, expected);

        QGridLayout* grid = qobject_cast<QGridLayout*>(palette.layout());
        QCOMPARE(grid->contentsMargins(), QMargins(0, 0, 0, 0));
        for (int column = 0; column < 6; ++column)
            QCOMPARE(grid->columnMinimumWidth(column), 40);
    }

    void tokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("atCursor");
        QTest::addColumn<int>("cursorStart");
        QTest::addColumn<int>("cursorEnd");
        QTest::addColumn<bool>("atPosition");
        QTest::addColumn<int>("positionStart");
        QTest::addColumn<int>("positionEnd");

        // The two lookups return different ranges for one name: the cursor form ends before the
        // parenthesis, 0 to 4 for "sqrt", and the position form takes it in, 0 to 5.
        QTest::newRow("inside a function name") << "sqrt(9)" << 1 << true << 0 << 4 << true << 0 << 5;
        QTest::newRow("right after the parenthesis") << "sqrt(9)" << 5 << false << -1 << -1 << false << -1 << -1;
        // With the leading blank the name covers 1 to 5. A cursor at 5, between name and
        // parenthesis, still counts as being on it.
        QTest::newRow("right before the parenthesis") << " sqrt(9)" << 5 << true << 1 << 5 << true << 1 << 6;
        // In front of the first letter neither form reports a token, so the start is excluded
        // where the end is included.
        QTest::newRow("right before the name") << " sqrt(9)" << 1 << false << -1 << -1 << false << -1 << -1;
        // Digits are no token in this palette, for the cursor form either, so the cursor can move
        // through a number one digit at a time.
        QTest::newRow("inside a number") << "125" << 1 << false << -1 << -1 << false << -1 << -1;
        QTest::newRow("log after a blank") << " log(100)" << 2 << true << 1 << 4 << true << 1 << 5;
        QTest::newRow("any case") << "CubeRoot(8)" << 3 << true << 0 << 8 << true << 0 << 9;
        // The parenthesis is what makes a name a function: "sqrt 9" has no token.
        QTest::newRow("name without parenthesis") << "sqrt 9" << 2 << false << -1 << -1 << false << -1 << -1;
        // A name that begins in the middle of a longer word does not count, so "sqrt" is not found
        // in "mysqrt(9)".
        QTest::newRow("inside a longer word") << "mysqrt(9)" << 3 << false << -1 << -1 << false << -1 << -1;
        QTest::newRow("number inside the arguments") << "mod(125,7)" << 5 << false << -1 << -1 << false << -1 << -1;
    }

    void tokens()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(bool, atCursor);
        QFETCH(int, cursorStart);
        QFETCH(int, cursorEnd);
        QFETCH(bool, atPosition);
        QFETCH(int, positionStart);
        QFETCH(int, positionEnd);

        MathematicalOperations palette;
        QTextDocument document(text);
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        int start = -1;
        int end = -1;
        QCOMPARE(palette.isOperationAtCursor(cursor, &start, &end), atCursor);
        QCOMPARE(start, cursorStart);
        QCOMPARE(end, cursorEnd);

        // Both outputs are reset, otherwise values from the cursor lookup could pass for a result
        // of this one.
        start = end = -1;
        QCOMPARE(palette.isOperationAtPosition(text, &position, &start, &end), atPosition);
        QCOMPARE(start, positionStart);
        QCOMPARE(end, positionEnd);
        // The range is written only when both outputs are given.
        start = -1;
        palette.isOperationAtPosition(text, &position, &start, nullptr);
        QCOMPARE(start, -1);
    }

    void check_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("destination");
        QTest::addColumn<bool>("valid");

        // Unlike the Lua palette, this one accepts a plain sum for destination 12, with no
        // comparison needed.
        QTest::newRow("sum for a Boolean destination") << "1 + 1" << 12 << true;
        QTest::newRow("sum for a string destination") << "1 + 1" << 13 << true;
        QTest::newRow("functions") << "sqrt(16) + fact(3) + mod(7, 2) + nroot(8, 3)" << 255 << true;
        // The placeholder call has to yield a number during the check, or the multiplication would
        // fail.
        QTest::newRow("placeholder call") << "placeholder(\"P.A\") * 2" << 11 << true;
        QTest::newRow("missing operand") << "1 +" << 11 << false;
        QTest::newRow("unknown function") << "foo(2)" << 11 << false;
    }

    void check()
    {
        QFETCH(QString, expression);
        QFETCH(int, destination);
        QFETCH(bool, valid);

        MathematicalOperations palette;
        QString error;
        QCOMPARE(palette.evaluateExpression(expression, destination, error), valid);
        if (!valid) {
            QVERIFY(!error.isEmpty());
            // Lua opens its messages for a chunk loaded from a string with a location such as
            // [string "..."]:1:, and the user must not see that part.
            QVERIFY2(!error.contains(QLatin1String("[string")), qPrintable(error));
        }
    }

    void placeholderText()
    {
        MathematicalOperations palette;
        tagNodeDataType array;
        array.dataType = EnumNodeSimpleDataType_String;
        array.isArray = true;
        // Even a string array gets the plain placeholder form here. The type changes nothing in
        // this row, whereas the Lua palette would choose placeholder_array_str.
        QCOMPARE(palette.getPlaceholderText(QStringLiteral("P.A"), array), QStringLiteral("placeholder(\"P.A\")"));
        // A quote in an item name must not end the script string.
        const QString odd = palette.getPlaceholderText(QStringLiteral("P.say \"hi\"\\"), array);
        QString error;
        // The result is judged by running it. An unescaped quote would end the string after P.say,
        // and the final backslash would swallow the closing quote, so either slip shows up as a
        // syntax error.
        QVERIFY2(palette.evaluateExpression(odd + QStringLiteral(" + 1"), 11, error), qPrintable(error));
        QCOMPARE(palette.getOperationType(), 0);
    }

    void withoutCheckerNothingIsValid()
    {
        WithoutChecker palette;
        QString error = QStringLiteral("kept");
        // A missing checker means invalid, and the caller's error text stays as it was, so there
        // is no message to show in this case.
        QVERIFY(!palette.evaluateExpression(QStringLiteral("1"), 11, error));
        QCOMPARE(error, QStringLiteral("kept"));
    }
};

QTEST_MAIN(TestMathematicalOperations)
#include "tst_mathematicaloperations.moc"
