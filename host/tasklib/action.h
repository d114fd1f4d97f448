#pragma once

#include <interfaces/enumstatuscode.h>
#include <interfaces/nodetypes.h>

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <configlib/conditioninfo.h>
#include <configlib/subscriptioninfo.h>

class ActionTextBlock;
class CfgTriggerInterface;
class Error;
class TaskHandler;

// Base of every task action: condition, subscription (update rate) and trigger.
// The subclass writes the action's line of the subscription file.
class Action : public QObject
{
    Q_OBJECT

public:
    explicit Action(ConditionInfo *condition, QObject *parent = nullptr);
    ~Action() override;

    ConditionInfo *getConditionInfo() const;
    void setConditionInfo(ConditionInfo *condition);

    SubscriptionInfo *getSubscriptionInfo() const;

    CfgTriggerInterface *getTriggerInterface() const;
    // Stores the trigger and gives it this action; the old trigger loses it.
    void setTriggerInterface(CfgTriggerInterface *trigger);
    // Detaches the action from its trigger and forgets the trigger. An item
    // trigger reference is taken off its node and deleted; a timer or variable
    // trigger only loses the action.
    void removeTriggerInterface(tagNodeReferenceType type);

    // 0 without trigger, else CfgTriggerInterface::getType of the trigger.
    int getTriggerType() const;
    QString getTriggerId() const;
    QString getStringTriggerType() const;
    static QString getStringTriggerType(int type);

    // Turns a stored text statement into blocks (keys 0, 1, ...; parent this
    // action). Placeholders get a PlaceholderReference of referenceType; with
    // registerReferences it is registered on the item's node, else the node is
    // only remembered as owner-node copy. On failure blocks stays empty.
    tagEnumStatusCode parseTextStatement(TaskHandler *handler, tagNodeReferenceType referenceType,
                                         const QString &text, QMap<int, ActionTextBlock *> &blocks,
                                         Error &error, bool registerReferences);
    tagEnumStatusCode serializeTextStatement(const QMap<int, ActionTextBlock *> &blocks,
                                             QString &text) const;
    // The expression as the user sees it (placeholders by display name).
    static tagEnumStatusCode getActionDisplayText(const QMap<int, ActionTextBlock *> &blocks,
                                                  QString &text);

    virtual tagEnumStatusCode serialize(QString &line) = 0;
    virtual tagEnumStatusCode deserialize(const QString &line) = 0;
    virtual QString getDisplayText() const = 0;
    virtual QString getTooltipText() const;
    virtual QString getDescriptionText() const = 0;
    // Pure but defined: subclasses call Action::setSubscriptionInfo to store it.
    virtual void setSubscriptionInfo(SubscriptionInfo *subscription) = 0;
    virtual void updateSubscriptionInfo() = 0;
    virtual bool getIsActive() const = 0;

private:
    // Both belong to the task handler.
    QPointer<ConditionInfo> m_condition;
    QPointer<SubscriptionInfo> m_subscription;
    CfgTriggerInterface *m_trigger = nullptr;
    // Its place among the actions of a timer or variable trigger.
    int m_placeInTrigger = 0;

    friend class Trigger;
};
