#pragma once

#include "itemtreewizpg.h"

#include <QList>
#include <QPointer>

class QLabel;
class TreeModel;

// Page 20 (wizard type 5): an item for a placeholder, chosen in the wizard's placeholders
// tree, else in a tree of the page's own over the roots given to TaskWizard::addRootNode.
// getSelectedNode answers it after Finish.
class PlaceholderItemWizPg : public ItemTreeWizPg
{
    Q_OBJECT

public:
    explicit PlaceholderItemWizPg(TaskWizard *wizard);

    bool validatePage() override;
    void retranslate() override;

protected:
    void load() override;
    void nodeChosen(CfgNode *node) override;

private:
    tagNodeReferenceType referenceType() const;
    ZAV_TreeViewWidget *ownTree();

    QLabel *m_pExplanation;
    TreeModel *m_pOwnModel = nullptr;
    ZAV_TreeViewWidget *m_pOwnTree = nullptr;
    QList<QPointer<CfgNode>> m_ownRoots;
};
