#pragma once

#include "taskwizardpage.h"

class QLabel;
class QLineEdit;

// Page 7: the id of the new timer (a free "Timer_<n>" is proposed). Stepping back to page 6
// drops the new timer's draft.
class NewTimerWizPg : public TaskWizardPage
{
    Q_OBJECT

public:
    explicit NewTimerWizPg(TaskWizard *wizard);

    bool validatePage() override;
    void cleanupPage() override;
    void retranslate() override;

protected:
    void load() override;

private:
    QLabel *m_pIdLabel;
    QLineEdit *m_pIdLineEdit;
};
