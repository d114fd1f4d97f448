/*
 * Finds literal and operator tokens in an expression and translates between the operator words
 * users write and the symbols Lua reads. One ordered pattern list serves both the token search and
 * the rewriting of binary literals, so its order is tied to the TokenKind values. On the way to
 * the checker, words become symbols and then binary literals become numbers; on the way back, an
 * error loses its location and its symbols become words. The functions keep no state beyond tables
 * built on first use.
 */
#include "palettetext.h"

#include <limits>

#include "core/calculationengineexpression.h"

// The positions of the first three entries are the values of DecimalToken, HexadecimalToken and
// BinaryToken; everything from index 3 on is an operator. A new number pattern therefore needs a
// matching change in the enum. The operator words ignore case here, although the replacement
// tables do not.
const QVector<QRegularExpression>& PaletteText::tokenPatterns()
{
    static const QVector<QRegularExpression> patterns = {
        QRegularExpression(QStringLiteral("\\b(\\d*\\.)?\\d+\\b")),
        QRegularExpression(QStringLiteral("\\b0[xX][0-9a-fA-F]*\\b")),
        QRegularExpression(QStringLiteral("\\b0b[01]*\\b")),
        QRegularExpression(QStringLiteral("(?i)\\bNOT")),
        QRegularExpression(QStringLiteral("(?i)\\bAND")),
        QRegularExpression(QStringLiteral("(?i)\\bOR")),
        QRegularExpression(QStringLiteral("(?i)\\bXOR")),
        QRegularExpression(QStringLiteral("==")),
        QRegularExpression(QStringLiteral("~=")),
        QRegularExpression(QStringLiteral("<<")),
        QRegularExpression(QStringLiteral(">>")),
    };
    return patterns;
}

const QRegularExpression& PaletteText::binaryPattern()
{
    return tokenPatterns().at(BinaryToken);
}

// In "a AND b" the operator covers 2 to 5: position 2 or 5 finds it only with includeEnds,
// position 3 finds it either way. start and end may be null and are not touched when the result is
// NoToken.
PaletteText::TokenKind PaletteText::findToken(const QString& text, int position, bool includeEnds,
                                              int* start, int* end)
{
    const QVector<QRegularExpression>& patterns = tokenPatterns();
    for (int i = 0; i < patterns.size(); ++i) {
        QRegularExpressionMatchIterator it = patterns.at(i).globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const int s = match.capturedStart();
            const int e = match.capturedEnd();
            const bool inside = includeEnds ? (s <= position && position <= e)
                                            : (s < position && position < e);
            if (!inside)
                continue;
            if (start)
                *start = s;
            if (end)
                *end = e;
            // Indexes 3 to 10 all collapse into OperatorToken, so the caller learns that it is an
            // operator but not which one.
            return i < OperatorToken ? TokenKind(i) : OperatorToken;
        }
    }
    return NoToken;
}

bool PaletteText::operatorAtPosition(const QString& text, const int* position, int* start, int* end)
{
    if (!position)
        return false;
    int s = 0;
    int e = 0;
    if (findToken(text, *position, false, &s, &e) != OperatorToken)
        return false;
    if (start && end) {
        *start = s;
        *end = e;
    }
    return true;
}

const PaletteText::Replacements& PaletteText::wordsToSymbols()
{
    // XOR before OR, or XOR would turn into X|.
    static const Replacements table = {
        {QStringLiteral("XOR"), QStringLiteral("~")},
        {QStringLiteral("NOT"), QStringLiteral("~")},
        {QStringLiteral("AND"), QStringLiteral("&")},
        {QStringLiteral("OR"), QStringLiteral("|")},
    };
    return table;
}

// No replacement contains a symbol that a later entry looks for, so a word once inserted is not
// changed again.
const PaletteText::Replacements& PaletteText::symbolsToWords()
{
    // One symbol stands for both XOR and NOT.
    static const Replacements table = {
        {QStringLiteral("~"), QStringLiteral("XOR/NOT")},
        {QStringLiteral("&"), QStringLiteral("AND")},
        {QStringLiteral("|"), QStringLiteral("OR")},
    };
    return table;
}

// Each entry works on the result of the one before: "NOT a XOR b" becomes "NOT a ~ b" and then "~
// a ~ b". Only upper-case words are replaced, which leaves Lua's own lower-case and, or and not
// alone.
QString PaletteText::replaceInOrder(QString text, const Replacements& table)
{
    for (const auto& entry : table)
        text.replace(entry.first, entry.second, Qt::CaseSensitive);
    return text;
}

// "0b101 + 1" becomes "5 + 1", while 64 ones become 0xFFFFFFFFFFFFFFFF.
QString PaletteText::replaceBinaryLiterals(const QString& text)
{
    QString result;
    int copied = 0;
    QRegularExpressionMatchIterator it = binaryPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        bool ok = false;
        const qulonglong value = match.captured().mid(2).toULongLong(&ok, 2);
        if (!ok)
            continue; // no digits or beyond 64 bits: Lua reports it
        result += text.midRef(copied, match.capturedStart() - copied);
        // A decimal numeral above the signed range would read as a float and fail in
        // every bitwise operation; a hexadecimal one wraps like the user's 0x literals.
        if (value > qulonglong(std::numeric_limits<qint64>::max()))
            result += QStringLiteral("0x") + QString::number(value, 16).toUpper();
        else
            result += QString::number(value);
        // Advances only after a replacement. A literal skipped above is still ahead of this mark,
        // so the next copy, or the one after the loop, carries it over unchanged.
        copied = match.capturedEnd();
    }
    result += text.midRef(copied);
    return result;
}

QString PaletteText::toCheckText(const QString& text)
{
    return replaceBinaryLiterals(replaceInOrder(text, wordsToSymbols()));
}

QString PaletteText::errorInWords(const QString& lastError)
{
    return replaceInOrder(CalculationEngineExpression::stripErrorLocation(lastError), symbolsToWords());
}

bool PaletteText::hasComparison(const QString& text)
{
    return text.contains(QLatin1String("==")) || text.contains(QLatin1String("~="));
}

// Key_0 and Key_1 are the only digits here; otherwise the keys are those of decimalKeys.
QList<int> PaletteText::binaryKeys()
{
    return {Qt::Key_Left, Qt::Key_Right, Qt::Key_Space, Qt::Key_0, Qt::Key_1,
            Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_ParenLeft, Qt::Key_ParenRight,
            Qt::Key_Exclam, Qt::Key_Ampersand, Qt::Key_Bar, Qt::Key_AsciiCircum, Qt::Key_Equal};
}

QList<int> PaletteText::decimalKeys()
{
    QList<int> keys = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Space};
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key)
        keys << key;
    keys << Qt::Key_Backspace << Qt::Key_Delete << Qt::Key_ParenLeft << Qt::Key_ParenRight
         << Qt::Key_Exclam << Qt::Key_Ampersand << Qt::Key_Bar << Qt::Key_AsciiCircum << Qt::Key_Equal;
    return keys;
}

QList<int> PaletteText::hexadecimalKeys()
{
    QList<int> keys = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Space};
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key)
        keys << key;
    for (int key = Qt::Key_A; key <= Qt::Key_F; ++key)
        keys << key;
    keys << Qt::Key_Backspace << Qt::Key_Delete << Qt::Key_ParenLeft << Qt::Key_ParenRight
         << Qt::Key_Exclam << Qt::Key_Ampersand << Qt::Key_Bar << Qt::Key_AsciiCircum << Qt::Key_Equal;
    return keys;
}
