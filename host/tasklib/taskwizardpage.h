#pragma once

#include "taskwizard.h"

#include <QWizardPage>

class QLabel;
class QVBoxLayout;

// A trigger page of the task wizard: the navigator column on the left, the page's own widgets
// on the right. The page keeps nothing itself: it writes what the user enters into the run
// state at once and reads it back whenever it is entered, so QWizard's resets on Back and
// restart lose nothing (cleanupPage leaves the fields alone).
class TaskWizardPage : public QWizardPage
{
    Q_OBJECT

public:
    TaskWizardPage(int id, TaskWizard *wizard);

    int pageId() const;
    void initializePage() override;
    void cleanupPage() override;
    // Title and navigator text from the wizard's virtual getters.
    void refreshNavigator();
    virtual void retranslate();
    // Lets go of what the page shows for the run (a new run begins).
    virtual void clearPage();
    // The wizard is going: from now on the page writes nothing into the run state.
    void detach();

protected:
    // Fills the widgets from the run state; writes made meanwhile are ignored (m_loading).
    virtual void load();
    void reload();

    TaskWizard *taskWizard() const;
    TaskWizard::RunState &state() const;
    TaskHandler *taskHandler() const;
    QVBoxLayout *content() const;
    void setAddingTimer(bool adding);
    void setAddingVariable(bool adding);
    bool isAddingTimer() const;
    bool isAddingVariable() const;
    void setVariableTriggerName(const QString &name);
    // Runs a wizard that chooses one thing (types 5 and 8) from this page; true when the user
    // finished it.
    static bool runChooser(TaskWizard *chooser, int wizardType);

    bool m_loading = false;

private:
    int m_id;
    TaskWizard *m_pTaskWizard;
    QLabel *m_pNavigatorLabel;
    QVBoxLayout *m_pContent;
};
