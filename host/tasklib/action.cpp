/*
 * Links an action to its condition, its subscription and the trigger that starts it, and passes
 * expression text to the TaskHandler for parsing and serializing. The link to the trigger runs
 * both ways: each change here also tells the trigger through setAction or removeAction. Without a
 * trigger, the getters answer TriggerType_None or an empty string.
 */
#include "action.h"

#include "actiontextblock.h"
#include "cfgtriggerinterface.h"
#include "taskhandler.h"
#include "triggerreference.h"

#include <configlib/cfgnode.h>
#include <configlib/error.h>

Action::Action(ConditionInfo *condition, QObject *parent)
    : QObject(parent)
    , m_condition(condition)
{
}

Action::~Action()
{
    // The trigger is only unlinked, not deleted. The member is cleared first, so that a call back
    // into this action during removeAction() finds no trigger.
    if (CfgTriggerInterface *trigger = m_trigger) {
        m_trigger = nullptr;
        trigger->removeAction(this);
    }
}

ConditionInfo *Action::getConditionInfo() const
{
    return m_condition;
}

void Action::setConditionInfo(ConditionInfo *condition)
{
    // Only the pointer is kept; the destructor does not delete the condition, nor the
    // subscription.
    m_condition = condition;
}

SubscriptionInfo *Action::getSubscriptionInfo() const
{
    return m_subscription;
}

void Action::setSubscriptionInfo(SubscriptionInfo *subscription)
{
    m_subscription = subscription;
}

CfgTriggerInterface *Action::getTriggerInterface() const
{
    return m_trigger;
}

// Triggers clear this pointer when they go, so the old trigger is alive here.
void Action::setTriggerInterface(CfgTriggerInterface *trigger)
{
    // The new trigger is stored before the old one is told, so during removeAction() this action
    // already points to the new one. Setting the same trigger again skips the removal but still
    // calls setAction().
    CfgTriggerInterface *old = m_trigger;
    m_trigger = trigger;
    if (old && old != trigger)
        old->removeAction(this);
    if (trigger)
        trigger->setAction(this);
}

void Action::removeTriggerInterface(tagNodeReferenceType type)
{
    Q_UNUSED(type)
    CfgTriggerInterface *trigger = m_trigger;
    if (!trigger)
        return;
    m_trigger = nullptr;
    trigger->removeAction(this);
    // Only a TriggerReference is taken off its node and deleted here; another kind of trigger,
    // such as a timer, is just unlinked.
    if (auto *reference = dynamic_cast<TriggerReference *>(trigger)) {
        // Fetched before the delete, because the node is still needed once the reference is gone.
        CfgNode *node = reference->getOwnerNode();
        if (node)
            node->removeReference(reference);
        delete reference;
        if (node) {
            // After the delete, so the node refreshes its item triggers without the removed
            // reference and then reports the change.
            node->updateReferences(NodeReferenceType_ItemTrigger);
            node->reportChanged();
        }
    }
}

int Action::getTriggerType() const
{
    return m_trigger ? m_trigger->getType() : CfgTriggerInterface::TriggerType_None;
}

QString Action::getTriggerId() const
{
    return m_trigger ? m_trigger->getId() : QString();
}

QString Action::getStringTriggerType() const
{
    return getStringTriggerType(getTriggerType());
}

QString Action::getStringTriggerType(int type)
{
    switch (type) {
    case CfgTriggerInterface::TriggerType_Item:
        return tr("Item Trigger");
    // Both timer kinds share one text, so the type can't be told back from it.
    case CfgTriggerInterface::TriggerType_ScheduleTimer:
    case CfgTriggerInterface::TriggerType_IntervalTimer:
        return tr("Timer Trigger");
    case CfgTriggerInterface::TriggerType_Variable:
        return tr("Variable Trigger");
    default:
        return QString();
    }
}

tagEnumStatusCode Action::parseTextStatement(TaskHandler *handler, tagNodeReferenceType referenceType,
                                             const QString &text,
                                             QMap<int, ActionTextBlock *> &blocks, Error &error,
                                             bool registerReferences)
{
    // Clearing drops the pointers without deleting the blocks; a caller that owns blocks from an
    // earlier parse must free them first. It happens before the handler check, so the map is empty
    // on that failure too.
    blocks.clear();
    if (!handler) {
        error.setText(tr("Internal error: no task handler to resolve the expression's items."));
        return EnumStatusCode_BadInvalidArgument;
    }
    return handler->parseTextStatement(referenceType, text, blocks, error, registerReferences, this);
}

tagEnumStatusCode Action::serializeTextStatement(const QMap<int, ActionTextBlock *> &blocks,
                                                 QString &text) const
{
    return TaskHandler::serializeTextStatement(blocks, text);
}

tagEnumStatusCode Action::getActionDisplayText(const QMap<int, ActionTextBlock *> &blocks,
                                               QString &text)
{
    text.clear();
    QString result;
    // A QMap runs in ascending key order, so the keys set the order of the text: 1 "2 * " and 2 a
    // placeholder named Level give "2 * Level".
    for (ActionTextBlock *block : blocks) {
        if (!block)
            continue;
        if (block->isPlaceholder()) {
            const QString name = block->getDisplayName();
            // One placeholder without a name fails the whole text. The result is built aside, so
            // the caller's text stays empty and never holds half an expression.
            if (name.isEmpty())
                return EnumStatusCode_Bad;
            result += name;
        } else if (block->isText()) {
            result += block->text();
        }
    }
    text = result;
    return EnumStatusCode_Good;
}

QString Action::getTooltipText() const
{
    return m_trigger ? m_trigger->getTooltipText() : QString();
}
