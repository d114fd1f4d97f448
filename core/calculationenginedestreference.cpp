/*
 * Tells whether the action behind a destination is live, describes the destination for display,
 * and makes copies that remember the node they came from. State and text are worked out on each
 * call from the action and the subscription, so nothing here needs refreshing. A clone gets no
 * action from copyData and counts as inactive until setAction is called.
 */
#include "calculationenginedestreference.h"

#include "calculationengineaction.h"

#include <configlib/cfgnode.h>
#include <configlib/subscriptioninfo.h>

CalculationEngineDestReference::CalculationEngineDestReference(SubscriptionInfo *subscription)
    : CfgActionReference(subscription, NodeReferenceType_PreprocessingDestination, nullptr)
{
}

CalculationEngineDestReference::~CalculationEngineDestReference()
{
    // The action's pointer is cleared here because QPointer would do it only in QObject's
    // destructor, after this part is gone. An action that already holds another reference keeps
    // it.
    CalculationEngineAction *action = m_action;
    m_action = nullptr;
    if (action && action->m_destinationReference == this)
        action->m_destinationReference = nullptr;
}

CalculationEngineDestReference *CalculationEngineDestReference::clone() const
{
    auto *copy = new CalculationEngineDestReference(nullptr);
    copy->copyData(*this);
    return copy;
}

tagEnumStatusCode CalculationEngineDestReference::serialize(QString &text) const
{
    text.clear();
    return EnumStatusCode_Good;
}

tagEnumStatusCode CalculationEngineDestReference::getDetailedInfo(QString &text) const
{
    text.clear();
    SubscriptionInfo *subscription = getSubscriptionInfo();
    // Otherwise the text stays empty, and the status is still good.
    if (getIsSerializeable() && subscription) {
        text = tr("Preprocessing Engine - Item Destination    Update rate: %1", "ZAV_STRING_ID_01531")
                   .arg(subscription->getDisplayUpdateRate());
    }
    return EnumStatusCode_Good;
}

bool CalculationEngineDestReference::getIsActive(tagNodeReferenceType type) const
{
    return type == getType() && m_action && m_action->isEngineActive() && m_action->getIsActive();
}

// The source's current node wins over its remembered one, so a copy of a copy without a node still
// leads to the first node. If the source has neither, the node remembered here stays.
void CalculationEngineDestReference::copyData(const CalculationEngineDestReference &other)
{
    if (CfgNode *node = other.getOwnerNode())
        m_ownerNodeCopy = node;
    else if (other.m_ownerNodeCopy)
        m_ownerNodeCopy = other.m_ownerNodeCopy;
    CfgActionReference::copyData(static_cast<const CfgActionReference &>(other));
}

CalculationEngineAction *CalculationEngineDestReference::getAction() const
{
    return m_action;
}

void CalculationEngineDestReference::setAction(CalculationEngineAction *action)
{
    m_action = action;
}

CfgNode *CalculationEngineDestReference::getOwnerNodeCopy() const
{
    return m_ownerNodeCopy;
}
