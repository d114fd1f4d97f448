/*
 * Stores a timer's kind, interval and schedule and the set of actions it serves; nothing here
 * measures time. The link to an action has two ends, the entry in m_actions and the action's own
 * trigger pointer. The destructor and setAction(nullptr) undo both ends, while removeAction drops
 * only the entry on this side.
 */
#include "trigger.h"

#include "action.h"

Trigger::Trigger(const QString &id, QObject *parent)
    : QObject(parent)
    , m_id(id)
{
}

Trigger::~Trigger()
{
    // The loop runs over a local list, so a change to m_actions during the callbacks cannot
    // disturb it.
    const QList<Action *> actions = m_actions.takeAll();
    for (Action *action : actions) {
        // The cast selects the CfgTriggerInterface base of this object for the comparison. An
        // action that points to another trigger by now keeps that one.
        if (action->getTriggerInterface() == static_cast<CfgTriggerInterface *>(this))
            action->setTriggerInterface(nullptr);
    }
}

void Trigger::setId(const QString &id)
{
    m_id = id;
}

QString Trigger::getId() const
{
    return m_id;
}

int Trigger::getType() const
{
    return m_kind == TimerKind_Schedule ? TriggerType_ScheduleTimer : TriggerType_IntervalTimer;
}

tagEnumStatusCode Trigger::getStatusBarText(QString &text) const
{
    text = tr("Timer trigger: %1.").arg(m_id);
    return EnumStatusCode_Good;
}

QString Trigger::getTooltipText() const
{
    if (m_kind == TimerKind_Schedule)
        return tr("Timer %1: schedule %2").arg(m_id, m_schedule);
    return tr("Timer %1: every %2 ms").arg(m_id).arg(m_interval);
}

void Trigger::setAction(Action *action)
{
    if (!action) {
        const QList<Action *> actions = m_actions.takeAll();
        for (Action *old : actions) {
            if (old->getTriggerInterface() == static_cast<CfgTriggerInterface *>(this))
                old->setTriggerInterface(nullptr);
        }
        return;
    }
    m_actions.insert(action);
}

void Trigger::removeAction(Action *action)
{
    m_actions.remove(action);
}

QList<Action *> Trigger::getActions() const
{
    return m_actions.toList();
}

int Trigger::getActionCount() const
{
    return m_actions.size();
}

bool Trigger::hasOtherActiveAction(const Action *action) const
{
    // Stops at the first match. With null for action, no entry is left out, so one active action
    // is enough for true.
    for (Action *other : m_actions) {
        if (other != action && other->getIsActive())
            return true;
    }
    return false;
}

Trigger::TimerKind Trigger::getTimerKind() const
{
    return m_kind;
}

void Trigger::setTimerKind(TimerKind kind)
{
    // Interval and schedule keep their values, so switching the kind back finds the earlier
    // setting again.
    m_kind = kind;
}

unsigned int Trigger::getInterval() const
{
    return m_interval;
}

void Trigger::setInterval(unsigned int milliseconds)
{
    m_interval = milliseconds;
}

QString Trigger::getSchedule() const
{
    return m_schedule;
}

void Trigger::setSchedule(const QString &schedule)
{
    m_schedule = schedule;
}

Trigger *Trigger::clone(QObject *parent) const
{
    // The copy has the same id as the original, and its action set starts empty.
    auto *copy = new Trigger(m_id, parent);
    copy->m_kind = m_kind;
    copy->m_interval = m_interval;
    copy->m_schedule = m_schedule;
    return copy;
}
