/*
 * Edits the condition of a variable trigger draft as one line of text. Typing goes straight into
 * the run state's draft, and leaving the page forwards checks that draft and then commits it.
 * Inserting an item runs a second wizard, wraps the chosen node in a temporary placeholder block
 * and lets the task handler turn it into statement text, so inserted items take the handler's own
 * notation.
 */
#include "advancedvariableconditionwizpg.h"

#include "actiontextblock.h"
#include "placeholderreference.h"
#include "taskhandler.h"
#include "taskwizardrunstate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AdvancedVariableConditionWizPg::AdvancedVariableConditionWizPg(TaskWizard *wizard)
    : TaskWizardPage(TaskWizard::AdvancedVariableConditionPage, wizard)
    , m_pExplanation(new QLabel(this))
    , m_pConditionLineEdit(new QLineEdit(this))
    , m_pInsertButton(new QPushButton(this))
{
    m_pExplanation->setWordWrap(true);
    m_pConditionLineEdit->setObjectName(QStringLiteral("m_pConditionLineEdit"));
    m_pInsertButton->setObjectName(QStringLiteral("m_pInsertItemButton"));
    content()->addWidget(m_pExplanation);
    auto *row = new QHBoxLayout;
    row->addWidget(m_pConditionLineEdit, 1);
    row->addWidget(m_pInsertButton);
    content()->addLayout(row);
    content()->addStretch(1);
    // The draft follows each change of the text, typed or inserted, except while the page is
    // loading.
    connect(m_pConditionLineEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_loading)
            state().variableDraftCondition = text;
    });
    connect(m_pInsertButton, &QPushButton::clicked, this, &AdvancedVariableConditionWizPg::insertItem);
    retranslate();
}

bool AdvancedVariableConditionWizPg::validatePage()
{
    // The commit runs only after the check has passed; if either fails, the page stays.
    return taskWizard()->checkCondition(state().variableDraftCondition) && taskWizard()->commitVariableDraft();
}

void AdvancedVariableConditionWizPg::retranslate()
{
    TaskWizardPage::retranslate();
    // For example, an item with the id a@b is written @a\@b@, while a single literal @ is written
    // @@.
    m_pExplanation->setText(tr("The condition as text statement: items as @<item id>@ (\"\\@\" and \"\\\\\" inside "
                               "an id), the character @ as @@."));
    m_pInsertButton->setText(tr("&Insert Item..."));
}

void AdvancedVariableConditionWizPg::load()
{
    m_pConditionLineEdit->setText(state().variableDraftCondition);
    m_pInsertButton->setEnabled(itemWizard());
}

// The third variable-trigger wizard serves this page; the first stands in when it is missing.
TaskWizard *AdvancedVariableConditionWizPg::itemWizard() const
{
    TaskWizard *wizard = taskWizard()->getVariableTriggerPlaceholdersWizard(2);
    return wizard ? wizard : taskWizard()->getVariableTriggerPlaceholdersWizard(0);
}

void AdvancedVariableConditionWizPg::insertItem()
{
    TaskWizard *chooser = itemWizard();
    if (!runChooser(chooser, TaskWizard::WizardType_PlaceholderItem) || !chooser->getSelectedNode())
        return;
    // The reference is never registered on the node and carries it only as the owner-node copy.
    // The copy has to be set before the block takes the reference, because the block reads the
    // item key at that moment.
    auto *reference = new PlaceholderReference(nullptr, NodeReferenceType_VariablePlaceholder);
    reference->setOwnerNodeCopy(chooser->getSelectedNode());
    // The block lives on the stack and is gone when the function returns; a loose reference it
    // took as its child goes with it.
    ActionTextBlock block;
    block.setPlaceHolderReference(reference);
    QMap<int, ActionTextBlock *> blocks;
    blocks.insert(0, &block);
    QString text;
    // The text goes in at the cursor and replaces a selection. The resulting textChanged also
    // updates the draft.
    if (StatusCode_IsGood(TaskHandler::serializeTextStatement(blocks, text)))
        m_pConditionLineEdit->insert(text);
}
