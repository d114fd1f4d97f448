#pragma once

#include "taskwizardpage.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Page 19: the condition of the new variable trigger as a text statement, items written
// "@<item id>@"; "Insert Item..." lets the advanced item wizard choose one. Leaving the page
// forwards makes the trigger.
class AdvancedVariableConditionWizPg : public TaskWizardPage
{
    Q_OBJECT

public:
    explicit AdvancedVariableConditionWizPg(TaskWizard *wizard);

    bool validatePage() override;
    void retranslate() override;

protected:
    void load() override;

private:
    TaskWizard *itemWizard() const;
    void insertItem();

    QLabel *m_pExplanation;
    QLineEdit *m_pConditionLineEdit;
    QPushButton *m_pInsertButton;
};
