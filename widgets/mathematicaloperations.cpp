/*
 * Lays out a calculator keypad, turns key presses into operation texts and checks the finished
 * formula with an expression object it owns. Buttons and keys use separate tables, so a key and
 * its button can insert different text only if one table is changed without the other. Both
 * lookups of an operation in the text go through findToken and accept functions only, but they
 * report different ends: the cursor version stops before the opening parenthesis, the position
 * version after it. Evaluation passes the formula on as it is and strips the location from a
 * failure's message.
 */
#include "mathematicaloperations.h"

#include <QGridLayout>
#include <QHash>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

#include "core/calculationenginemathematicalexpression.h"
#include "expressioneditor.h"

namespace {

// Matches whole runs of digits only, so "3.14" is two matches, "3" and "14", with the point in
// neither.
const QRegularExpression& numberPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\b\\d+\\b"));
    return pattern;
}

// Each match takes in the opening parenthesis, which findFunctionName relies on to find where the
// name ends. The word boundary in front keeps a name from matching inside a longer word, and case
// is ignored.
const QVector<QRegularExpression>& functionPatterns()
{
    static const QVector<QRegularExpression> patterns = {
        QRegularExpression(QStringLiteral("(?i)\\bsqrt\\(")),
        QRegularExpression(QStringLiteral("(?i)\\bcuberoot\\(")),
        QRegularExpression(QStringLiteral("(?i)\\bnroot\\(")),
        QRegularExpression(QStringLiteral("(?i)\\bfact\\(")),
        QRegularExpression(QStringLiteral("(?i)\\blog\\(")),
        QRegularExpression(QStringLiteral("(?i)\\bmod\\(")),
    };
    return patterns;
}

// Keys that insert text, with blanks around the binary operators. Arrow, Space, Backspace and
// Delete keys are allowed by getAllowedKeys but have no entry here, so handleKeyPress inserts
// nothing for them.
const QHash<int, QString>& keyTexts()
{
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> t;
        t.insert(Qt::Key_Exclam, QStringLiteral(" fact() "));
        t.insert(Qt::Key_ParenLeft, QStringLiteral("("));
        t.insert(Qt::Key_ParenRight, QStringLiteral(")"));
        t.insert(Qt::Key_Asterisk, QStringLiteral(" * "));
        t.insert(Qt::Key_Plus, QStringLiteral(" + "));
        t.insert(Qt::Key_Minus, QStringLiteral(" - "));
        t.insert(Qt::Key_Period, QStringLiteral("."));
        t.insert(Qt::Key_Slash, QStringLiteral(" / "));
        // Qt's digit key codes are consecutive, so Key_0 + 7 is Key_7.
        for (int digit = 0; digit <= 9; ++digit)
            t.insert(Qt::Key_0 + digit, QString::number(digit));
        t.insert(Qt::Key_AsciiCircum, QStringLiteral(" ^ "));
        return t;
    }();
    return texts;
}

} // namespace

MathematicalOperations::MathematicalOperations(QWidget* parent)
    : CalculationEngineOperations(parent)
{
    m_pExpression = new CalculationEngineMathematicalExpression();
    createOperations();
}

MathematicalOperations::~MathematicalOperations()
{
    delete m_pExpression;
    m_pExpression = nullptr;
}

void MathematicalOperations::createOperations()
{
    // One row of the table below. The caption doubles as the lookup key for the tab order, so it
    // has to be unique; "0" is the one button that spans two columns.
    struct Button
    {
        const char* text;
        const char* operation; // null: the button inserts its own text
        int row;
        int column;
        int columnSpan;
    };
    // Creation order; also the order of m_operationLabels.
    static const Button buttons[] = {
        {"0", nullptr, 4, 2, 2},
        {"1", nullptr, 3, 2, 1},
        {"2", nullptr, 3, 3, 1},
        {"3", nullptr, 3, 4, 1},
        {"4", nullptr, 2, 2, 1},
        {"5", nullptr, 2, 3, 1},
        {"6", nullptr, 2, 4, 1},
        {"7", nullptr, 1, 2, 1},
        {"8", nullptr, 1, 3, 1},
        {"9", nullptr, 1, 4, 1},
        {".", nullptr, 4, 4, 1},
        {" ( ", "(", 0, 3, 1},
        {" ) ", ")", 0, 4, 1},
        {"x^2", " ^ 2 ", 1, 0, 1},
        {"x^3", " ^ 3 ", 2, 0, 1},
        {"x^y", " ^ ", 3, 0, 1},
        {"\u221A x", " sqrt() ", 1, 1, 1},
        {"3 \u221A x", " cuberoot() ", 2, 1, 1},
        {"x \u221A y", " nroot(,) ", 3, 1, 1},
        {"log", " log() ", 4, 1, 1},
        {"10^x", " 10 ^ ", 4, 0, 1},
        {"n!", " fact() ", 0, 2, 1},
        {"1/x", " 1 / ", 0, 0, 1},
        {"mod", " mod(,) ", 0, 1, 1},
        {"/", " / ", 1, 5, 1},
        {"*", " * ", 2, 5, 1},
        {"-", " - ", 3, 5, 1},
        {"+", " + ", 4, 5, 1},
    };

    QGridLayout* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);

    QHash<QString, OperationLabel*> byText;
    for (const Button& button : buttons) {
        // The root sign lies outside Latin-1, so the captions have to be decoded as UTF-8 here and
        // again in the tab order lookup.
        const QString text = QString::fromUtf8(button.text);
        const QString operation = button.operation ? QString::fromUtf8(button.operation) : text;
        QSharedPointer<OperationLabel> label(new OperationLabel(text, operation));
        grid->addWidget(label.data(), button.row, button.column, 1, button.columnSpan);
        m_operationLabels.append(label);
        byText.insert(text, label.data());
    }
    // This has to come before the tab order is set: it makes the buttons children of this widget,
    // and setTabOrder needs both widgets in the same window.
    setLayout(grid);

    static const char* const tabOrder[] = {
        " ( ", " ) ", "n!", "1/x", "mod", "x^2", "\u221A x", "7", "8", "9", "/",
        "x^3", "3 \u221A x", "4", "5", "6", "*", "x^y", "x \u221A y", "1", "2", "3", "-",
        "10^x", "log", "0", ".", "+",
    };
    QWidget* previous = nullptr;
    for (const char* text : tabOrder) {
        // The strings must equal the captions exactly, blanks included: " ( " is found, "(" is
        // not. A caption that is not found yields null and drops the link on both sides of it,
        // splitting the chain.
        QWidget* current = byText.value(QString::fromUtf8(text));
        if (previous && current)
            setTabOrder(previous, current);
        previous = current;
    }

    connectOperationLabels();

    for (int column = 0; column < 6; ++column)
        grid->setColumnMinimumWidth(column, 40);
}

QList<int> MathematicalOperations::getAllowedKeys()
{
    static const QList<int> keys = {
        Qt::Key_Left, Qt::Key_Right, Qt::Key_Space,
        Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4,
        Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9,
        Qt::Key_Period, Qt::Key_Backspace, Qt::Key_Delete,
        Qt::Key_ParenLeft, Qt::Key_ParenRight, Qt::Key_Exclam,
        Qt::Key_Slash, Qt::Key_Asterisk, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_AsciiCircum,
    };
    return keys;
}

// For "sqrt(" the result is 4, which is also the length of the name. The search for the
// parenthesis starts at the match, so an earlier one in the text is not taken.
int MathematicalOperations::findFunctionName(const QString& matchedText)
{
    for (const QRegularExpression& pattern : functionPatterns()) {
        const QRegularExpressionMatch match = pattern.match(matchedText);
        if (match.hasMatch())
            return matchedText.indexOf(QLatin1Char('('), match.capturedStart(0));
    }
    return -1;
}

// Both ends are excluded. In "2 + sqrt(9)" the match "sqrt(" covers 4 to 9, so position 6 gives
// Function while 4 and 9 give None. A one-digit number has no position inside it and is never
// found. start and end are written only on a match and must not be null.
MathematicalOperations::TokenKind MathematicalOperations::findToken(const QString& text, int position,
                                                                    int* start, int* end)
{
    const auto search = [&](const QRegularExpression& pattern) {
        QRegularExpressionMatchIterator it = pattern.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const int s = match.capturedStart(0);
            const int e = match.capturedEnd(0);
            if (s < position && position < e) {
                *start = s;
                *end = e;
                return true;
            }
        }
        return false;
    };

    // Numbers are tried first, though the two kinds cannot overlap, as no function pattern
    // contains a digit.
    if (search(numberPattern()))
        return TokenKind::Number;
    for (const QRegularExpression& pattern : functionPatterns()) {
        if (search(pattern))
            return TokenKind::Function;
    }
    return TokenKind::None;
}

bool MathematicalOperations::isOperationAtCursor(const QTextCursor& cursor, int* start, int* end)
{
    const QTextDocument* document = cursor.document();
    if (!document)
        return false;
    const QString text = document->toPlainText();
    int s = 0;
    int e = 0;
    if (findToken(text, cursor.position(), &s, &e) != TokenKind::Function)
        return false;
    // The offset counts from the start of the token, so s is added back below. With the cursor at
    // 6 in "2 + sqrt(9)", s is 4 and the offset 4, giving an end of 8, just before the
    // parenthesis.
    const int paren = findFunctionName(text.mid(s, e - s));
    if (start)
        *start = s;
    if (end)
        *end = s + (paren < 0 ? e - s : paren);
    return true;
}

// Unlike isOperationAtCursor, the end includes the parenthesis, and start and end are written only
// when both are given; with one missing, the result is still true.
bool MathematicalOperations::isOperationAtPosition(const QString& text, const int* position, int* start,
                                                   int* end)
{
    if (!position)
        return false;
    int s = 0;
    int e = 0;
    if (findToken(text, *position, &s, &e) != TokenKind::Function)
        return false;
    if (start && end) {
        *start = s;
        *end = e;
    }
    return true;
}

// Returns true even when the key has no text or there is no editor, whereas the Lua palette
// returns false for every key.
bool MathematicalOperations::handleKeyPress(int key, ExpressionEditor* editor)
{
    const auto it = keyTexts().constFind(key);
    if (it != keyTexts().constEnd() && editor)
        editor->insertOperationText(it.value());
    return true;
}

bool MathematicalOperations::evaluateExpression(const QString& expression, int, QString& error)
{
    if (!m_pExpression)
        return false;
    if (m_pExpression->evaluate(expression))
        return true;
    error = CalculationEngineExpression::stripErrorLocation(m_pExpression->getLastError());
    return false;
}

QString MathematicalOperations::getPlaceholderText(const QString& name, tagNodeDataType)
{
    // A quote or backslash in an item name would otherwise end the Lua string early.
    QString quoted = name;
    // Backslashes go first. In the other order the backslash added before a quote would itself be
    // doubled, and the quote would end the string after all.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QStringLiteral("placeholder(\"%1\")").arg(quoted);
}

int MathematicalOperations::getOperationType()
{
    return 0;
}
