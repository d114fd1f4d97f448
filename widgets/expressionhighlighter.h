/*
 * Declares a highlighter that keeps its compiled rules per instance and shares the pattern texts
 * through a static accessor.
 */
#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

// Colours numbers, operators, function names and Lua keywords of an expression.
class ExpressionHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit ExpressionHighlighter(QTextDocument* parent);
    ~ExpressionHighlighter() override;

    static const QStringList& highlightingPatterns();

protected:
    void highlightBlock(const QString& text) override;

private:
    struct HighlightingRule
    {
        QRegularExpression pattern;
        QTextCharFormat format;
    };

    QVector<HighlightingRule> highlightingRules;
    // The constructor copies this into each rule, so a later change would not restyle the existing
    // rules.
    QTextCharFormat keywordFormat;
};
