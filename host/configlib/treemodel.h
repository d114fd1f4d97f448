#pragma once

#include <QList>

#include <interfaces/nodetypes.h>

#include "basetreemodel.h"

class CfgNode;

// The address space as a tree: a row for each node added with addRootItem and its subtree,
// kept in step with the configuration. The model follows the root's hierarchy changes and
// reference changes (one connection each), so no item outlives its node, and it marks the
// references of its type (see BaseTreeModel). Data items whose type the filtered data types do
// not take stay visible and selectable but are shown greyed, with a note in their tool tip.
class TreeModel : public BaseTreeModel
{
    Q_OBJECT

public:
    // caption is the column header; showItemIds shows each item by its item id
    // ("PLC1.Line1.Temperature") in place of its name.
    TreeModel(const QString &caption, tagNodeReferenceType referenceType, bool showItemIds = false,
              QObject *parent = nullptr);

    // The top of a tree (normally the configuration root: a node without parent) and its
    // subtree become a top-level row. Null, a node with a parent and a node already shown are
    // ignored.
    void addRootItem(CfgNode *node);

    // Codes the greyed marking compares with; 255 in the list, or an empty list, takes every
    // type. An item without data type that accepts any type counts as 0 (Any).
    void setFilteredDataTypes(const QList<int> &dataTypes);
    void setFilteredDataTypes(const QList<tagEnumNodeSimpleDataType> &dataTypes);
    QList<int> getFilteredDataTypes() const;
    // False only for a data item whose type the filtered data types do not take.
    bool matchesFilteredDataTypes(const CfgNode *node) const;

    // The text of the configuration root's row, in the current language.
    static QString RootText();
    void retranslateRoot();

protected:
    QVariant nodeData(const BaseTreeModelItem &item, int role) const override;

private:
    void rootHierarchyChanged(CfgNode *node, NodeChangeType change);
    void hierarchyChanged(CfgNode *node, int change);
    void referenceChanged(CfgNode *node, int referenceType, int change);
    void nodeAdded(CfgNode *node);

    bool m_showItemIds;
    QList<int> m_filteredDataTypes;
};
