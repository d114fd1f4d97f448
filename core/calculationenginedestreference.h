#pragma once

#include <configlib/cfgactionreference.h>

#include <QPointer>

class CalculationEngineAction;
class CfgNode;

// Ties an action to its destination item (node reference type 30). Registered
// with, and owned by, the destination node; it and its action clear each
// other's pointer when one of them goes first.
class CalculationEngineDestReference : public CfgActionReference
{
    Q_OBJECT

public:
    explicit CalculationEngineDestReference(SubscriptionInfo *subscription);
    ~CalculationEngineDestReference() override;

    CalculationEngineDestReference *clone() const override;
    // The destination is written in the action's line, not by the reference.
    tagEnumStatusCode serialize(QString &text) const override;
    tagEnumStatusCode getDetailedInfo(QString &text) const override;
    bool getIsActive(tagNodeReferenceType type) const override;

    using CfgActionReference::copyData;
    virtual void copyData(const CalculationEngineDestReference &other);

    CalculationEngineAction *getAction() const;
    void setAction(CalculationEngineAction *action);
    CfgNode *getOwnerNodeCopy() const;

private:
    QPointer<CalculationEngineAction> m_action;
    QPointer<CfgNode> m_ownerNodeCopy;
};
