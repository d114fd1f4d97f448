/*
 * Stores a condition's id and display name; replacing the display name emits no signal, so
 * observers are not told.
 */
#include "conditioninfo.h"

ConditionInfo::ConditionInfo(const QString &id, const QString &displayName, QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_displayName(displayName)
{
}

QString ConditionInfo::getId() const
{
    return m_id;
}

QString ConditionInfo::getDisplayName() const
{
    return m_displayName;
}

void ConditionInfo::setDisplayName(const QString &displayName)
{
    m_displayName = displayName;
}
