/*
 * Asks for the schedule of a new timer and keeps it in the shared timer draft. Typing updates the
 * draft, load shows it again, and validatePage marks the draft as a schedule before it checks and
 * commits it.
 */
#include "scheduletimerwizpg.h"

#include "taskwizardrunstate.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ScheduleTimerWizPg::ScheduleTimerWizPg(TaskWizard *wizard)
    : TaskWizardPage(TaskWizard::ScheduleTimerPage, wizard)
    , m_pScheduleLabel(new QLabel(this))
    , m_pScheduleLineEdit(new QLineEdit(this))
{
    m_pScheduleLineEdit->setObjectName(QStringLiteral("m_pScheduleLineEdit"));
    m_pScheduleLabel->setBuddy(m_pScheduleLineEdit);
    auto *form = new QFormLayout;
    form->addRow(m_pScheduleLabel, m_pScheduleLineEdit);
    content()->addLayout(form);
    content()->addStretch(1);
    connect(m_pScheduleLineEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_loading)
            state().timerDraft.schedule = text;
    });
    retranslate();
}

bool ScheduleTimerWizPg::validatePage()
{
    state().timerDraft.kind = Trigger::TimerKind_Schedule;
    // The order matters: a schedule that fails the check stops the expression, so commitTimerDraft
    // does not run and the user stays on the page.
    return TaskWizard::checkSchedule(state().timerDraft.schedule) && taskWizard()->commitTimerDraft();
}

void ScheduleTimerWizPg::retranslate()
{
    TaskWizardPage::retranslate();
    m_pScheduleLabel->setText(tr("&Schedule:"));
    m_pScheduleLineEdit->setPlaceholderText(tr("for example: daily 06:00"));
}

void ScheduleTimerWizPg::load()
{
    m_pScheduleLineEdit->setText(state().timerDraft.schedule);
}
