/*
 * Asks for the id of a new timer and keeps it in the shared run state as timerDraftId. Typing
 * updates the draft, load shows it, and validatePage has the wizard check it before the page is
 * left.
 */
#include "newtimerwizpg.h"

#include "taskwizardrunstate.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

NewTimerWizPg::NewTimerWizPg(TaskWizard *wizard)
    : TaskWizardPage(TaskWizard::NewTimerPage, wizard)
    , m_pIdLabel(new QLabel(this))
    , m_pIdLineEdit(new QLineEdit(this))
{
    m_pIdLineEdit->setObjectName(QStringLiteral("m_pTimerIdLineEdit"));
    m_pIdLabel->setBuddy(m_pIdLineEdit);
    auto *form = new QFormLayout;
    form->addRow(m_pIdLabel, m_pIdLineEdit);
    content()->addLayout(form);
    content()->addStretch(1);
    connect(m_pIdLineEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_loading)
            state().timerDraftId = text;
    });
    retranslate();
}

bool NewTimerWizPg::validatePage()
{
    return taskWizard()->checkNewTriggerId(state().timerDraftId);
}

void NewTimerWizPg::cleanupPage()
{
    state().timerDraftId.clear();
    // The complete timer draft goes with the id, including a schedule entered on a later page.
    state().timerDraft = TaskWizard::RunState::TimerSettings();
}

void NewTimerWizPg::retranslate()
{
    TaskWizardPage::retranslate();
    m_pIdLabel->setText(tr("Timer &id:"));
}

void NewTimerWizPg::load()
{
    TaskWizard::RunState &run = state();
    // A typed id survives a reload; only an empty one, as after cleanupPage, gets a proposal.
    if (run.timerDraftId.isEmpty())
        run.timerDraftId = taskWizard()->proposeTriggerId(QStringLiteral("Timer"));
    m_pIdLineEdit->setText(run.timerDraftId);
}
