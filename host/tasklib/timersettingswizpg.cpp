/*
 * Edits the settings of the timer that already triggers the action. load() copies timerEdit into
 * the widgets, and store() writes them back to timerEdit on each change, leaving the timer object
 * itself untouched. Without an edited timer the inputs are disabled, nothing is stored and the
 * page can be passed.
 */
#include "timersettingswizpg.h"

#include "taskwizardrunstate.h"

#include <configlib/cfgmessagebox.h>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

TimerSettingsWizPg::TimerSettingsWizPg(TaskWizard *wizard)
    : TaskWizardPage(TaskWizard::TimerSettingsStartPage, wizard)
    , m_pTimerLabel(new QLabel(this))
    , m_pIntervalRadioButton(new QRadioButton(this))
    , m_pScheduleRadioButton(new QRadioButton(this))
    , m_pIntervalSpinBox(new QSpinBox(this))
    , m_pScheduleLineEdit(new QLineEdit(this))
{
    m_pTimerLabel->setWordWrap(true);
    m_pIntervalRadioButton->setObjectName(QStringLiteral("m_pIntervalRadioButton"));
    m_pScheduleRadioButton->setObjectName(QStringLiteral("m_pScheduleRadioButton"));
    m_pIntervalSpinBox->setObjectName(QStringLiteral("m_pIntervalSpinBox"));
    // Keeps zero out of the input, and the upper end matches the int that QSpinBox works with.
    m_pIntervalSpinBox->setRange(1, INT_MAX);
    m_pScheduleLineEdit->setObjectName(QStringLiteral("m_pScheduleLineEdit"));
    content()->addWidget(m_pTimerLabel);
    auto *form = new QFormLayout;
    form->addRow(m_pIntervalRadioButton, m_pIntervalSpinBox);
    form->addRow(m_pScheduleRadioButton, m_pScheduleLineEdit);
    content()->addLayout(form);
    content()->addStretch(1);
    // This one button reports a switch in either direction, as the two exclude each other. When it
    // fires, the schedule button that store() reads already has its new state.
    connect(m_pIntervalRadioButton, &QRadioButton::toggled, this, &TimerSettingsWizPg::store);
    connect(m_pIntervalSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &TimerSettingsWizPg::store);
    connect(m_pScheduleLineEdit, &QLineEdit::textChanged, this, &TimerSettingsWizPg::store);
    retranslate();
}

// The schedule text matters only while that kind is chosen, so an unfinished schedule does not
// hold up an interval timer.
bool TimerSettingsWizPg::validatePage()
{
    const TaskWizard::RunState &run = state();
    if (!run.editedTimer || run.timerEdit.kind != Trigger::TimerKind_Schedule)
        return true;
    return TaskWizard::checkSchedule(run.timerEdit.schedule);
}

void TimerSettingsWizPg::retranslate()
{
    TaskWizardPage::retranslate();
    m_pIntervalRadioButton->setText(tr("&Interval (ms):"));
    m_pScheduleRadioButton->setText(tr("&Schedule:"));
    m_pIntervalSpinBox->setSuffix(tr(" ms"));
    // The label text depends on the run state and is set in load(). A hidden page gets it when it
    // is next entered.
    if (isVisible())
        reload();
}

void TimerSettingsWizPg::load()
{
    const TaskWizard::RunState &run = state();
    const bool hasTimer = run.editedTimer;
    m_pTimerLabel->setText(hasTimer ? tr("Settings of the timer %1, which triggers the action:").arg(run.editedTimer->getId())
                                    : tr("The action has no timer trigger yet; choose one on the next page."));
    for (QWidget *widget : {static_cast<QWidget *>(m_pIntervalRadioButton), static_cast<QWidget *>(m_pScheduleRadioButton),
                            static_cast<QWidget *>(m_pIntervalSpinBox), static_cast<QWidget *>(m_pScheduleLineEdit)})
        widget->setEnabled(hasTimer);
    (run.timerEdit.kind == Trigger::TimerKind_Schedule ? m_pScheduleRadioButton : m_pIntervalRadioButton)->setChecked(true);
    // The interval is unsigned and may exceed the spin box: 3000000000 is shown as 2147483647.
    // Loading does not write that back, since store() returns while m_loading is set.
    m_pIntervalSpinBox->setValue(static_cast<int>(qMin<unsigned int>(run.timerEdit.interval, INT_MAX)));
    m_pScheduleLineEdit->setText(run.timerEdit.schedule);
}

// Takes all three values whatever the kind, so switching from a 1000 ms interval to a schedule and
// back still finds 1000.
void TimerSettingsWizPg::store()
{
    if (m_loading || !state().editedTimer)
        return;
    TaskWizard::RunState::TimerSettings &edit = state().timerEdit;
    edit.kind = m_pScheduleRadioButton->isChecked() ? Trigger::TimerKind_Schedule : Trigger::TimerKind_Interval;
    edit.interval = static_cast<unsigned int>(m_pIntervalSpinBox->value());
    edit.schedule = m_pScheduleLineEdit->text();
}
