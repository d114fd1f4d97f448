/*
 * Joins a node reference and the trigger interface in one object, so that an item's data change
 * can stand where an action expects its trigger. The object points to its action without owning
 * it, and the action points back, so both ends must change together.
 */
#pragma once

#include "cfgtriggerinterface.h"

#include <configlib/cfgactionreference.h>

#include <QPointer>

class CfgNode;

// Item trigger: a reference (type 28) on the item whose data change fires
// the action. It serves one action.
class TriggerReference : public CfgActionReference, public CfgTriggerInterface
{
    Q_OBJECT

public:
    TriggerReference(SubscriptionInfo *subscription,
                     tagNodeReferenceType type = NodeReferenceType_ItemTrigger,
                     QObject *parent = nullptr);
    ~TriggerReference() override;

    // Switches a whole reference type on or off, for existing and later objects alike; setStatus
    // concerns one object.
    static void SetActive(tagNodeReferenceType type, bool active);
    static bool IsActive(tagNodeReferenceType type);

    void setStatus(bool status);
    bool getStatus() const;

    // "<item id>_<subscription id>", or the item id without subscription.
    QString getId() const override;
    int getType() const override;
    tagEnumStatusCode getStatusBarText(QString &text) const override;
    QString getTooltipText() const override;
    void setAction(Action *action) override;
    void removeAction(Action *action) override;
    QList<Action *> getActions() const override;
    Action *getAction() const;

    // Null if no item was remembered, after resetOwnerNodeCopy, or once the node is deleted.
    CfgNode *getOwnerNodeCopy() const;
    void resetOwnerNodeCopy();

    TriggerReference *clone() const override;
    tagEnumStatusCode serialize(QString &text) const override;
    tagEnumStatusCode getDetailedInfo(QString &text) const override;
    bool getIsActive(tagNodeReferenceType type) const override;

private:
    CfgNode *itemNode() const;

    // Not owned; the destructor clears the action's pointer back to this object.
    Action *m_action = nullptr;
    bool m_status = true;
    // QPointer turns null when the node is deleted, so no dangling pointer stays behind.
    QPointer<CfgNode> m_ownerNodeCopy;
};
