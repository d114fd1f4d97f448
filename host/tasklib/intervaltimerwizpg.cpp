/*
 * Edits the interval of a timer draft in a spin box. Value changes go into the run state's draft
 * at once, and leaving the page forwards marks the draft as an interval timer and commits it.
 */
#include "intervaltimerwizpg.h"

#include "taskwizardrunstate.h"

#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

IntervalTimerWizPg::IntervalTimerWizPg(TaskWizard *wizard)
    : TaskWizardPage(TaskWizard::IntervalTimerPage, wizard)
    , m_pIntervalLabel(new QLabel(this))
    , m_pIntervalSpinBox(new QSpinBox(this))
{
    m_pIntervalSpinBox->setObjectName(QStringLiteral("m_pIntervalSpinBox"));
    m_pIntervalSpinBox->setRange(1, INT_MAX);
    m_pIntervalLabel->setBuddy(m_pIntervalSpinBox);
    auto *form = new QFormLayout;
    form->addRow(m_pIntervalLabel, m_pIntervalSpinBox);
    content()->addLayout(form);
    content()->addStretch(1);
    connect(m_pIntervalSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int value) {
        if (!m_loading)
            state().timerDraft.interval = static_cast<unsigned int>(value);
    });
    retranslate();
}

bool IntervalTimerWizPg::validatePage()
{
    // The kind is set before the commit, which gets no arguments and works from the draft.
    state().timerDraft.kind = Trigger::TimerKind_Interval;
    return taskWizard()->commitTimerDraft();
}

void IntervalTimerWizPg::retranslate()
{
    TaskWizardPage::retranslate();
    m_pIntervalLabel->setText(tr("&Interval:"));
    m_pIntervalSpinBox->setSuffix(tr(" ms"));
}

void IntervalTimerWizPg::load()
{
    // The unsigned draft value is bounded before the cast: 0 becomes 1, and anything above INT_MAX
    // becomes INT_MAX instead of turning negative.
    m_pIntervalSpinBox->setValue(static_cast<int>(qBound<unsigned int>(1, state().timerDraft.interval, INT_MAX)));
}
