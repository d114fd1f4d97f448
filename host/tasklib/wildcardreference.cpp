/*
 * Adds a wildcard string to CfgActionReference and carries it along when a reference is cloned.
 */
#include "wildcardreference.h"

WildcardReference::WildcardReference(SubscriptionInfo *subscription, tagNodeReferenceType type,
                                     QObject *parent)
    : CfgActionReference(subscription, type, parent)
{
}

WildcardReference::~WildcardReference() = default;

QString WildcardReference::getWildcard() const
{
    return m_wildcard;
}

void WildcardReference::setWildcard(const QString &wildcard)
{
    m_wildcard = wildcard;
}

WildcardReference *WildcardReference::clone() const
{
    // The copy is created without a parent, so the caller has to take ownership. copyData receives
    // the base part only.
    auto *copy = new WildcardReference(nullptr, getType());
    copy->copyData(static_cast<const CfgActionReference &>(*this));
    copy->m_wildcard = m_wildcard;
    return copy;
}
