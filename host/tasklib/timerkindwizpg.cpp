/*
 * Lets the user pick between an interval and a schedule timer and keeps the choice in the run's
 * timer draft. The draft is the source: load() checks the matching button, and a toggle by the
 * user writes the kind back.
 */
#include "timerkindwizpg.h"

#include "taskwizardrunstate.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TimerKindWizPg::TimerKindWizPg(TaskWizard *wizard)
    : TaskWizardPage(TaskWizard::TimerKindPage, wizard)
    , m_pExplanation(new QLabel(this))
    , m_pScheduleRadioButton(new QRadioButton(this))
    , m_pIntervalRadioButton(new QRadioButton(this))
{
    m_pScheduleRadioButton->setObjectName(QStringLiteral("m_pScheduleRadioButton"));
    m_pIntervalRadioButton->setObjectName(QStringLiteral("m_pIntervalRadioButton"));
    m_pExplanation->setWordWrap(true);
    content()->addWidget(m_pExplanation);
    content()->addWidget(m_pIntervalRadioButton);
    content()->addWidget(m_pScheduleRadioButton);
    content()->addStretch(1);
    registerField(QStringLiteral("scheduleTimer"), m_pScheduleRadioButton);
    registerField(QStringLiteral("intervalTimer"), m_pIntervalRadioButton);
    // One connection covers both choices: radio buttons with the same parent exclude each other,
    // so picking the interval button switches this one off and stores TimerKind_Interval.
    connect(m_pScheduleRadioButton, &QRadioButton::toggled, this, [this](bool on) {
        if (!m_loading)
            state().timerDraft.kind = on ? Trigger::TimerKind_Schedule : Trigger::TimerKind_Interval;
    });
    retranslate();
}

void TimerKindWizPg::retranslate()
{
    TaskWizardPage::retranslate();
    m_pExplanation->setText(tr("Choose how the new timer fires."));
    m_pIntervalRadioButton->setText(tr("&Interval timer: every given number of milliseconds"));
    m_pScheduleRadioButton->setText(tr("&Schedule timer: at the times of a schedule"));
}

// Checking one button unchecks the other; the toggle this causes is ignored because m_loading is
// set.
void TimerKindWizPg::load()
{
    (state().timerDraft.kind == Trigger::TimerKind_Schedule ? m_pScheduleRadioButton : m_pIntervalRadioButton)
        ->setChecked(true);
}
