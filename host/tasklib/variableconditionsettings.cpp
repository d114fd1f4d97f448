/*
 * Lets the user compose a condition from text and item placeholders and keeps its text form in
 * state().variableDraftCondition. load parses that text into blocks for the editor, and each
 * change in the editor is serialized back by store. The page remembers the blocks it made in
 * m_blocks and deletes them in releaseBlocks, on loading again and on clearPage. With the standard
 * editor, validatePage checks the draft and then commits it.
 */
#include "variableconditionsettings.h"

#include "actioneditor.h"
#include "actiontextblock.h"
#include "placeholderreference.h"
#include "taskhandler.h"
#include "taskwizardrunstate.h"

#include <configlib/error.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Reads the condition without taking the editor's own blocks over.
class ConditionEditor : public ActionEditor
{
public:
    using ActionEditor::ActionEditor;

    QString conditionText()
    {
        QString text;
        TaskHandler::serializeTextStatement(peekTextBlocks(), text);
        return text;
    }
};

} // namespace

VariableConditionSettings::VariableConditionSettings(TaskWizard *wizard)
    : TaskWizardPage(TaskWizard::VariableConditionPage, wizard)
    , m_pExplanation(new QLabel(this))
    , m_pEditor(new ConditionEditor(this))
    , m_pInsertButton(new QPushButton(this))
{
    m_pExplanation->setWordWrap(true);
    m_pEditor->setObjectName(QStringLiteral("m_pConditionEditor"));
    m_pInsertButton->setObjectName(QStringLiteral("m_pInsertItemButton"));
    content()->addWidget(m_pExplanation);
    auto *row = new QHBoxLayout;
    row->addWidget(m_pEditor, 1);
    row->addWidget(m_pInsertButton, 0, Qt::AlignTop);
    content()->addLayout(row, 1);
    // The signal also comes when code fills or clears the editor; store ignores it while m_loading
    // is set.
    connect(m_pEditor, &QTextEdit::textChanged, this, &VariableConditionSettings::store);
    connect(m_pInsertButton, &QPushButton::clicked, this, &VariableConditionSettings::insertItem);
    retranslate();
}

void VariableConditionSettings::deleteTextTypeActionTextBlocks(QMap<int, ActionTextBlock *> &blocks)
{
    // erase returns the next position, so only the other branch advances. Entries with a null
    // block stay in the map.
    for (auto it = blocks.begin(); it != blocks.end();) {
        if (it.value() && it.value()->isText()) {
            delete it.value();
            it = blocks.erase(it);
        } else {
            ++it;
        }
    }
}

ActionEditor *VariableConditionSettings::getConditionEditor() const
{
    return m_pEditor;
}

// With the advanced editor, page 19 checks the condition.
bool VariableConditionSettings::validatePage()
{
    if (taskWizard()->isAdvancedVariableConditionEditorType())
        return true;
    // The order matters: the draft is committed only after the check has passed, and either
    // failure keeps the user on the page.
    return taskWizard()->checkCondition(state().variableDraftCondition) && taskWizard()->commitVariableDraft();
}

void VariableConditionSettings::retranslate()
{
    TaskWizardPage::retranslate();
    m_pExplanation->setText(tr("Compose the condition under which the variable trigger fires, for example "
                               "an item followed by \"> 5\"."));
    m_pInsertButton->setText(tr("&Insert Item..."));
    m_pEditor->retranslateContextMenu();
}

void VariableConditionSettings::clearPage()
{
    releaseBlocks();
}

void VariableConditionSettings::load()
{
    // The blocks of an earlier visit must go first, or m_blocks would gather the old ones beside
    // the new.
    releaseBlocks();
    TaskHandler *handler = taskHandler();
    QMap<int, ActionTextBlock *> blocks;
    Error error;
    // Without a handler or with an empty draft the map stays empty, and so does the editor.
    if (handler && !state().variableDraftCondition.isEmpty())
        handler->parseTextStatement(NodeReferenceType_VariablePlaceholder, state().variableDraftCondition, blocks,
                                    error, false, this);
    // The page keeps its own list because the map is local to this method and the blocks must be
    // found again for deletion.
    for (ActionTextBlock *block : qAsConst(blocks))
        m_blocks.append(block);
    m_pEditor->setTaskHandler(handler);
    m_pEditor->setTextBlocks(blocks, nullptr);
    // Without an item wizard there is nothing to choose from, so the button is off.
    m_pInsertButton->setEnabled(taskWizard()->getVariableTriggerPlaceholdersWizard(0));
}

void VariableConditionSettings::insertItem()
{
    TaskWizard *chooser = taskWizard()->getVariableTriggerPlaceholdersWizard(0);
    // A cancelled wizard, or one that ends without a node, leaves the condition as it was.
    if (!runChooser(chooser, TaskWizard::WizardType_PlaceholderItem) || !chooser->getSelectedNode())
        return;
    auto *reference = new PlaceholderReference(nullptr, NodeReferenceType_VariablePlaceholder);
    // The reference has no subscription; it knows its item only through this node.
    reference->setOwnerNodeCopy(chooser->getSelectedNode());
    auto *block = new ActionTextBlock(this);
    block->setPlaceHolderReference(reference);
    // Noted before the editor gets the block, so releaseBlocks covers inserted blocks as well as
    // parsed ones.
    m_blocks.append(block);
    m_pEditor->handlePlaceHolderInsertedSlot(block, m_pEditor->textCursor());
}

void VariableConditionSettings::store()
{
    // The cast holds because the constructor makes m_pEditor a ConditionEditor; the header knows
    // only the base type.
    if (!m_loading)
        state().variableDraftCondition = static_cast<ConditionEditor *>(m_pEditor)->conditionText();
}

void VariableConditionSettings::releaseBlocks()
{
    // The editor is emptied before the blocks are deleted, so that it does not show content whose
    // blocks are gone. A block deleted elsewhere has a null QPointer, and deleting null does
    // nothing.
    m_pEditor->clear();
    for (const QPointer<ActionTextBlock> &block : qAsConst(m_blocks))
        delete block.data();
    m_blocks.clear();
}
