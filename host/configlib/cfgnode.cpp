/*
 * Keeps the address space as a tree and tells observers of its changes. The parent pointer, the
 * ordered set of children and the hash by name describe the same link and are changed together.
 * nodeChanged climbs from child to parent through signal connections, while reference
 * announcements are emitted directly by the top node. Reports of updates are offered to
 * CfgChangeBatch first and emitted at once only if it declines them.
 */
#include "cfgnode.h"

#include <QVarLengthArray>

#include "cfgchangebatch.h"
#include "cfgdatasource.h"
#include "cfgnodereference.h"
#include "cfgroot.h"

namespace {

struct DataTypeName {
    int code;
    const char *name;
};

// One table serves both directions of the conversion, so an entry added here can be written and
// read back alike. Names must stay unique, since the first match wins.
const DataTypeName dataTypeNames[] = {
    {EnumNodeSimpleDataType_Any, "Any"},       {EnumNodeSimpleDataType_UI1, "UI1"},
    {EnumNodeSimpleDataType_I1, "I1"},         {EnumNodeSimpleDataType_UI2, "UI2"},
    {EnumNodeSimpleDataType_I2, "I2"},         {EnumNodeSimpleDataType_UI4, "UI4"},
    {EnumNodeSimpleDataType_I4, "I4"},         {EnumNodeSimpleDataType_UI8, "UI8"},
    {EnumNodeSimpleDataType_I8, "I8"},         {EnumNodeSimpleDataType_R4, "R4"},
    {EnumNodeSimpleDataType_R8, "R8"},         {EnumNodeSimpleDataType_Bool, "Bool"},
    {EnumNodeSimpleDataType_String, "String"}, {EnumNodeSimpleDataType_Decimal, "Decimal"},
    {EnumNodeSimpleDataType_DateTime, "DateTime"},
};

const QString arraySuffix = QStringLiteral("[]");

} // namespace

CfgNode::CfgNode(const QString &name)
    : m_name(name)
{
}

// The order matters: pending reports, observers, children, references, and last the parent's
// lists, so that observers told of the removal still find the node in its place. Derived
// destructors have already run, so virtual calls made by observers reach CfgNode's own versions.
CfgNode::~CfgNode()
{
    if (m_placeInBatch)
        CfgChangeBatch::forget(this);
    // Observers drop the node while it is still whole.
    if (m_parent)
        emit m_parent->nodeChanged(this, NodeChangeType_Removed);
    // Children first: their references may point at actions that outlive this node.
    const QList<CfgNode *> children = m_children.takeAll();
    m_childrenByName.clear();
    for (CfgNode *child : children) {
        // Without a parent the child neither emits Removed nor looks for itself in the lists just
        // emptied. Observers hear one Removed for the whole subtree, naming its top.
        child->m_parent = nullptr;
        delete child;
    }
    const QList<CfgNodeReference *> references = m_references.takeAll();
    for (CfgNodeReference *reference : references) {
        // Without an owner the reference's destructor skips forgetReference, so no
        // treeReferenceChanged is emitted for it. Whoever counts references has to account for
        // these when the node is reported as Removed.
        reference->m_ownerNode = nullptr;
        delete reference;
    }
    if (m_parent) {
        m_parent->m_children.remove(this);
        m_parent->m_childrenByName.remove(m_name, this);
    }
}

QString CfgNode::getName() const
{
    return m_name;
}

void CfgNode::setName(const QString &name)
{
    if (m_name == name)
        return;
    // The hash entry moves while m_name still holds the old name, which is the key needed to find
    // it.
    if (m_parent) {
        m_parent->m_childrenByName.remove(m_name, this);
        m_parent->m_childrenByName.insert(name, this);
    }
    m_name = name;
    emit nodeChanged(this, NodeChangeType_Changed);
}

QString CfgNode::getDisplayText() const
{
    return m_name;
}

CfgNode *CfgNode::getParent() const
{
    return m_parent;
}

CfgRoot *CfgNode::getRoot() const
{
    const CfgNode *node = this;
    while (node->m_parent)
        node = node->m_parent;
    // Null when the top node is not a CfgRoot, as in a subtree that has not been added yet or was
    // taken out.
    return qobject_cast<CfgRoot *>(const_cast<CfgNode *>(node));
}

const CfgNode::Children &CfgNode::getChildren() const
{
    return m_children;
}

int CfgNode::getChildCount() const
{
    return m_children.size();
}

CfgNode *CfgNode::getChild(int index) const
{
    return m_children.at(index);
}

CfgNode *CfgNode::getChildByName(const QString &name) const
{
    auto it = m_childrenByName.constFind(name);
    if (it == m_childrenByName.cend())
        return nullptr;
    CfgNode *found = it.value();
    // QMultiHash keeps equal keys next to each other, so one step ahead shows whether the name is
    // shared. A unique name is answered without going through the children.
    if (++it == m_childrenByName.cend() || it.key() != name)
        return found;
    // Siblings sharing a name (only built in code; files refuse them): the first one.
    for (CfgNode *child : m_children) {
        if (child->m_name == name)
            return child;
    }
    return nullptr;
}

int CfgNode::indexOfChild(const CfgNode *child) const
{
    return m_children.indexOf(child);
}

tagEnumStatusCode CfgNode::addChild(CfgNode *child)
{
    if (!child || child->m_parent)
        return EnumStatusCode_BadInvalidArgument;
    // Starts at this node itself. A node placed below itself would make every climb to the top,
    // such as the one in getRoot, endless.
    for (const CfgNode *node = this; node; node = node->m_parent) {
        if (node == child)
            return EnumStatusCode_BadInvalidArgument;
    }
    child->m_parent = this;
    m_children.insert(child);
    m_childrenByName.insert(child->m_name, child);
    // Signal to signal: each ancestor re-emits the change in turn, with the node argument
    // unchanged.
    connect(child, &CfgNode::nodeChanged, this, &CfgNode::nodeChanged);
    // Sent once the lists agree, so observers can already look the child up. References the
    // subtree brings along are not announced one by one.
    emit nodeChanged(child, NodeChangeType_Added);
    return EnumStatusCode_Good;
}

CfgNode *CfgNode::takeChild(CfgNode *child)
{
    if (!child || child->m_parent != this)
        return nullptr;
    // Sent while the child is still linked, so observers can still ask for its item id and
    // position.
    emit nodeChanged(child, NodeChangeType_Removed);
    // Otherwise later changes of the former child would still climb this tree, and adding it back
    // would connect it twice and report each change twice.
    disconnect(child, &CfgNode::nodeChanged, this, &CfgNode::nodeChanged);
    m_children.remove(child);
    m_childrenByName.remove(child->m_name, child);
    child->m_parent = nullptr;
    return child;
}

// Called for every placeholder, trigger and destination a file names: the names are gathered
// bottom-up on the stack and written into one string of the final size.
QString CfgNode::getItemId(bool withDataSource) const
{
    // Pointers to the nodes' own names, not copies; up to 16 levels need no heap allocation.
    QVarLengthArray<const QString *, 16> names;
    const CfgNode *node = this;
    for (; node && !qobject_cast<const CfgDataSource *>(node); node = node->m_parent)
        names.append(&node->m_name);
    // The climb ran past the top without meeting a data source.
    if (!node)
        return QString();
    if (withDataSource)
        names.append(&node->m_name);
    if (names.isEmpty())
        return QString();
    // One dot fewer than there are names: PLC1.Line1.Temperature takes 2 + 4 + 5 + 11 = 22
    // characters.
    int size = names.size() - 1;
    for (const QString *name : qAsConst(names))
        size += name->size();
    QString id;
    id.reserve(size);
    // Index 0 is this node, gathered first, so counting down writes the topmost name first and
    // puts no dot after the last.
    for (int i = names.size() - 1; i >= 0; --i) {
        id += *names.at(i);
        if (i > 0)
            id += QLatin1Char('.');
    }
    return id;
}

tagNodeAccessRights CfgNode::getAccessRights() const
{
    return NodeAccessRights_NoAccess;
}

bool CfgNode::isReadable() const
{
    const tagNodeAccessRights rights = getAccessRights();
    return rights == NodeAccessRights_ReadOnly || rights == NodeAccessRights_ReadWrite;
}

bool CfgNode::isWritable() const
{
    const tagNodeAccessRights rights = getAccessRights();
    return rights == NodeAccessRights_WriteOnly || rights == NodeAccessRights_ReadWrite;
}

bool CfgNode::acceptsReferenceType(tagNodeReferenceType) const
{
    return false;
}

bool CfgNode::isTypeRestricted() const
{
    return false;
}

bool CfgNode::acceptsAnyType() const
{
    return false;
}

tagEnumStatusCode CfgNode::addReference(CfgNodeReference *reference)
{
    if (!reference)
        return EnumStatusCode_BadInvalidArgument;
    // Adding a reference twice succeeds without inserting or announcing it again.
    if (reference->m_ownerNode == this)
        return EnumStatusCode_Good;
    if (reference->m_ownerNode)
        return EnumStatusCode_BadInvalidArgument;
    reference->m_ownerNode = this;
    m_references.insert(reference);
    announceReference(reference->getType(), NodeChangeType_Added);
    return EnumStatusCode_Good;
}

tagEnumStatusCode CfgNode::removeReference(CfgNodeReference *reference)
{
    if (!reference || reference->m_ownerNode != this)
        return EnumStatusCode_BadInvalidArgument;
    forgetReference(reference);
    // With the owner cleared, the caller can delete the reference without it being unregistered a
    // second time.
    reference->m_ownerNode = nullptr;
    return EnumStatusCode_Good;
}

QList<CfgNodeReference *> CfgNode::getReferences() const
{
    // A separate list, so the caller may remove or delete references while going through it.
    return m_references.toList();
}

QList<CfgNodeReference *> CfgNode::getReferences(tagNodeReferenceType type) const
{
    QList<CfgNodeReference *> result;
    for (CfgNodeReference *reference : m_references) {
        if (reference->getType() == type)
            result.append(reference);
    }
    return result;
}

bool CfgNode::hasReferences(tagNodeReferenceType type) const
{
    for (const CfgNodeReference *reference : m_references) {
        if (reference->getType() == type)
            return true;
    }
    return false;
}

bool CfgNode::hasChildReferences(tagNodeReferenceType type) const
{
    // Stops at the first hit; without one, the whole subtree is walked.
    for (const CfgNode *child : m_children) {
        if (child->hasReferences(type) || child->hasChildReferences(type))
            return true;
    }
    return false;
}

void CfgNode::updateReferences(tagNodeReferenceType type)
{
    if (!CfgChangeBatch::defer(this, CfgChangeBatch::ReferencesUpdated, type))
        emit referencesUpdated(this, type);
}

void CfgNode::updateParentReference(tagNodeReferenceType type)
{
    if (CfgChangeBatch::defer(this, CfgChangeBatch::ParentReferencesUpdated, type))
        return;
    // This node is left out: each ancestor emits the signal about itself. The loop is needed
    // because referencesUpdated, unlike nodeChanged, is not connected from child to parent.
    for (CfgNode *node = m_parent; node; node = node->m_parent)
        emit node->referencesUpdated(node, type);
}

void CfgNode::reportChanged()
{
    // The signal starts at this node and climbs as usual; only its argument names the parent.
    if (!CfgChangeBatch::defer(this, CfgChangeBatch::Changed))
        emit nodeChanged(m_parent ? m_parent : this, NodeChangeType_Changed);
}

QString CfgNode::DataTypeToString(const tagNodeDataType &dataType)
{
    for (const DataTypeName &entry : dataTypeNames) {
        if (entry.code == dataType.dataType) {
            QString text = QLatin1String(entry.name);
            if (dataType.isArray)
                text += arraySuffix;
            return text;
        }
    }
    return QString();
}

bool CfgNode::DataTypeFromString(const QString &text, tagNodeDataType &dataType)
{
    QString name = text;
    const bool isArray = name.endsWith(arraySuffix);
    // "UI4[]" loses its last two characters and is looked up as "UI4" with isArray true. A bare
    // "[]" leaves an empty name, which matches no entry.
    if (isArray)
        name.chop(arraySuffix.size());
    for (const DataTypeName &entry : dataTypeNames) {
        if (name == QLatin1String(entry.name)) {
            dataType.dataType = entry.code;
            dataType.isArray = isArray;
            return true;
        }
    }
    return false;
}

QString CfgNode::AccessRightsToTranslatedString(int accessRights)
{
    switch (accessRights) {
    case NodeAccessRights_WriteOnly:
        return tr("Write only");
    case NodeAccessRights_ReadOnly:
        return tr("Read only");
    case NodeAccessRights_ReadWrite:
        return tr("Read and write");
    default:
        return QString();
    }
}

QString CfgNode::ObjectTypeToTranslatedString(int objectType)
{
    switch (objectType) {
    case NodeObjectType_Node:
        return tr("Node");
    case NodeObjectType_Tag:
        return tr("Tag");
    case NodeObjectType_Property:
        return tr("Property");
    default:
        return QString();
    }
}

// Shared by removeReference and the reference's destructor. In the second case the derived part is
// already gone, so only the non-virtual getType is called and the announcement carries the type,
// not the pointer. m_ownerNode is left for the caller to clear.
void CfgNode::forgetReference(CfgNodeReference *reference)
{
    m_references.remove(reference);
    announceReference(reference->getType(), NodeChangeType_Removed);
}

// Straight to the top: one connection there follows the whole tree, at the cost of the depth.
void CfgNode::announceReference(tagNodeReferenceType type, NodeChangeType change)
{
    CfgNode *top = this;
    while (top->m_parent)
        top = top->m_parent;
    // In a subtree that is not attached, the top is that subtree's own, and a listener on the root
    // hears nothing.
    emit top->treeReferenceChanged(this, type, change);
}
