#pragma once

#include "taskwizardpage.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// Page 5: the settings of the action's timer (kind, interval, schedule). They change the
// timer on Finish; an action without timer gets one on page 6.
class TimerSettingsWizPg : public TaskWizardPage
{
    Q_OBJECT

public:
    explicit TimerSettingsWizPg(TaskWizard *wizard);

    bool validatePage() override;
    void retranslate() override;

protected:
    void load() override;

private:
    void store();

    QLabel *m_pTimerLabel;
    QRadioButton *m_pIntervalRadioButton;
    QRadioButton *m_pScheduleRadioButton;
    QSpinBox *m_pIntervalSpinBox;
    QLineEdit *m_pScheduleLineEdit;
};
