/*
 * Loads, keeps and edits the preprocessing actions of one configuration. loadActionFile() hands
 * the action lines one by one to parseActionLine(), which checks the tab-separated fields and
 * passes the looked-up values to createAction(); that builds the action, ties it to its
 * destination node, subscription and trigger, and stores it. The store, m_actions, is a multimap
 * sorted by action id. An action in it points back through m_taskSettings, which is set on
 * insertion and cleared on removal. Code that inserts an action first takes out those with the
 * same id.
 */
#include "calculationenginetasksettings.h"

#include "calculationengineaction.h"
#include "calculationenginedestreference.h"
#include "processingkeywords.h"

#include <configlib/cfgnode.h>
#include <configlib/conditioninfo.h>
#include <configlib/error.h>
#include <configlib/subscriptioninfo.h>
#include <interfaces/zav_cfg_coreinterface.h>
#include <tasklib/cfgtriggerinterface.h>
#include <tasklib/taskhandler.h>
#include <tasklib/trigger.h>
#include <tasklib/triggerreference.h>
#include <tasklib/variabletrigger.h>
#include <widgetlib/zav_timestampformatsettings.h>

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <QVector>

namespace {

// Column numbers of a tab-separated action line, counted from 0. RequiredFieldCount takes the
// value of Field_Optional, 14, so a line must reach the trigger in column 13; FieldCount follows
// as 15. A new required column has to stand before Field_Optional to be counted.
enum Field {
    Field_Kind,
    Field_ActionId,
    Field_State,
    Field_Condition,
    Field_OperationType,
    Field_Expression,
    Field_Resolution,
    Field_Destination,
    Field_DestinationDataType,
    Field_SupportBad,
    Field_Locale,
    Field_TimeFormat,
    Field_TimestampFormat,
    Field_Trigger,
    Field_Optional,
    RequiredFieldCount = Field_Optional,
    FieldCount
};

// Marks the error critical and returns the bad status, so that a check can report and leave in one
// return statement.
tagEnumStatusCode fail(Error &error, const QString &text)
{
    error.setText(text);
    error.setCritical(true);
    return EnumStatusCode_Bad;
}

// An item trigger made for a line that then failed serves nobody: take it off its node again.
void discardUnusedItemTrigger(CfgTriggerInterface *trigger)
{
    // A trigger of another class fails this cast, and a reference that has an action is in use:
    // both are left alone.
    auto *reference = dynamic_cast<TriggerReference *>(trigger);
    if (!reference || reference->getAction())
        return;
    // Fetched before the delete, because the node still has to refresh its item trigger references
    // once this one is gone.
    CfgNode *node = reference->getOwnerNode();
    if (node)
        node->removeReference(reference);
    delete reference;
    if (node)
        node->updateReferences(NodeReferenceType_ItemTrigger);
}

} // namespace

CalculationEngineTaskSettings::CalculationEngineTaskSettings(QObject *parent)
    : TaskSettings(TaskType_Preprocessing, nullptr)
{
    Q_UNUSED(parent)
}

CalculationEngineTaskSettings::~CalculationEngineTaskSettings()
{
    // Actions held elsewhere can outlive these settings; clearActions() sets their back pointer to
    // null so that it does not dangle.
    clearActions();
}

tagEnumStatusCode CalculationEngineTaskSettings::checkActionFile(const QString &path, Error &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error.setText(tr("File: %1 can not be open.", "ZAV_STRING_ID_02456").arg(path));
        error.setCritical(true);
        return EnumStatusCode_BadCannotOpenFile;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QString line;
    while (in.readLineInto(&line)) {
    }
    file.close();
    return EnumStatusCode_Good;
}

// Replaces the current actions by those of the file. The old ones go before the arguments are
// checked, so even a call that fails at once leaves the settings empty. A bad line stops the load,
// and the actions of the lines before it stay stored.
tagEnumStatusCode CalculationEngineTaskSettings::loadActionFile(ZAV_CFG_CoreInterface *core,
                                                                const QString &path, Error &error,
                                                                bool clearBaseText)
{
    clearActions();

    TaskHandler *handler = nullptr;
    // A failed call counts as no handler, whatever it wrote to the variable; the next check then
    // covers a null core, a failed call and an empty path alike.
    if (core && !StatusCode_IsGood(core->getTaskHandler(handler)))
        handler = nullptr;
    if (path.isEmpty() || !handler) {
        error.setText(tr("Internal error.", "ZAV_STRING_ID_02463"));
        error.setCritical(true);
        return EnumStatusCode_BadInvalidArgument;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error.setText(tr("Subscription file can not be open.", "ZAV_STRING_ID_02464"));
        error.setCritical(true);
        return EnumStatusCode_BadCannotOpenFile;
    }

    QTextStream in(&file);
    in.setCodec("UTF-8");
    const QString marker = ProcessingKeywords::inactiveMarker();
    // The tab belongs to the prefix, so a longer keyword that merely begins with the record kind
    // is not taken for an action line.
    const QString actionLineStart = ProcessingKeywords::recordKind() + QLatin1Char('\t');
    QString line;
    // Skipped lines are counted too, so the number in an error message is a position in the file,
    // with 0 for the first line.
    for (qint64 lineNumber = 0; in.readLineInto(&line); ++lineNumber) {
        // The marker is cut off before the prefix test, so a marked action line is still loaded.
        // Whether the action is active comes from its state field, not from the marker.
        if (line.startsWith(marker))
            line.remove(0, marker.size());
        if (line.startsWith(QLatin1Char('#')) || !line.startsWith(actionLineStart))
            continue;
        if (StatusCode_IsGood(parseActionLine(handler, line, error)))
            continue;
        // One pass of arg(): a "%1" inside the line must stay as written.
        error.insertBeforeCurrentText(
            tr("Line: %1 is an invalid action %3 line: \n%2\n\n", "ZAV_STRING_ID_02465")
                .arg(QString::number(lineNumber), line, ProcessingKeywords::recordKind()));
        error.setCritical(true);
        file.close();
        return EnumStatusCode_Bad;
    }

    // Reached only when all action lines were accepted, so a failed load leaves the base text as
    // it was.
    if (clearBaseText)
        setBaseText(QString());
    file.close();
    return EnumStatusCode_Good;
}

tagEnumStatusCode CalculationEngineTaskSettings::getFileHeader(QString &text)
{
    // Text passed in by the caller is replaced, not extended. loadActionFile() skips the lines
    // that start with # when it reads the header back.
    text.clear();
    text += QStringLiteral("#\tPreprocessing Engine Add-on - configuration\n");
    text += QStringLiteral("#\n");
    text += QStringLiteral("PROCESSING_TIMEOUT\t") + QString::number(1000) + QLatin1Char('\n');
    text += QStringLiteral("#\n");
    return EnumStatusCode_Good;
}

// Returns plain pointers in the order of the action ids. They carry no ownership: one is valid
// only while these settings or another holder keep the action.
QList<Action *> CalculationEngineTaskSettings::getSerializableActions() const
{
    QList<Action *> actions;
    actions.reserve(m_actions.size());
    for (const QSharedPointer<CalculationEngineAction> &action : m_actions)
        actions.append(action.data());
    return actions;
}

// Turns one line into a stored action. The first field that fails a check ends the call with a
// critical error, and keywords are replaced by the values of the ProcessingKeywords maps. No
// action or destination reference is made until the fields have passed.
tagEnumStatusCode CalculationEngineTaskSettings::parseActionLine(TaskHandler *handler,
                                                                 const QString &line, Error &error)
{
    if (!handler) {
        error.setText(tr("Internal error.", "ZAV_STRING_ID_02463"));
        error.setCritical(true);
        return EnumStatusCode_BadInvalidArgument;
    }

    // A file has a line per action: the fields are views into the line, copied only where the
    // action keeps them. A view serves lookups and messages only, while the line lives.
    const QVector<QStringRef> fields = line.splitRef(QLatin1Char('\t'), Qt::KeepEmptyParts);
    // Blank fields are kept by the split, so the column numbers hold: two tabs in a row enclose an
    // empty field. With fewer than 14 fields the at() calls below would run out of range.
    if (fields.size() < RequiredFieldCount)
        return fail(error, tr("It does not contain enough elements.", "ZAV_STRING_ID_02413"));
    // fromRawData() wraps the characters without copying them. The action id, the timestamp format
    // and the optional text go to setters of the action, so they are taken with toString()
    // instead.
    auto view = [&fields](int field) {
        const QStringRef &text = fields.at(field);
        return QString::fromRawData(text.unicode(), text.size());
    };

    const QString actionId = fields.at(Field_ActionId).toString();
    if (actionId.isEmpty()) {
        return fail(error, tr("The action id is empty - this is not accepted as action id.",
                              "ZAV_STRING_ID_06058"));
    }
    // An id past the last one cannot be in the map, which spares the search for files sorted by
    // id. With "A7" as last id, "A9" skips contains(), while "A3" and "A7" are looked up.
    if (!isPastLastId(actionId) && m_actions.contains(actionId)) {
        return fail(error, tr("Duplicate action id: %1 - this is not accepted as action id.",
                              "ZAV_STRING_ID_06059")
                               .arg(actionId));
    }

    const QString state = view(Field_State);
    const auto stateIt = ProcessingKeywords::stateMap().constFind(state);
    if (stateIt == ProcessingKeywords::stateMap().cend()) {
        return fail(error, tr("The action state: %1 is not correctly defined.", "ZAV_STRING_ID_06060")
                               .arg(state));
    }
    // Only the map value 1 means inactive; a state with another value makes the action active.
    const bool active = stateIt.value() != 1;

    const QString conditionId = view(Field_Condition);
    // The constructor of the action takes this pointer in createAction(), so a line with an
    // unknown condition has to end here.
    ConditionInfo *condition = handler->getConditionInfoById(conditionId);
    if (!condition) {
        return fail(error, tr("The condition id: %1 is not correctly defined.", "ZAV_STRING_ID_06113")
                               .arg(conditionId));
    }

    const QString operationTypeText = view(Field_OperationType);
    const auto operationIt = ProcessingKeywords::operationTypeMap().constFind(operationTypeText);
    if (operationIt == ProcessingKeywords::operationTypeMap().cend()) {
        return fail(error, tr("The operation type: %1 is not correctly defined.", "ZAV_STRING_ID_06061")
                               .arg(operationTypeText));
    }

    const QString expression = view(Field_Expression);

    // A blank field takes a default name, which then goes through the same lookup as a written
    // one. Support bad, locale and time format follow the same pattern; state, condition and
    // operation type are given no default.
    QString resolutionText = view(Field_Resolution);
    if (resolutionText.isEmpty())
        resolutionText = QStringLiteral("MediumResolution");
    const auto resolutionIt = ProcessingKeywords::resolutionMap().constFind(resolutionText);
    if (resolutionIt == ProcessingKeywords::resolutionMap().cend()) {
        return fail(error, tr("The result resolution type: %1 is correctly not defined.",
                              "ZAV_STRING_ID_06062")
                               .arg(resolutionText));
    }

    const QString destinationKey = view(Field_Destination);

    const QString dataTypeText = view(Field_DestinationDataType);
    // A blank type is accepted. A written one is only validated: an unknown name or an array type
    // refuses the line, and the type itself is not passed to createAction().
    if (!dataTypeText.isEmpty()) {
        tagNodeDataType dataType;
        if (!CfgNode::DataTypeFromString(dataTypeText, dataType)) {
            return fail(error, tr("The destination item data type: %1 is correctly not defined.",
                                  "ZAV_STRING_ID_06063")
                                   .arg(dataTypeText));
        }
        if (dataType.isArray) {
            return fail(error, tr("The destination item data type: %1 as array is not supported.",
                                  "ZAV_STRING_ID_06072")
                                   .arg(dataTypeText));
        }
    }

    QString supportBadText = view(Field_SupportBad);
    if (supportBadText.isEmpty())
        supportBadText = QStringLiteral("DestinationSupportBad_On");
    bool supportBad = false;
    const auto supportBadIt = ProcessingKeywords::supportBadMap().constFind(supportBadText);
    // Two maps accept this field. A name in supportBadMap() supplies the flag, a name found only
    // in conversionMap() passes with the flag left false, and a name in neither refuses the line.
    if (supportBadIt != ProcessingKeywords::supportBadMap().cend()) {
        supportBad = supportBadIt.value();
    } else if (!ProcessingKeywords::conversionMap().contains(supportBadText)) {
        return fail(error, tr("The destination item support bad attribute: %1 is not correctly defined.",
                              "ZAV_STRING_ID_06217")
                               .arg(supportBadText));
    }

    QString localeText = view(Field_Locale);
    if (localeText.isEmpty())
        localeText = handler->getLocaleId();
    // The locale of the handler is looked up as well, so a line with a blank field fails when
    // localeMap() does not know that locale.
    const auto localeIt = ProcessingKeywords::localeMap().constFind(localeText);
    if (localeIt == ProcessingKeywords::localeMap().cend()) {
        return fail(error, tr("The localization id: %1 is correctly not defined.", "ZAV_STRING_ID_06065")
                               .arg(localeText));
    }

    QString timeFormatText = view(Field_TimeFormat);
    if (timeFormatText.isEmpty())
        timeFormatText = QStringLiteral("utc");
    const auto timeFormatIt = ProcessingKeywords::timeFormatMap().constFind(timeFormatText);
    if (timeFormatIt == ProcessingKeywords::timeFormatMap().cend()) {
        return fail(error, tr("The time format: %1 is correctly not defined.", "ZAV_STRING_ID_06066")
                               .arg(timeFormatText));
    }

    const QString timestampFormat = fields.at(Field_TimestampFormat).toString();
    // A blank format is valid and stays blank. For other text only the verdict and the message
    // count; the separate formats and the two flags are dropped.
    if (!timestampFormat.isEmpty()) {
        QString dateFormat;
        QString timeFormat;
        bool hasDate = false;
        bool hasTime = false;
        QString message;
        if (!ZAV_TimestampFormatSettings::validateConfiguredDateTimeFormat(
                timestampFormat, dateFormat, timeFormat, hasDate, hasTime, message)) {
            return fail(error, tr("The timestamp format: %1 is correctly not defined (validation message: %2).",
                                  "ZAV_STRING_ID_06067")
                                   .arg(timestampFormat, message));
        }
    }

    // Only a line of exactly 15 fields supplies this text. With 14 fields, index 14 would be out
    // of range, so the text stays empty.
    const QString optionalFieldText = fields.size() == FieldCount ? fields.at(Field_Optional).toString() : QString();

    // Looked up after the field checks because the call may create an item trigger: a line refused
    // earlier has no trigger to take back.
    CfgTriggerInterface *trigger =
        handler->getTimerOrCreateItemTrigger(view(Field_Trigger), NodeReferenceType_ItemTrigger);
    if (!trigger)
        return EnumStatusCode_Bad;

    const tagEnumStatusCode status = createAction(
        handler, actionId, active, condition, operationIt.value(), expression, resolutionIt.value(),
        destinationKey, supportBad, localeIt.value(), timeFormatIt.value(), timestampFormat,
        optionalFieldText, trigger, error);
    // createAction() leaves the trigger to its caller on failure. The helper removes it only when
    // no action uses it.
    if (!StatusCode_IsGood(status))
        discardUnusedItemTrigger(trigger);
    return status;
}

// Builds an action and stores it in place of those with the same id. An empty destination key
// means no destination, and the trigger may be null. The failing returns all come before the store
// is touched, so m_actions changes only when the call succeeds.
tagEnumStatusCode CalculationEngineTaskSettings::createAction(
    TaskHandler *handler, const QString &actionId, bool active, ConditionInfo *condition,
    int operationType, const QString &expression, int resultResolution,
    const QString &destinationKey, bool destinationSupportBad, int localeId, int timeFormat,
    const QString &timestampFormat, const QString &optionalFieldText, CfgTriggerInterface *trigger,
    Error &error)
{
    if (!handler)
        return fail(error, tr("Internal error.", "ZAV_STRING_ID_02463"));

    CalculationEngineDestReference *destination = nullptr;
    if (!destinationKey.isEmpty()) {
        // The same entry as getItemProperties() gives, without building the whole map per line.
        _ItemProperties item;
        if (!handler->findItemProperties(destinationKey, item)) {
            return fail(error, tr("The destination item id: %1 is not defined.", "ZAV_STRING_ID_06026")
                                   .arg(destinationKey));
        }
        CfgNode *node = item.node;
        if (!node)
            return fail(error, tr("Internal error.", "ZAV_STRING_ID_06027"));
        // Resolved before the node is changed, so an item with an unknown subscription leaves no
        // reference behind.
        SubscriptionInfo *subscription = handler->getSubscriptionInfo(item.subscriptionId);
        if (!subscription) {
            return fail(error, tr("The destination item id: %1 contains an undefined subscription: %2.",
                                  "ZAV_STRING_ID_02500")
                                   .arg(destinationKey, item.subscriptionId));
        }
        destination = new CalculationEngineDestReference(subscription);
        // A reference the node did not accept has no other owner yet, so it is deleted here. An
        // accepted one is handed to the action further down.
        if (!StatusCode_IsGood(node->addReference(destination))) {
            delete destination;
            return fail(error, tr("Internal error.", "ZAV_STRING_ID_06027"));
        }
        node->updateReferences(NodeReferenceType_PreprocessingDestination);
        node->updateParentReference(NodeReferenceType_PreprocessingDestination);
        emit node->nodeChanged(node, NodeChangeType_Changed);
    }

    // A block of its own, not one shared with the count: freed together, releasing 100 000
    // actions took twice the time and grew faster than their number.
    QSharedPointer<CalculationEngineAction> action(new CalculationEngineAction(condition));
    action->setActionId(actionId);
    action->setActive(active);
    action->setOperationType(operationType);
    action->setResultResolution(resultResolution);
    action->setDestinationSupportBad(destinationSupportBad);
    action->setLocaleId(localeId);
    action->setTimeFormat(timeFormat);
    action->setTimestampFormat(timestampFormat);
    action->setOptionalFieldText(optionalFieldText);
    // Linked at once, so that releasing a failed action takes the reference off its node.
    action->setDestinationReference(destination);

    if (!StatusCode_IsGood(action->parseExpression(handler, expression, error))) {
        error.setCritical(true);
        return EnumStatusCode_Bad;
    }

    // An item trigger and its action must agree on the subscription. If the action has S1 and the
    // trigger S2, the call fails; if the action has none, it takes S2; if the trigger has none,
    // the action keeps what it has.
    if (trigger && trigger->getType() == CfgTriggerInterface::TriggerType_Item) {
        auto *triggerReference = dynamic_cast<TriggerReference *>(trigger);
        if (!triggerReference) {
            // The expression has been parsed by now, so the failures from here on delete its text
            // blocks before the action is released.
            action->deleteTextBlocks();
            return fail(error, tr("Internal error.", "ZAV_STRING_ID_02454"));
        }
        SubscriptionInfo *actionSubscription = action->getSubscriptionInfo();
        SubscriptionInfo *triggerSubscription = triggerReference->getSubscriptionInfo();
        if (!actionSubscription && triggerSubscription) {
            action->setSubscriptionInfo(triggerSubscription);
        } else if (actionSubscription && triggerSubscription && actionSubscription != triggerSubscription) {
            action->deleteTextBlocks();
            return fail(error, tr("Subscription Id: %1 used in action: %2 is different with the Subscription Id %3 used in associated trigger: %4",
                                  "ZAV_STRING_ID_02455")
                                   .arg(actionSubscription->getId(), actionId,
                                        triggerSubscription->getId(), trigger->getId()));
        }
    } else if (!action->getSubscriptionInfo()) {
        // Without an item trigger, an action that has no subscription yet takes the one of its
        // destination, and failing that the default of the handler.
        SubscriptionInfo *subscription = destination ? destination->getSubscriptionInfo() : nullptr;
        action->setSubscriptionInfo(subscription ? subscription : handler->getDefaultSubscriptionInfo());
    }

    // Set only after the last check, so a failed call has not yet given the trigger to this
    // action.
    action->setTriggerInterface(trigger);
    // Two actions of one id would make the next save fail: the new one replaces the other.
    const QList<QSharedPointer<CalculationEngineAction>> replaced = takeActions(actionId);
    // Must follow takeActions(), which would otherwise find the new action under the same id and
    // release its references.
    insertAction(action);

    // The placeholders of a variable trigger that other actions share already follow them:
    // an inactive one more changes nothing, and loading needs no pass over the trigger's actions.
    auto *variable = dynamic_cast<VariableTrigger *>(trigger);
    // The count is read after the trigger was set. An inactive action on a variable trigger with a
    // count of 3 skips the call, with a count of 1 it makes it; active actions and other triggers
    // make it in any case.
    if (active || !variable || variable->getActionCount() <= 1)
        handler->setTriggerPlaceholdersStatus(action.data(), active);
    action->setPlaceholdersStatus(active);
    return EnumStatusCode_Good;
}

// The list is a copy in id order whose entries share ownership, so a caller may remove actions
// while walking through it.
QList<QSharedPointer<CalculationEngineAction>> CalculationEngineTaskSettings::getActions() const
{
    return m_actions.values();
}

// An unknown id gives a null pointer, so the result needs a check before use.
QSharedPointer<CalculationEngineAction> CalculationEngineTaskSettings::getAction(const QString &actionId) const
{
    return m_actions.value(actionId);
}

// Shares or takes over ownership: a plain pointer that no shared pointer holds yet belongs to
// these settings afterwards, and the caller must not delete it. Other actions with the same id are
// taken out.
tagEnumStatusCode CalculationEngineTaskSettings::addAction(CalculationEngineAction *action)
{
    if (!action)
        return EnumStatusCode_BadInvalidArgument;

    // A second shared pointer of its own would delete the action twice.
    QSharedPointer<CalculationEngineAction> pointer = action->sharedFromThis();
    // An action that is already shared may be in this map. takeAction() lifts it out without
    // releasing its references; left in, takeActions() below would find it by its id and release
    // them.
    if (!pointer)
        pointer = QSharedPointer<CalculationEngineAction>(action);
    else
        takeAction(action);

    const QList<QSharedPointer<CalculationEngineAction>> replaced = takeActions(action->getActionId());
    insertAction(pointer);
    return EnumStatusCode_Good;
}

// Detaches the action from its trigger, deletes its text blocks and takes it out of the map. An
// item trigger is deleted along with it, whereas another trigger only loses this action and lives
// on.
tagEnumStatusCode CalculationEngineTaskSettings::removeAction(CalculationEngineAction *action)
{
    if (!action)
        return EnumStatusCode_BadInvalidArgument;
    if (!canRemoveAction(action))
        return EnumStatusCode_Bad;

    CfgTriggerInterface *trigger = action->getTriggerInterface();
    if (auto *reference = dynamic_cast<TriggerReference *>(trigger)) {
        // Not null here, because canRemoveAction() has refused a reference without an owner node.
        CfgNode *node = reference->getOwnerNode();
        // Both links are cut before the delete below, so the action keeps no pointer to the
        // deleted reference.
        reference->setAction(nullptr);
        action->setTriggerInterface(nullptr);
        node->removeReference(reference);
        // Off its node the item trigger belongs to nobody.
        delete reference;
        node->updateReferences(NodeReferenceType_ExpressionPlaceholder);
        node->updateReferences(NodeReferenceType_ItemTrigger);
        node->reportChanged();
    } else if (auto *timer = dynamic_cast<Trigger *>(trigger)) {
        timer->removeAction(action);
    }

    // The item branch has done this before its delete; the line here covers the remaining
    // triggers.
    action->setTriggerInterface(nullptr);
    action->deleteTextBlocks();
    // Kept until the end: this may be the last reference to the action.
    const QSharedPointer<CalculationEngineAction> removed = takeAction(action);
    Q_UNUSED(removed)
    return EnumStatusCode_Good;
}

// Refuses a null action and one whose item trigger has no owner node, since removeAction() calls
// that node without a check. An action with another trigger or none can be removed.
bool CalculationEngineTaskSettings::canRemoveAction(const CalculationEngineAction *action) const
{
    if (!action)
        return false;
    auto *reference = dynamic_cast<TriggerReference *>(action->getTriggerInterface());
    return !reference || reference->getOwnerNode();
}

void CalculationEngineTaskSettings::clearActions()
{
    // The map is swapped into a local one first, so code that runs while actions are destroyed
    // finds m_actions already empty.
    QMultiMap<QString, QSharedPointer<CalculationEngineAction>> actions;
    actions.swap(m_actions);
    // One pass: an action whose last reference this was goes while it is at hand.
    for (QSharedPointer<CalculationEngineAction> &action : actions) {
        // Cleared before reset(), which may delete the action. One that is held elsewhere lives on
        // without a link to these settings.
        action->m_taskSettings = nullptr;
        action.reset();
    }
}

bool CalculationEngineTaskSettings::hasActiveAction() const
{
    for (const QSharedPointer<CalculationEngineAction> &action : m_actions) {
        if (action->getIsActive())
            return true;
    }
    return false;
}

void CalculationEngineTaskSettings::insertAction(const QSharedPointer<CalculationEngineAction> &action)
{
    // The caller has to take out actions with the same id beforehand; there is no check for them
    // here.
    action->m_taskSettings = this;
    // The hint costs nothing when wrong and saves the search for a new last id.
    m_actions.insert(m_actions.cend(), action->getActionId(), action);
}

// True when no stored id can equal this one, judged by the last key alone. The order is that of
// strings: after "A9" the id "A10" is not past the end, so callers do the normal search. The empty
// test comes first because cend() - 1 needs an entry.
bool CalculationEngineTaskSettings::isPastLastId(const QString &actionId) const
{
    return m_actions.isEmpty() || (m_actions.cend() - 1).key() < actionId;
}

// Moves an action to the key of its new id. It must run after the action has taken that id, since
// the new key is read from the action and oldId only finds the entry. An action already stored
// under the new id stays beside it.
void CalculationEngineTaskSettings::actionIdChanged(CalculationEngineAction *action, const QString &oldId)
{
    for (auto it = m_actions.find(oldId); it != m_actions.end() && it.key() == oldId; ++it) {
        // Compared by pointer, because several entries may share the old id.
        if (it.value().data() == action) {
            // A copy of its own keeps the action alive between erase() and insert(). The return
            // follows at once, as the iterator is no longer valid.
            const QSharedPointer<CalculationEngineAction> pointer = it.value();
            m_actions.erase(it);
            m_actions.insert(action->getActionId(), pointer);
            return;
        }
    }
}

// Takes out all actions with this id and makes them release their references. The returned list
// keeps them alive until the caller drops it.
QList<QSharedPointer<CalculationEngineAction>> CalculationEngineTaskSettings::takeActions(const QString &actionId)
{
    QList<QSharedPointer<CalculationEngineAction>> taken;
    if (isPastLastId(actionId))
        return taken;
    // References are released in a second loop, after the last erase(), so that nothing it sets
    // off can disturb this iterator.
    for (auto it = m_actions.find(actionId); it != m_actions.end() && it.key() == actionId;) {
        taken.append(it.value());
        it.value()->m_taskSettings = nullptr;
        it = m_actions.erase(it);
    }
    // Somebody else may still hold one: it leaves the configuration all the same.
    for (const QSharedPointer<CalculationEngineAction> &action : qAsConst(taken))
        action->releaseReferences();
    return taken;
}

// Takes out one action, found by pointer, and returns null when it is not stored here. Unlike
// takeActions() it leaves the references of the action alone, so addAction() can insert it again.
QSharedPointer<CalculationEngineAction> CalculationEngineTaskSettings::takeAction(CalculationEngineAction *action)
{
    auto it = m_actions.find(action->getActionId());
    for (; it != m_actions.end() && it.key() == action->getActionId(); ++it) {
        if (it.value().data() == action)
            break;
    }
    // The search by id fails when the action is stored under another key than its present id, say
    // under "A1" while it now reads "B1". Then the whole map is searched for the pointer.
    if (it == m_actions.end() || it.key() != action->getActionId()) {
        for (it = m_actions.begin(); it != m_actions.end(); ++it) {
            if (it.value().data() == action)
                break;
        }
    }
    if (it == m_actions.end())
        return {};
    // Copied before erase(), which may drop the last other reference; the action would be gone
    // before its back pointer is cleared.
    QSharedPointer<CalculationEngineAction> pointer = it.value();
    m_actions.erase(it);
    pointer->m_taskSettings = nullptr;
    return pointer;
}
