#pragma once

#include "taskwizardpage.h"

class QLabel;
class QRadioButton;

// Page 8: the kind of the new timer, fields "scheduleTimer" and "intervalTimer".
class TimerKindWizPg : public TaskWizardPage
{
    Q_OBJECT

public:
    explicit TimerKindWizPg(TaskWizard *wizard);

    void retranslate() override;

protected:
    void load() override;

private:
    QLabel *m_pExplanation;
    QRadioButton *m_pScheduleRadioButton;
    QRadioButton *m_pIntervalRadioButton;
};
