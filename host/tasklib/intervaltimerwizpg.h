#pragma once

#include "taskwizardpage.h"

class QLabel;
class QSpinBox;

// Page 10: the interval of the new timer. Leaving it forwards makes the timer.
class IntervalTimerWizPg : public TaskWizardPage
{
    Q_OBJECT

public:
    explicit IntervalTimerWizPg(TaskWizard *wizard);

    bool validatePage() override;
    void retranslate() override;

protected:
    void load() override;

private:
    QLabel *m_pIntervalLabel;
    QSpinBox *m_pIntervalSpinBox;
};
