/*
 * Mirrors a configuration tree as rows and computes what they show from the nodes on demand.
 * addRootItem() builds the rows of a whole subtree and connects the top node's signals; from then
 * on hierarchyChanged() inserts, removes or refreshes rows and referenceChanged() adjusts the
 * reference counts. Nodes are matched to rows through getItemOfNode(), and changes to nodes
 * without a row are ignored. The filtered data types affect only the colour and tool tip that
 * nodeData() returns, never which rows exist.
 */
#include "treemodel.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPalette>

#include "basetreemodelitem.h"
#include "cfgitem.h"
#include "cfgroot.h"

namespace {

// A tag, a property or a node with value: what has a data type to compare.
const CfgItem *dataItem(const CfgNode *node)
{
    // The cast gives null for a null node and for other node classes, so callers need no check of
    // their own.
    const auto *item = qobject_cast<const CfgItem *>(node);
    if (item && item->getObjectType() == NodeObjectType_Node && !item->isNodeWithValue())
        return nullptr;
    return item;
}

} // namespace

TreeModel::TreeModel(const QString &caption, tagNodeReferenceType referenceType, bool showItemIds,
                     QObject *parent)
    : BaseTreeModel(caption, referenceType, parent)
    , m_showItemIds(showItemIds)
{
}

void TreeModel::addRootItem(CfgNode *node)
{
    if (!node || node->getParent() || getItemOfNode(node))
        return;
    appendRow(createItems(node));
    // A root tells of its own end while it is whole; another top node only by destroyed().
    if (auto *root = qobject_cast<CfgRoot *>(node))
        connect(root, &CfgRoot::hierarchyChangedSignal, this, &TreeModel::rootHierarchyChanged);
    else
        connect(node, &CfgNode::nodeChanged, this, &TreeModel::hierarchyChanged);
    connect(node, &CfgNode::treeReferenceChanged, this, &TreeModel::referenceChanged);
    // The node is gone by then: its address is only a key.
    connect(node, &QObject::destroyed, this, [this, node] {
        if (BaseTreeModelItem *item = getItemOfNode(node))
            removeItems(item);
    });
}

void TreeModel::setFilteredDataTypes(const QList<int> &dataTypes)
{
    // Sorting and removing duplicates makes lists with the same codes compare equal: {11, 4, 11}
    // becomes {4, 11}, and setting {4, 11} afterwards refreshes nothing.
    QList<int> sorted = dataTypes;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted == m_filteredDataTypes)
        return;
    m_filteredDataTypes = sorted;
    // Only these two roles depend on the filter in nodeData(), so the other roles need no update.
    refreshAll({Qt::ForegroundRole, Qt::ToolTipRole});
}

void TreeModel::setFilteredDataTypes(const QList<tagEnumNodeSimpleDataType> &dataTypes)
{
    QList<int> codes;
    codes.reserve(dataTypes.size());
    for (tagEnumNodeSimpleDataType type : dataTypes)
        codes.append(type);
    setFilteredDataTypes(codes);
}

QList<int> TreeModel::getFilteredDataTypes() const
{
    return m_filteredDataTypes;
}

bool TreeModel::matchesFilteredDataTypes(const CfgNode *node) const
{
    const CfgItem *item = dataItem(node);
    if (!item || m_filteredDataTypes.isEmpty()
        || m_filteredDataTypes.contains(EnumNodeSimpleDataType_None))
        return true;
    int code = item->getDataType().dataType;
    // An item without a type that accepts any type passes only if the list holds Any. One that
    // does not accept any type keeps the code None and fails, because a list with None has already
    // returned true above.
    if (code == EnumNodeSimpleDataType_None && item->acceptsAnyType())
        code = EnumNodeSimpleDataType_Any;
    return m_filteredDataTypes.contains(code);
}

QString TreeModel::RootText()
{
    return tr("Address Space", "ZAV_STRING_ID_91100");
}

void TreeModel::retranslateRoot()
{
    // The texts are read when shown; the views only need to ask again.
    for (int row = 0; row < rowCount(); ++row) {
        if (auto *item = dynamic_cast<BaseTreeModelItem *>(this->item(row)))
            item->refresh();
    }
}

// Answers the roles that depend on the node and leaves the rest, as well as rows without a node,
// to the base class.
QVariant TreeModel::nodeData(const BaseTreeModelItem &item, int role) const
{
    const CfgNode *node = item.getNodeReference();
    if (!node)
        return BaseTreeModel::nodeData(item, role);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        if (qobject_cast<const CfgRoot *>(node))
            return RootText();
        const QString id = m_showItemIds ? node->getItemId() : QString();
        // A node without an item id falls back to its display text, so switching on item ids does
        // not leave its row blank.
        return id.isEmpty() ? node->getDisplayText() : id;
    }
    case Qt::ToolTipRole: {
        if (qobject_cast<const CfgRoot *>(node))
            return RootText();
        // The tool tip prefers the item id whatever m_showItemIds says, so the full id can be read
        // in a tree that shows names.
        QString text = node->getItemId();
        if (text.isEmpty())
            text = node->getDisplayText();
        if (const CfgItem *data = dataItem(node)) {
            const QString type = CfgNode::DataTypeToString(data->getDataType());
            if (!type.isEmpty())
                text += QStringLiteral(" (%1)").arg(type);
            if (!matchesFilteredDataTypes(node))
                text += QLatin1Char('\n')
                    + tr("The data type does not match the expected data types.",
                         "ZAV_STRING_ID_91101");
        }
        return text;
    }
    case Qt::ForegroundRole:
        if (!matchesFilteredDataTypes(node))
            return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        // An invalid variant leaves the colour to the view.
        return QVariant();
    default:
        return BaseTreeModel::nodeData(item, role);
    }
}

// Feeds the root's typed signal into the same handling that the int-based signal of another top
// node uses.
void TreeModel::rootHierarchyChanged(CfgNode *node, NodeChangeType change)
{
    hierarchyChanged(node, change);
}

// Added and removed nodes change the rows; any other change only makes an existing row read its
// data again.
void TreeModel::hierarchyChanged(CfgNode *node, int change)
{
    switch (change) {
    case NodeChangeType_Added:
        nodeAdded(node);
        break;
    case NodeChangeType_Removed:
        if (BaseTreeModelItem *item = getItemOfNode(node))
            removeItems(item);
        break;
    default:
        if (BaseTreeModelItem *item = getItemOfNode(node))
            item->refresh();
        break;
    }
}

void TreeModel::referenceChanged(CfgNode *node, int referenceType, int change)
{
    // The tree counts references of one type only; changes of other types must not touch the
    // counts.
    if (referenceType != getReferenceType())
        return;
    BaseTreeModelItem *item = getItemOfNode(node);
    if (!item)
        return;
    if (change == NodeChangeType_Added)
        countOwnReference(item, 1);
    else if (change == NodeChangeType_Removed)
        countOwnReference(item, -1);
}

void TreeModel::nodeAdded(CfgNode *node)
{
    // A node that already has a row is skipped, so an addition reported twice does not create a
    // second row.
    if (!node || getItemOfNode(node))
        return;
    CfgNode *parent = node->getParent();
    BaseTreeModelItem *parentItem = getItemOfNode(parent);
    if (!parentItem)
        return;
    // The rows follow the children; a new child is nearly always the last one.
    const auto &children = parent->getChildren();
    // Comparing with the last child avoids a search when many children are appended: for the fifth
    // of five children the row is 4 at once.
    int row = !children.isEmpty() && children.last() == node ? children.size() - 1
                                                            : parent->indexOfChild(node);
    // Rows and children may differ in number at this moment, so the row is limited to the valid
    // insert positions, and a result of -1 becomes 0.
    row = qBound(0, row, parentItem->rowCount());
    BaseTreeModelItem *item = createItems(node);
    // The new subtree may already carry references: 1 of its own and 2 below it give 3 for the
    // parent item to count.
    const int references = item->getOwnReferenceCount() + item->getChildReferenceCount();
    parentItem->insertRow(row, item);
    countChildReferences(parentItem, references);
}
