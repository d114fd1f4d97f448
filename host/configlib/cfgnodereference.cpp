/*
 * Links a reference to its owning node and supplies the base behaviour that subclasses override.
 * CfgNode sets and clears m_ownerNode; here it serves to unregister on destruction and to announce
 * a change of type.
 */
#include "cfgnodereference.h"

#include "cfgnode.h"

CfgNodeReference::CfgNodeReference(tagNodeReferenceType type, QObject *parent)
    : QObject(parent)
    , m_type(type)
{
}

CfgNodeReference::~CfgNodeReference()
{
    // Null when the node is itself deleting the reference or has given it back.
    if (m_ownerNode)
        m_ownerNode->forgetReference(this);
}

CfgNode *CfgNodeReference::getOwnerNode() const
{
    return m_ownerNode;
}

tagNodeReferenceType CfgNodeReference::getType() const
{
    return m_type;
}

void CfgNodeReference::setIsSerializeable(bool serializeable)
{
    m_serializeable = serializeable;
}

CfgNodeReference *CfgNodeReference::clone() const
{
    // Builds the base class, so a subclass with data of its own has to override clone.
    auto *copy = new CfgNodeReference(m_type);
    copy->copyData(*this);
    return copy;
}

tagEnumStatusCode CfgNodeReference::serialize(QString &text) const
{
    text.clear();
    return EnumStatusCode_Good;
}

tagEnumStatusCode CfgNodeReference::getDetailedInfo(QString &text) const
{
    text.clear();
    return EnumStatusCode_Good;
}

void CfgNodeReference::reset()
{
}

void CfgNodeReference::copyData(const CfgNodeReference &other)
{
    // The owner is not copied: a copy is registered on its own, if at all.
    if (m_ownerNode && m_type != other.m_type) {
        // Its node's observers count references by type.
        m_ownerNode->announceReference(m_type, NodeChangeType_Removed);
        // Changed between the two announcements, so a trigger turned placeholder lowers the one
        // count and raises the other.
        m_type = other.m_type;
        m_ownerNode->announceReference(m_type, NodeChangeType_Added);
    }
    // Does the work for an unregistered reference; for a registered one the types already agree
    // here.
    m_type = other.m_type;
    m_serializeable = other.m_serializeable;
}

bool CfgNodeReference::getIsSerializeable() const
{
    return m_serializeable;
}

bool CfgNodeReference::getIsActive(tagNodeReferenceType type) const
{
    return type == m_type;
}
