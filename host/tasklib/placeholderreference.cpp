/*
 * Holds the state a placeholder adds to an action reference: its own status, item type and
 * property, and a remembered owner node. Whether it is active depends on this status together with
 * a switch per reference type that all instances share. Copying carries these values over and
 * remembers the source's node, so a detached copy still knows its item.
 */
#include "placeholderreference.h"

#include <configlib/cfgnode.h>

#include <QHash>

namespace {
// The table is built on first use, so calls made during static initialisation find it ready.
QHash<int, bool> &activeTypes()
{
    static QHash<int, bool> types;
    return types;
}
}

PlaceholderReference::PlaceholderReference(SubscriptionInfo *subscription,
                                           tagNodeReferenceType type, QObject *parent)
    : CfgActionReference(subscription, type, parent)
{
}

PlaceholderReference::~PlaceholderReference() = default;

void PlaceholderReference::SetActive(tagNodeReferenceType type, bool active)
{
    activeTypes().insert(type, active);
}

bool PlaceholderReference::IsActive(tagNodeReferenceType type)
{
    // A type never passed to SetActive counts as active.
    return activeTypes().value(type, true);
}

void PlaceholderReference::setStatus(bool status)
{
    m_status = status;
}

bool PlaceholderReference::getStatus() const
{
    return m_status;
}

void PlaceholderReference::setItemType(int itemType)
{
    m_itemType = itemType;
}

int PlaceholderReference::getItemType() const
{
    return m_itemType;
}

void PlaceholderReference::setItemProperty(int itemProperty)
{
    m_itemProperty = itemProperty;
}

int PlaceholderReference::getItemProperty() const
{
    return m_itemProperty;
}

CfgNode *PlaceholderReference::getOwnerNodeCopy() const
{
    return m_ownerNodeCopy;
}

void PlaceholderReference::setOwnerNodeCopy(CfgNode *node)
{
    m_ownerNodeCopy = node;
}

void PlaceholderReference::resetOwnerNodeCopy()
{
    m_ownerNodeCopy = nullptr;
}

PlaceholderReference *PlaceholderReference::clone() const
{
    // The copy has no parent, so the caller has to own it.
    auto *copy = new PlaceholderReference(nullptr, getType());
    copy->copyData(*this);
    return copy;
}

void PlaceholderReference::copyData(const CfgActionReference &other)
{
    // A call through the base type still copies the placeholder's own values if the source is one.
    if (auto *placeholder = qobject_cast<const PlaceholderReference *>(&other))
        copyData(*placeholder);
    else
        CfgActionReference::copyData(other);
}

void PlaceholderReference::copyData(const PlaceholderReference &other)
{
    // The node the source is attached to wins over its remembered one. If the source has neither,
    // this object keeps the node it remembered before.
    if (CfgNode *node = other.getOwnerNode())
        m_ownerNodeCopy = node;
    else if (other.m_ownerNodeCopy)
        m_ownerNodeCopy = other.m_ownerNodeCopy;
    m_status = other.m_status;
    m_itemType = other.m_itemType;
    m_itemProperty = other.m_itemProperty;
    // The qualified call bypasses the virtual override, which would find a placeholder again and
    // call this overload without end.
    CfgActionReference::copyData(static_cast<const CfgActionReference &>(other));
}

tagEnumStatusCode PlaceholderReference::serialize(QString &text) const
{
    // Placeholders are written inside their action's text statement.
    text.clear();
    return EnumStatusCode_Good;
}

tagEnumStatusCode PlaceholderReference::getDetailedInfo(QString &text) const
{
    text.clear();
    if (getIsSerializeable() && getSubscriptionInfo())
        text = tr("Placeholder    Update rate: %1").arg(getSubscriptionInfo()->getDisplayUpdateRate());
    return EnumStatusCode_Good;
}

bool PlaceholderReference::getIsActive(tagNodeReferenceType type) const
{
    return type == getType() && IsActive(getType()) && m_status;
}
