/*
 * Holds a condition in two forms, as stored text and as a map of text and placeholder blocks.
 * Neither setter updates the other form, so a caller that changes the condition has to set both.
 * The tooltip is composed from the blocks, not from the stored text. The blocks belong to the
 * trigger: it deletes them on destruction and when they are replaced, and clone makes new ones.
 */
#include "variabletrigger.h"

#include "actiontextblock.h"
#include "placeholderreference.h"

VariableTrigger::VariableTrigger(const QString &id, QObject *parent)
    : Trigger(id, parent)
{
}

VariableTrigger::~VariableTrigger()
{
    // This runs before the QObject base deletes its children. A block deleted here leaves its
    // parent's child list, so it is not deleted twice.
    for (ActionTextBlock *block : qAsConst(m_blocks)) {
        if (block) {
            block->clear();
            delete block;
        }
    }
}

int VariableTrigger::getType() const
{
    return TriggerType_Variable;
}

tagEnumStatusCode VariableTrigger::getStatusBarText(QString &text) const
{
    text = tr("Variable trigger: %1.").arg(getId());
    return EnumStatusCode_Good;
}

QString VariableTrigger::getTooltipText() const
{
    QString condition;
    for (ActionTextBlock *block : m_blocks) {
        if (block)
            condition += block->text();
    }
    return tr("Variable trigger %1: %2").arg(getId(), condition);
}

QString VariableTrigger::getVariableText() const
{
    return m_variableText;
}

void VariableTrigger::setVariableText(const QString &text)
{
    m_variableText = text;
}

QMap<int, ActionTextBlock *> VariableTrigger::getTextBlocks() const
{
    return m_blocks;
}

void VariableTrigger::setTextBlocks(const QMap<int, ActionTextBlock *> &blocks)
{
    for (ActionTextBlock *block : qAsConst(m_blocks)) {
        // Blocks that are also in the new map survive, so a caller can change the map from
        // getTextBlocks and pass it back. With A and B held and only A passed in, B alone is
        // deleted.
        if (block && !blocks.values().contains(block)) {
            block->clear();
            delete block;
        }
    }
    m_blocks = blocks;
    for (ActionTextBlock *block : qAsConst(m_blocks)) {
        // The QObject parent follows the ownership, whoever created the block.
        if (block)
            block->setParent(this);
    }
}

void VariableTrigger::setVariablePlaceholderReferences(bool on)
{
    for (ActionTextBlock *block : qAsConst(m_blocks)) {
        // Text blocks, and placeholders without a reference, have no status to set.
        if (block && block->isPlaceholder() && block->getPlaceHolderReference())
            block->getPlaceHolderReference()->setStatus(on);
    }
}

Trigger *VariableTrigger::clone(QObject *parent) const
{
    auto *copy = new VariableTrigger(getId(), parent);
    copy->m_variableText = m_variableText;
    QMap<int, ActionTextBlock *> blocks;
    for (auto it = m_blocks.cbegin(); it != m_blocks.cend(); ++it) {
        ActionTextBlock *block = it.value();
        if (!block)
            continue;
        // Each block is copied with its reference, since two triggers sharing one would both
        // delete it. A placeholder without reference becomes an empty block, and null entries are
        // left out.
        auto *copyBlock = new ActionTextBlock(copy);
        if (block->isText())
            copyBlock->setText(block->text());
        else if (block->isPlaceholder() && block->getPlaceHolderReference())
            copyBlock->setPlaceHolderReference(block->getPlaceHolderReference()->clone());
        // The keys are kept, so the order of the condition stays the same.
        blocks.insert(it.key(), copyBlock);
    }
    copy->m_blocks = blocks;
    return copy;
}
