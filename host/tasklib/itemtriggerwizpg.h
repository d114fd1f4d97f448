#pragma once

#include "itemtreewizpg.h"

class QLabel;
class QLineEdit;

// Page 3: the item whose data change triggers the action, chosen in the items tree of
// TaskWizard::initializeItemsTree. Field "itemTriggerName": the item's id; setting the field
// chooses the item of that id.
class ItemTriggerWizPg : public ItemTreeWizPg
{
    Q_OBJECT

public:
    explicit ItemTriggerWizPg(TaskWizard *wizard);

    bool validatePage() override;
    void retranslate() override;

protected:
    void load() override;
    void nodeChosen(CfgNode *node) override;

private:
    void fieldChanged(const QString &text);

    QLabel *m_pExplanation;
    QLabel *m_pItemLabel;
    QLineEdit *m_pItemLineEdit;
};
