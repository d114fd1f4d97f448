#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <tasklib/taskwizard.h>

class ActionDestinationWizPg;
class ActionExpressionComposerWizPg;
class ActionOverviewWizPg;
class ActionTextBlock;
class CalculationEngineAction;
class CalculationEngineTaskSettings;
class CfgItem;
class CfgNodeReference;
class ZAV_TreeViewWidget;

// The "Preprocessing Engine Wizard": the task wizard with the action's settings (page 23),
// expression (24) and destination (25). One instance serves every run of the main page.
//
// A run: setWizardType, initializeWizardData, for a new action setTaskSettings, restart, exec.
// Afterwards an accepted add run leaves the new action in getAction (registered with the task
// settings); any other run tells through getAnyChanges whether it changed the action.
class ActionWizard : public TaskWizard
{
    Q_OBJECT

public:
    enum ActionWizardType {
        WizardType_ActionProperties = 10,
        WizardType_ActionDestination = 11,
        WizardType_ActionExpression = 12
    };
    enum ActionWizardPageId {
        ActionSettingsPage = 23,
        ExpressionComposerPage = 24,
        DestinationPage = 25
    };

    explicit ActionWizard(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ActionWizard() override;

    int nextId() const override;
    void setTaskHandler(TaskHandler* taskHandler) override;
    void setWizardType(int wizardType) override;
    QString getPageTitleById(int id) override;
    QString getNavigatorContentByPage(int id) override;
    void clearWizardPages() override;
    // Loads the action (null for a new one); names are the ids of all actions.
    virtual void initializeWizardData(Action* action, const QStringList& names);

    void initializeDestinationItemsTree(ZAV_TreeViewWidget* tree);
    void initializePlaceholdersWizards(TaskWizard* variableTriggerWizard1, TaskWizard* variableTriggerWizard2,
                                       TaskWizard* variableTriggerWizard3, TaskWizard* placeholderItemWizard);
    void setTaskSettings(CalculationEngineTaskSettings* taskSettings);
    void retranslate();
    void setDestinationReference(CfgNodeReference* reference);

    ActionOverviewWizPg* getOverviewPage() const;
    ActionExpressionComposerWizPg* getExpressionPage() const;
    ActionDestinationWizPg* getDestinationPage() const;

    // Compares the settings page with the action; writes it into the action when apply is set.
    bool applyOverviewSettings(bool apply);
    void applyDestinationItem();
    void clearNotSavedTextBlocks();
    QMap<int, ActionTextBlock*> getComposerTextBlocks() const;

public slots:
    void accept() override;
    void reject() override;
    void helpRequestedSlot() override;
    void pageChangedSlot(int id) override;
    QString getActionWizardNavigatorContentByPage(int id);

signals:
    void configurationChanged();

private:
    CalculationEngineAction* currentCalculationEngineAction() const;
    bool ownsRun() const;
    // The item the destination tree selects, when it is the one the field names.
    CfgItem* selectedDestinationItem() const;
    void selectInDestinationTree(CfgNode* node);
    QMap<int, ActionTextBlock*> savedTextBlocks() const;
    // Frees copies a run left unused (a run that neither accepted nor restored them).
    void releaseSavedTextBlocks();
    // Frees blocks that left the action's expression, with their references.
    static void disposeTextBlocks(const QList<ActionTextBlock*>& blocks,
                                  const QMap<int, ActionTextBlock*>& kept);
    void restoreSavedExpression(CalculationEngineAction* action);
    bool checkBeforeAccept(CalculationEngineAction* action, ConditionInfo*& condition);
    void closeRejected();

    QPointer<CalculationEngineTaskSettings> m_pTaskSettings;
    // Copies of the edited action's blocks; the action is their parent, so they are guarded.
    QMap<int, QPointer<ActionTextBlock>> m_savedTextBlocks;
    QString m_savedExpressionText;
    ActionOverviewWizPg* m_pOverviewPage;
    ActionExpressionComposerWizPg* m_pExpressionPage;
    ActionDestinationWizPg* m_pDestinationPage;
    QPointer<ZAV_TreeViewWidget> m_pDestinationItemsTree;
    // The main page may delete the action, and with it this reference, between runs.
    QPointer<CfgNodeReference> m_pDestinationReference;
    // The action's blocks went to the expression page in this run.
    bool m_textBlocksLoaded;
};
