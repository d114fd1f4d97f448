/*
 * Builds a palette of digit and operator labels under three number format buttons, and handles the
 * keys, tokens and checks that go with it. The checked button is the central state: its toggled
 * handler enables the matching labels, selects the key set and announces the format, and
 * adjustOperationText reads it to choose a prefix. Number tokens at the cursor check the button of
 * their own format, so they take the same path as a click. For evaluation, PaletteText rewrites
 * the expression before m_pExpression runs it.
 */
#include "logicaloperations.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/calculationenginelogicalexpression.h"
#include "expressioneditor.h"
#include "palettetext.h"

namespace {

// Bit mask of the formats a label is enabled in. InDec | InHex is 3, which puts 7 in the decimal
// and hexadecimal lists but not in the binary one.
enum FormatFlag { InDec = 1, InHex = 2, InBin = 4, InAll = InDec | InHex | InBin };

struct LabelEntry {
    const char* text;
    const char* operation; // null: the text itself
    int row;
    int column;
    // The 0 label spans columns 1 and 2 of row 4, so NOT sits in column 3. The grid layout accepts
    // overlapping cells, so a new entry needs a free one.
    int columnSpan;
    int formats;
};

// In creation order.
const LabelEntry labelEntries[] = {
    {"A", nullptr, 4, 0, 1, InHex},
    {"B", nullptr, 3, 0, 1, InHex},
    {"C", nullptr, 2, 0, 1, InHex},
    {"D", nullptr, 1, 0, 1, InHex},
    {"E", nullptr, 0, 0, 1, InHex},
    {"F", nullptr, 0, 1, 1, InHex},
    {"0", nullptr, 4, 1, 2, InAll},
    {"1", nullptr, 3, 1, 1, InAll},
    {"2", nullptr, 3, 2, 1, InDec | InHex},
    {"3", nullptr, 3, 3, 1, InDec | InHex},
    {"4", nullptr, 2, 1, 1, InDec | InHex},
    {"5", nullptr, 2, 2, 1, InDec | InHex},
    {"6", nullptr, 2, 3, 1, InDec | InHex},
    {"7", nullptr, 1, 1, 1, InDec | InHex},
    {"8", nullptr, 1, 2, 1, InDec | InHex},
    {"9", nullptr, 1, 3, 1, InDec | InHex},
    {"(", nullptr, 0, 2, 1, InAll},
    {")", nullptr, 0, 3, 1, InAll},
    {"AND", " AND ", 0, 4, 1, InAll},
    {"NAND", " NOT ( AND ) ", 1, 4, 1, InAll},
    {">>", " >> ", 1, 5, 1, InAll},
    {"OR", " OR ", 2, 4, 1, InAll},
    {"<<", " << ", 2, 5, 1, InAll},
    {"NOR", " NOT ( OR ) ", 3, 4, 1, InAll},
    {"==", " == ", 3, 5, 1, InAll},
    {"XOR", " XOR ", 4, 4, 1, InAll},
    {"~=", " ~= ", 4, 5, 1, InAll},
    {"NOT", " NOT ", 4, 3, 1, InAll},
};

enum KeySet { BinaryKeys = 0, DecimalKeys = 1, HexadecimalKeys = 2 };

const QStringList& digitTexts()
{
    static const QStringList texts = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
        QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("A"), QStringLiteral("B"),
        QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")};
    return texts;
}

QString keyText(int key)
{
    // Qt's codes for these keys equal the character codes: Qt::Key_A is 0x41 and gives "A", in
    // upper case whatever the shift state.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_F))
        return QString(QChar(key));
    // The word operators carry spaces so that they do not fuse with a neighbouring number or word.
    switch (key) {
    case Qt::Key_Exclam:
        return QStringLiteral(" NOT ");
    case Qt::Key_Ampersand:
        return QStringLiteral(" AND ");
    case Qt::Key_ParenLeft:
        return QStringLiteral("(");
    case Qt::Key_ParenRight:
        return QStringLiteral(")");
    case Qt::Key_Equal:
        return QStringLiteral("==");
    case Qt::Key_AsciiCircum:
        return QStringLiteral(" XOR ");
    case Qt::Key_Bar:
        return QStringLiteral(" OR ");
    default:
        return QString();
    }
}

} // namespace

LogicalOperations::LogicalOperations(QWidget* parent)
    : CalculationEngineOperations(parent)
    , m_pDecRadioButton(nullptr)
    , m_pHexRadioButton(nullptr)
    , m_pBinRadioButton(nullptr)
    , m_allowedKeySet(DecimalKeys)
{
    m_pExpression = new CalculationEngineLogicalExpression();
    // A virtual call in a constructor runs this class's version, even when a further derived
    // object is being built.
    createOperations();
}

LogicalOperations::~LogicalOperations()
{
    // Allocated by the constructor and therefore freed here; the reset keeps the base destructor,
    // which runs next, from meeting a dangling pointer.
    delete m_pExpression;
    m_pExpression = nullptr;
    // The format lists go first; the base then releases the last references while the
    // labels are still children of this widget.
    m_decOperations.clear();
    m_hexOperations.clear();
    m_binOperations.clear();
}

void LogicalOperations::createOperations()
{
    QVBoxLayout* pMainLayout = new QVBoxLayout;
    QHBoxLayout* pFormatLayout = new QHBoxLayout;

    m_pDecRadioButton = new QRadioButton(QStringLiteral("Dec"));
    m_pHexRadioButton = new QRadioButton(QStringLiteral("Hex"));
    m_pBinRadioButton = new QRadioButton(QStringLiteral("Bin"));
    pFormatLayout->addWidget(m_pDecRadioButton);
    pFormatLayout->addWidget(m_pHexRadioButton);
    pFormatLayout->addWidget(m_pBinRadioButton);

    // Only the button that became checked acts; the two it unchecked stay quiet.
    connect(m_pDecRadioButton, &QRadioButton::toggled, this, [this](bool checked) {
        if (!checked)
            return;
        // The labels and key set change before the signal, so a receiver that asks for the allowed
        // keys gets the new ones.
        enableDecOperations();
        emit numberFormatChanged(Dec);
    });
    connect(m_pHexRadioButton, &QRadioButton::toggled, this, [this](bool checked) {
        if (!checked)
            return;
        enableHexOperations();
        emit numberFormatChanged(Hex);
    });
    connect(m_pBinRadioButton, &QRadioButton::toggled, this, [this](bool checked) {
        if (!checked)
            return;
        enableBinOperations();
        emit numberFormatChanged(Bin);
    });

    QGridLayout* pGridLayout = new QGridLayout;
    pGridLayout->setContentsMargins(0, 0, 0, 0);
    for (const LabelEntry& entry : labelEntries) {
        const QString text = QString::fromLatin1(entry.text);
        const QString operation = entry.operation ? QString::fromLatin1(entry.operation) : text;
        // Owned by shared pointer and, after setLayout, also a child of this widget. The last
        // reference has to go before the QWidget destructor deletes the children, or the label
        // would be deleted twice.
        QSharedPointer<OperationLabel> label(new OperationLabel(text, operation));
        pGridLayout->addWidget(label.data(), entry.row, entry.column, 1, entry.columnSpan);
        m_operationLabels.append(label);
        if (entry.formats & InDec)
            m_decOperations.append(label);
        if (entry.formats & InHex)
            m_hexOperations.append(label);
        if (entry.formats & InBin)
            m_binOperations.append(label);
    }

    pMainLayout->addLayout(pFormatLayout);
    pMainLayout->addLayout(pGridLayout);
    // Gives the buttons and labels this widget as parent. Radio buttons exclude one another only
    // among siblings, so this comes before the first setChecked.
    setLayout(pMainLayout);

    // Must follow the connections and the filled lists, because the toggled handler is what
    // enables the decimal labels.
    m_pDecRadioButton->setChecked(true);
    connectOperationLabels();
    for (int column = 0; column < pGridLayout->columnCount(); ++column)
        pGridLayout->setColumnMinimumWidth(column, 40);
}

// Labels are shared between the format lists, so all are disabled first and the wanted ones
// enabled afterwards; the reverse order would leave everything disabled.
void LogicalOperations::enableOperations(const QList<QSharedPointer<OperationLabel>>& enabled, int keySet)
{
    for (const QSharedPointer<OperationLabel>& label : qAsConst(m_operationLabels))
        label->setEnabled(false);
    for (const QSharedPointer<OperationLabel>& label : enabled)
        label->setEnabled(true);
    m_allowedKeySet = keySet;
}

void LogicalOperations::enableDecOperations()
{
    enableOperations(m_decOperations, DecimalKeys);
}

void LogicalOperations::enableHexOperations()
{
    enableOperations(m_hexOperations, HexadecimalKeys);
}

void LogicalOperations::enableBinOperations()
{
    enableOperations(m_binOperations, BinaryKeys);
}

QList<int> LogicalOperations::getAllowedKeys()
{
    switch (m_allowedKeySet) {
    case BinaryKeys:
        return PaletteText::binaryKeys();
    case HexadecimalKeys:
        return PaletteText::hexadecimalKeys();
    default:
        return PaletteText::decimalKeys();
    }
}

// Returns true, with the range written to the non-null outputs, only for an operator token. A
// number token instead switches the palette to its format and returns false with the outputs
// untouched.
bool LogicalOperations::isOperationAtCursor(const QTextCursor& cursor, int* start, int* end)
{
    const QString text = cursor.document() ? cursor.document()->toPlainText() : QString();
    int s = 0;
    int e = 0;
    switch (PaletteText::findToken(text, cursor.position(), true, &s, &e)) {
    case PaletteText::DecimalToken:
        // The button emits toggled only on a real change, so moving the cursor between decimal
        // numbers triggers nothing further.
        m_pDecRadioButton->setChecked(true);
        return false;
    case PaletteText::HexadecimalToken:
        m_pHexRadioButton->setChecked(true);
        return false;
    case PaletteText::BinaryToken:
        m_pBinRadioButton->setChecked(true);
        return false;
    case PaletteText::OperatorToken:
        if (start)
            *start = s;
        if (end)
            *end = e;
        return true;
    case PaletteText::NoToken:
        break;
    }
    return false;
}

// Reports the key as handled in every case, even without an editor or when keyText has no text for
// it and yields a null string.
bool LogicalOperations::handleKeyPress(int key, ExpressionEditor* editor)
{
    if (editor)
        editor->insertOperationText(keyText(key));
    return true;
}

bool LogicalOperations::isOperationAtPosition(const QString& text, const int* position, int* start, int* end)
{
    return PaletteText::operatorAtPosition(text, position, start, end);
}

// The error text is set when the comparison is absent or the evaluation fails; without an
// expression object the result is false and the error stays as it was.
bool LogicalOperations::evaluateExpression(const QString& expression, int destinationDataType, QString& error)
{
    if (!m_pExpression)
        return false;
    // A Boolean destination needs a comparison, so an expression such as 1 AND 2 is rejected here
    // without being evaluated.
    if (destinationDataType == EnumNodeSimpleDataType_Bool && !PaletteText::hasComparison(expression)) {
        error = tr("For BOOLEAN destination item comparatives operations requested (==, ~=)",
                   "ZAV_STRING_ID_06137");
        return false;
    }
    if (m_pExpression->evaluate(PaletteText::toCheckText(expression)))
        return true;
    error = PaletteText::errorInWords(m_pExpression->getLastError());
    return false;
}

// The data type plays no part: the name x gives placeholder("x") for any type.
QString LogicalOperations::getPlaceholderText(const QString& name, tagNodeDataType)
{
    return QStringLiteral("placeholder(\"%1\")").arg(name);
}

// Prefixes a digit that starts a new literal. With Hex checked, F becomes 0xF; a following 1 finds
// that literal at the cursor and stays 1, which makes 0xF1. Decimal digits, operators and brackets
// pass unchanged.
void LogicalOperations::adjustOperationText(QString& text, ExpressionEditor* editor)
{
    if (!editor || !digitTexts().contains(text, Qt::CaseSensitive))
        return;
    if (editor->findNumberAtCursor())
        return; // the digit joins the literal at the cursor
    if (m_pHexRadioButton->isChecked())
        text.prepend(QStringLiteral("0x"));
    else if (m_pBinRadioButton->isChecked())
        text.prepend(QStringLiteral("0b"));
}

int LogicalOperations::getOperationType()
{
    return 1;
}
