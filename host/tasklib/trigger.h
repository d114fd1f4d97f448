#pragma once

#include "action.h"
#include "cfgtriggerinterface.h"

#include <configlib/orderedpointerset.h>

#include <QList>
#include <QObject>
#include <QString>

// A timer: fires its actions by a fixed interval or by a schedule. Owned by
// the task handler; it may serve several actions.
class Trigger : public QObject, public CfgTriggerInterface
{
    Q_OBJECT

public:
    enum TimerKind { TimerKind_Interval, TimerKind_Schedule };

    explicit Trigger(const QString &id, QObject *parent = nullptr);
    ~Trigger() override;

    void setId(const QString &id);
    QString getId() const override;
    // Interval timer 4, schedule timer 3; VariableTrigger answers 5.
    int getType() const override;
    tagEnumStatusCode getStatusBarText(QString &text) const override;
    QString getTooltipText() const override;
    // Adds the action (once); null detaches every action. An action is in the list of one
    // timer at a time, the one Action::setTriggerInterface gave it.
    void setAction(Action *action) override;
    void removeAction(Action *action) override;
    QList<Action *> getActions() const override;
    // Without building the list of getActions.
    int getActionCount() const;
    // Whether an action other than this one is active (Action::getIsActive).
    bool hasOtherActiveAction(const Action *action) const;

    TimerKind getTimerKind() const;
    void setTimerKind(TimerKind kind);
    // Interval in milliseconds.
    unsigned int getInterval() const;
    void setInterval(unsigned int milliseconds);
    QString getSchedule() const;
    void setSchedule(const QString &schedule);

    // Copy without actions.
    virtual Trigger *clone(QObject *parent = nullptr) const;

private:
    OrderedPointerSet<Action, &Action::m_placeInTrigger> m_actions;
    QString m_id;
    TimerKind m_kind = TimerKind_Interval;
    unsigned int m_interval = 1000;
    QString m_schedule;
};
