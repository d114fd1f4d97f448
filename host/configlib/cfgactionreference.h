#pragma once

#include <QPointer>

#include "cfgnodereference.h"
#include "conditioninfo.h"
#include "subscriptioninfo.h"

// A node reference that belongs to an action: it carries the action's subscription.
// Subscriptions and conditions belong to the task handler; the reference only points to them
// and forgets them when they are destroyed.
class CfgActionReference : public CfgNodeReference
{
    Q_OBJECT
public:
    CfgActionReference(SubscriptionInfo *subscription, tagNodeReferenceType type,
                       QObject *parent = nullptr);

    SubscriptionInfo *getSubscriptionInfo() const;
    void setSubscriptionInfo(SubscriptionInfo *subscription);
    void setConditionInfo(ConditionInfo *condition);

    CfgActionReference *clone() const override;
    tagEnumStatusCode getDetailedInfo(QString &text) const override;
    void reset() override;
    void copyData(const CfgNodeReference &other) override;
    // Serializable only with a subscription: the update rate is part of what is written.
    bool getIsSerializeable() const override;

    virtual void copyData(const CfgActionReference &other);
    virtual ConditionInfo *getConditionInfo() const;
    virtual QString getModifierInfo() const;

private:
    QPointer<SubscriptionInfo> m_subscription;
    QPointer<ConditionInfo> m_condition;
};
