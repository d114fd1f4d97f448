#pragma once

#include "taskwizardpage.h"

#include <QMetaObject>
#include <QModelIndex>
#include <QPointer>

class CfgNode;
class QVBoxLayout;
class ZAV_TreeViewWidget;

// A trigger page that chooses an item in an address-space tree it does not own: the tree is
// taken into the page's layout while the page shows it and given back (without parent) when
// the page lets go of it.
class ItemTreeWizPg : public TaskWizardPage
{
    Q_OBJECT

public:
    ItemTreeWizPg(int id, TaskWizard *wizard);

    // Shows the tree; a tree shown before is given back. A tree of the page's own (owned)
    // keeps its parent when the page lets go of it.
    void showTree(ZAV_TreeViewWidget *tree, bool owned = false);
    void releaseTree();
    ZAV_TreeViewWidget *tree() const;

protected:
    // Makes the node the tree's current item (ancestors expanded); null clears the selection.
    void selectNode(CfgNode *node);
    // The user (or a caller of the tree) made another node current; null for none.
    virtual void nodeChosen(CfgNode *node) = 0;
    QVBoxLayout *treeLayout() const;

private:
    void currentIndexChanged(const QModelIndex &index);

    QVBoxLayout *m_pTreeLayout;
    QPointer<ZAV_TreeViewWidget> m_pTree;
    QMetaObject::Connection m_connection;
    bool m_owned = false;
};
