#pragma once

#include <QPointer>
#include <QString>

#include <tasklib/actioneditor.h>

#include "editornumberformat.h"

class CalculationEngineOperations;
class QLabel;

// The text widget in which an expression is composed: filters keys through the current
// palette, keeps placeholders and palette tokens atomic, and shows the check's result.
class ExpressionEditor : public ActionEditor
{
    Q_OBJECT

public:
    // A number literal in the plain text: [start, end), kind as an EditorNumberFormat.
    struct NumberLiteral
    {
        QString text;
        EditorNumberFormat kind = Dec;
        int start = -1;
        int end = -1;
    };

    explicit ExpressionEditor(QWidget* parent = nullptr);
    ~ExpressionEditor() override;

    void setOperations(CalculationEngineOperations* operations);
    CalculationEngineOperations* getOperations() const;
    void setReadOnlyMode(bool readOnly);
    void setStatusLabel(QLabel* label);
    void setDestinationDataType(int dataType);

    QString getPlainText() const;
    // The blocks as shown, for reading: nothing is handed over.
    using ActionEditor::peekTextBlocks;
    void insertOperationText(const QString& text);
    bool validateExpression(QString& error);
    // True when the last validateExpression ended in the palette's check being stopped by its
    // time limit.
    bool isEvaluationTimedOut() const;

    // The literal under the cursor (start <= cursor <= end), first by pattern order.
    bool findNumberAtCursor(NumberLiteral* literal = nullptr) const;
    static bool findNumberAt(const QString& text, int position, NumberLiteral* literal);
    // Rewrites a literal of one kind in another format; false when it does not convert.
    static bool convertNumber(const QString& text, EditorNumberFormat kind, EditorNumberFormat format,
                              QString* result);

    bool isPlaceHolderAtPosition(int position, int* start, int* end, bool flag = false) override;

public slots:
    bool textChangedValidation();
    void updateNumberToFormat(EditorNumberFormat format);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void navigate(QKeyEvent* event);
    bool deleteLiteralPrefix();
    // Replaces [start, end) inside the one text block that holds it, then reloads the blocks.
    bool replaceInTextBlocks(int start, int end, const QString& replacement);

    bool m_readOnlyMode;
    QPointer<CalculationEngineOperations> m_pOperations;
    QPointer<QLabel> m_pStatusLabel;
    int m_destinationDataType;
    bool m_evaluationTimedOut;
};
