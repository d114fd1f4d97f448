/*
 * Holds one action of a calculation task, with its condition, trigger, operation, expression
 * blocks, destination and formats, and writes it as one tab-separated line. parseExpression or
 * setTextBlocks fills m_textBlocks, updateSubscriptionInfo hands the subscription on to the
 * placeholder and destination references, and serialize gathers everything. Such references also
 * sit on configuration nodes, so dropping one for good means taking it off its node as well. The
 * destructor does this through releaseReferences.
 */
#include "calculationengineaction.h"

#include "calculationenginedestreference.h"
#include "calculationenginetasksettings.h"
#include "datatypes.h"
#include "processingkeywords.h"

#include <configlib/cfgitem.h>
#include <configlib/cfgnode.h>
#include <configlib/conditioninfo.h>
#include <configlib/error.h>
#include <configlib/subscriptioninfo.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/cfgtriggerinterface.h>
#include <tasklib/placeholderreference.h>
#include <tasklib/taskhandler.h>
#include <tasklib/triggerreference.h>

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>

CalculationEngineAction::CalculationEngineAction(ConditionInfo *condition)
    : Action(condition, nullptr)
{
}

CalculationEngineAction::~CalculationEngineAction()
{
    // This must come before the map is cleared: releaseReferences finds the placeholders through
    // m_textBlocks.
    releaseReferences();
    m_textBlocks.clear();
}

void CalculationEngineAction::releaseReferences()
{
    // Blocks parented here die with the action; their placeholder references
    // would stay on the source nodes without anybody to remove them.
    for (ActionTextBlock *block : qAsConst(m_textBlocks)) {
        // A block with another parent may still be in use there, so it is left alone.
        if (block && block->parent() == this && block->isPlaceholder())
            block->clear();
    }
    detachDestinationReference();
    // An item trigger serves this action alone; left on its node it would outlive it.
    CfgTriggerInterface *trigger = getTriggerInterface();
    // Three cases follow: an item trigger of this very action is removed, any other trigger is
    // merely let go, and without a trigger nothing happens, as the cast of a null pointer is null.
    auto *reference = dynamic_cast<TriggerReference *>(trigger);
    if (reference && reference->getAction() == this)
        removeTriggerInterface(NodeReferenceType_ItemTrigger);
    else if (trigger)
        setTriggerInterface(nullptr);
}

tagEnumStatusCode CalculationEngineAction::serialize(QString &line)
{
    // line is emptied first and filled only at the very end, so the caller gets either a complete
    // line or, with a bad status, an empty one.
    line.clear();
    ConditionInfo *condition = getConditionInfo();
    CfgTriggerInterface *trigger = getTriggerInterface();
    if (!condition || !trigger)
        return EnumStatusCode_Bad;

    QString expression;
    tagEnumStatusCode status = serializeTextStatement(getTextBlocks(), expression);
    if (!StatusCode_IsGood(status))
        return status;

    // Without destination item both fields stay empty, which reads back as "no
    // destination": dropping the line would lose the action at the next save.
    QString destinationItemId;
    QString destinationDataType;
    if (!StatusCode_IsGood(getDestinationFields(destinationItemId, destinationDataType))) {
        destinationItemId.clear();
        destinationDataType.clear();
    }
    // The reader refuses an array type in the data-type field.
    tagNodeDataType dataType;
    if (CfgNode::DataTypeFromString(destinationDataType, dataType) && dataType.isArray)
        return EnumStatusCode_Bad;

    // An empty id, or one that another action of the settings carries, would not read back.
    if (m_actionId.isEmpty() || (m_taskSettings && m_taskSettings->m_actions.count(m_actionId) > 1))
        return EnumStatusCode_Bad;

    // The fields carry no names, only their place in the line, so one put in between would change
    // the meaning of all behind it.
    const QStringList fields{
        ProcessingKeywords::recordKind(),
        m_actionId,
        m_active ? QStringLiteral("Active") : QStringLiteral("Inactive"),
        condition->getId(),
        operationTypeToString(m_operationType),
        expression,
        resultResolutionToString(m_resultResolution),
        destinationItemId,
        destinationDataType,
        supportBadToString(m_destinationSupportBad),
        localeIdToString(m_localeId),
        timeFormatToString(m_timeFormat),
        m_timestampFormat,
        trigger->getId(),
        m_optionalFieldText,
    };
    // One field that would not read back fails the whole action, before anything reaches line.
    for (const QString &field : fields) {
        if (!TaskHandler::fieldReadsBack(field))
            return EnumStatusCode_Bad;
    }

    QString result;
    // The marker covers both switches, the field above m_active alone. An active action under an
    // inactive engine gets the marker and still says "Active", so its own setting is not lost.
    if (!m_engineActive || !m_active)
        result = ProcessingKeywords::inactiveMarker();
    result += fields.join(QLatin1Char('\t'));
    result += QLatin1Char('\n');
    line = result;
    return EnumStatusCode_Good;
}

tagEnumStatusCode CalculationEngineAction::deserialize(const QString &line)
{
    Q_UNUSED(line)
    return EnumStatusCode_Good;
}

QString CalculationEngineAction::getDisplayText() const
{
    return QString();
}

QString CalculationEngineAction::getDescriptionText() const
{
    return QString();
}

void CalculationEngineAction::setSubscriptionInfo(SubscriptionInfo *subscription)
{
    // A null subscription is ignored, so this call cannot take one away.
    if (!subscription)
        return;
    if (m_destinationReference)
        m_destinationReference->setSubscriptionInfo(subscription);
    // The base class must have the subscription before updateSubscriptionInfo runs, which reads it
    // back through getSubscriptionInfo.
    Action::setSubscriptionInfo(subscription);
    updateSubscriptionInfo();
}

// Hands the present subscription to the placeholder references and the destination reference.
// setTextBlocks and setDestinationReference do not call it themselves.
void CalculationEngineAction::updateSubscriptionInfo()
{
    SubscriptionInfo *subscription = getSubscriptionInfo();
    if (!subscription)
        return;
    for (ActionTextBlock *block : qAsConst(m_textBlocks)) {
        if (block && block->isPlaceholder()) {
            if (PlaceholderReference *reference = block->getPlaceHolderReference())
                reference->setSubscriptionInfo(subscription);
        }
    }
    if (m_destinationReference)
        m_destinationReference->setSubscriptionInfo(subscription);
}

bool CalculationEngineAction::getIsActive() const
{
    // Both the action's own switch and the engine's must be on; isActive tells about the own
    // switch alone.
    return m_active && m_engineActive;
}

QString CalculationEngineAction::getActionId() const
{
    return m_actionId;
}

void CalculationEngineAction::setActionId(const QString &actionId)
{
    if (actionId == m_actionId)
        return;
    const QString oldId = m_actionId;
    m_actionId = actionId;
    // The settings keep their actions by id and need the old one to find this entry; m_actionId
    // holds the new id by then. Setting the same id again reports nothing.
    if (m_taskSettings)
        m_taskSettings->actionIdChanged(this, oldId);
}

bool CalculationEngineAction::isActive() const
{
    return m_active;
}

void CalculationEngineAction::setActive(bool active)
{
    m_active = active;
}

bool CalculationEngineAction::isEngineActive() const
{
    return m_engineActive;
}

void CalculationEngineAction::setEngineActive(bool engineActive)
{
    m_engineActive = engineActive;
}

int CalculationEngineAction::getOperationType() const
{
    return m_operationType;
}

// The expression stays as it is; getAllowedDestinationDataTypes and serialize go by the new type
// at their next call.
void CalculationEngineAction::setOperationType(int operationType)
{
    m_operationType = operationType;
}

QMap<int, ActionTextBlock *> CalculationEngineAction::getTextBlocks() const
{
    return m_textBlocks;
}

void CalculationEngineAction::setTextBlocks(const QMap<int, ActionTextBlock *> &textBlocks)
{
    // The blocks of the former map are not deleted here. deleteTextBlocks does that, but it works
    // on m_textBlocks and so has to run before the map is replaced.
    m_textBlocks = textBlocks;
    // Blocks that nobody owns (the editor's fresh runs) would outlive the action unowned.
    for (ActionTextBlock *block : textBlocks) {
        // A block that already has a parent keeps it, and releaseReferences will not clear it.
        if (block && !block->parent())
            block->setParent(this);
    }
}

tagEnumStatusCode CalculationEngineAction::parseExpression(TaskHandler *handler, const QString &text,
                                                           Error &error)
{
    const tagEnumStatusCode status = parseTextStatement(
        handler, NodeReferenceType_ExpressionPlaceholder, text, m_textBlocks, error, true);
    if (!StatusCode_IsGood(status)) {
        m_textBlocks.clear();
        return status;
    }
    QString displayText;
    // Parsing alone is not enough: an expression whose blocks give no display text is refused as
    // well. The call gets a copy of the map, so m_textBlocks stays as parsed.
    if (!StatusCode_IsGood(getActionDisplayText(QMap<int, ActionTextBlock *>(m_textBlocks), displayText))) {
        // The blocks were made here and serve nobody else: take their references off the nodes.
        deleteTextBlocks();
        return EnumStatusCode_Bad;
    }
    return EnumStatusCode_Good;
}

QString CalculationEngineAction::getExpressionText() const
{
    QString text;
    // QMap goes through its keys in ascending order, so the keys decide how the pieces are joined.
    for (ActionTextBlock *block : m_textBlocks) {
        if (block)
            text += block->text();
    }
    return text;
}

// Makes new blocks under the same keys, parented to this action but not entered in m_textBlocks. A
// placeholder gets a clone of the reference, so that two blocks do not share one.
QMap<int, ActionTextBlock *> CalculationEngineAction::copyTextBlocks()
{
    QMap<int, ActionTextBlock *> copy;
    for (auto it = m_textBlocks.cbegin(); it != m_textBlocks.cend(); ++it) {
        ActionTextBlock *source = it.value();
        if (!source)
            continue;
        auto *block = new ActionTextBlock(this);
        if (source->isText()) {
            block->setText(source->text());
        } else if (source->isPlaceholder()) {
            PlaceholderReference *reference = source->getPlaceHolderReference();
            // A placeholder without its reference has nothing to copy; its key is left out, so the
            // keys of the copy may have gaps.
            if (!reference) {
                delete block;
                continue;
            }
            block->setPlaceHolderReference(reference->clone());
        }
        copy.insert(it.key(), block);
    }
    return copy;
}

void CalculationEngineAction::deleteTextBlocks()
{
    // A block may sit under two keys; it is cleared and deleted once. An expression has a
    // handful of blocks: they are sorted on the stack rather than hashed on the heap.
    QVarLengthArray<ActionTextBlock *, 32> blocks;
    for (ActionTextBlock *block : qAsConst(m_textBlocks)) {
        if (block)
            blocks.append(block);
    }
    // Emptied before the blocks are touched, so anything that asks the action for its blocks
    // meanwhile finds none that are about to go.
    m_textBlocks.clear();
    // std::unique drops only equal neighbours, hence the sort: A, B, A becomes A, A, B and then A,
    // B.
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    // Every block is cleared before the first one is deleted, so no block is cleared after its
    // neighbours are gone.
    for (ActionTextBlock *block : qAsConst(blocks))
        block->clear();
    qDeleteAll(blocks);
}

// Text blocks and placeholders without a reference are passed over.
void CalculationEngineAction::setPlaceholdersStatus(bool status)
{
    for (ActionTextBlock *block : qAsConst(m_textBlocks)) {
        if (block && block->isPlaceholder()) {
            if (PlaceholderReference *reference = block->getPlaceHolderReference())
                reference->setStatus(status);
        }
    }
}

QString CalculationEngineAction::getTriggerDisplayText() const
{
    CfgTriggerInterface *trigger = getTriggerInterface();
    if (!trigger)
        return QString();
    // The id is the fallback; an item trigger that has its node shows the node's text instead.
    QString text = trigger->getId();
    if (auto *reference = dynamic_cast<TriggerReference *>(trigger)) {
        CfgNode *node = reference->getOwnerNode();
        if (node && trigger->getType() == CfgTriggerInterface::TriggerType_Item)
            text = node->getDisplayText();
    }
    return text;
}

QString CalculationEngineAction::getTriggerTooltipText() const
{
    CfgTriggerInterface *trigger = getTriggerInterface();
    return trigger ? trigger->getTooltipText() : QString();
}

CalculationEngineDestReference *CalculationEngineAction::getDestinationReference() const
{
    return m_destinationReference;
}

void CalculationEngineAction::setDestinationReference(CalculationEngineDestReference *reference)
{
    // Links both sides, the action to the reference and the reference back to the action; null
    // only unlinks. The former reference is unlinked if it still points here, but it is neither
    // deleted nor taken off its node, which removeDestinationReference and
    // detachDestinationReference do.
    CalculationEngineDestReference *old = m_destinationReference;
    m_destinationReference = reference;
    // The old reference must not clear the new pointer when it goes later.
    if (old && old != reference && old->getAction() == this)
        old->setAction(nullptr);
    if (reference)
        reference->setAction(this);
}

void CalculationEngineAction::removeDestinationReference()
{
    CalculationEngineDestReference *reference = m_destinationReference;
    if (!reference)
        return;
    // Without a node nothing happens and the action keeps the reference;
    // detachDestinationReference lets go of it in that case too.
    CfgNode *node = reference->getOwnerNode();
    if (!node)
        return;
    // node was fetched beforehand because the reference cannot be asked once it is deleted. The
    // node reports the change last, when the reference is gone from it.
    node->removeReference(reference);
    m_destinationReference = nullptr;
    reference->setAction(nullptr);
    // Off its node the reference belongs to nobody.
    delete reference;
    node->reportChanged();
    node->updateParentReference(NodeReferenceType_PreprocessingDestination);
}

void CalculationEngineAction::detachDestinationReference()
{
    CalculationEngineDestReference *reference = m_destinationReference;
    // The pointer is dropped first, so that nothing called from here on can reach the dying
    // reference through this action.
    m_destinationReference = nullptr;
    if (!reference)
        return;
    reference->setAction(nullptr);
    CfgNode *node = reference->getOwnerNode();
    if (node) {
        node->removeReference(reference);
        delete reference;
        node->reportChanged();
        node->updateParentReference(NodeReferenceType_PreprocessingDestination);
    } else if (!reference->parent()) {
        // With neither node nor parent nobody else would delete it; a parent, where there is one,
        // owns it.
        delete reference;
    }
}

QString CalculationEngineAction::getDestinationItemId() const
{
    CfgNode *node = m_destinationReference ? m_destinationReference->getOwnerNode() : nullptr;
    return node ? node->getItemId(true) : QString();
}

QString CalculationEngineAction::getDestinationDataType() const
{
    CfgNode *node = m_destinationReference ? m_destinationReference->getOwnerNode() : nullptr;
    // The cast gives null for a missing node as well as for a node that is no item, so both end in
    // an empty text.
    auto *item = qobject_cast<CfgItem *>(node);
    if (!item)
        return QString();
    QString text = CfgNode::DataTypeToString(item->getDataType());
    if (!text.isEmpty())
        return text;
    // Reached when the item's own type has no text. The Any type is given for a tag with some
    // access right that is unrestricted or accepts any type; otherwise the text stays empty.
    const bool mayBeAny = !item->isTypeRestricted() || item->acceptsAnyType();
    if (mayBeAny && item->getObjectType() == NodeObjectType_Tag
        && item->getAccessRights() != NodeAccessRights_NoAccess) {
        tagNodeDataType any;
        any.dataType = EnumNodeSimpleDataType_Any;
        any.isArray = false;
        text = CfgNode::DataTypeToString(any);
    }
    return text;
}

QString CalculationEngineAction::getDestinationAccessRights() const
{
    CfgNode *node = m_destinationReference ? m_destinationReference->getOwnerNode() : nullptr;
    return node ? CfgNode::AccessRightsToTranslatedString(node->getAccessRights()) : QString();
}

QString CalculationEngineAction::getDestinationObjectType() const
{
    CfgNode *node = m_destinationReference ? m_destinationReference->getOwnerNode() : nullptr;
    auto *item = qobject_cast<CfgItem *>(node);
    return item ? CfgNode::ObjectTypeToTranslatedString(item->getObjectType()) : QString();
}

// On failure both arguments are left untouched. With a subscription its id is appended to the item
// id: "Tank" and "7" make "Tank_7". getDestinationItemId gives the id without this suffix.
tagEnumStatusCode CalculationEngineAction::getDestinationFields(QString &itemId, QString &dataType) const
{
    CfgNode *node = m_destinationReference ? m_destinationReference->getOwnerNode() : nullptr;
    if (!node)
        return EnumStatusCode_BadInvalidArgument;
    itemId = node->getItemId(true);
    if (SubscriptionInfo *subscription = getSubscriptionInfo())
        itemId += QLatin1Char('_') + subscription->getId();
    dataType = getDestinationDataType();
    return EnumStatusCode_Good;
}

QList<int> CalculationEngineAction::getAllowedDestinationDataTypes() const
{
    // For a conversion the expression text decides too, so the answer can change with the text
    // blocks; for other operations the type alone counts.
    if (m_operationType == OperationType_DatatypeConversion) {
        return DataTypes::resultDataTypes(m_operationType,
                                          DataTypes::conversionDestinationDataType(getExpressionText()));
    }
    return DataTypes::resultDataTypes(m_operationType);
}

int CalculationEngineAction::getResultResolution() const
{
    return m_resultResolution;
}

void CalculationEngineAction::setResultResolution(const int &resultResolution)
{
    m_resultResolution = resultResolution;
}

bool CalculationEngineAction::getDestinationSupportBad() const
{
    return m_destinationSupportBad;
}

void CalculationEngineAction::setDestinationSupportBad(bool supportBad)
{
    m_destinationSupportBad = supportBad;
}

int CalculationEngineAction::getLocaleId() const
{
    return m_localeId;
}

void CalculationEngineAction::setLocaleId(const int &localeId)
{
    m_localeId = localeId;
}

int CalculationEngineAction::getTimeFormat() const
{
    return m_timeFormat;
}

void CalculationEngineAction::setTimeFormat(const int &timeFormat)
{
    m_timeFormat = timeFormat;
}

QString CalculationEngineAction::getTimestampFormat() const
{
    return m_timestampFormat;
}

// Stored unchecked; a format that would not read back shows up only when serialize refuses the
// action.
void CalculationEngineAction::setTimestampFormat(const QString &timestampFormat)
{
    m_timestampFormat = timestampFormat;
}

QString CalculationEngineAction::getExtraText() const
{
    return m_extraText;
}

// Unlike the optional field text, this text is not among the fields that serialize writes.
void CalculationEngineAction::setExtraText(const QString &extraText)
{
    m_extraText = extraText;
}

QString CalculationEngineAction::getOptionalFieldText() const
{
    return m_optionalFieldText;
}

// Becomes the last field of the line and has to pass fieldReadsBack like the others.
void CalculationEngineAction::setOptionalFieldText(const QString &optionalFieldText)
{
    m_optionalFieldText = optionalFieldText;
}

// This function and the four below look a value up backwards in a keyword map, from the stored
// value to the word in the line. What they return still goes through the field test in serialize.
QString CalculationEngineAction::operationTypeToString(int operationType)
{
    return ProcessingKeywords::keyOf(ProcessingKeywords::operationTypeMap(), operationType);
}

QString CalculationEngineAction::resultResolutionToString(int resultResolution)
{
    return ProcessingKeywords::keyOf(ProcessingKeywords::resolutionMap(), resultResolution);
}

QString CalculationEngineAction::supportBadToString(bool supportBad)
{
    return ProcessingKeywords::keyOf(ProcessingKeywords::supportBadMap(), supportBad);
}

QString CalculationEngineAction::localeIdToString(int localeId)
{
    return ProcessingKeywords::keyOf(ProcessingKeywords::localeMap(), localeId);
}

QString CalculationEngineAction::timeFormatToString(int timeFormat)
{
    return ProcessingKeywords::keyOf(ProcessingKeywords::timeFormatMap(), timeFormat);
}
