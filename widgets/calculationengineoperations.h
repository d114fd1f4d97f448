#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QWidget>

#include <interfaces/nodetypes.h>

#include "editornumberformat.h"
#include "operationlabel.h"

class CalculationEngineExpression;
class ExpressionEditor;
class QTextCursor;

// Common base of the operation palettes. The expression editor is the only caller of the
// virtual operations (apart from createOperations, which each palette calls itself).
class CalculationEngineOperations : public QWidget
{
    Q_OBJECT

public:
    explicit CalculationEngineOperations(QWidget* parent = nullptr);
    ~CalculationEngineOperations() override;

    // Builds the palette's buttons and layout (or form).
    virtual void createOperations();
    // Qt key codes the editor lets through; every other key is swallowed.
    virtual QList<int> getAllowedKeys();
    // True when the cursor stands on an atomic token; start/end get its plain-text range.
    virtual bool isOperationAtCursor(const QTextCursor& cursor, int* start, int* end);
    // True when the palette handled the allowed key (usually through insertOperationText).
    virtual bool handleKeyPress(int key, ExpressionEditor* editor);
    // True when position lies strictly inside a token of text; start/end written only if both given.
    virtual bool isOperationAtPosition(const QString& text, const int* position, int* start, int* end);
    // Checks the evaluable text; on false, error holds the text to show.
    virtual bool evaluateExpression(const QString& expression, int destinationDataType, QString& error);
    // The script call that stands for a source-item placeholder in the evaluable text.
    virtual QString getPlaceholderText(const QString& name, tagNodeDataType dataType);
    // May rewrite an operation text just before the editor inserts it.
    virtual void adjustOperationText(QString& text, ExpressionEditor* editor);
    // 0 Mathematical, 1 Logical, 2 Data Type Conversion, 3 Lua Engine.
    virtual int getOperationType();

    // evaluateExpression, telling also whether the palette's checker was stopped by its time
    // limit (its own state, not the wording of the error, which a text can raise itself).
    bool checkExpression(const QString& expression, int destinationDataType, QString& error, bool& timedOut);

    void connectOperationLabels();
    void setSourceDataType(tagNodeDataType dataType, int accessRights);

    static QString getOperationMimeType();
    static QString getSourceItemMimeType();

private:
    void acceptDrag(QDropEvent* event);

signals:
    void operationLabelClicked(OperationLabel* poperationLabel);
    void sourceDataTypeChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    QList<QSharedPointer<OperationLabel>> m_operationLabels;
    // Created by the palette's constructor and deleted (and nulled) by the palette's
    // destructor; the base never deletes it.
    CalculationEngineExpression* m_pExpression;
    tagNodeDataType m_sourceDataType;
    int m_sourceAccessRights;
};
