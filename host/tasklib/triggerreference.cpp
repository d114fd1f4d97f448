/*
 * Makes a reference on an item act as the trigger of a single action. Id, status text and tooltip
 * all find the item through itemNode, so they also work for a clone that knows its item only by
 * m_ownerNodeCopy. Whether the trigger is active depends on a switch shared by all references of a
 * type, on the object's own status and on its action. setAction, removeAction and the destructor
 * keep the link to the action in step.
 */
#include "triggerreference.h"

#include "action.h"

#include <configlib/cfgitem.h>

#include <QHash>

namespace {
QHash<int, bool> &activeTypes()
{
    // Created on first use, so it does not depend on the initialization order of other statics.
    // There is one table for the whole process.
    static QHash<int, bool> types;
    return types;
}
}

TriggerReference::TriggerReference(SubscriptionInfo *subscription, tagNodeReferenceType type,
                                   QObject *parent)
    : CfgActionReference(subscription, type, parent)
{
}

TriggerReference::~TriggerReference()
{
    // An action that has been given another trigger in the meantime keeps it.
    if (m_action && m_action->getTriggerInterface() == static_cast<CfgTriggerInterface *>(this))
        m_action->setTriggerInterface(nullptr);
}

void TriggerReference::SetActive(tagNodeReferenceType type, bool active)
{
    activeTypes().insert(type, active);
}

bool TriggerReference::IsActive(tagNodeReferenceType type)
{
    // A type that was never set counts as active.
    return activeTypes().value(type, true);
}

void TriggerReference::setStatus(bool status)
{
    m_status = status;
}

bool TriggerReference::getStatus() const
{
    return m_status;
}

CfgNode *TriggerReference::itemNode() const
{
    // The owner node comes first; the remembered node is used only without one, and may be null
    // too.
    if (CfgNode *node = getOwnerNode())
        return node;
    return m_ownerNodeCopy;
}

QString TriggerReference::getId() const
{
    CfgNode *node = itemNode();
    if (!node)
        return QString();
    QString id = node->getItemId(true);
    // The suffix separates triggers on the same item that belong to different subscriptions.
    // Without an item the id is empty, even with a subscription.
    if (SubscriptionInfo *subscription = getSubscriptionInfo())
        id += QLatin1Char('_') + subscription->getId();
    return id;
}

int TriggerReference::getType() const
{
    return TriggerType_Item;
}

tagEnumStatusCode TriggerReference::getStatusBarText(QString &text) const
{
    CfgNode *node = itemNode();
    if (!node) {
        text = tr("Item trigger without item.");
        return EnumStatusCode_Bad;
    }
    text = tr("Item trigger: %1.").arg(node->getItemId(true));
    return EnumStatusCode_Good;
}

QString TriggerReference::getTooltipText() const
{
    CfgNode *node = itemNode();
    if (!node)
        return QString();
    QString text = tr("Data change of %1").arg(node->getItemId(true));
    if (SubscriptionInfo *subscription = getSubscriptionInfo())
        text += tr(", update rate %1").arg(subscription->getDisplayUpdateRate());
    return text;
}

// One action per item trigger: an action that loses it forgets it too.
void TriggerReference::setAction(Action *action)
{
    if (m_action == action)
        return;
    // m_action is changed before the old action is told. If that leads back to removeAction with
    // the old action, the comparison there fails and the new link stays.
    Action *old = m_action;
    m_action = action;
    if (old && old->getTriggerInterface() == static_cast<CfgTriggerInterface *>(this))
        old->setTriggerInterface(nullptr);
}

void TriggerReference::removeAction(Action *action)
{
    // A call for an action that is not the current one has no effect. The action's own trigger
    // pointer is not touched here.
    if (m_action == action)
        m_action = nullptr;
}

QList<Action *> TriggerReference::getActions() const
{
    return m_action ? QList<Action *>{m_action} : QList<Action *>();
}

Action *TriggerReference::getAction() const
{
    return m_action;
}

CfgNode *TriggerReference::getOwnerNodeCopy() const
{
    return m_ownerNodeCopy;
}

void TriggerReference::resetOwnerNodeCopy()
{
    m_ownerNodeCopy = nullptr;
}

TriggerReference *TriggerReference::clone() const
{
    // The copy is made without parent, so the caller has to take care of it. It starts without
    // action, and it remembers the item that itemNode finds for the original.
    auto *copy = new TriggerReference(nullptr, CfgNodeReference::getType());
    copy->CfgActionReference::copyData(static_cast<const CfgActionReference &>(*this));
    copy->m_ownerNodeCopy = itemNode();
    copy->m_status = m_status;
    return copy;
}

tagEnumStatusCode TriggerReference::serialize(QString &text) const
{
    // The item trigger is written as the trigger field of its action's line.
    text.clear();
    return EnumStatusCode_Good;
}

tagEnumStatusCode TriggerReference::getDetailedInfo(QString &text) const
{
    text.clear();
    // A reference that is not serializeable gives an empty text, still with good status.
    if (getIsSerializeable())
        text = tr("Item Trigger    Update rate: %1").arg(getSubscriptionInfo()->getDisplayUpdateRate());
    return EnumStatusCode_Good;
}

bool TriggerReference::getIsActive(tagNodeReferenceType type) const
{
    // False for a type other than the reference's own. Without an action, the type switch and the
    // status decide alone.
    return type == CfgNodeReference::getType() && IsActive(type) && m_status
        && (!m_action || m_action->getIsActive());
}
