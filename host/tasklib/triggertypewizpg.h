#pragma once

#include "taskwizardpage.h"

#include <QMap>

class QButtonGroup;
class QLabel;
class QRadioButton;

// Page 1: the kind of trigger. Fields "item", "dataChange", "timer", "variable" (trigger
// types 1, 2, 4, 5); exactly one visible choice is always checked.
class TriggerTypeWizPg : public TaskWizardPage
{
    Q_OBJECT

public:
    explicit TriggerTypeWizPg(TaskWizard *wizard);

    void setTypeVisible(int triggerType, bool visible);
    void retranslate() override;

protected:
    void load() override;

private:
    QLabel *m_pExplanation;
    QButtonGroup *m_pGroup;
    QMap<int, QRadioButton *> m_buttons;
};
