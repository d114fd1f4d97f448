#pragma once

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWizardPage>

#include <interfaces/nodetypes.h>

class CfgNode;
class TaskHandler;
class TreeModel;
class Ui_ActionDestinationWizPgUI;
class ZAV_TreeViewWidget;

// Page 25 of the action wizard: the destination item, chosen in the main page's
// address-space tree, with its details and the support-bad-quality choice.
class ActionDestinationWizPg : public QWizardPage
{
    Q_OBJECT

public:
    explicit ActionDestinationWizPg(QWidget* parent = nullptr);
    ~ActionDestinationWizPg() override;

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;

    // Shows the tree inside the page; the main page keeps owning it.
    void initializeItemsTree(ZAV_TreeViewWidget* tree);
    void setTaskHandler(TaskHandler* taskHandler);
    void retranslate();
    QString getPageTitle() const;
    void setWatermarkLabelText(const QString& text);

    void setExpressionText(const QString& expressionText);
    // The data types the expression's result can have; 255 accepts any. Filters the tree too.
    void setFilteredDataTypes(const QList<int>& dataTypes);
    // The data-type code of the selected item; 255 when no item is selected.
    int getSelectedDataType() const;
    // A node below the root is current.
    bool hasValidSelection() const;
    // A node that is neither the root nor a data source is selected.
    bool isItemSelected() const;
    bool getSupportBadQuality() const;
    void setSupportBadQuality(bool supportBad);
    // Empties the details, the choice and the selection, and forgets the accepted mismatch.
    void clear();

public slots:
    void hierarchyChangedHandler(CfgNode* pCfgNode, NodeChangeType nodeChangeType);
    void selectedIndexChangedHandler(const QModelIndex& index);

private:
    TreeModel* treeModel() const;
    CfgNode* currentNode() const;
    void applyFieldWidths();
    void showNoItem(bool enableNext, const QString& itemId, const QString& dataType,
                    const QString& accessRights, const QString& nodeType);
    void setNextEnabled(bool enabled);

    Ui_ActionDestinationWizPgUI* m_ui;
    QPointer<ZAV_TreeViewWidget> m_tree;
    TaskHandler* m_taskHandler = nullptr;
    QString m_expressionText;
    QList<int> m_acceptedDataTypes;
    QString m_acceptedItemId;
    bool m_supportBad = false;
};
