/*
 * Edits the condition of an existing variable trigger as one line of text. The text goes to
 * state().variableEdit and not to the trigger, so the trigger stays unchanged while the user
 * types. Without an edited trigger the field is disabled and the page lets the user pass.
 */
#include "variablesettingswizpg.h"

#include "taskwizardrunstate.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

VariableSettingsWizPg::VariableSettingsWizPg(TaskWizard *wizard)
    : TaskWizardPage(TaskWizard::VariableSettingsStartPage, wizard)
    , m_pTriggerLabel(new QLabel(this))
    , m_pConditionLineEdit(new QLineEdit(this))
{
    m_pTriggerLabel->setWordWrap(true);
    m_pConditionLineEdit->setObjectName(QStringLiteral("m_pConditionLineEdit"));
    content()->addWidget(m_pTriggerLabel);
    content()->addWidget(m_pConditionLineEdit);
    content()->addStretch(1);
    connect(m_pConditionLineEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        // m_loading keeps the setText in load from being taken for user input.
        if (!m_loading && state().editedVariableTrigger)
            state().variableEdit = text;
    });
    retranslate();
}

bool VariableSettingsWizPg::validatePage()
{
    // With no trigger to edit there is no condition to check, and checkCondition is not called.
    return !state().editedVariableTrigger || taskWizard()->checkCondition(state().variableEdit);
}

void VariableSettingsWizPg::retranslate()
{
    TaskWizardPage::retranslate();
    // The label depends on the edited trigger, so load sets it; a visible page needs that again in
    // the new language.
    if (isVisible())
        reload();
}

void VariableSettingsWizPg::load()
{
    const TaskWizard::RunState &run = state();
    m_pTriggerLabel->setText(run.editedVariableTrigger
                                 ? tr("Condition of the variable trigger %1, which triggers the action "
                                      "(items as @<item id>@):")
                                       .arg(run.editedVariableTrigger->getId())
                                 : tr("The action has no variable trigger yet; choose one on the next page."));
    m_pConditionLineEdit->setEnabled(run.editedVariableTrigger);
    m_pConditionLineEdit->setText(run.variableEdit);
}
