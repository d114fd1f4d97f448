#pragma once

#include <QObject>
#include <QString>

// A subscription of items: its id and its update rate in milliseconds.
class SubscriptionInfo : public QObject
{
    Q_OBJECT
public:
    explicit SubscriptionInfo(const QString &id, unsigned int updateRate, QObject *parent = nullptr);

    QString getId() const;
    unsigned int getUpdateRate() const;
    void setUpdateRate(unsigned int updateRate);
    // "1000 ms": the form the update-rate editors show.
    QString getDisplayUpdateRate() const;

private:
    QString m_id;
    unsigned int m_updateRate;
};
