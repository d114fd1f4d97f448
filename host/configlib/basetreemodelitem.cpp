/*
 * Supplies the item's side of the tree: display requests go to the model, which computes the
 * answer from the node and the counters kept here.
 */
#include "basetreemodelitem.h"

#include "basetreemodel.h"

BaseTreeModelItem::BaseTreeModelItem(CfgNode *node)
    : m_node(node)
{
}

CfgNode *BaseTreeModelItem::getNodeReference() const
{
    return m_node;
}

int BaseTreeModelItem::getOwnReferenceCount() const
{
    return m_ownReferences;
}

int BaseTreeModelItem::getChildReferenceCount() const
{
    return m_childReferences;
}

int BaseTreeModelItem::type() const
{
    return Type;
}

QVariant BaseTreeModelItem::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
    case Qt::FontRole:
    case Qt::ForegroundRole:
    case Qt::UserRole - 1: // how QStandardItem keeps its flags
        // An item outside a model has no model(), so it answers from what QStandardItem itself
        // stores.
        if (const auto *treeModel = qobject_cast<const BaseTreeModel *>(model()))
            return treeModel->nodeData(*this, role);
        break;
    default:
        break;
    }
    return QStandardItem::data(role);
}

void BaseTreeModelItem::refresh()
{
    emitDataChanged();
}

BaseTreeModelItem *BaseTreeModelItem::parentItem() const
{
    QStandardItem *item = parent();
    // Null for a top-level item, which ends the model's walks up the tree.
    return item && item->type() == Type ? static_cast<BaseTreeModelItem *>(item) : nullptr;
}
