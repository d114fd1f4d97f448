#pragma once

#include "taskwizardpage.h"

class QLabel;
class QLineEdit;

// Page 15: the condition of the action's variable trigger as a text statement
// ("@PLC1.Line1.Temperature@ > 5"). It changes the trigger on Finish; an action without
// variable trigger gets one on page 16.
class VariableSettingsWizPg : public TaskWizardPage
{
    Q_OBJECT

public:
    explicit VariableSettingsWizPg(TaskWizard *wizard);

    bool validatePage() override;
    void retranslate() override;

protected:
    void load() override;

private:
    QLabel *m_pTriggerLabel;
    QLineEdit *m_pConditionLineEdit;
};
