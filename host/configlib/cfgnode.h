#pragma once

#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QString>

#include "cfgnodereference.h"
#include "orderedpointerset.h"

#include <interfaces/enumstatuscode.h>
#include <interfaces/nodetypes.h>

class CfgRoot;

// A node of the address space. A node owns its children and the references registered with it.
class CfgNode : public QObject
{
    Q_OBJECT
    // Where the node stands among its parent's children.
    int m_placeInParent = 0;

public:
    // In the order they were added; leaving is constant time, however many siblings stay.
    using Children = OrderedPointerSet<CfgNode, &CfgNode::m_placeInParent>;

    explicit CfgNode(const QString &name = QString());
    ~CfgNode() override;

    QString getName() const;
    void setName(const QString &name);
    virtual QString getDisplayText() const;

    CfgNode *getParent() const;
    CfgRoot *getRoot() const;
    const Children &getChildren() const;
    int getChildCount() const;
    // getChild and indexOfChild take constant time unless children left from among the others
    // (then linear, until the gaps are closed).
    CfgNode *getChild(int index) const;
    CfgNode *getChildByName(const QString &name) const;
    int indexOfChild(const CfgNode *child) const;
    // Takes ownership; fails for null, for this node or one of its ancestors, and for a node
    // that already has a parent.
    tagEnumStatusCode addChild(CfgNode *child);
    // Gives the child back to the caller; null when it is not a child of this node.
    CfgNode *takeChild(CfgNode *child);

    // The names from the data source down, joined by "."; without the data source's name when
    // withDataSource is false. Empty for the root and for nodes outside a data source.
    virtual QString getItemId(bool withDataSource = true) const;
    virtual tagNodeAccessRights getAccessRights() const;
    bool isReadable() const;
    bool isWritable() const;
    virtual bool acceptsReferenceType(tagNodeReferenceType type) const;
    virtual bool isTypeRestricted() const;
    virtual bool acceptsAnyType() const;

    // Takes ownership of the reference. Adding a reference that another node holds fails.
    tagEnumStatusCode addReference(CfgNodeReference *reference);
    // Gives the reference back to the caller without deleting it.
    tagEnumStatusCode removeReference(CfgNodeReference *reference);
    QList<CfgNodeReference *> getReferences() const;
    QList<CfgNodeReference *> getReferences(tagNodeReferenceType type) const;
    bool hasReferences(tagNodeReferenceType type) const;
    // Whether a node below this one holds a reference of the type.
    bool hasChildReferences(tagNodeReferenceType type) const;
    // Tell the views that the references of the type changed on this node, or below the
    // ancestors of this node.
    void updateReferences(tagNodeReferenceType type);
    void updateParentReference(tagNodeReferenceType type);
    // Reports a change of this node the way callers report a changed item: nodeChanged with
    // its parent (itself for a top node) and NodeChangeType_Changed. These three report once
    // per batch inside a CfgChangeBatch.
    void reportChanged();

    // "UI4", "UI4[]", "Any" for 0; an empty text for 255 and for unknown codes.
    static QString DataTypeToString(const tagNodeDataType &dataType);
    // The exact inverse of DataTypeToString; false (and dataType untouched) for any other text.
    static bool DataTypeFromString(const QString &text, tagNodeDataType &dataType);
    // An empty text for no access and for unknown values.
    static QString AccessRightsToTranslatedString(int accessRights);
    static QString ObjectTypeToTranslatedString(int objectType);

signals:
    // A change of node (its own or of its subtree; NodeChangeType in change). Children pass
    // their notifications on to their parent, so the root hears of every change.
    void nodeChanged(CfgNode *node, int change);
    void referencesUpdated(CfgNode *node, int referenceType);
    // Emitted by the top node of a tree (the root) each time a reference is registered with
    // (NodeChangeType_Added) or taken off (NodeChangeType_Removed) a node of the tree.
    void treeReferenceChanged(CfgNode *node, int referenceType, int change);

private:
    void forgetReference(CfgNodeReference *reference);
    void announceReference(tagNodeReferenceType type, NodeChangeType change);

    friend class CfgChangeBatch;
    friend class CfgNodeReference;

    QString m_name;
    CfgNode *m_parent = nullptr;
    Children m_children;
    // Hashed, so that finding an item id costs one lookup per level.
    QMultiHash<QString, CfgNode *> m_childrenByName;
    OrderedPointerSet<CfgNodeReference, &CfgNodeReference::m_placeInOwner> m_references;
    // Its place among the nodes with reports in the open CfgChangeBatch; 0 for none.
    int m_placeInBatch = 0;
};
