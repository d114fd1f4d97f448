#pragma once

#include <functional>

#include <QHash>
#include <QStandardItemModel>

#include <interfaces/nodetypes.h>

class BaseTreeModelItem;
class CfgNode;

// The actions of an item tree, as bits of BaseTreeModel::setMaskActionTypes (what the model
// allows) and ZAV_TreeViewWidget::showButtons (which of those the tree offers as buttons).
// Other bits name nothing here.
enum TreeActionType {
    TreeAction_ExpandAll = 0x004,
    TreeAction_CollapseToFirstLevel = 0x008,
    TreeAction_ExpandCurrent = 0x010,
    TreeAction_NextReference = 0x020,
    TreeAction_Find = 0x040
};

// An address-space tree of one column. Each item refers to one configuration node; a node's
// item is found in constant time. The model marks the references of its own type: a node
// that holds one is shown bold, a node with one below it italic.
class BaseTreeModel : public QStandardItemModel
{
    Q_OBJECT

public:
    BaseTreeModel(const QString &caption, tagNodeReferenceType referenceType,
                  QObject *parent = nullptr);
    ~BaseTreeModel() override;

    tagNodeReferenceType getReferenceType() const;
    // All actions are allowed until a mask is set.
    void setMaskActionTypes(int mask);
    int getMaskActionTypes() const;
    void retranslateHeaderString(const QString &caption);

    // Null for an index of no item of this model.
    CfgNode *getNodeOfIndex(const QModelIndex &index) const;
    BaseTreeModelItem *getItemOfNode(const CfgNode *node) const;
    QModelIndex getIndexOfNode(const CfgNode *node) const;
    // The next item after index (depth first, wrapping around; from the start for an invalid
    // index) whose node holds a reference of the model's type; invalid when there is none.
    // Subtrees without references are skipped.
    QModelIndex findNextReference(const QModelIndex &index) const;
    // Depth first from the row after start (from the first row for an invalid start), around
    // once: the first index that matches. Rows below an index are searched only when descend
    // (if given) agrees.
    static QModelIndex FindNext(const QAbstractItemModel *model, const QModelIndex &start,
                                const std::function<bool(const QModelIndex &)> &matches,
                                const std::function<bool(const QModelIndex &)> &descend = {});

    // A drag carries the item ids of its nodes as plain text, one a line. Nothing is dropped.
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    // The user changed the configuration through the tree. The stand-in's trees do not edit
    // the configuration, so it is never emitted here.
    void configurationChanged();

protected:
    friend class BaseTreeModelItem;

    // What an item shows (display, tool tip, font, foreground, flags).
    virtual QVariant nodeData(const BaseTreeModelItem &item, int role) const;

    // Items for node and its subtree, registered but not yet in the model.
    BaseTreeModelItem *createItems(CfgNode *node);
    // Takes the item and its subtree out of the model and deletes them.
    void removeItems(BaseTreeModelItem *item);
    // A reference of the model's type came to (delta 1) or left (delta -1) the item's node.
    void countOwnReference(BaseTreeModelItem *item, int delta);
    // References below the item changed by delta; the marks follow up to the top.
    void countChildReferences(BaseTreeModelItem *item, int delta);
    // Every item tells the views of a change of the roles.
    void refreshAll(const QVector<int> &roles);

private:
    tagNodeReferenceType m_referenceType;
    int m_maskActionTypes = ~0;
    QHash<const CfgNode *, BaseTreeModelItem *> m_items;
};
