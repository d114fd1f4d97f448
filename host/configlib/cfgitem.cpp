/*
 * Holds an item's data type, object type and access rights, and decides from them which references
 * the item may carry. The setters only store: none of them emits a change, so views hear of one
 * only when a caller reports it, for instance through CfgNode::reportChanged.
 */
#include "cfgitem.h"

#include "cfgdatasource.h"

// The restriction is derived once, here: any type but EnumNodeSimpleDataType_None starts
// restricted. A later setDataType leaves the flag as it is.
CfgItem::CfgItem(const QString &name, tagNodeObjectType objectType,
                 const tagNodeDataType &dataType, tagNodeAccessRights accessRights)
    : CfgNode(name)
    , m_objectType(objectType)
    , m_dataType(dataType)
    , m_accessRights(accessRights)
    , m_typeRestricted(dataType.dataType != EnumNodeSimpleDataType_None)
{
}

tagNodeDataType CfgItem::getDataType() const
{
    return m_dataType;
}

void CfgItem::setDataType(const tagNodeDataType &dataType)
{
    m_dataType = dataType;
}

tagNodeObjectType CfgItem::getObjectType() const
{
    return m_objectType;
}

tagNodeAccessRights CfgItem::getAccessRights() const
{
    return m_accessRights;
}

void CfgItem::setAccessRights(tagNodeAccessRights accessRights)
{
    m_accessRights = accessRights;
}

bool CfgItem::isNodeWithValue() const
{
    return m_objectType == NodeObjectType_Node && m_accessRights != NodeAccessRights_NoAccess;
}

tagEnumStatusCode CfgItem::getDisplayHierarchicalName(QString &name, bool withDataSource) const
{
    const QString id = getItemId(withDataSource);
    if (id.isEmpty())
        return EnumStatusCode_Bad;
    // Written only on success; on Bad the caller's name keeps its old value.
    name = id;
    return EnumStatusCode_Good;
}

bool CfgItem::isTypeRestricted() const
{
    return m_typeRestricted;
}

void CfgItem::setTypeRestricted(bool restricted)
{
    m_typeRestricted = restricted;
}

bool CfgItem::acceptsAnyType() const
{
    return m_acceptsAnyType;
}

void CfgItem::setAcceptsAnyType(bool acceptsAny)
{
    m_acceptsAnyType = acceptsAny;
}

bool CfgItem::acceptsReferenceType(tagNodeReferenceType type) const
{
    // Checked first, so a refusal wins over whatever the access rights would allow.
    if (m_refusedReferenceTypes.contains(type))
        return false;
    if (m_objectType == NodeObjectType_Node && m_accessRights == NodeAccessRights_NoAccess)
        return false;
    // A read-only tag thus takes a trigger but no destination, a write-only one the reverse.
    switch (type) {
    case NodeReferenceType_ItemTrigger:
    case NodeReferenceType_ExpressionPlaceholder:
    case NodeReferenceType_VariablePlaceholder:
        return isReadable();
    case NodeReferenceType_PreprocessingDestination:
        return isWritable();
    // The remaining types need no particular right: even a tag without access takes them unless
    // refused.
    default:
        return true;
    }
}

QList<int> CfgItem::getRefusedReferenceTypes() const
{
    return m_refusedReferenceTypes;
}

void CfgItem::setRefusedReferenceTypes(const QList<int> &types)
{
    m_refusedReferenceTypes = types;
}
