#pragma once

#include <interfaces/nodetypes.h>

#include <functional>

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWizard>

#include "trigger.h"

class Action;
class ActionTextBlock;
class CfgNode;
class ConditionInfo;
class PlaceholderReference;
class SubscriptionInfo;
class TaskHandler;
class TaskWizardPage;
class VariableTrigger;
class WildcardReference;
class ZAV_CFG_CoreInterface;
class ZAV_TreeViewWidget;

// The trigger wizard of the task library: trigger kind, item trigger, timers, variable
// triggers, condition and update rate of an action (pages 1 to 21).
//
// A run is: setWizardType, initializeActionData, QWizard::restart, exec. Nothing of the task
// handler, its triggers or the action changes before Finish: timers and variable triggers made
// in a run wait in the wizard and go to the task handler on accept; Cancel drops them. The
// clones taken by initializeActionData are the state the run started from; change detection
// compares with them and reject restores from them.
class TaskWizard : public QWizard
{
    Q_OBJECT

public:
    enum WizardType {
        WizardType_None = 0,
        WizardType_TriggerType = 1,
        WizardType_ItemTriggerSettings = 2,
        WizardType_TimerTriggerSettings = 3,
        WizardType_AddTimerTrigger = 4,
        WizardType_PlaceholderItem = 5,          // choose an item on page 20
        WizardType_VariableTriggerSettings = 6,
        WizardType_AddVariableTrigger = 7,
        WizardType_VariableTriggerSelection = 8  // choose a variable trigger on page 21
    };

    enum WizardPageId {
        TriggerTypePage = 1,
        ItemTriggerPage = 3,
        TimerSettingsStartPage = 5,
        TimerChoicePage = 6,
        NewTimerPage = 7,
        TimerKindPage = 8,
        ScheduleTimerPage = 9,
        IntervalTimerPage = 10,
        ConditionPage = 11,
        VariableSettingsStartPage = 15,
        VariableChoicePage = 16,
        NewVariablePage = 17,
        VariableConditionPage = 18,
        AdvancedVariableConditionPage = 19,
        PlaceholderItemPage = 20,
        VariableTriggerSelectionPage = 21
    };

    // Answers in place of exec(): receives the shown wizard, drives its pages and returns
    // what exec() returns. A wizard still shown afterwards is closed with that result.
    using ExecHandler = std::function<int(TaskWizard *wizard)>;
    // An empty handler brings the modal exec() back. Answers the handler it replaces.
    static ExecHandler SetExecHandler(ExecHandler handler);

    explicit TaskWizard(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TaskWizard() override;

    int exec() override;

    void setPluginUser(int pluginUser);
    int getPluginUser() const;

    // A null handler is allowed: the trigger pages then offer nothing to choose.
    virtual void setTaskHandler(TaskHandler *taskHandler);
    TaskHandler *getTaskHandler() const;

    // Chooses the start page and the sequence of the next run.
    virtual void setWizardType(int wizardType);
    int getWizardType() const;
    void setCoreInterface(ZAV_CFG_CoreInterface *coreInterface);
    ZAV_CFG_CoreInterface *getCoreInterface() const;

    // Hides a choice of page 1: 1 item, 2 data change, 4 timer, 5 variable trigger. The data
    // change choice is hidden from the start (the host has no trigger of that kind); the last
    // visible choice is never hidden.
    void hideTriggerType(int triggerType);
    bool isTriggerTypeHidden(int triggerType) const;

    // Page 3 shows this tree (not owned; it is taken into the page's layout and given back,
    // without parent, when another tree comes or the wizard is destroyed).
    void initializeItemsTree(ZAV_TreeViewWidget *itemsTree);
    ZAV_TreeViewWidget *getItemsTree() const;
    // Page 20 shows this tree (not owned, as above).
    void initializePlaceholdersTree(ZAV_TreeViewWidget *placeholdersTree);
    ZAV_TreeViewWidget *getPlaceholdersTree() const;
    // Wizards that serve the variable-trigger pages: the first chooses items for the
    // condition editor of page 18, the second copies an existing condition on page 17, the
    // third chooses items for the advanced editor of page 19. Not owned.
    void initializeVariableTriggerPlaceholdersWizard(TaskWizard *itemWizard, TaskWizard *triggerWizard,
                                                     TaskWizard *advancedItemWizard);
    TaskWizard *getVariableTriggerPlaceholdersWizard(int index) const;
    // The wizard picks items for variable-trigger placeholders (reference type 24); otherwise
    // for expression placeholders (29).
    void setIsUsedInVariable(bool isUsedInVariable);
    bool getIsUsedInVariable() const;

    // Loads the action (null for a new one) into the pages and takes the snapshot the run
    // starts from. preselectedItem: the item page 3 offers when the action has no item trigger.
    virtual void initializeActionData(Action *action, CfgNode *preselectedItem = nullptr);
    // The update rate page 11 shows; null means the standard rate.
    virtual void initializeSubscrptionInfo(SubscriptionInfo *subscription);

    Action *getAction() const;
    // Whether the last accepted run changed the action or the triggers.
    bool getAnyChanges() const;

    // Trigger, condition and update rate from the pages into the current action. Each sets
    // the change flag when it changes something.
    void modifyTrigger();
    void modifyAddCondition();
    void modifyAddUpdateRate();
    // Set the change flag when the pages differ from the action or from the clones.
    void checkConditionChanges();
    void checkUpdateRateChanges();
    void checkAllChanges();
    // Drop the timers / variable triggers made in this run and give edited ones their
    // settings from the clones back.
    void updateTimersFromClones();
    void updateVariableTriggersFromClones();
    // Drops the variable-trigger draft and restores the action's variable trigger.
    void modifyVariableTriggerAtReject();

    // Page 6: the chosen timer; page 16: the chosen variable trigger (also one made in this
    // run and not yet in the task handler).
    Trigger *getSelectedTimer() const;
    Trigger *getSelectedVariableTrigger() const;
    // The clone of the selected variable trigger; null for one made in this run.
    Trigger *getSelectedVariableTriggerClone() const;
    // After a new timer / variable trigger was made: it becomes the selected one.
    void updateSelectedTimer();
    void updateSelectedVariableTrigger();
    // The condition of the selected variable trigger as blocks. Text and placeholder blocks
    // are copies kept by the wizard (freed by the next call, the next run or the wizard);
    // a caller may delete the text blocks earlier
    // (VariableConditionSettings::deleteTextTypeActionTextBlocks). Placeholders are not
    // registered on their nodes.
    QMap<int, ActionTextBlock *> getVariableTriggerConditionActionTextBlocks();
    // The id the variable-trigger pages work on: the new trigger's, else the selected one's.
    QString getTriggerNameByVariableTriggerWizardPageId() const;
    // Drops what the condition editor holds for the trigger of that name (the draft).
    void clearConditionEditorAddedNewPlaceholderReferences(const QString &triggerName);
    // Page 17's choice: page 19 follows page 18.
    bool isAdvancedVariableConditionEditorType() const;
    // While set, leaving page 17 backwards keeps the draft of the new variable trigger (the
    // sequence is being closed on purpose); otherwise stepping back to page 16 drops it.
    void setIsStandardVariableTriggerWizPgSequence(bool isStandardSequence);
    bool getIsStandardVariableTriggerWizPgSequence() const;

    // Page 3: the item of the item trigger; page 20: the chosen item.
    CfgNode *getSelectedNode() const;

    // The placeholder-item wizard of an expression editor: the ActionEditorHandler tied to
    // this wizard collects the placeholders deleted in the editor.
    void setIsCalculationEnginePlaceholderItemEditor(bool isPlaceholderItemEditor);
    bool getIsCalculationEnginePlaceholderItemEditor() const;
    // Forwarded to ActionEditorHandler::ForWizard(this); wildcards are never collected.
    void getDeletedPlaceholdersAndWildcards(QList<PlaceholderReference *> &placeholders,
                                            QList<WildcardReference *> &wildcards) const;
    void clearDeletedPlaceholdersAndWildcards();

    virtual QString getPageTitleById(int id);
    // Rich text for the navigator column of a page: the titles of the run's pages so far and
    // of those that follow, the page's own in bold.
    virtual QString getNavigatorContentByPage(int id);
    // The roots page 20 shows when no placeholders tree was given.
    virtual void addRootNode(CfgNode *root);
    QList<CfgNode *> getRootNodes() const;
    // Resets every page and what it holds for the run (drafts, choices, made triggers).
    virtual void clearWizardPages();
    void retranslate();

    int nextId() const override;
    bool validateCurrentPage() override;

    // For the trigger pages: the run's working state.
    struct RunState;
    RunState &runState();
    // The timers / variable triggers the pages offer: the task handler's and those made in
    // this run.
    QList<Trigger *> offeredTimers() const;
    QList<Trigger *> offeredVariableTriggers() const;
    // Checks a new trigger id (not empty, one line, unused, not an item key); shows the error.
    bool checkNewTriggerId(const QString &id) const;
    QString proposeTriggerId(const QString &prefix) const;
    // Makes the trigger of the timer draft / variable draft (pages 9, 10 / 18, 19); answers
    // false with a message when the draft is not complete.
    bool commitTimerDraft();
    bool commitVariableDraft();
    // The trigger kind the run gives the action: 1 item, 2 data change, 4 timer, 5 variable.
    int getChosenTriggerType() const;
    // Whether the trigger of that kind is chosen and usable (Finish on page 11 needs it).
    bool hasChosenTrigger() const;
    // A variable trigger's condition as text statement: not empty, one line, readable items,
    // at least one item. Shows the error.
    bool checkCondition(const QString &condition) const;
    static bool checkSchedule(const QString &schedule);
    // The condition as text statement, in the form the writer gives it.
    QString conditionTextOf(const VariableTrigger *trigger) const;
    // The subscription page 11 chose, when it exists already; null for a new rate.
    SubscriptionInfo *findChosenSubscription() const;

public slots:
    void accept() override;
    void reject() override;
    void done(int result) override;
    virtual void helpRequestedSlot();
    virtual void pageChangedSlot(int id);

signals:
    void hierarchyChangedSignal(CfgNode *node, NodeChangeType nodeChangeType);
    void hierarchyChangedByItemTriggerSignal();

protected:
    void showEvent(QShowEvent *event) override;

    // State a subclass reads and writes directly.
    int m_wizardType = WizardType_None;               // setWizardType
    bool m_anyChanges = false;                        // change flag, getAnyChanges
    bool m_isAddingTimer = false;                     // page 6 chose "<Add new timer...>"
    bool m_isAddingVariable = false;                  // page 16 chose "<Add new variable trigger...>"
    QPointer<TaskHandler> m_pTaskHandler;             // setTaskHandler
    QPointer<ZAV_TreeViewWidget> m_pItemsTree;        // initializeItemsTree
    // Name of the variable trigger pages 17 to 19 last worked on; a cache that accept and
    // reject reset to a null string.
    QString m_variableTriggerName;
    QPointer<Action> m_pAction;                       // current action; null for a new one
    ZAV_CFG_CoreInterface *m_pCoreInterface = nullptr; // setCoreInterface, not owned

private:
    friend class TaskWizardPage;

    struct Clone {
        QPointer<Trigger> original;
        Trigger *copy = nullptr;
    };

    void fitCurrentPage();
    void takeSnapshot();
    void releaseSnapshot();
    const Clone *cloneOf(const Trigger *trigger) const;
    void discardNewTriggers();
    void dropNewTriggers(bool variable);
    void commitNewTriggers();
    void closeTimerSequence();
    void closeVariableSequence();
    void backTo(int pageId);
    void applyTimerSettingsEdit();
    void applyVariableConditionEdit();
    void enforceItemTriggerSubscription();
    bool actionDiffersFromSnapshot() const;
    SubscriptionInfo *chosenSubscription(bool create);
    void releaseConditionCopies();
    int startPageOf(int wizardType) const;
    int nextPageOf(int pageId) const;
    bool ownsType(int wizardType) const;
    void releaseBorrowedTrees();
    void updateWindowTitle();
    int firstVisibleTriggerType() const;
    QString canonicalCondition(const QString &condition) const;
    TaskWizardPage *taskPage(int id) const;

    RunState *m_run;
    QList<TaskWizardPage *> m_pages;
    QList<Clone> m_clones;
    QList<QPointer<ActionTextBlock>> m_conditionCopies;
    QList<QPointer<CfgNode>> m_roots;
    QPointer<ZAV_TreeViewWidget> m_pPlaceholdersTree;
    QPointer<TaskWizard> m_pVariableItemWizard;
    QPointer<TaskWizard> m_pVariableTriggerWizard;
    QPointer<TaskWizard> m_pAdvancedItemWizard;
    QList<int> m_hiddenTriggerTypes;
    int m_pluginUser = 0;
    bool m_isUsedInVariable = false;
    bool m_isPlaceholderItemEditor = false;
    bool m_isStandardVariableTriggerWizPgSequence = false;
    bool m_applied = false;

    // Snapshot of the action when the run began.
    bool m_snapshotHasAction = false;
    QPointer<QObject> m_snapshotTrigger;
    QPointer<ConditionInfo> m_snapshotCondition;
    QPointer<SubscriptionInfo> m_snapshotSubscription;
};
