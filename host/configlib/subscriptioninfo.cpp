/*
 * Holds an id that is fixed at construction and a rate that can change; the display text is built
 * from the current rate at each call, so 250 gives "250 ms" when untranslated.
 */
#include "subscriptioninfo.h"

SubscriptionInfo::SubscriptionInfo(const QString &id, unsigned int updateRate, QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_updateRate(updateRate)
{
}

QString SubscriptionInfo::getId() const
{
    return m_id;
}

unsigned int SubscriptionInfo::getUpdateRate() const
{
    return m_updateRate;
}

void SubscriptionInfo::setUpdateRate(unsigned int updateRate)
{
    m_updateRate = updateRate;
}

QString SubscriptionInfo::getDisplayUpdateRate() const
{
    return QString::number(m_updateRate) + tr(" ms");
}
