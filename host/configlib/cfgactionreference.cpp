/*
 * Extends a node reference with a subscription and a condition and carries both through clone,
 * copy and reset; the subscription also decides whether the reference is serializable and has
 * detail text.
 */
#include "cfgactionreference.h"

CfgActionReference::CfgActionReference(SubscriptionInfo *subscription, tagNodeReferenceType type,
                                       QObject *parent)
    : CfgNodeReference(type, parent)
    , m_subscription(subscription)
{
}

SubscriptionInfo *CfgActionReference::getSubscriptionInfo() const
{
    return m_subscription;
}

void CfgActionReference::setSubscriptionInfo(SubscriptionInfo *subscription)
{
    m_subscription = subscription;
}

void CfgActionReference::setConditionInfo(ConditionInfo *condition)
{
    m_condition = condition;
}

CfgActionReference *CfgActionReference::clone() const
{
    // Starts empty and without a parent; copyData then makes it point to the same subscription and
    // condition, which are not duplicated.
    auto *copy = new CfgActionReference(nullptr, getType());
    copy->copyData(*this);
    return copy;
}

tagEnumStatusCode CfgActionReference::getDetailedInfo(QString &text) const
{
    text.clear();
    // This check also rules out a null subscription before it is used; otherwise text stays empty
    // and the status is still Good.
    if (getIsSerializeable())
        text = tr("Update rate: %1").arg(m_subscription->getDisplayUpdateRate());
    return EnumStatusCode_Good;
}

void CfgActionReference::reset()
{
    CfgNodeReference::reset();
    m_subscription = nullptr;
    m_condition = nullptr;
}

void CfgActionReference::copyData(const CfgNodeReference &other)
{
    // The cast selects the overload for action references. Another kind of reference fills only
    // the base data and leaves subscription and condition as they were.
    if (auto *actionReference = qobject_cast<const CfgActionReference *>(&other))
        copyData(*actionReference);
    else
        CfgNodeReference::copyData(other);
}

bool CfgActionReference::getIsSerializeable() const
{
    return CfgNodeReference::getIsSerializeable() && m_subscription;
}

void CfgActionReference::copyData(const CfgActionReference &other)
{
    CfgNodeReference::copyData(other);
    m_subscription = other.m_subscription;
    m_condition = other.m_condition;
}

ConditionInfo *CfgActionReference::getConditionInfo() const
{
    return m_condition;
}

QString CfgActionReference::getModifierInfo() const
{
    return QString();
}
