#pragma once

#include "calculationengineoperations.h"
#include "editornumberformat.h"

// Palette of the Lua Engine: the expression is a Lua script typed freely; the buttons
// insert the Lua keywords.
class LuaEngineOperations : public CalculationEngineOperations
{
    Q_OBJECT

public:
    explicit LuaEngineOperations(QWidget* parent = nullptr);
    ~LuaEngineOperations() override;

    void createOperations() override;
    QList<int> getAllowedKeys() override;
    bool isOperationAtCursor(const QTextCursor& cursor, int* start, int* end) override;
    bool handleKeyPress(int key, ExpressionEditor* editor) override;
    bool isOperationAtPosition(const QString& text, const int* position, int* start, int* end) override;
    bool evaluateExpression(const QString& expression, int destinationDataType, QString& error) override;
    QString getPlaceholderText(const QString& name, tagNodeDataType dataType) override;
    void adjustOperationText(QString& text, ExpressionEditor* editor) override;
    int getOperationType() override;

signals:
    // Declared for the editor, which connects to it on every palette that has it;
    // this palette has no number format and never emits it.
    void numberFormatChanged(EditorNumberFormat format);
};
