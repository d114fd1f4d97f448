#pragma once

#include "calculationengineoperations.h"

// Calculator keypad of digits, arithmetic operators, powers and mathematical functions.
class MathematicalOperations : public CalculationEngineOperations
{
    Q_OBJECT

public:
    explicit MathematicalOperations(QWidget* parent = nullptr);
    ~MathematicalOperations() override;

    void createOperations() override;
    QList<int> getAllowedKeys() override;
    bool isOperationAtCursor(const QTextCursor& cursor, int* start, int* end) override;
    bool handleKeyPress(int key, ExpressionEditor* editor) override;
    bool isOperationAtPosition(const QString& text, const int* position, int* start, int* end) override;
    bool evaluateExpression(const QString& expression, int destinationDataType, QString& error) override;
    QString getPlaceholderText(const QString& name, tagNodeDataType dataType) override;
    int getOperationType() override;

    // Index of the opening parenthesis in a matched function token, -1 when there is none.
    static int findFunctionName(const QString& matchedText);

private:
    enum class TokenKind { None, Number, Function };
    // First match of the token patterns, in order, that strictly contains position.
    static TokenKind findToken(const QString& text, int position, int* start, int* end);
};
