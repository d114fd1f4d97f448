#pragma once

#include <configlib/cfgactionreference.h>

// A placeholder that stands for several items, given by a wildcard pattern.
class WildcardReference : public CfgActionReference
{
    Q_OBJECT

public:
    WildcardReference(SubscriptionInfo *subscription, tagNodeReferenceType type,
                      QObject *parent = nullptr);
    ~WildcardReference() override;

    QString getWildcard() const;
    void setWildcard(const QString &wildcard);

    WildcardReference *clone() const override;

private:
    QString m_wildcard;
};
