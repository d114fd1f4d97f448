#pragma once

#include "taskwizardpage.h"

class QLabel;
class QListWidget;

// Page 21 (wizard type 8): one of the task handler's variable triggers, shown with its
// condition; getSelectedVariableTrigger answers it after Finish.
class VariableTriggerSelectionWizPg : public TaskWizardPage
{
    Q_OBJECT

public:
    explicit VariableTriggerSelectionWizPg(TaskWizard *wizard);

    bool isComplete() const override;
    void retranslate() override;

protected:
    void load() override;

private:
    QLabel *m_pExplanation;
    QListWidget *m_pList;
};
