#pragma once

#include "cfgtriggerinterface.h"
#include "taskwizard.h"
#include "trigger.h"

#include <configlib/cfgnode.h>
#include <configlib/conditioninfo.h>
#include <configlib/subscriptioninfo.h>

#include <QList>
#include <QPointer>
#include <QString>

// A text that fits into one field of a subscription-file line: no tab, no line break, no other
// control character.
inline bool IsSingleLineText(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

// What the trigger pages hold for one run. Pages write it as the user edits and read it when
// they are entered, so a page that QWizard resets or leaves keeps what the user gave it.
struct TaskWizard::RunState {
    struct TimerSettings {
        Trigger::TimerKind kind = Trigger::TimerKind_Interval;
        unsigned int interval = 1000;
        QString schedule;

        // Only what the kind uses counts.
        bool operator==(const TimerSettings &other) const
        {
            if (kind != other.kind)
                return false;
            return kind == Trigger::TimerKind_Schedule ? schedule == other.schedule : interval == other.interval;
        }
        bool operator!=(const TimerSettings &other) const { return !(*this == other); }
        static TimerSettings of(const Trigger *timer)
        {
            TimerSettings settings;
            if (timer) {
                settings.kind = timer->getTimerKind();
                settings.interval = timer->getInterval();
                settings.schedule = timer->getSchedule();
            }
            return settings;
        }
    };

    enum RateKind { StandardRate, SubscriptionRate, CustomRate };

    // Page 1: 1 item, 2 data change, 4 timer, 5 variable trigger.
    int triggerType = CfgTriggerInterface::TriggerType_Item;
    // Page 3 (item of the item trigger) and page 20 (the chosen item).
    QPointer<CfgNode> selectedNode;
    // Page 6 and page 16 / 21; null while "<Add new ...>" is chosen.
    QPointer<Trigger> selectedTimer;
    QPointer<Trigger> selectedVariableTrigger;

    // Page 5: the action's timer with its settings as edited.
    QPointer<Trigger> editedTimer;
    TimerSettings timerEdit;
    // Page 15: the action's variable trigger with its condition (text statement) as edited.
    QPointer<Trigger> editedVariableTrigger;
    QString variableEdit;

    // Pages 7 to 10: the timer being made; pages 17 to 19: the variable trigger being made.
    QString timerDraftId;
    TimerSettings timerDraft;
    QPointer<Trigger> lastNewTimer;
    QString variableDraftId;
    bool variableDraftAdvanced = false;
    QString variableDraftCondition;
    QPointer<Trigger> lastNewVariableTrigger;

    // Page 11.
    QPointer<ConditionInfo> condition;
    RateKind rateKind = StandardRate;
    QPointer<SubscriptionInfo> subscription;
    unsigned int customRate = 0;

    // Triggers made in this run: children of the wizard until accept hands them over.
    QList<QPointer<Trigger>> newTriggers;
};
