#pragma once

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWizardPage>

#include <interfaces/nodetypes.h>

class Action;
class ActionEditorHandler;
class ActionTextBlock;
class CalculationEngineOperations;
class CfgItem;
class CfgNode;
class DatatypeConversionOperation;
class ExpressionEditor;
class ExpressionHighlighter;
class LogicalOperations;
class LuaEngineOperations;
class MathematicalOperations;
class OperationLabel;
class PlaceholderReference;
class TaskHandler;
class TaskWizard;
class TreeModel;
class Ui_ActionExpressionComposerWizPgUI;
class WildcardReference;

// Page 24 of the action wizard: source items become placeholders of the expression, composed
// with the palette of the action's operation type in the expression editor.
class ActionExpressionComposerWizPg : public QWizardPage
{
    Q_OBJECT

public:
    explicit ActionExpressionComposerWizPg(QWidget* parent = nullptr);
    ~ActionExpressionComposerWizPg() override;

    bool validatePage() override;

    void retranslate();
    void initializePlaceholdersWizard(QWidget* ignored, TaskWizard* wizard);
    void setTaskHandler(TaskHandler* handler);
    void addRootItem(CfgNode* root);
    QString getPageTitle() const;
    void setWatermarkLabelText(const QString& text);

    void setOperationType(int operationType);
    int getOperationType() const;
    void setDestinationDataType(int dataType);
    // The editor shows the blocks; with the action, placeholders added later take its
    // subscription.
    void setTextBlocks(const QMap<int, ActionTextBlock*>& blocks, Action* action = nullptr);
    // The blocks the editor shows, handed out: the caller keeps or deletes them
    // (ActionEditor::getTextBlocks).
    QMap<int, ActionTextBlock*> getTextBlocks();
    // The same blocks, for reading only.
    QMap<int, ActionTextBlock*> peekTextBlocks() const;
    bool hasTextBlocks() const;
    QString getExpressionText() const;
    void updateExpressionStatus();
    QList<int> getSupportedResultDataTypes() const;
    CfgNode* getFirstPlaceholderItem() const;
    void selectFirstPlaceholderItem();
    void collapseSourceTree();
    void getDeletedPlaceholdersAndWildcards(QList<PlaceholderReference*>& placeholders,
                                            QList<WildcardReference*>& wildcards);
    void clearDeletedPlaceholdersAndWildcards();
    // Empties the editor without touching its blocks.
    void clearEditor();
    ExpressionEditor* getExpressionEditor() const;
    // The references added on the page since the list was last forgotten.
    QList<PlaceholderReference*> getAddedPlaceholderReferences() const;

signals:
    void configurationChanged();

public slots:
    void actionChangedHandler();
    void hierarchyChangedHandler(CfgNode* pCfgNode, NodeChangeType nodeChangeType);
    // Takes every reference added on the page off its node again, deletes it and forgets it.
    void rejectExpressionChanges();
    // Forgets the added references; they stay on their nodes.
    void acceptExpressionChanges();
    void selectedIndexChangedHandler(QModelIndex index);
    void handleAddSelectedButtonActionSlot();
    void operationLabelClicked(OperationLabel* pOperationLabel);
    void placeHolderDeletedHandler(QList<ActionTextBlock*> pActionTextBlockList);

private:
    struct AddedReference
    {
        QPointer<CfgNode> node;
        QPointer<PlaceholderReference> reference;
    };

    void clearLayout(QLayout* layout);
    tagNodeDataType getSelectedSourceDataType() const;
    // The node at the source tree's current index and the item its row refers to (null when
    // it is no item); false without a valid index or a row of the page's model.
    bool currentSource(CfgNode*& node, CfgItem*& item) const;
    void updateSourceItemState(CfgItem* item);
    CalculationEngineOperations* currentOperations() const;
    // Takes the editor's placeholders out the way a deletion by the user does.
    void removeEditorPlaceholders();

    Ui_ActionExpressionComposerWizPgUI* m_pUi;
    TreeModel* m_pSourceTreeModel;
    int m_operationType;
    QPointer<MathematicalOperations> m_pMathematicalOperations;
    QPointer<LogicalOperations> m_pLogicalOperations;
    QPointer<LuaEngineOperations> m_pLuaEngineOperations;
    QPointer<DatatypeConversionOperation> m_pDatatypeConversionOperation;
    ExpressionHighlighter* m_pHighlighter;
    QPointer<TaskHandler> m_pTaskHandler;
    ActionEditorHandler* m_pActionEditorHandler;
    QPointer<TaskWizard> m_pPlaceholderItemWizard;
    int m_destinationDataType;
    QList<int> m_supportedSourceDataTypes;
    QList<AddedReference> m_addedPlaceholderReferences;
    QPointer<CfgItem> m_pLastSourceItem;
};
