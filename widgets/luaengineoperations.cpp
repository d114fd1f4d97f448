/*
 * Lays out a palette of Lua keyword buttons and checks a freely typed script against a Lua
 * expression object that the palette owns. The constructor creates that object, then builds the
 * buttons from the sorted keyword map. Key presses are left to the editor, and the search for a
 * token under the cursor is handed to PaletteText. A check goes from the Bool test through the
 * rewriting of operator words, binary literals and line separators to the evaluation, and a
 * failure comes back as an error text with its symbols turned into words.
 */
#include "luaengineoperations.h"

#include <QGridLayout>
#include <QMap>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/calculationengineluaengineexpression.h"
#include "palettetext.h"

namespace {

const int buttonsPerRow = 5;

// Keyword to inserted text; the map's order is the buttons' order.
const QMap<QString, QString>& keywords()
{
    static const QMap<QString, QString> map = [] {
        QMap<QString, QString> m;
        for (const char* keyword : {"and", "break", "do", "else", "elseif", "end", "false", "for",
                                    "function", "if", "in", "local", "nil", "or", "repeat",
                                    "return", "then", "true", "until", "while"})
            m.insert(QString::fromLatin1(keyword), QString::fromLatin1(keyword));
        return m;
    }();
    return map;
}

// Qt gives these punctuation keys the codes of their Latin-1 characters, so each group is one
// unbroken range. Digits are missing here because mathematicalKeys brings them into
// getAllowedKeys.
QList<int> scriptKeys()
{
    QList<int> keys;
    for (int key = Qt::Key_Exclam; key <= Qt::Key_Slash; ++key)
        keys << key;
    for (int key = Qt::Key_Colon; key <= Qt::Key_Question; ++key)
        keys << key;
    for (int key = Qt::Key_BracketLeft; key <= Qt::Key_QuoteLeft; ++key)
        keys << key;
    for (int key = Qt::Key_BraceLeft; key <= Qt::Key_AsciiTilde; ++key)
        keys << key;
    keys << Qt::Key_Up << Qt::Key_Down << Qt::Key_Enter << Qt::Key_Return;
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
        keys << key;
    return keys;
}

// The keypad of the Mathematical Functions.
QList<int> mathematicalKeys()
{
    QList<int> keys = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Space};
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key)
        keys << key;
    keys << Qt::Key_Period << Qt::Key_Backspace << Qt::Key_Delete << Qt::Key_ParenLeft
         << Qt::Key_ParenRight << Qt::Key_Exclam << Qt::Key_Slash << Qt::Key_Asterisk
         << Qt::Key_Plus << Qt::Key_Minus << Qt::Key_AsciiCircum;
    return keys;
}

} // namespace

LuaEngineOperations::LuaEngineOperations(QWidget* parent)
    : CalculationEngineOperations(parent)
{
    m_pExpression = new CalculationEngineLuaEngineExpression();
    // The call is virtual, but inside a constructor it reaches this class's own version, even when
    // the object is of a derived class.
    createOperations();
}

LuaEngineOperations::~LuaEngineOperations()
{
    delete m_pExpression;
    m_pExpression = nullptr;
}

void LuaEngineOperations::createOperations()
{
    QVBoxLayout* pMainLayout = new QVBoxLayout;
    QGridLayout* pGridLayout = new QGridLayout;
    pGridLayout->setContentsMargins(0, 0, 0, 0);
    pMainLayout->addLayout(pGridLayout);

    int index = 0;
    const QMap<QString, QString>& map = keywords();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it, ++index) {
        QSharedPointer<OperationLabel> label(new OperationLabel(it.key(), it.value()));
        // Quotient and remainder give the cell: "for" has index 7, so it lands in row 1, column 2.
        // The 20 keywords fill four rows of five.
        pGridLayout->addWidget(label.data(), index / buttonsPerRow, index % buttonsPerRow);
        m_operationLabels.append(label);
    }

    // Until this call the layouts have no parent; it makes this widget the parent of the buttons,
    // those in the nested grid included.
    setLayout(pMainLayout);
    connectOperationLabels();
    for (int column = 0; column < pGridLayout->columnCount(); ++column)
        pGridLayout->setColumnMinimumWidth(column, 50);
}

// The joined lists overlap, so a key such as Key_Left occurs four times; read the result as a set.
QList<int> LuaEngineOperations::getAllowedKeys()
{
    return scriptKeys() + mathematicalKeys() + PaletteText::binaryKeys() + PaletteText::decimalKeys()
        + PaletteText::hexadecimalKeys();
}

// Numbers count as well as operators, and a cursor touching either end of a token is enough. start
// and end stay unwritten when nothing is found.
bool LuaEngineOperations::isOperationAtCursor(const QTextCursor& cursor, int* start, int* end)
{
    const QString text = cursor.document() ? cursor.document()->toPlainText() : QString();
    int s = 0;
    int e = 0;
    if (PaletteText::findToken(text, cursor.position(), true, &s, &e) == PaletteText::NoToken)
        return false;
    if (start)
        *start = s;
    if (end)
        *end = e;
    return true;
}

bool LuaEngineOperations::handleKeyPress(int, ExpressionEditor*)
{
    // The editor types every key itself, in the case it was typed.
    return false;
}

bool LuaEngineOperations::isOperationAtPosition(const QString& text, const int* position, int* start, int* end)
{
    return PaletteText::operatorAtPosition(text, position, start, end);
}

// A true result can still come with a filled error: that is the time limit case at the end.
// Without an expression object the result is false and error is untouched.
bool LuaEngineOperations::evaluateExpression(const QString& expression, int destinationDataType, QString& error)
{
    if (!m_pExpression)
        return false;
    // The test reads the text as typed, before any operator word is turned into a symbol.
    if (destinationDataType == EnumNodeSimpleDataType_Bool && !PaletteText::hasComparison(expression)) {
        error = tr("For BOOLEAN destination item comparatives operations requested (==, ~=)",
                   "ZAV_STRING_ID_06137");
        return false;
    }
    QString script = PaletteText::toCheckText(expression);
    // The editor's text holds a paragraph separator wherever Enter or Return was pressed,
    // and a line separator where Shift was held with it; Lua reads neither as a line break.
    script.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    script.replace(QChar::LineSeparator, QLatin1Char('\n'));
    if (m_pExpression->evaluate(script))
        return true;
    error = PaletteText::errorInWords(m_pExpression->getLastError());
    // A script stopped by the time limit ran without error until then; one that raises an
    // error of that wording itself did not.
    return m_pExpression->hasTimedOut();
}

// A String array named Tag1 gives placeholder_array_str("Tag1"); a plain number of that name gives
// placeholder("Tag1").
QString LuaEngineOperations::getPlaceholderText(const QString& name, tagNodeDataType dataType)
{
    const bool isString = dataType.dataType == EnumNodeSimpleDataType_String;
    if (dataType.isArray)
        return (isString ? QStringLiteral("placeholder_array_str(\"%1\")")
                         : QStringLiteral("placeholder_array(\"%1\")")).arg(name);
    return (isString ? QStringLiteral("placeholder_str(\"%1\")")
                     : QStringLiteral("placeholder(\"%1\")")).arg(name);
}

void LuaEngineOperations::adjustOperationText(QString&, ExpressionEditor*)
{
}

int LuaEngineOperations::getOperationType()
{
    return 3;
}
