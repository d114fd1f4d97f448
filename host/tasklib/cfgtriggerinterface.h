#pragma once

#include <interfaces/enumstatuscode.h>

#include <QList>
#include <QString>

class Action;

// What every trigger of an action offers: item triggers (TriggerReference)
// as well as timers and variable triggers (Trigger, VariableTrigger).
class CfgTriggerInterface
{
public:
    enum TriggerType {
        TriggerType_None = 0,
        TriggerType_Item = 1,
        TriggerType_ScheduleTimer = 3,
        TriggerType_IntervalTimer = 4,
        TriggerType_Variable = 5
    };

    virtual ~CfgTriggerInterface();

    // The id an action line stores for this trigger.
    virtual QString getId() const = 0;
    virtual int getType() const = 0;
    // Good: the caller may append update rate and condition to the text.
    virtual tagEnumStatusCode getStatusBarText(QString &text) const = 0;
    virtual QString getTooltipText() const = 0;
    // Ties an action to the trigger; null detaches the trigger's action(s).
    virtual void setAction(Action *action) = 0;
    // Detaches one action; does nothing for an action the trigger does not know.
    virtual void removeAction(Action *action) = 0;
    virtual QList<Action *> getActions() const = 0;
};
