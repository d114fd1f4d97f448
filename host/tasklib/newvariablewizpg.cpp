/*
 * Collects the draft of a new variable trigger: its id, the choice of condition editor and an
 * optional condition copied from another trigger. The widgets write to the shared run state unless
 * m_loading is set, and load fills them from that state again. copyCondition changes the state
 * first and then reloads, so the label shows what is stored.
 */
#include "newvariablewizpg.h"

#include "taskwizardrunstate.h"
#include "variabletrigger.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

NewVariableWizPg::NewVariableWizPg(TaskWizard *wizard)
    : TaskWizardPage(TaskWizard::NewVariablePage, wizard)
    , m_pIdLabel(new QLabel(this))
    , m_pIdLineEdit(new QLineEdit(this))
    , m_pStandardRadioButton(new QRadioButton(this))
    , m_pAdvancedRadioButton(new QRadioButton(this))
    , m_pCopyButton(new QPushButton(this))
    , m_pConditionLabel(new QLabel(this))
{
    m_pIdLineEdit->setObjectName(QStringLiteral("m_pVariableIdLineEdit"));
    m_pStandardRadioButton->setObjectName(QStringLiteral("m_pStandardRadioButton"));
    m_pAdvancedRadioButton->setObjectName(QStringLiteral("m_pAdvancedRadioButton"));
    m_pCopyButton->setObjectName(QStringLiteral("m_pCopyConditionButton"));
    m_pIdLabel->setBuddy(m_pIdLineEdit);
    m_pConditionLabel->setWordWrap(true);
    // A condition may hold characters such as "<", which automatic format detection could take for
    // rich text.
    m_pConditionLabel->setTextFormat(Qt::PlainText);
    auto *form = new QFormLayout;
    form->addRow(m_pIdLabel, m_pIdLineEdit);
    content()->addLayout(form);
    content()->addWidget(m_pStandardRadioButton);
    content()->addWidget(m_pAdvancedRadioButton);
    content()->addWidget(m_pCopyButton, 0, Qt::AlignLeft);
    content()->addWidget(m_pConditionLabel);
    content()->addStretch(1);
    connect(m_pIdLineEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_loading)
            return;
        state().variableDraftId = text;
        setVariableTriggerName(text);
    });
    // Watching one button is enough: radio buttons of one parent exclude each other, so checking
    // the standard one toggles this one off and stores false.
    connect(m_pAdvancedRadioButton, &QRadioButton::toggled, this, [this](bool on) {
        if (!m_loading)
            state().variableDraftAdvanced = on;
    });
    connect(m_pCopyButton, &QPushButton::clicked, this, &NewVariableWizPg::copyCondition);
    retranslate();
}

bool NewVariableWizPg::validatePage()
{
    return taskWizard()->checkNewTriggerId(state().variableDraftId);
}

void NewVariableWizPg::cleanupPage()
{
    // While the standard sequence is being closed the draft has to survive, so nothing is cleared.
    if (taskWizard()->getIsStandardVariableTriggerWizPgSequence())
        return;
    TaskWizard::RunState &run = state();
    run.variableDraftId.clear();
    run.variableDraftAdvanced = false;
    run.variableDraftCondition.clear();
}

void NewVariableWizPg::retranslate()
{
    TaskWizardPage::retranslate();
    m_pIdLabel->setText(tr("Variable trigger &id:"));
    m_pStandardRadioButton->setText(tr("&Standard condition editor"));
    m_pAdvancedRadioButton->setText(tr("&Advanced condition editor (text statement)"));
    m_pCopyButton->setText(tr("&Copy condition..."));
    // The condition label holds a translated prefix that only load writes. During construction the
    // page is not yet visible, so no reload happens then.
    if (isVisible())
        reload();
}

void NewVariableWizPg::load()
{
    TaskWizard::RunState &run = state();
    if (run.variableDraftId.isEmpty())
        run.variableDraftId = taskWizard()->proposeTriggerId(QStringLiteral("VariableTrigger"));
    // The textChanged handler skips this call while m_loading is set, so load makes it itself.
    setVariableTriggerName(run.variableDraftId);
    m_pIdLineEdit->setText(run.variableDraftId);
    (run.variableDraftAdvanced ? m_pAdvancedRadioButton : m_pStandardRadioButton)->setChecked(true);
    // Without a wizard to choose from, copying is not offered.
    m_pCopyButton->setEnabled(taskWizard()->getVariableTriggerPlaceholdersWizard(1));
    m_pConditionLabel->setText(run.variableDraftCondition.isEmpty()
                                   ? QString()
                                   : tr("Condition: %1").arg(run.variableDraftCondition));
}

void NewVariableWizPg::copyCondition()
{
    TaskWizard *chooser = taskWizard()->getVariableTriggerPlaceholdersWizard(1);
    if (!runChooser(chooser, TaskWizard::WizardType_VariableTriggerSelection))
        return;
    auto *trigger = qobject_cast<VariableTrigger *>(chooser->getSelectedVariableTrigger());
    // Without a chosen variable trigger, the condition already in the draft stays as it is.
    if (!trigger)
        return;
    state().variableDraftCondition = taskWizard()->conditionTextOf(trigger);
    reload();
}
