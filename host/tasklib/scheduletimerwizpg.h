#pragma once

#include "taskwizardpage.h"

class QLabel;
class QLineEdit;

// Page 9: the schedule of the new timer. Leaving it forwards makes the timer.
class ScheduleTimerWizPg : public TaskWizardPage
{
    Q_OBJECT

public:
    explicit ScheduleTimerWizPg(TaskWizard *wizard);

    bool validatePage() override;
    void retranslate() override;

protected:
    void load() override;

private:
    QLabel *m_pScheduleLabel;
    QLineEdit *m_pScheduleLineEdit;
};
