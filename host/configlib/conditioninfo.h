/*
 * Pairs a fixed id with a replaceable display name in a QObject that a parent can own.
 */
#pragma once

#include <QObject>
#include <QString>

// A condition under which an action runs.
class ConditionInfo : public QObject
{
    Q_OBJECT
public:
    ConditionInfo(const QString &id, const QString &displayName, QObject *parent = nullptr);

    QString getId() const;
    QString getDisplayName() const;
    void setDisplayName(const QString &displayName);

private:
    // Set by the constructor alone.
    QString m_id;
    QString m_displayName;
};
