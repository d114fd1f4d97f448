/*
 * Keeps the subscriptions, conditions, triggers and item records of a task file and converts them
 * from and to its tab-separated lines. Reading has three steps: readFile checks each line by
 * itself, validate checks what lines say about each other, and only then does adopt change the
 * handler. Writing builds the complete text in serializeSubscription before saveSubscription opens
 * the target. Conditions of variable triggers are text statements, which parseTextStatement splits
 * into text and placeholder blocks. Lookups by id, update rate or item key work on the same lists,
 * whose defaults ensureDefaults keeps valid.
 */
#include "taskhandler.h"

#include "action.h"
#include "actiontextblock.h"
#include "placeholderreference.h"
#include "tasksettings.h"
#include "trigger.h"
#include "triggerreference.h"
#include "variabletrigger.h"

#include <configlib/cfgactionreference.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgroot.h>
#include <configlib/conditioninfo.h>
#include <configlib/error.h>
#include <configlib/subscriptioninfo.h>
#include <configlib/treemodel.h>
#include <widgetlib/zav_treeviewwidget.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <QVarLengthArray>

namespace {
const QString DefaultsRecord = QStringLiteral("DEFAULTS");
const QString SubscriptionRecord = QStringLiteral("SUBSCRIPTION");
const QString ConditionRecord = QStringLiteral("CONDITION");
const QString ItemRecordName = QStringLiteral("ITEM");
const QString TimerRecord = QStringLiteral("TIMER");
const QString VariableTriggerRecord = QStringLiteral("VARIABLE_TRIGGER");
const QString IntervalKind = QStringLiteral("interval");
const QString ScheduleKind = QStringLiteral("schedule");

const QString BuiltInSubscriptionId = QStringLiteral("Default");
const unsigned int BuiltInUpdateRate = 1000;
const QString BuiltInConditionId = QStringLiteral("Default");
const QString BuiltInLocaleId = QStringLiteral("1033");

const QChar ParagraphSeparator(0x2029);
const QChar LineSeparator(0x2028);

// Writes text so that parseTextStatement can read it back. The text a@b becomes a@@b, but as a key
// it becomes a\@b, because a doubled @ inside a key would end the placeholder. Both Unicode
// separators turn into \n in plain text, while a key keeps them apart since findNode needs the
// exact item id.
QString escapeText(const QString &text, bool inKey)
{
    QString result;
    result.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            result += QLatin1String("\\\\");
        else if (c == QLatin1Char('@'))
            result += inKey ? QLatin1String("\\@") : QLatin1String("@@");
        else if (c == QLatin1Char('\t'))
            result += QLatin1String("\\t");
        else if (inKey && c == LineSeparator)
            result += QLatin1String("\\u2028");
        else if (inKey && c == ParagraphSeparator)
            result += QLatin1String("\\u2029");
        else if (c == QLatin1Char('\n') || c == ParagraphSeparator || c == LineSeparator)
            result += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            result += QLatin1String("\\r");
        else
            result += c;
    }
    return result;
}

// Data items only: plain nodes carry no value to subscribe to.
void collectItems(CfgNode *node, QList<CfgNode *> &items)
{
    // A handler without a root ends here and yields an empty list.
    if (!node)
        return;
    // A node that fails this test is left out, but its children are still visited.
    if (qobject_cast<CfgItem *>(node) && node->getAccessRights() != NodeAccessRights_NoAccess)
        items.append(node);
    for (CfgNode *child : node->getChildren())
        collectItems(child, items);
}
}

// Everything read from one file, held apart from the handler so that a file refused halfway
// changes none of its lists.
struct TaskHandler::State {
    struct Subscription {
        QString id;
        unsigned int updateRate = 0;
    };
    struct Condition {
        QString id;
        QString displayName;
    };
    // Timers and variable triggers share one record type because they share one id space. The flag
    // variable decides which of the other fields count: condition for a variable trigger; kind,
    // interval and schedule for a timer.
    struct TriggerRecord {
        QString id;
        bool variable = false;
        Trigger::TimerKind kind = Trigger::TimerKind_Interval;
        unsigned int interval = 0;
        QString schedule;
        QString condition;
        // Kept so that validate, which runs after the file is closed, can still name the line.
        int line = 0;
    };
    struct Item {
        ItemRecord record;
        int line = 0;
    };

    // The comment lines and blank lines before the first record, as read.
    QString leadingComment;
    // Tells a missing DEFAULTS record from one with empty fields, and lets readFile refuse a
    // second one.
    bool hasDefaults = false;
    int defaultsLine = 0;
    QString defaultSubscriptionId;
    QString defaultConditionId;
    QString localeId;
    QList<Subscription> subscriptions;
    QList<Condition> conditions;
    QVector<Item> items;
    QList<TriggerRecord> triggers;
};

TaskHandler::TaskHandler(CfgRoot *root, QObject *parent)
    : QObject(parent)
    , m_root(root)
{
    // Makes the handler usable before a file has been read.
    ensureDefaults();
}

TaskHandler::~TaskHandler()
{
    // Triggers first: they detach their actions.
    qDeleteAll(m_triggers);
    // Subscriptions and conditions need no deletion here: they are children of the handler, and
    // QObject deletes them after this body.
    m_triggers.clear();
}

CfgRoot *TaskHandler::getCfgRoot() const
{
    return m_root;
}

void TaskHandler::ensureDefaults()
{
    // Restores what other methods rely on: at least one subscription and one condition, default
    // ids that name existing entries, and a locale id. adopt uses the default subscription without
    // a null test because of this.
    if (m_subscriptions.isEmpty())
        m_subscriptions.append(new SubscriptionInfo(BuiltInSubscriptionId, BuiltInUpdateRate, this));
    // An empty or unknown default falls back to the first entry. With only a subscription "Fast"
    // in the list and an empty default id, "Fast" becomes the default.
    if (!getSubscriptionInfo(m_defaultSubscriptionId))
        m_defaultSubscriptionId = m_subscriptions.first()->getId();
    if (m_conditions.isEmpty())
        m_conditions.append(new ConditionInfo(BuiltInConditionId, tr("Default condition"), this));
    bool conditionKnown = false;
    for (ConditionInfo *condition : qAsConst(m_conditions))
        conditionKnown = conditionKnown || condition->getId() == m_defaultConditionId;
    if (!conditionKnown)
        m_defaultConditionId = m_conditions.first()->getId();
    if (m_localeId.isEmpty())
        m_localeId = BuiltInLocaleId;
}

// ---------------------------------------------------------------------------
// Reading the common part

tagEnumStatusCode TaskHandler::parseSubscription(const QString &path, Error &error, bool checkOnly)
{
    if (path.isEmpty()) {
        error.setText(tr("The subscription file has no name."));
        return EnumStatusCode_BadInvalidArgument;
    }
    State state;
    tagEnumStatusCode status = readFile(path, state, error);
    if (!StatusCode_IsGood(status))
        return status;
    QString message;
    int line = 0;
    status = validate(state, message, line);
    if (!StatusCode_IsGood(status)) {
        error.setText(tr("File: %1, line %2: %3").arg(QDir::toNativeSeparators(path)).arg(line).arg(message));
        return status;
    }
    // With checkOnly the file passes the same checks, but the handler's lists stay as they are.
    if (!checkOnly)
        adopt(state);
    return EnumStatusCode_Good;
}

tagEnumStatusCode TaskHandler::readFile(const QString &path, State &state, Error &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error.setText(tr("File: %1 can not be opened: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return EnumStatusCode_BadCannotOpenFile;
    }
    QTextStream stream(&file);
    // Without this the stream would decode with the codec of the system locale.
    stream.setCodec("UTF-8");

    QSet<QString> subscriptionIds;
    QSet<QString> conditionIds;
    // One set for both trigger kinds, since getTrigger searches a single list: a timer and a
    // variable trigger may not share an id.
    QSet<QString> triggerIds;
    int number = 0;
    bool inLeadingComment = true;
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        ++number;
        // Only a "#" in the first column makes a comment; an indented one is read as a record
        // kind. Line numbers count skipped lines too, so messages match the file.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) {
            if (inLeadingComment)
                state.leadingComment += line + QLatin1Char('\n');
            continue;
        }
        // For a line without a tab indexOf gives -1, and leftRef then returns the whole line. A
        // bare "DEFAULTS" is thus still recognised, and need reports it as having 1 field.
        const QStringRef kind = line.leftRef(line.indexOf(QLatin1Char('\t')));
        const bool common = kind == DefaultsRecord || kind == SubscriptionRecord || kind == ConditionRecord
            || kind == ItemRecordName || kind == TimerRecord || kind == VariableTriggerRecord;
        if (inLeadingComment) {
            inLeadingComment = false;
            // Comments in front of a task section are that section's own header.
            if (!common)
                state.leadingComment.clear();
        }
        // Any other record belongs to a task section and is left to its task settings, unsplit:
        // a section may have a line per action.
        if (!common)
            continue;
        // Empty fields are kept: "ITEM", a tab, "X" and a further tab give three fields with an
        // empty last one, which the checks below report by name.
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString &record = fields.first();
        QString message;
        // form is translated only for the message: a file has a line per item.
        auto need = [&](int count, const char *form) {
            // Surplus fields are accepted and ignored. CONDITION asks for two, so its third field,
            // the display name, is optional.
            if (fields.size() >= count)
                return true;
            message = tr("The %1 record needs %2 fields (%3), the line has %4.")
                          .arg(record).arg(count).arg(tr(form)).arg(fields.size());
            return false;
        };

        if (record == DefaultsRecord) {
            // The branch is empty because need has already set the message that is reported after
            // the chain.
            if (!need(4, QT_TR_NOOP("DEFAULTS, subscription id, condition id, locale id"))) {
            } else if (state.hasDefaults) {
                message = tr("The DEFAULTS record is repeated (first given in line %1).").arg(state.defaultsLine);
            } else {
                state.hasDefaults = true;
                state.defaultsLine = number;
                // Empty ids are allowed here and pass validate; ensureDefaults replaces them
                // later.
                state.defaultSubscriptionId = fields.at(1);
                state.defaultConditionId = fields.at(2);
                state.localeId = fields.at(3);
            }
        } else if (record == SubscriptionRecord) {
            if (need(3, QT_TR_NOOP("SUBSCRIPTION, id, update rate in ms"))) {
                bool ok = false;
                // "250" gives 250, while "-5" or "fast" leaves ok false. A rate of 0 is accepted,
                // unlike a timer interval of 0.
                const unsigned int rate = fields.at(2).trimmed().toUInt(&ok);
                if (fields.at(1).isEmpty())
                    message = tr("The subscription id is empty.");
                else if (subscriptionIds.contains(fields.at(1)))
                    message = tr("The subscription id %1 is repeated.").arg(fields.at(1));
                else if (!ok)
                    message = tr("The update rate \"%1\" is no number of milliseconds.").arg(fields.at(2));
                else {
                    subscriptionIds.insert(fields.at(1));
                    state.subscriptions.append({fields.at(1), rate});
                }
            }
        } else if (record == ConditionRecord) {
            if (need(2, QT_TR_NOOP("CONDITION, id, display name"))) {
                if (fields.at(1).isEmpty())
                    message = tr("The condition id is empty.");
                else if (conditionIds.contains(fields.at(1)))
                    message = tr("The condition id %1 is repeated.").arg(fields.at(1));
                else {
                    conditionIds.insert(fields.at(1));
                    // A missing or empty display name falls back to the id, so a condition has a
                    // name to show.
                    const QString name = fields.size() > 2 && !fields.at(2).isEmpty() ? fields.at(2) : fields.at(1);
                    state.conditions.append({fields.at(1), name});
                }
            }
        } else if (record == ItemRecordName) {
            // Repeated items are no fault: an item may appear under several subscriptions, and
            // adopt drops exact repeats.
            if (need(3, QT_TR_NOOP("ITEM, item id, subscription id"))) {
                if (fields.at(1).isEmpty())
                    message = tr("The item id is empty.");
                else if (fields.at(2).isEmpty())
                    message = tr("The subscription id of item %1 is empty.").arg(fields.at(1));
                else
                    state.items.append({{fields.at(1), fields.at(2)}, number});
            }
        } else if (record == TimerRecord) {
            if (need(4, QT_TR_NOOP("TIMER, id, interval or schedule, value"))) {
                State::TriggerRecord timer;
                timer.id = fields.at(1);
                timer.line = number;
                if (timer.id.isEmpty())
                    message = tr("The timer id is empty.");
                else if (triggerIds.contains(timer.id))
                    message = tr("The trigger id %1 is repeated.").arg(timer.id);
                else if (fields.at(2) == IntervalKind) {
                    bool ok = false;
                    timer.interval = fields.at(3).trimmed().toUInt(&ok);
                    // toUInt gives 0 for unreadable text as well, but a written 0 sets ok to true,
                    // so both tests are needed.
                    if (!ok || timer.interval == 0)
                        message = tr("The timer interval \"%1\" is no positive number of milliseconds.").arg(fields.at(3));
                } else if (fields.at(2) == ScheduleKind) {
                    timer.kind = Trigger::TimerKind_Schedule;
                    timer.schedule = fields.at(3);
                    if (timer.schedule.trimmed().isEmpty())
                        message = tr("The schedule of timer %1 is empty.").arg(timer.id);
                } else {
                    message = tr("The timer kind \"%1\" is neither \"interval\" nor \"schedule\".").arg(fields.at(2));
                }
                // Only a timer without a fault claims its id and enters the state.
                if (message.isEmpty()) {
                    triggerIds.insert(timer.id);
                    state.triggers.append(timer);
                }
            }
        } else if (record == VariableTriggerRecord) {
            if (need(3, QT_TR_NOOP("VARIABLE_TRIGGER, id, condition"))) {
                State::TriggerRecord trigger;
                trigger.id = fields.at(1);
                trigger.variable = true;
                // The condition stays raw text here; validate parses it, as that needs the address
                // space.
                trigger.condition = fields.at(2);
                trigger.line = number;
                if (trigger.id.isEmpty())
                    message = tr("The variable trigger id is empty.");
                else if (triggerIds.contains(trigger.id))
                    message = tr("The trigger id %1 is repeated.").arg(trigger.id);
                else if (trigger.condition.isEmpty())
                    message = tr("The condition of variable trigger %1 is empty.").arg(trigger.id);
                else {
                    triggerIds.insert(trigger.id);
                    state.triggers.append(trigger);
                }
            }
        }

        // The first fault ends the reading. The caller then drops the partly filled state.
        if (!message.isEmpty()) {
            error.setText(tr("File: %1, line %2: %3").arg(QDir::toNativeSeparators(path)).arg(number).arg(message));
            return EnumStatusCode_Bad;
        }
    }
    if (stream.status() != QTextStream::Ok) {
        error.setText(tr("File: %1 can not be read.").arg(QDir::toNativeSeparators(path)));
        return EnumStatusCode_Bad;
    }
    return EnumStatusCode_Good;
}

// Checks what refers across lines; message and line name the first fault.
tagEnumStatusCode TaskHandler::validate(State &state, QString &message, int &line)
{
    QSet<QString> subscriptionIds;
    for (const State::Subscription &subscription : qAsConst(state.subscriptions))
        subscriptionIds.insert(subscription.id);
    QSet<QString> conditionIds;
    for (const State::Condition &condition : qAsConst(state.conditions))
        conditionIds.insert(condition.id);

    if (state.hasDefaults) {
        // line is set before each group of checks, so whichever return is taken, it already points
        // at the faulty record.
        line = state.defaultsLine;
        // Checked only after the whole file is read, so DEFAULTS may stand above the subscription
        // it names.
        if (!state.defaultSubscriptionId.isEmpty() && !subscriptionIds.contains(state.defaultSubscriptionId)) {
            message = tr("The default subscription %1 is not defined.").arg(state.defaultSubscriptionId);
            return EnumStatusCode_Bad;
        }
        if (!state.defaultConditionId.isEmpty() && !conditionIds.contains(state.defaultConditionId)) {
            message = tr("The default condition %1 is not defined.").arg(state.defaultConditionId);
            return EnumStatusCode_Bad;
        }
    }
    for (const State::Item &item : qAsConst(state.items)) {
        line = item.line;
        if (!subscriptionIds.contains(item.record.subscriptionId)) {
            message = tr("The item %1 names an undefined subscription %2.")
                          .arg(item.record.itemId, item.record.subscriptionId);
            return EnumStatusCode_Bad;
        }
        // findNode gives null without a root, so a handler that has none refuses a file with an
        // ITEM record.
        if (!findNode(item.record.itemId)) {
            message = tr("The item %1 is not in the address space.").arg(item.record.itemId);
            return EnumStatusCode_Bad;
        }
    }
    for (const State::TriggerRecord &trigger : qAsConst(state.triggers)) {
        if (!trigger.variable)
            continue;
        line = trigger.line;
        QMap<int, ActionTextBlock *> blocks;
        Error error;
        // A trial parse: the last argument is false, so no reference is added to a node for a file
        // that may still be refused.
        if (!StatusCode_IsGood(parseTextStatement(NodeReferenceType_VariablePlaceholder, trigger.condition,
                                                  blocks, error, false))) {
            message = tr("The condition of variable trigger %1 is invalid: %2").arg(trigger.id, error.getText());
            return EnumStatusCode_Bad;
        }
        // After a successful parse the blocks belong to this loop. After a failed one
        // parseTextStatement has already deleted its own and the map is empty.
        for (ActionTextBlock *block : qAsConst(blocks)) {
            block->clear();
            delete block;
        }
    }
    line = 0;
    return EnumStatusCode_Good;
}

// Takes the new list and deletes the objects it no longer holds; the list is
// replaced first, so nothing being deleted is still found through it.
template <class T>
static void replaceKeeping(QList<T *> &current, const QList<T *> &next)
{
    // Going from A, B to B, C, the list first becomes B, C and then A alone is deleted.
    const QList<T *> old = current;
    current = next;
    for (T *object : old) {
        if (!next.contains(object))
            delete object;
    }
}

// Objects of the same id are kept and updated, so actions keep pointing at them.
void TaskHandler::adopt(const State &state)
{
    // The old defaults are noted before anything changes, so that the last two signals go out only
    // for a real difference. The rate is copied as a number because the object itself may be
    // updated or deleted below.
    const QString oldCondition = m_defaultConditionId;
    const SubscriptionInfo *oldDefault = getDefaultSubscriptionInfo();
    const unsigned int oldRate = oldDefault ? oldDefault->getUpdateRate() : 0;
    // Cached keys combine item and subscription ids, so findItemProperties has to collect them
    // again from the new lists.
    m_itemKeys.clear();
    m_leadingComment = state.leadingComment;
    QList<SubscriptionInfo *> subscriptions;
    for (const State::Subscription &record : state.subscriptions) {
        SubscriptionInfo *subscription = getSubscriptionInfo(record.id);
        if (subscription)
            subscription->setUpdateRate(record.updateRate);
        else
            subscription = new SubscriptionInfo(record.id, record.updateRate, this);
        // New objects and kept ones are gathered in file order; those missing from the file are
        // deleted by replaceKeeping.
        subscriptions.append(subscription);
    }
    replaceKeeping(m_subscriptions, subscriptions);

    QList<ConditionInfo *> conditions;
    for (const State::Condition &record : state.conditions) {
        ConditionInfo *condition = nullptr;
        for (ConditionInfo *old : qAsConst(m_conditions)) {
            if (old->getId() == record.id)
                condition = old;
        }
        if (condition)
            condition->setDisplayName(record.displayName);
        else
            condition = new ConditionInfo(record.id, record.displayName, this);
        conditions.append(condition);
    }
    replaceKeeping(m_conditions, conditions);

    QList<Trigger *> triggers;
    for (const State::TriggerRecord &record : state.triggers) {
        Trigger *trigger = getTrigger(record.id);
        const bool isVariable = qobject_cast<VariableTrigger *>(trigger) != nullptr;
        // A timer cannot turn into a variable trigger or back, since they are different classes.
        // With the same id but another kind, a new object is made and replaceKeeping deletes the
        // old one.
        if (trigger && isVariable != record.variable)
            trigger = nullptr;
        if (!trigger)
            trigger = record.variable ? new VariableTrigger(record.id, this) : new Trigger(record.id, this);
        if (auto *variable = qobject_cast<VariableTrigger *>(trigger)) {
            QMap<int, ActionTextBlock *> blocks;
            Error error;
            // Unlike the trial in validate, this parse registers the placeholders at their nodes
            // and makes the trigger the parent of the blocks.
            parseTextStatement(NodeReferenceType_VariablePlaceholder, record.condition, blocks, error, true,
                               variable);
            variable->setTextBlocks(blocks);
            // The text is kept as it was read, and serializeSubscription prefers it to text
            // rebuilt from the blocks.
            variable->setVariableText(record.condition);
        } else {
            trigger->setTimerKind(record.kind);
            // A schedule record carries the interval 0, so a kept trigger holds on to its former
            // interval instead.
            trigger->setInterval(record.kind == Trigger::TimerKind_Interval ? record.interval : trigger->getInterval());
            trigger->setSchedule(record.schedule);
        }
        triggers.append(trigger);
    }
    replaceKeeping(m_triggers, triggers);

    m_items.clear();
    m_items.reserve(state.items.size());
    // An item counts as known only together with its subscription: X under "Fast" and under "Slow"
    // gives two records, X under "Fast" twice gives one. The set keeps this quick for files with
    // many items.
    QSet<QPair<QString, QString>> knownItems;
    knownItems.reserve(state.items.size());
    for (const State::Item &item : state.items) {
        if (!knownItems.contains({item.record.itemId, item.record.subscriptionId})) {
            knownItems.insert({item.record.itemId, item.record.subscriptionId});
            m_items.append(item.record);
        }
    }

    // These ids may be empty, also when the file had no DEFAULTS record; ensureDefaults repairs
    // them at once and adds built-in entries to empty lists.
    m_defaultSubscriptionId = state.defaultSubscriptionId;
    m_defaultConditionId = state.defaultConditionId;
    m_localeId = state.localeId;
    ensureDefaults();

    // The signals come last, so receivers that query the handler see the complete new state.
    emit timersListChanged(getTimerIds());
    emit variableTriggersListChanged(getVariableTriggerIds());
    if (m_defaultConditionId != oldCondition)
        emit standardConditionTypeChangedSignal(m_defaultConditionId);
    if (getDefaultSubscriptionInfo()->getUpdateRate() != oldRate)
        emit standardUpdateRateChangedSignal(int(getDefaultSubscriptionInfo()->getUpdateRate()));
}

// ---------------------------------------------------------------------------
// Writing the file

QString TaskHandler::actionName(Action *action, int number, TaskSettings *settings) const
{
    // Names the action for error messages. The first text that is not empty wins: object name,
    // display text, description, and last its position together with the task type.
    QString name = action->objectName();
    if (name.isEmpty())
        name = action->getDisplayText();
    if (name.isEmpty())
        name = action->getDescriptionText();
    if (name.isEmpty())
        name = tr("number %1 of task type %2").arg(number).arg(settings->getTaskType());
    return name;
}

tagEnumStatusCode TaskHandler::serializeSubscription(QString &text, Error &error) const
{
    // Everything is collected here and assigned to text only at the end, so the caller's text is
    // untouched by a failure.
    QString out;
    // One record; a field that would not read back fails the whole save.
    auto record = [&](const QStringList &fields) {
        for (const QString &field : fields) {
            if (!fieldReadsBack(field)) {
                error.setText(tr("The %1 record \"%2\" can not be written: \"%3\" holds a tab, a line break or half "
                                 "of a surrogate pair, which do not read back.")
                                  .arg(fields.first(), fields.value(1), field));
                return false;
            }
        }
        out += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
        return true;
    };

    // The stored comment already has a line feed after each of its lines.
    out += m_leadingComment;
    if (!record({DefaultsRecord, m_defaultSubscriptionId, m_defaultConditionId, m_localeId}))
        return EnumStatusCode_Bad;
    for (SubscriptionInfo *subscription : m_subscriptions) {
        if (!record({SubscriptionRecord, subscription->getId(), QString::number(subscription->getUpdateRate())}))
            return EnumStatusCode_Bad;
    }
    for (ConditionInfo *condition : m_conditions) {
        if (!record({ConditionRecord, condition->getId(), condition->getDisplayName()}))
            return EnumStatusCode_Bad;
    }
    for (Trigger *trigger : m_triggers) {
        QStringList fields;
        if (auto *variable = qobject_cast<VariableTrigger *>(trigger)) {
            // The stored text is the condition; the blocks are only read from it.
            QString condition = variable->getVariableText();
            // A trigger without stored text, for instance one built from blocks alone, gets its
            // condition from the blocks.
            if (condition.isEmpty())
                serializeTextStatement(variable->getTextBlocks(), condition);
            fields = QStringList{VariableTriggerRecord, trigger->getId(), condition};
        } else if (trigger->getTimerKind() == Trigger::TimerKind_Schedule) {
            fields = QStringList{TimerRecord, trigger->getId(), ScheduleKind, trigger->getSchedule()};
        } else {
            fields = QStringList{TimerRecord, trigger->getId(), IntervalKind, QString::number(trigger->getInterval())};
        }
        if (!record(fields))
            return EnumStatusCode_Bad;
    }

    // The items read from the file, then every item that carries a reference.
    QVector<ItemRecord> items = m_items;
    // A tab joins the two ids, since a record with a tab in a field is refused anyway and the pair
    // stays unambiguous.
    QSet<QString> written;
    for (const ItemRecord &item : qAsConst(items))
        written.insert(item.itemId + QLatin1Char('\t') + item.subscriptionId);
    QList<CfgNode *> nodes;
    collectItems(m_root, nodes);
    for (CfgNode *node : qAsConst(nodes)) {
        const QString itemId = node->getItemId(true);
        // Without an id the reader could not find the node again, and it refuses an ITEM record
        // with an empty id.
        if (itemId.isEmpty())
            continue;
        for (CfgNodeReference *reference : node->getReferences()) {
            auto *actionReference = qobject_cast<CfgActionReference *>(reference);
            SubscriptionInfo *subscription = actionReference ? actionReference->getSubscriptionInfo() : nullptr;
            // References without a subscription count under the default one. An item with two
            // references at "Fast" and one without a subscription therefore gives two records.
            if (!subscription)
                subscription = getDefaultSubscriptionInfo();
            if (!subscription)
                continue;
            const QString key = itemId + QLatin1Char('\t') + subscription->getId();
            if (written.contains(key))
                continue;
            written.insert(key);
            items.append({itemId, subscription->getId()});
        }
    }
    for (const ItemRecord &item : qAsConst(items)) {
        if (!record({ItemRecordName, item.itemId, item.subscriptionId}))
            return EnumStatusCode_Bad;
    }

    for (TaskSettings *settings : getTaskSettings()) {
        QString header;
        if (!StatusCode_IsGood(settings->getFileHeader(header))) {
            error.setText(tr("The section header of task type %1 can not be written.").arg(settings->getTaskType()));
            return EnumStatusCode_Bad;
        }
        // Ensures that the first action starts on a line of its own.
        if (!header.isEmpty() && !header.endsWith(QLatin1Char('\n')))
            header += QLatin1Char('\n');
        out += header;
        int number = 0;
        for (Action *action : settings->getSerializableActions()) {
            // Counted before null entries are skipped, so the number in a message is the position
            // in the list.
            ++number;
            if (!action)
                continue;
            QString line;
            // The status EnumStatusCode_BadInvalidArgument only leaves this action out; a
            // different bad status fails the whole save.
            const tagEnumStatusCode status = action->serialize(line);
            // No destination: the action has no line, by design of its writer.
            if (status == EnumStatusCode_BadInvalidArgument)
                continue;
            if (!StatusCode_IsGood(status)) {
                error.setText(tr("The action %1 can not be written (status 0x%2).")
                                  .arg(actionName(action, number, settings))
                                  .arg(static_cast<unsigned int>(status), 8, 16, QLatin1Char('0')));
                return status;
            }
            // One closing line feed is accepted and removed. A line break that remains would split
            // the action into two lines when read, so it fails the save.
            if (line.endsWith(QLatin1Char('\n')))
                line.chop(1);
            if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r'))) {
                error.setText(tr("The action %1 gave a line with a line break; it can not be written.")
                                  .arg(actionName(action, number, settings)));
                return EnumStatusCode_Bad;
            }
            if (!line.isEmpty())
                out += line + QLatin1Char('\n');
        }
    }
    text = out;
    return EnumStatusCode_Good;
}

tagEnumStatusCode TaskHandler::saveSubscription(const QString &path, Error &error)
{
    if (path.isEmpty()) {
        error.setText(tr("The subscription file has no name."));
        return EnumStatusCode_BadInvalidArgument;
    }
    QString text;
    const tagEnumStatusCode status = serializeSubscription(text, error);
    if (!StatusCode_IsGood(status)) {
        // Placed in front of the existing text, so the reason given by serializeSubscription stays
        // in the message.
        error.insertBeforeCurrentText(tr("File: %1 was not saved: ").arg(QDir::toNativeSeparators(path)));
        return status;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // save leaves the previous file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error.setText(tr("File: %1 can not be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return EnumStatusCode_BadCannotOpenFile;
    }
    const QByteArray data = text.toUtf8();
    // A short write skips commit, and the temporary file is then discarded when file goes out of
    // scope.
    if (file.write(data) != data.size() || !file.commit()) {
        error.setText(tr("File: %1 can not be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return EnumStatusCode_Bad;
    }
    return EnumStatusCode_Good;
}

// ---------------------------------------------------------------------------
// Task settings

void TaskHandler::registerTaskSettings(TaskSettings *settings)
{
    // Registering twice would write the section twice.
    if (!settings || getTaskSettings().contains(settings))
        return;
    m_taskSettings.append(settings);
}

void TaskHandler::unregisterTaskSettings(TaskSettings *settings)
{
    // Runs backwards, because removeAt shifts only entries already visited. Entries whose settings
    // were destroyed are swept out as well.
    for (int i = m_taskSettings.size() - 1; i >= 0; --i) {
        if (!m_taskSettings.at(i) || m_taskSettings.at(i) == settings)
            m_taskSettings.removeAt(i);
    }
}

QList<TaskSettings *> TaskHandler::getTaskSettings() const
{
    // Callers get plain pointers to living settings only; destroyed ones have become null in the
    // QPointer list.
    QList<TaskSettings *> result;
    for (const QPointer<TaskSettings> &settings : m_taskSettings) {
        if (settings)
            result.append(settings);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Conditions, subscriptions, items

ConditionInfo *TaskHandler::getConditionInfoById(const QString &id) const
{
    // An empty id stands for the default here, whereas getSubscriptionInfo returns null for one.
    const QString wanted = id.isEmpty() ? m_defaultConditionId : id;
    for (ConditionInfo *condition : m_conditions) {
        if (condition->getId() == wanted)
            return condition;
    }
    return nullptr;
}

ConditionInfo *TaskHandler::getDefaultConditionInfo() const
{
    return getConditionInfoById(QString());
}

QList<ConditionInfo *> TaskHandler::getConditionInfos() const
{
    return m_conditions;
}

SubscriptionInfo *TaskHandler::getSubscriptionInfo(const QString &id) const
{
    if (id.isEmpty())
        return nullptr;
    for (SubscriptionInfo *subscription : m_subscriptions) {
        if (subscription->getId() == id)
            return subscription;
    }
    return nullptr;
}

SubscriptionInfo *TaskHandler::getSubscriptionInfo(unsigned int updateRate)
{
    // The default is asked first, so it wins when several subscriptions have the same rate.
    SubscriptionInfo *defaultSubscription = getDefaultSubscriptionInfo();
    if (defaultSubscription && defaultSubscription->getUpdateRate() == updateRate)
        return defaultSubscription;
    for (SubscriptionInfo *subscription : qAsConst(m_subscriptions)) {
        if (subscription->getUpdateRate() == updateRate)
            return subscription;
    }
    // A rate not yet present adds a subscription as a side effect, and the next save writes it. It
    // belongs to the handler and is deleted when a file without its id is adopted.
    auto *subscription = new SubscriptionInfo(newSubscriptionId(updateRate), updateRate, this);
    m_subscriptions.append(subscription);
    return subscription;
}

QString TaskHandler::newSubscriptionId(unsigned int updateRate) const
{
    // For the rate 500 the id is "Subscription_500"; if that is taken, "Subscription_500_2" is
    // tried, then "Subscription_500_3" and so on.
    const QString base = QStringLiteral("Subscription_%1").arg(updateRate);
    QString id = base;
    for (int n = 2; getSubscriptionInfo(id); ++n)
        id = base + QLatin1Char('_') + QString::number(n);
    return id;
}

SubscriptionInfo *TaskHandler::getDefaultSubscriptionInfo() const
{
    return getSubscriptionInfo(m_defaultSubscriptionId);
}

QList<SubscriptionInfo *> TaskHandler::getSubscriptionInfos() const
{
    return m_subscriptions;
}

QString TaskHandler::getLocaleId() const
{
    return m_localeId;
}

CfgNode *TaskHandler::findNode(const QString &itemId) const
{
    return m_root && !itemId.isEmpty() ? m_root->findNode(itemId) : nullptr;
}

QMap<QString, _ItemProperties> TaskHandler::getItemProperties() const
{
    QMap<QString, _ItemProperties> properties;
    // Keys have the form item id, underscore, subscription id. Records from the file go first, and
    // those whose node no longer exists are left out.
    for (const ItemRecord &item : m_items) {
        if (CfgNode *node = findNode(item.itemId))
            properties.insert(item.itemId + QLatin1Char('_') + item.subscriptionId, {item.subscriptionId, node});
    }
    QList<CfgNode *> nodes;
    collectItems(m_root, nodes);
    for (CfgNode *node : qAsConst(nodes)) {
        const QString itemId = node->getItemId(true);
        if (itemId.isEmpty())
            continue;
        for (SubscriptionInfo *subscription : m_subscriptions) {
            const QString key = itemId + QLatin1Char('_') + subscription->getId();
            // Joined keys can coincide: item "A_B" with subscription "C" and item "A" with "B_C"
            // both give "A_B_C". The entry made first is kept.
            if (!properties.contains(key))
                properties.insert(key, {subscription->getId(), node});
        }
        // The bare item id is a key too and stands for the default subscription. With
        // subscriptions "Default" and "Fast", item X has the keys X_Default, X_Fast and X.
        if (!properties.contains(itemId))
            properties.insert(itemId, {m_defaultSubscriptionId, node});
    }
    return properties;
}

bool TaskHandler::findItemProperties(const QString &key, _ItemProperties &properties) const
{
    // A cached entry counts only while its node is still under the present root with the same id
    // and its subscription still exists.
    auto valid = [this](const ItemKey &entry) {
        return entry.node && entry.node->getRoot() == m_root && entry.node->getItemId(true) == entry.itemId
            && getSubscriptionInfo(entry.subscriptionId);
    };
    auto it = m_itemKeys.constFind(key);
    if (it == m_itemKeys.constEnd() || !valid(it.value())) {
        // Unknown or out of date: take the whole map once more.
        m_itemKeys.clear();
        // Collecting visits the whole tree, and a key that stays unknown causes this on each call.
        // Known and still valid keys need only the hash.
        const QMap<QString, _ItemProperties> all = getItemProperties();
        for (auto entry = all.cbegin(); entry != all.cend(); ++entry)
            m_itemKeys.insert(entry.key(), {entry->node, entry->node->getItemId(true), entry->subscriptionId});
        // The old iterator is invalid once the hash has been cleared and refilled, so the key is
        // looked up again.
        it = m_itemKeys.constFind(key);
        if (it == m_itemKeys.constEnd() || !valid(it.value()))
            return false;
    }
    properties.subscriptionId = it->subscriptionId;
    properties.node = it->node;
    return true;
}

// ---------------------------------------------------------------------------
// Triggers

CfgTriggerInterface *TaskHandler::getTimerOrCreateItemTrigger(const QString &id, tagNodeReferenceType type)
{
    if (id.isEmpty())
        return nullptr;
    // An existing trigger takes precedence over an item key of the same text.
    if (Trigger *trigger = getTrigger(id))
        return trigger;
    // Only an item trigger can be made on demand; an unknown timer or variable trigger gives null.
    if (type != NodeReferenceType_ItemTrigger)
        return nullptr;
    _ItemProperties item;
    if (!findItemProperties(id, item) || !item.node || !item.node->acceptsReferenceType(type))
        return nullptr;
    CfgNode *node = item.node;
    auto *reference = new TriggerReference(getSubscriptionInfo(item.subscriptionId), type);
    // If the node refuses the reference, it still belongs to this method, which deletes it.
    if (!StatusCode_IsGood(node->addReference(reference))) {
        delete reference;
        return nullptr;
    }
    node->updateReferences(type);
    emit node->nodeChanged(node, NodeChangeType_Changed);
    return reference;
}

Trigger *TaskHandler::getTrigger(const QString &id) const
{
    if (id.isEmpty())
        return nullptr;
    for (Trigger *trigger : m_triggers) {
        if (trigger->getId() == id)
            return trigger;
    }
    return nullptr;
}

QList<Trigger *> TaskHandler::getTimers() const
{
    QList<Trigger *> timers;
    for (Trigger *trigger : m_triggers) {
        // m_triggers holds both kinds, and VariableTrigger derives from Trigger, so a timer is
        // recognised by the failing cast.
        if (!qobject_cast<VariableTrigger *>(trigger))
            timers.append(trigger);
    }
    return timers;
}

QList<VariableTrigger *> TaskHandler::getVariableTriggers() const
{
    QList<VariableTrigger *> triggers;
    for (Trigger *trigger : m_triggers) {
        if (auto *variable = qobject_cast<VariableTrigger *>(trigger))
            triggers.append(variable);
    }
    return triggers;
}

QStringList TaskHandler::getTimerIds(bool withAddNewEntry) const
{
    QStringList ids;
    for (Trigger *timer : getTimers())
        ids.append(timer->getId());
    // The extra entry is translated display text at the end of the list, not an id, so callers
    // have to tell it apart by comparing it with getAddNewTimerString.
    if (withAddNewEntry)
        ids.append(getAddNewTimerString());
    return ids;
}

QStringList TaskHandler::getVariableTriggerIds(bool withAddNewEntry) const
{
    QStringList ids;
    for (VariableTrigger *trigger : getVariableTriggers())
        ids.append(trigger->getId());
    if (withAddNewEntry)
        ids.append(getAddNewVariableString());
    return ids;
}

tagEnumStatusCode TaskHandler::addTrigger(Trigger *trigger, Error &error)
{
    if (!trigger) {
        error.setText(tr("Internal error: no trigger to add."));
        return EnumStatusCode_BadInvalidArgument;
    }
    // The id must be unused among timers and variable triggers alike, otherwise readFile would
    // refuse the saved file as holding a repeated id.
    if (trigger->getId().isEmpty() || getTrigger(trigger->getId())) {
        error.setText(trigger->getId().isEmpty() ? tr("A trigger needs an id.")
                                                 : tr("The trigger id %1 is already used.").arg(trigger->getId()));
        return EnumStatusCode_Bad;
    }
    // Ownership passes to the handler only here; after either failure above the trigger remains
    // the caller's.
    trigger->setParent(this);
    m_triggers.append(trigger);
    if (qobject_cast<VariableTrigger *>(trigger))
        emit variableTriggersListChanged(getVariableTriggerIds());
    else
        emit timersListChanged(getTimerIds());
    return EnumStatusCode_Good;
}

tagEnumStatusCode TaskHandler::removeTrigger(const QString &id)
{
    Trigger *trigger = getTrigger(id);
    if (!trigger)
        return EnumStatusCode_BadInvalidArgument;
    // The kind is needed for the signal and has to be read before the object is deleted.
    const bool variable = qobject_cast<VariableTrigger *>(trigger) != nullptr;
    // Taken off the list before deletion, so nothing that runs during the destructor finds it
    // through getTrigger.
    m_triggers.removeAll(trigger);
    delete trigger;
    if (variable)
        emit variableTriggersListChanged(getVariableTriggerIds());
    else
        emit timersListChanged(getTimerIds());
    return EnumStatusCode_Good;
}

QString TaskHandler::getAddNewTimerString() const
{
    return tr("<Add new timer...>");
}

QString TaskHandler::getAddNewVariableString() const
{
    return tr("<Add new variable trigger...>");
}

QString TaskHandler::getTranslatedStandardUpdaterateDisplayInfo() const
{
    return tr("Standard update rate");
}

void TaskHandler::setTriggerPlaceholdersStatus(Action *action, bool status)
{
    if (!action)
        return;
    CfgTriggerInterface *trigger = action->getTriggerInterface();
    // An item trigger's reference takes the status directly. A plain timer matches neither cast
    // and is left alone.
    if (auto *reference = dynamic_cast<TriggerReference *>(trigger))
        reference->setStatus(status);
    else if (auto *variable = dynamic_cast<VariableTrigger *>(trigger)) {
        // A variable trigger serves several actions: its placeholders stay on while any of
        // them is active.
        variable->setVariablePlaceholderReferences(status || variable->hasOtherActiveAction(action));
    }
}

// ---------------------------------------------------------------------------
// Text statements: text with "@" doubled and "\\", "\t", "\n", "\r" escaped;
// a placeholder as "@<item id>@" with "\\" and "\@" escaped inside, and "\u2028",
// "\u2029" for the separators an item name may hold.

tagEnumStatusCode TaskHandler::serializeTextStatement(const QMap<int, ActionTextBlock *> &blocks, QString &text)
{
    QString result;
    // QMap iterates in ascending key order, so the keys decide the order of the parts. The text
    // "a@b" followed by a placeholder for X gives "a@@b@X@".
    for (ActionTextBlock *block : blocks) {
        if (!block)
            continue;
        if (block->isPlaceholder()) {
            const QString key = block->getItemKey();
            // An empty key would be written as "@@", which reads back as the character @, so it is
            // an error.
            if (key.isEmpty()) {
                text.clear();
                return EnumStatusCode_Bad;
            }
            result += QLatin1Char('@') + escapeText(key, true) + QLatin1Char('@');
        } else if (block->isText()) {
            result += escapeText(block->text(), false);
        }
    }
    text = result;
    return EnumStatusCode_Good;
}

tagEnumStatusCode TaskHandler::parseTextStatement(tagNodeReferenceType referenceType, const QString &text,
                                                  QMap<int, ActionTextBlock *> &blocks, Error &error,
                                                  bool registerReferences, QObject *blockParent)
{
    // Only pointers are dropped here, so blocks passed in from earlier must be owned elsewhere.
    // The map is filled again only after the whole text has parsed.
    blocks.clear();
    // Holds the blocks made so far, which fail clears and deletes, so a caller receives either all
    // of them or none.
    QVarLengthArray<ActionTextBlock *, 16> parsed;
    // Each node is noted once, however many placeholders name it, and is updated and announced
    // once at the end.
    QVarLengthArray<CfgNode *, 8> touched;
    QString pending;

    auto fail = [&](const QString &message) {
        for (ActionTextBlock *block : qAsConst(parsed)) {
            block->clear();
            delete block;
        }
        error.setText(message);
        return EnumStatusCode_Bad;
    };
    auto flush = [&]() {
        // Plain runs, resolved escapes and doubled @ characters gather in pending and become one
        // block. Nothing pending makes no block, so adjacent placeholders get no empty text
        // between them.
        if (!pending.isEmpty())
            parsed.append(new ActionTextBlock(pending, blockParent));
        pending.clear();
    };
    // Plain characters up to the next escape or '@' go in as one run.
    auto appendRun = [&text](int &i, QString &into) {
        // The caller has already seen that the character at i is plain, so the search starts after
        // it and i moves on by at least one.
        int end = i + 1;
        while (end < text.size() && text.at(end) != QLatin1Char('@') && text.at(end) != QLatin1Char('\\'))
            ++end;
        into += text.midRef(i, end - i);
        i = end;
    };
    // Reads one escape at text[i] == '\\'; false on a fault (message set).
    auto unescape = [&](int &i, QString &into, bool inKey, QString &message) {
        // Positions in messages count from 1, hence i + 1.
        if (i + 1 >= text.size()) {
            message = tr("The text statement ends with a single \"\\\" (position %1).").arg(i + 1);
            return false;
        }
        const QChar next = text.at(i + 1);
        if (next == QLatin1Char('\\'))
            into += QLatin1Char('\\');
        else if (next == QLatin1Char('t'))
            into += QLatin1Char('\t');
        else if (next == QLatin1Char('n'))
            into += QLatin1Char('\n');
        else if (next == QLatin1Char('r'))
            into += QLatin1Char('\r');
        else if (next == QLatin1Char('@') && inKey)
            into += QLatin1Char('@');
        else if (next == QLatin1Char('u') && inKey
                 && (text.midRef(i + 2, 4) == QLatin1String("2028") || text.midRef(i + 2, 4) == QLatin1String("2029"))) {
            // An item name may hold a line or paragraph separator; in the text they are line feeds.
            into += text.midRef(i + 2, 4) == QLatin1String("2028") ? LineSeparator : ParagraphSeparator;
            // This escape is six characters long: the backslash, the u and four digits. The others
            // take two.
            i += 6;
            return true;
        } else {
            message = tr("Unknown escape sequence \"\\%1\" at position %2 of the text statement.")
                          .arg(next).arg(i + 1);
            return false;
        }
        i += 2;
        return true;
    };

    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        QString message;
        if (c == QLatin1Char('\\')) {
            if (!unescape(i, pending, false, message))
                return fail(message);
            continue;
        }
        if (c != QLatin1Char('@')) {
            appendRun(i, pending);
            continue;
        }
        // Tested before a placeholder is begun. In "@X@@Y@" the two middle signs are not taken for
        // a doubled one, because the key loop has already consumed the first as the end of X. In
        // "@@@X@" the first two give the character @ and the rest the placeholder.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('@')) {
            pending += QLatin1Char('@');
            i += 2;
            continue;
        }
        // A placeholder: read the key up to the closing '@'.
        const int start = i;
        QString key;
        bool closed = false;
        ++i;
        while (i < text.size()) {
            const QChar k = text.at(i);
            if (k == QLatin1Char('@')) {
                closed = true;
                ++i;
                break;
            }
            if (k == QLatin1Char('\\')) {
                if (!unescape(i, key, true, message))
                    return fail(message);
                continue;
            }
            appendRun(i, key);
        }
        // The text ended inside the key. A single @ in plain text therefore takes the rest up to
        // the next @ as an item id, or fails here.
        if (!closed) {
            return fail(tr("Unmatched \"@\" at position %1 of the text statement: a placeholder needs a closing \"@\" "
                           "(write \"@@\" for the character @).")
                            .arg(start + 1));
        }
        CfgNode *node = findNode(key);
        if (!node) {
            return fail(tr("The placeholder at position %1 names the item \"%2\", which is not in the address space.")
                            .arg(start + 1)
                            .arg(key));
        }
        if (!node->acceptsReferenceType(referenceType)) {
            return fail(tr("The item \"%1\" (position %2) can not be used as placeholder.").arg(key).arg(start + 1));
        }
        // Text read before the placeholder has to become a block first to keep the order. "T=@X@
        // C" gives block 0 "T=", block 1 the placeholder and block 2 " C".
        flush();
        auto *reference = new PlaceholderReference(nullptr, referenceType);
        if (registerReferences) {
            if (!StatusCode_IsGood(node->addReference(reference))) {
                // The reference is not yet held by a block, so fail would not reach it.
                delete reference;
                return fail(tr("Internal error: the placeholder of item \"%1\" can not be registered.").arg(key));
            }
            if (!touched.contains(node))
                touched.append(node);
        } else {
            // An unregistered reference is not attached to a node, so the node is remembered in it
            // instead.
            reference->setOwnerNodeCopy(node);
        }
        auto *block = new ActionTextBlock(blockParent);
        block->setPlaceHolderReference(reference);
        parsed.append(block);
    }
    // Turns the text after the last placeholder into a block.
    flush();

    // Done after the loop, so listeners hear of a node only once the whole statement has parsed.
    for (CfgNode *node : qAsConst(touched)) {
        node->updateReferences(referenceType);
        emit node->nodeChanged(node, NodeChangeType_Changed);
    }
    int key = 0;
    // Keys run from 0 without gaps, in the order of the text, as serializeTextStatement expects.
    for (ActionTextBlock *block : qAsConst(parsed))
        blocks.insert(key++, block);
    return EnumStatusCode_Good;
}

// ---------------------------------------------------------------------------

void TaskHandler::selectNodeInView(CfgNode *node, TreeModel *model, ZAV_TreeViewWidget *tree) const
{
    // An index is valid only for the model it came from, so the tree has to show this very model.
    if (!node || !model || !tree || tree->model() != model)
        return;
    const QModelIndex index = model->getIndexOfNode(node);
    if (!index.isValid())
        return;
    QList<QModelIndex> ancestors;
    // prepend puts the outermost ancestor first, so parents are expanded before their children.
    for (QModelIndex ancestor = index.parent(); ancestor.isValid(); ancestor = ancestor.parent())
        ancestors.prepend(ancestor);
    for (const QModelIndex &ancestor : qAsConst(ancestors))
        tree->expand(ancestor);
    tree->setCurrentIndex(index);
}

// The reader splits a line at tabs and line feeds and drops carriage returns, and UTF-8 has no
// form for half of a surrogate pair: a field holding one would read back as something else.
// Everything else, U+2028 and U+2029 included, reads back as it was written.
bool TaskHandler::fieldReadsBack(const QString &field)
{
    for (int i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return false;
        // A complete pair is stepped over as one unit. A high half followed by an ordinary letter,
        // or a low half on its own, reaches the next test and fails.
        if (c.isHighSurrogate() && i + 1 < field.size() && field.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}
