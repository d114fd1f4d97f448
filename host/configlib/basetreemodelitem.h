#pragma once

#include <QStandardItem>

class CfgNode;

// An item of an address-space tree: it refers to one configuration node and counts the
// references of its model's type on that node and below it. What it shows is computed from
// the node when asked (BaseTreeModel::nodeData), so nothing is copied per item.
class BaseTreeModelItem : public QStandardItem
{
public:
    enum { Type = QStandardItem::UserType + 1 };

    explicit BaseTreeModelItem(CfgNode *node);

    // Null once the node has left the model.
    CfgNode *getNodeReference() const;
    // References of the model's type on the node, and on the nodes below it.
    int getOwnReferenceCount() const;
    int getChildReferenceCount() const;

    int type() const override;
    QVariant data(int role = Qt::UserRole + 1) const override;
    // Tells the views to show the item afresh.
    void refresh();

private:
    friend class BaseTreeModel;

    BaseTreeModelItem *parentItem() const;

    CfgNode *m_node;
    int m_ownReferences = 0;
    int m_childReferences = 0;
};
