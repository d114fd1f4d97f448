#pragma once

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QVector>

// Text work shared by the Logical and Lua Engine palettes: finding literal and
// operator tokens, turning the operator words into Lua's symbols (and binary
// literals, which Lua cannot read, into numbers) for the check, and turning the
// symbols of an error text back into the words.
class PaletteText
{
public:
    using Replacements = QVector<QPair<QString, QString>>;

    enum TokenKind {
        NoToken = -1,
        DecimalToken = 0,
        HexadecimalToken = 1,
        BinaryToken = 2,
        OperatorToken = 3
    };

    // The three number patterns (decimal, hexadecimal, binary) first, then the operators.
    static const QVector<QRegularExpression>& tokenPatterns();
    static const QRegularExpression& binaryPattern();

    // Patterns are tried in order and each one's matches from left to right; the first
    // match around position decides. includeEnds accepts a position on either end of it.
    static TokenKind findToken(const QString& text, int position, bool includeEnds,
                               int* start, int* end);

    // The strict test of isOperationAtPosition: only an operator counts, and start and
    // end are written only when both are given.
    static bool operatorAtPosition(const QString& text, const int* position, int* start, int* end);

    static const Replacements& wordsToSymbols();
    static const Replacements& symbolsToWords();

    // Every occurrence of each entry, in table order, case-sensitive.
    static QString replaceInOrder(QString text, const Replacements& table);
    // Each readable binary literal becomes a number Lua reads with the same bits.
    static QString replaceBinaryLiterals(const QString& text);
    // What the checker sees instead of the editor's text.
    static QString toCheckText(const QString& text);
    // A checker message without its location, the operator symbols read as words.
    static QString errorInWords(const QString& lastError);
    // A Bool destination takes only an expression that compares.
    static bool hasComparison(const QString& text);

    static QList<int> binaryKeys();
    static QList<int> decimalKeys();
    static QList<int> hexadecimalKeys();
};
