/*
 * Builds and maintains a one-column tree over configuration nodes and marks where references of
 * one type sit. createItems makes the items of a subtree and registers them in m_items, which the
 * lookups by node rely on; removeItems undoes both. Each item keeps two counters, its own
 * references and the sum of those on all items below it. nodeData turns them into bold and italic,
 * and findNextReference uses them to skip branches. A change in a subtree must therefore reach
 * every ancestor: the count methods and removeItems pass it up, while createItems counts only
 * within the new subtree.
 */
#include "basetreemodel.h"

#include <QFont>
#include <QMimeData>
#include <QVector>

#include "basetreemodelitem.h"
#include "cfgnode.h"

BaseTreeModel::BaseTreeModel(const QString &caption, tagNodeReferenceType referenceType,
                             QObject *parent)
    : QStandardItemModel(0, 1, parent)
    , m_referenceType(referenceType)
{
    setHorizontalHeaderLabels({caption});
}

BaseTreeModel::~BaseTreeModel() = default;

tagNodeReferenceType BaseTreeModel::getReferenceType() const
{
    return m_referenceType;
}

void BaseTreeModel::setMaskActionTypes(int mask)
{
    m_maskActionTypes = mask;
}

int BaseTreeModel::getMaskActionTypes() const
{
    return m_maskActionTypes;
}

void BaseTreeModel::retranslateHeaderString(const QString &caption)
{
    setHeaderData(0, Qt::Horizontal, caption);
}

CfgNode *BaseTreeModel::getNodeOfIndex(const QModelIndex &index) const
{
    // Also turns away an invalid index, whose model is null.
    if (index.model() != this)
        return nullptr;
    QStandardItem *item = itemFromIndex(index.sibling(index.row(), 0));
    return item && item->type() == BaseTreeModelItem::Type
        ? static_cast<BaseTreeModelItem *>(item)->getNodeReference()
        : nullptr;
}

BaseTreeModelItem *BaseTreeModel::getItemOfNode(const CfgNode *node) const
{
    return m_items.value(node, nullptr);
}

QModelIndex BaseTreeModel::getIndexOfNode(const CfgNode *node) const
{
    BaseTreeModelItem *item = getItemOfNode(node);
    return item ? item->index() : QModelIndex();
}

QModelIndex BaseTreeModel::findNextReference(const QModelIndex &index) const
{
    auto item = [this](const QModelIndex &at) {
        QStandardItem *standardItem = itemFromIndex(at);
        return standardItem && standardItem->type() == BaseTreeModelItem::Type
            ? static_cast<BaseTreeModelItem *>(standardItem)
            : nullptr;
    };
    // An index of another model becomes invalid here, so the search starts at the first row.
    // Column 0 is forced because FindNext visits only that column and compares its position with
    // the start.
    return FindNext(
        this, index.model() == this ? index.sibling(index.row(), 0) : QModelIndex(),
        [&](const QModelIndex &at) { return item(at) && item(at)->m_ownReferences > 0; },
        [&](const QModelIndex &at) { return item(at) && item(at)->m_childReferences > 0; });
}

// Walks with step, which goes to the first child if allowed, else to the next sibling, else to the
// next sibling of the nearest ancestor that has one. With top rows A, B, C without children and
// start B, the order is C, A, B, so start itself is tested last and can be the result.
QModelIndex BaseTreeModel::FindNext(const QAbstractItemModel *model, const QModelIndex &start,
                                    const std::function<bool(const QModelIndex &)> &matches,
                                    const std::function<bool(const QModelIndex &)> &descend)
{
    // Depth first; invalid past the last row.
    auto step = [&](const QModelIndex &index) -> QModelIndex {
        // The invisible root is entered without asking descend, which would otherwise be called
        // with an invalid index.
        if (model->rowCount(index) > 0 && (!index.isValid() || !descend || descend(index)))
            return model->index(0, 0, index);
        for (QModelIndex at = index; at.isValid(); at = at.parent()) {
            if (at.row() + 1 < model->rowCount(at.parent()))
                return model->index(at.row() + 1, 0, at.parent());
        }
        return {};
    };
    QModelIndex at = step(start);
    // An invalid start already begins at the first row, so one pass covers everything and no
    // second one is allowed.
    bool wrapped = !start.isValid();
    for (;;) {
        if (!at.isValid()) {
            // Reaching the end twice stops the search even if start is never met again, as when it
            // lies in a branch that descend refuses.
            if (wrapped)
                return {};
            wrapped = true;
            at = step(QModelIndex());
            if (!at.isValid())
                return {};
        }
        if (matches(at))
            return at;
        if (at == start)
            return {};
        at = step(at);
    }
}

QStringList BaseTreeModel::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData *BaseTreeModel::mimeData(const QModelIndexList &indexes) const
{
    QStringList ids;
    for (const QModelIndex &index : indexes) {
        const CfgNode *node = getNodeOfIndex(index);
        const QString id = node ? node->getItemId() : QString();
        // Nodes without an id add no blank line, and an id shared by several indexes is written
        // once.
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    // With null data the view starts no drag.
    if (ids.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setText(ids.join(QLatin1Char('\n')));
    return data;
}

Qt::DropActions BaseTreeModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

bool BaseTreeModel::canDropMimeData(const QMimeData *, Qt::DropAction, int, int,
                                    const QModelIndex &) const
{
    return false;
}

bool BaseTreeModel::dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &)
{
    return false;
}

QVariant BaseTreeModel::nodeData(const BaseTreeModelItem &item, int role) const
{
    const CfgNode *node = item.m_node;
    switch (role) {
    // QStandardItem reads its flags from this role as an int. A missing node must give a valid 0,
    // since an invalid QVariant would bring back the default flags, which include editing. The
    // node without a parent cannot be dragged.
    case Qt::UserRole - 1: {
        Qt::ItemFlags flags = Qt::NoItemFlags;
        if (node) {
            flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (node->getParent())
                flags |= Qt::ItemIsDragEnabled;
        }
        return int(flags);
    }
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node ? node->getDisplayText() : QString();
    case Qt::FontRole:
        if (item.m_ownReferences > 0 || item.m_childReferences > 0) {
            QFont font;
            font.setBold(item.m_ownReferences > 0);
            font.setItalic(item.m_childReferences > 0);
            return font;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

// Needs a non-null node. The top item belongs to the caller until it is inserted in the model.
BaseTreeModelItem *BaseTreeModel::createItems(CfgNode *node)
{
    auto *top = new BaseTreeModelItem(node);
    // Breadth first; the rows of an item go in at once, before it is in the model.
    QVector<BaseTreeModelItem *> created{top};
    for (int i = 0; i < created.size(); ++i) {
        BaseTreeModelItem *item = created.at(i);
        CfgNode *itemNode = item->m_node;
        m_items.insert(itemNode, item);
        item->m_ownReferences = itemNode->getReferences(m_referenceType).size();
        const auto &children = itemNode->getChildren();
        if (children.isEmpty())
            continue;
        QList<QStandardItem *> rows;
        rows.reserve(children.size());
        for (CfgNode *child : children) {
            auto *childItem = new BaseTreeModelItem(child);
            rows.append(childItem);
            created.append(childItem);
        }
        item->appendRows(rows);
    }
    // Children stand after their parents in created, so going backwards completes each item's sum
    // before it is added to its parent. In a chain with 0, 1 and 2 own references, the middle item
    // gets 2 and the top 2 + 1 = 3. Index 0 is left out because the top has no parent yet.
    for (int i = created.size() - 1; i > 0; --i) {
        BaseTreeModelItem *item = created.at(i);
        item->parentItem()->m_childReferences += item->m_ownReferences + item->m_childReferences;
    }
    return top;
}

void BaseTreeModel::removeItems(BaseTreeModelItem *item)
{
    QVector<QStandardItem *> pending{item};
    while (!pending.isEmpty()) {
        QStandardItem *next = pending.takeLast();
        if (next->type() == BaseTreeModelItem::Type) {
            auto *treeItem = static_cast<BaseTreeModelItem *>(next);
            m_items.remove(treeItem->m_node);
            // While the row is being removed, views may still ask the item for data; nodeData then
            // finds null instead of a node.
            treeItem->m_node = nullptr;
        }
        for (int row = 0; row < next->rowCount(); ++row)
            pending.append(next->child(row));
    }
    // Counts and parent are read now because removeRow deletes the item.
    const int references = item->m_ownReferences + item->m_childReferences;
    BaseTreeModelItem *parent = item->parentItem();
    // parent() is null for a top-level item, whose row belongs to the invisible root.
    QStandardItem *container = item->parent() ? item->parent() : invisibleRootItem();
    container->removeRow(item->row());
    if (parent && references)
        countChildReferences(parent, -references);
}

void BaseTreeModel::countOwnReference(BaseTreeModelItem *item, int delta)
{
    const int before = item->m_ownReferences;
    item->m_ownReferences = qMax(0, before + delta);
    if ((before > 0) != (item->m_ownReferences > 0))
        item->refresh();
    // Passes on the change that took effect, not delta: a count of 0 with delta -1 stays 0, and
    // the ancestors get 0.
    if (BaseTreeModelItem *parent = item->parentItem())
        countChildReferences(parent, item->m_ownReferences - before);
}

void BaseTreeModel::countChildReferences(BaseTreeModelItem *item, int delta)
{
    if (!delta)
        return;
    // The walk goes on to the top even where the mark stays the same, since the sums above change
    // too. Views are told only when a sum starts or stops being zero: 0 to 1 refreshes, 1 to 2
    // does not.
    for (; item; item = item->parentItem()) {
        const bool before = item->m_childReferences > 0;
        item->m_childReferences = qMax(0, item->m_childReferences + delta);
        if (before != (item->m_childReferences > 0))
            item->refresh();
    }
}

void BaseTreeModel::refreshAll(const QVector<int> &roles)
{
    QVector<QStandardItem *> parents{invisibleRootItem()};
    while (!parents.isEmpty()) {
        QStandardItem *parent = parents.takeLast();
        const int rows = parent->rowCount();
        if (!rows)
            continue;
        const QModelIndex parentIndex = parent == invisibleRootItem() ? QModelIndex() : parent->index();
        // One dataChanged can cover only rows of the same parent, so each group of siblings gets
        // its own signal.
        emit dataChanged(index(0, 0, parentIndex), index(rows - 1, 0, parentIndex), roles);
        for (int row = 0; row < rows; ++row) {
            if (parent->child(row)->hasChildren())
                parents.append(parent->child(row));
        }
    }
}
