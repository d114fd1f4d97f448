#pragma once

#include "taskwizardpage.h"

#include <QList>
#include <QMap>
#include <QPointer>

class ActionEditor;
class ActionTextBlock;
class QLabel;
class QPushButton;

// Page 18: the condition of the new variable trigger in an action editor. "Insert Item..."
// lets the variable-trigger item wizard choose an item and puts it in as a placeholder. With
// the standard editor, leaving the page forwards makes the trigger; with the advanced editor
// page 19 follows.
class VariableConditionSettings : public TaskWizardPage
{
    Q_OBJECT

public:
    explicit VariableConditionSettings(TaskWizard *wizard);

    // Deletes the text blocks of the map and takes them out of it; placeholder blocks stay.
    static void deleteTextTypeActionTextBlocks(QMap<int, ActionTextBlock *> &blocks);

    ActionEditor *getConditionEditor() const;
    bool validatePage() override;
    void retranslate() override;
    void clearPage() override;

protected:
    void load() override;

private:
    void insertItem();
    void store();
    void releaseBlocks();

    QLabel *m_pExplanation;
    ActionEditor *m_pEditor;
    QPushButton *m_pInsertButton;
    QList<QPointer<ActionTextBlock>> m_blocks;
};
