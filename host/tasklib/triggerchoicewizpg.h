#pragma once

#include "taskwizardpage.h"

class QLabel;
class QListWidget;

// Pages 6 and 16: an existing timer / variable trigger, or the add-new entry, which sets the
// wizard's adding flag and leads to the pages that make a new one.
class TriggerChoiceWizPg : public TaskWizardPage
{
    Q_OBJECT

public:
    // id: TaskWizard::TimerChoicePage or TaskWizard::VariableChoicePage.
    TriggerChoiceWizPg(int id, TaskWizard *wizard);

    bool validatePage() override;
    void retranslate() override;

protected:
    void load() override;

private:
    bool isTimerPage() const;
    QList<Trigger *> offered() const;
    void store();

    QLabel *m_pExplanation;
    QListWidget *m_pList;
};
