/*
 * Formats every part of a text block that matches one of a fixed list of regular expressions. The
 * pattern texts are built once and shared, while each highlighter compiles its own rules from them
 * in the constructor. When Qt hands over a block, highlightBlock runs each rule across the whole
 * text. Since all rules carry the same format, overlapping matches look the same whichever rule
 * comes last.
 */
#include "expressionhighlighter.h"

#include <QBrush>

namespace {

QStringList buildPatterns()
{
    QStringList patterns;
    // No word boundary lies between the 0 and the x of 0x1F, so the decimal rule leaves that
    // literal to the hexadecimal one.
    patterns << QStringLiteral("\\b\\d+\\b") << QStringLiteral("\\b0[xX][0-9a-fA-F]+\\b")
             << QStringLiteral("\\b0b[01]+\\b");

    // Turns each word into a case-insensitive whole-word pattern: mod becomes (?i)\bmod\b, which
    // matches MOD but not model. Words go in unescaped, so they must not hold regex
    // metacharacters.
    const auto words = [&patterns](const QStringList& list) {
        for (const QString& word : list)
            patterns << QStringLiteral("(?i)\\b") + word + QStringLiteral("\\b");
    };

    words({"and", "nand", "or", "nor", "xor", "not"});
    patterns << QStringLiteral("==") << QStringLiteral("~=") << QStringLiteral(">>") << QStringLiteral("<<");
    words({"sqrt", "cuberoot", "nroot", "fact", "log", "mod"});
    words({"and", "break", "do", "else", "elseif", "end", "false", "for", "function", "if", "in",
           "local", "nil", "not", "or", "repeat", "then", "true", "until", "while", "return"});
    words({"toString", "toBool", "toI1", "toUI1", "toI2", "toUI2", "toI4", "toUI4", "toI8", "toUI8",
           "toR4", "toR8", "toDecimal"});
    words({"boolToString", "boolToBool", "boolToI1", "boolToUI1", "boolToI2", "boolToUI2", "boolToI4",
           "boolToUI4", "boolToI8", "boolToUI8", "boolToR4", "boolToR8", "boolToDecimal"});
    words({"decimalToString", "decimalToBool", "decimalToI1", "decimalToUI1", "decimalToI2",
           "decimalToUI2", "decimalToI4", "decimalToUI4", "decimalToI8", "decimalToUI8", "decimalToR4",
           "decimalToR8", "decimalToDecimal"});
    // stringToBool stands twice; the repeated rule only formats the same text again.
    words({"stringToString", "stringToBool", "stringToI1", "stringToUI1", "stringToI2", "stringToUI2",
           "stringToI4", "stringToUI4", "stringToBool", "stringToI8", "stringToUI8", "stringToR4",
           "stringToR8", "stringToDecimal", "stringToDateTime"});
    words({"dateTimeToString"});
    return patterns;
}

} // namespace

const QStringList& ExpressionHighlighter::highlightingPatterns()
{
    static const QStringList patterns = buildPatterns();
    return patterns;
}

ExpressionHighlighter::ExpressionHighlighter(QTextDocument* parent)
    : QSyntaxHighlighter(parent)
{
    keywordFormat.setForeground(QBrush(Qt::darkBlue, Qt::SolidPattern));
    keywordFormat.setFontWeight(75);

    const QStringList& patterns = highlightingPatterns();
    highlightingRules.reserve(patterns.size());
    for (const QString& pattern : patterns) {
        HighlightingRule rule;
        rule.pattern = QRegularExpression(pattern);
        rule.format = keywordFormat;
        highlightingRules.append(rule);
    }
}

ExpressionHighlighter::~ExpressionHighlighter() = default;

void ExpressionHighlighter::highlightBlock(const QString& text)
{
    for (const HighlightingRule& rule : qAsConst(highlightingRules)) {
        // The matches of a global match, without the iterator's extra look-ahead.
        int offset = 0;
        while (offset <= text.size()) {
            // Matching the full text from an offset, not a substring, lets \b still see the
            // character before the offset.
            const QRegularExpressionMatch match = rule.pattern.match(text, offset);
            if (!match.hasMatch())
                break;
            setFormat(match.capturedStart(0), match.capturedLength(0), rule.format);
            // An empty match would leave the offset where it is and loop forever, so it steps one
            // character further.
            offset = match.capturedLength(0) > 0 ? match.capturedEnd(0) : match.capturedEnd(0) + 1;
        }
    }
    // No rule spans blocks, so every block ends in the same state and an edit need not spread to
    // the next one.
    setCurrentBlockState(0);
}
