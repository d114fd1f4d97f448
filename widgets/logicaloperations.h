/*
 * Declares a palette whose behaviour follows one selected number format. The format decides which
 * of the shared labels are enabled and which keys are allowed, and a signal passes each change on
 * to the outside.
 */
#pragma once

#include <QList>
#include <QSharedPointer>

#include "calculationengineoperations.h"
#include "editornumberformat.h"

class QRadioButton;

// Palette of the Logical Functions: bitwise and comparison operators over integers in
// decimal, hexadecimal or binary notation, with the operators written as words.
class LogicalOperations : public CalculationEngineOperations
{
    Q_OBJECT

public:
    explicit LogicalOperations(QWidget* parent = nullptr);
    ~LogicalOperations() override;

    // Already called by the constructor; it appends to the label lists without clearing them.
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
    // Emitted when a format button becomes checked, whether by a click or because the cursor
    // reached a number of that format.
    void numberFormatChanged(EditorNumberFormat format);

public slots:
    // These switch the labels and the key set only; they neither check a button nor emit
    // numberFormatChanged.
    void enableDecOperations();
    void enableHexOperations();
    void enableBinOperations();

private:
    void enableOperations(const QList<QSharedPointer<OperationLabel>>& enabled, int keySet);

    // One label can stand in several of these lists, each holding a reference to the same object.
    QList<QSharedPointer<OperationLabel>> m_decOperations;
    QList<QSharedPointer<OperationLabel>> m_hexOperations;
    QList<QSharedPointer<OperationLabel>> m_binOperations;
    QRadioButton* m_pDecRadioButton;
    QRadioButton* m_pHexRadioButton;
    QRadioButton* m_pBinRadioButton;
    // 0 binary, 1 decimal, 2 hexadecimal
    int m_allowedKeySet;
};
