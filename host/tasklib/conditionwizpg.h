#pragma once

#include "taskwizardpage.h"

class QComboBox;
class QLabel;

// Page 11: the action's condition and update rate. The rate is the standard rate, the rate
// of an existing subscription, or a number of milliseconds typed in (its subscription is made
// on Finish). Finish needs a valid rate and the trigger the run chose.
class ConditionWizPg : public TaskWizardPage
{
    Q_OBJECT

public:
    explicit ConditionWizPg(TaskWizard *wizard);

    bool isComplete() const override;
    bool validatePage() override;
    void retranslate() override;

protected:
    void load() override;

private:
    void storeCondition();
    void storeRate();

    QLabel *m_pConditionLabel;
    QComboBox *m_pConditionComboBox;
    QLabel *m_pRateLabel;
    QComboBox *m_pRateComboBox;
    QLabel *m_pTriggerLabel;
    bool m_rateValid = true;
};
