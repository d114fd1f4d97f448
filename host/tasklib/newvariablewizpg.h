#pragma once

#include "taskwizardpage.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Page 17: the id of the new variable trigger (a free "VariableTrigger_<n>" is proposed), the
// condition editor (standard: page 18; advanced: page 18, then the text statement on page 19),
// and "Copy condition...", which lets the variable-trigger wizard choose an existing trigger
// whose condition the new one starts from. Stepping back to page 16 drops the draft unless the
// standard sequence is being closed.
class NewVariableWizPg : public TaskWizardPage
{
    Q_OBJECT

public:
    explicit NewVariableWizPg(TaskWizard *wizard);

    bool validatePage() override;
    void cleanupPage() override;
    void retranslate() override;

protected:
    void load() override;

private:
    void copyCondition();

    QLabel *m_pIdLabel;
    QLineEdit *m_pIdLineEdit;
    QRadioButton *m_pStandardRadioButton;
    QRadioButton *m_pAdvancedRadioButton;
    QPushButton *m_pCopyButton;
    QLabel *m_pConditionLabel;
};
