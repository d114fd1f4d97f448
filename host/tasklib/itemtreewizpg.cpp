/*
 * Borrows a tree view for a wizard page and reports the node the user makes current. Showing a
 * tree first lets go of the previous one, then puts the new one into the layout and listens to its
 * selection. Subclasses receive the choice through nodeChosen.
 */
#include "itemtreewizpg.h"

#include "taskhandler.h"

#include <configlib/basetreemodel.h>
#include <configlib/treemodel.h>
#include <widgetlib/zav_treeviewwidget.h>

#include <QVBoxLayout>

ItemTreeWizPg::ItemTreeWizPg(int id, TaskWizard *wizard)
    : TaskWizardPage(id, wizard)
    , m_pTreeLayout(new QVBoxLayout)
{
    m_pTreeLayout->setContentsMargins(0, 0, 0, 0);
}

void ItemTreeWizPg::showTree(ZAV_TreeViewWidget *tree, bool owned)
{
    if (tree == m_pTree)
        return;
    // This must come before the members change, because releasing works on the old tree and its
    // owned flag.
    releaseTree();
    m_pTree = tree;
    m_owned = owned;
    if (!tree)
        return;
    m_pTreeLayout->addWidget(tree);
    tree->show();
    m_connection = connect(tree, &ZAV_TreeViewWidget::selectedIndexChangedSignal, this,
                           &ItemTreeWizPg::currentIndexChanged);
}

void ItemTreeWizPg::releaseTree()
{
    disconnect(m_connection);
    // A tree that has meanwhile moved to another parent is left alone; only the connection and the
    // pointer are dropped.
    if (m_pTree && isAncestorOf(m_pTree)) {
        m_pTreeLayout->removeWidget(m_pTree);
        m_pTree->hide();
        if (!m_owned)
            m_pTree->setParent(nullptr);
    }
    m_pTree = nullptr;
}

ZAV_TreeViewWidget *ItemTreeWizPg::tree() const
{
    return m_pTree;
}

void ItemTreeWizPg::selectNode(CfgNode *node)
{
    if (!m_pTree)
        return;
    auto *model = qobject_cast<TreeModel *>(m_pTree->model());
    if (!node || !model) {
        m_pTree->clearSelection();
        return;
    }
    if (TaskHandler *handler = taskHandler()) {
        handler->selectNodeInView(node, model, m_pTree);
        return;
    }
    m_pTree->setCurrentIndex(model->getIndexOfNode(node));
}

QVBoxLayout *ItemTreeWizPg::treeLayout() const
{
    return m_pTreeLayout;
}

void ItemTreeWizPg::currentIndexChanged(const QModelIndex &index)
{
    if (m_loading || !m_pTree)
        return;
    auto *model = qobject_cast<BaseTreeModel *>(m_pTree->model());
    // An index is turned into a node only by a BaseTreeModel; with another model the subclass gets
    // null.
    nodeChosen(model ? model->getNodeOfIndex(index) : nullptr);
}
