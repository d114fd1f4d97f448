/*
 * Runs the dialog in which a user picks or makes the trigger, condition and update rate of an
 * action. initializeActionData starts a run: it resets the pages, clones the task handler's
 * triggers and loads the action's choices into the shared RunState, so the task handler must be
 * set before. nextPageOf derives the page order from that state. accept applies the state to the
 * action and hands new triggers to the task handler; reject restores timers and conditions from
 * the clones, and done discards new triggers when the run was not accepted.
 */
#include "taskwizard.h"

#include "action.h"
#include "actioneditorhandler.h"
#include "actiontextblock.h"
#include "advancedvariableconditionwizpg.h"
#include "conditionwizpg.h"
#include "intervaltimerwizpg.h"
#include "itemtriggerwizpg.h"
#include "newtimerwizpg.h"
#include "newvariablewizpg.h"
#include "placeholderitemwizpg.h"
#include "scheduletimerwizpg.h"
#include "taskhandler.h"
#include "taskwizardrunstate.h"
#include "timerkindwizpg.h"
#include "timersettingswizpg.h"
#include "triggerchoicewizpg.h"
#include "triggerreference.h"
#include "triggertypewizpg.h"
#include "variableconditionsettings.h"
#include "variablesettingswizpg.h"
#include "variabletrigger.h"
#include "variabletriggerselectionwizpg.h"

#include <configlib/cfgmessagebox.h>
#include <configlib/cfgroot.h>
#include <configlib/createwatermarklabeltext.h>
#include <configlib/error.h>
#include <configlib/openonlinehelp.h>
#include <widgetlib/zav_treeviewwidget.h>

namespace {

const int DataChangeTrigger = 2;

// A static inside the function exists from the first call on, whatever the order in which other
// static objects are set up. The one handler serves every TaskWizard.
TaskWizard::ExecHandler &execHandler()
{
    static TaskWizard::ExecHandler handler;
    return handler;
}

// Casts sideways from the interface to QObject, so that the snapshot can compare triggers as
// objects. Null, or a trigger that is no QObject, gives null.
QObject *triggerObject(CfgTriggerInterface *trigger)
{
    return dynamic_cast<QObject *>(trigger);
}

void notifyReferences(CfgNode *node, tagNodeReferenceType type)
{
    if (!node)
        return;
    node->updateReferences(type);
    emit node->nodeChanged(node, NodeChangeType_Changed);
}

} // namespace

// Returns the handler it replaces, so the caller can put it back afterwards. An empty handler
// brings back the normal modal loop of exec.
TaskWizard::ExecHandler TaskWizard::SetExecHandler(ExecHandler handler)
{
    ExecHandler previous = execHandler();
    execHandler() = std::move(handler);
    return previous;
}

TaskWizard::TaskWizard(QWidget *parent, Qt::WindowFlags flags)
    : QWizard(parent, flags)
    , m_run(new RunState)
{
    setObjectName(QStringLiteral("TaskWizard"));
    setOption(QWizard::HaveHelpButton, true);
    m_hiddenTriggerTypes.append(DataChangeTrigger);

    m_pages = {new TriggerTypeWizPg(this),
               new ItemTriggerWizPg(this),
               new TimerSettingsWizPg(this),
               new TriggerChoiceWizPg(TimerChoicePage, this),
               new NewTimerWizPg(this),
               new TimerKindWizPg(this),
               new ScheduleTimerWizPg(this),
               new IntervalTimerWizPg(this),
               new ConditionWizPg(this),
               new VariableSettingsWizPg(this),
               new TriggerChoiceWizPg(VariableChoicePage, this),
               new NewVariableWizPg(this),
               new VariableConditionSettings(this),
               new AdvancedVariableConditionWizPg(this),
               new PlaceholderItemWizPg(this),
               new VariableTriggerSelectionWizPg(this)};
    // A page is registered under its own pageId, so the order of the list above has no influence
    // on the sequence; nextPageOf decides that.
    for (TaskWizardPage *page : qAsConst(m_pages))
        setPage(page->pageId(), page);
    // The type was put on the hidden list before the pages existed, so the page has to be told
    // separately.
    static_cast<TriggerTypeWizPg *>(taskPage(TriggerTypePage))->setTypeVisible(DataChangeTrigger, false);

    connect(this, &QWizard::currentIdChanged, this, &TaskWizard::pageChangedSlot);
    connect(this, &QWizard::currentIdChanged, this, &TaskWizard::fitCurrentPage);
    connect(this, &QWizard::helpRequested, this, &TaskWizard::helpRequestedSlot);
    updateWindowTitle();
}

// The order matters: the trees leave the pages while these still exist, and the run state goes
// last, because discardNewTriggers still reads its list of new triggers.
TaskWizard::~TaskWizard()
{
    releaseBorrowedTrees();
    // The pages go after this body; what their widgets signal then must not reach the state.
    for (TaskWizardPage *page : qAsConst(m_pages))
        page->detach();
    discardNewTriggers();
    releaseConditionCopies();
    releaseSnapshot();
    delete m_run;
    m_run = nullptr;
}

// With a handler installed the wizard is shown without an event loop of its own, and the handler
// supplies the answer. If the handler has closed the wizard itself, done must not run a second
// time, hence the test for visibility.
int TaskWizard::exec()
{
    const ExecHandler handler = execHandler();
    if (!handler)
        return QWizard::exec();
    setResult(0);
    show();
    const int answer = handler(this);
    if (isVisible())
        done(answer);
    return answer;
}

void TaskWizard::setPluginUser(int pluginUser)
{
    m_pluginUser = pluginUser;
}

int TaskWizard::getPluginUser() const
{
    return m_pluginUser;
}

// A type outside the range of ownsType is stored and nothing more, so a subclass with types of its
// own keeps its start page and title.
void TaskWizard::setWizardType(int wizardType)
{
    m_wizardType = wizardType;
    if (!ownsType(wizardType))
        return;
    setStartId(startPageOf(wizardType));
    updateWindowTitle();
}

void TaskWizard::updateWindowTitle()
{
    // These two types lie inside the range of ownsType, so they must be tested before it or they
    // would get the general title.
    if (m_wizardType == WizardType_PlaceholderItem)
        setWindowTitle(tr("Placeholder Item"));
    else if (m_wizardType == WizardType_VariableTriggerSelection)
        setWindowTitle(tr("Variable Trigger"));
    else if (ownsType(m_wizardType) || m_wizardType == WizardType_None)
        setWindowTitle(tr("Trigger Wizard"));
}

int TaskWizard::getWizardType() const
{
    return m_wizardType;
}

void TaskWizard::setTaskHandler(TaskHandler *taskHandler)
{
    m_pTaskHandler = taskHandler;
}

TaskHandler *TaskWizard::getTaskHandler() const
{
    return m_pTaskHandler;
}

void TaskWizard::setCoreInterface(ZAV_CFG_CoreInterface *coreInterface)
{
    m_pCoreInterface = coreInterface;
}

ZAV_CFG_CoreInterface *TaskWizard::getCoreInterface() const
{
    return m_pCoreInterface;
}

void TaskWizard::hideTriggerType(int triggerType)
{
    const QList<int> choices = {CfgTriggerInterface::TriggerType_Item, DataChangeTrigger,
                                CfgTriggerInterface::TriggerType_IntervalTimer, CfgTriggerInterface::TriggerType_Variable};
    if (!choices.contains(triggerType) || m_hiddenTriggerTypes.contains(triggerType))
        return;
    // One type has to stay visible. The list starts with one hidden entry of the four, so two more
    // can follow; with 3 hidden, 3 + 1 >= 4 refuses the last.
    if (m_hiddenTriggerTypes.size() + 1 >= choices.size())
        return;
    m_hiddenTriggerTypes.append(triggerType);
    static_cast<TriggerTypeWizPg *>(taskPage(TriggerTypePage))->setTypeVisible(triggerType, false);
    // The chosen type must not be a hidden one, because nextPageOf would still lead to its pages.
    if (m_run->triggerType == triggerType)
        m_run->triggerType = firstVisibleTriggerType();
}

// hideTriggerType leaves at least one of these three visible, so the last return is a mere
// fallback.
int TaskWizard::firstVisibleTriggerType() const
{
    for (int choice : {CfgTriggerInterface::TriggerType_Item, CfgTriggerInterface::TriggerType_IntervalTimer,
                       CfgTriggerInterface::TriggerType_Variable}) {
        if (!isTriggerTypeHidden(choice))
            return choice;
    }
    return CfgTriggerInterface::TriggerType_Item;
}

bool TaskWizard::isTriggerTypeHidden(int triggerType) const
{
    return m_hiddenTriggerTypes.contains(triggerType);
}

// The wizard borrows the tree. The page lets go of the old one before the pointer changes, and
// passing the same tree again does nothing. initializePlaceholdersTree works alike for the other
// page.
void TaskWizard::initializeItemsTree(ZAV_TreeViewWidget *itemsTree)
{
    if (itemsTree == m_pItemsTree)
        return;
    static_cast<ItemTreeWizPg *>(taskPage(ItemTriggerPage))->releaseTree();
    m_pItemsTree = itemsTree;
}

ZAV_TreeViewWidget *TaskWizard::getItemsTree() const
{
    return m_pItemsTree;
}

void TaskWizard::initializePlaceholdersTree(ZAV_TreeViewWidget *placeholdersTree)
{
    if (placeholdersTree == m_pPlaceholdersTree)
        return;
    static_cast<ItemTreeWizPg *>(taskPage(PlaceholderItemPage))->releaseTree();
    m_pPlaceholdersTree = placeholdersTree;
}

ZAV_TreeViewWidget *TaskWizard::getPlaceholdersTree() const
{
    return m_pPlaceholdersTree;
}

void TaskWizard::initializeVariableTriggerPlaceholdersWizard(TaskWizard *itemWizard, TaskWizard *triggerWizard,
                                                             TaskWizard *advancedItemWizard)
{
    m_pVariableItemWizard = itemWizard;
    m_pVariableTriggerWizard = triggerWizard;
    m_pAdvancedItemWizard = advancedItemWizard;
}

TaskWizard *TaskWizard::getVariableTriggerPlaceholdersWizard(int index) const
{
    switch (index) {
    case 0:
        return m_pVariableItemWizard;
    case 1:
        return m_pVariableTriggerWizard;
    case 2:
        return m_pAdvancedItemWizard;
    default:
        return nullptr;
    }
}

void TaskWizard::setIsUsedInVariable(bool isUsedInVariable)
{
    m_isUsedInVariable = isUsedInVariable;
}

bool TaskWizard::getIsUsedInVariable() const
{
    return m_isUsedInVariable;
}

// A root deleted in the meantime reads as null and is left out of the result; its entry stays in
// m_roots.
QList<CfgNode *> TaskWizard::getRootNodes() const
{
    QList<CfgNode *> roots;
    for (const QPointer<CfgNode> &root : m_roots) {
        if (root)
            roots.append(root);
    }
    return roots;
}

// Null and a root already listed are ignored. A CfgRoot also has its hierarchy signal passed on as
// the wizard's own, so a listener needs to connect to the wizard alone.
void TaskWizard::addRootNode(CfgNode *root)
{
    if (!root || m_roots.contains(root))
        return;
    m_roots.append(root);
    if (auto *cfgRoot = qobject_cast<CfgRoot *>(root))
        connect(cfgRoot, &CfgRoot::hierarchyChangedSignal, this, &TaskWizard::hierarchyChangedSignal,
                Qt::UniqueConnection);
}

// ---------------------------------------------------------------------------
// A run

void TaskWizard::initializeActionData(Action *action, CfgNode *preselectedItem)
{
    // clearWizardPages replaces the whole run state, so it must come before anything that fills
    // it. takeSnapshot reads m_pAction and therefore follows the assignment.
    clearWizardPages();
    m_pAction = action;
    m_anyChanges = false;
    m_applied = false;
    takeSnapshot();

    RunState &run = *m_run;
    run.selectedNode = preselectedItem;
    CfgTriggerInterface *trigger = action ? action->getTriggerInterface() : nullptr;
    // The order of the casts matters: a VariableTrigger is a Trigger too, so testing for Trigger
    // first would load it as a timer.
    if (auto *reference = dynamic_cast<TriggerReference *>(trigger)) {
        run.triggerType = CfgTriggerInterface::TriggerType_Item;
        run.selectedNode = reference->getOwnerNode() ? reference->getOwnerNode() : reference->getOwnerNodeCopy();
    } else if (auto *variable = dynamic_cast<VariableTrigger *>(trigger)) {
        run.triggerType = CfgTriggerInterface::TriggerType_Variable;
        run.selectedVariableTrigger = variable;
        run.editedVariableTrigger = variable;
        run.variableEdit = conditionTextOf(variable);
    } else if (auto *timer = dynamic_cast<Trigger *>(trigger)) {
        run.triggerType = CfgTriggerInterface::TriggerType_IntervalTimer;
        run.selectedTimer = timer;
        run.editedTimer = timer;
        run.timerEdit = RunState::TimerSettings::of(timer);
    }
    // The action may carry a trigger of a type that is hidden in this wizard; the run then starts
    // with the first visible type.
    if (isTriggerTypeHidden(run.triggerType))
        run.triggerType = firstVisibleTriggerType();
    run.condition = action ? action->getConditionInfo()
                           : (m_pTaskHandler ? m_pTaskHandler->getDefaultConditionInfo() : nullptr);
    initializeSubscrptionInfo(action ? action->getSubscriptionInfo() : nullptr);
}

// No subscription and the task handler's default one both count as the standard rate.
// m_run->subscription is filled just for another one, and the custom rate starts at 0.
void TaskWizard::initializeSubscrptionInfo(SubscriptionInfo *subscription)
{
    const bool standard = !subscription || (m_pTaskHandler && subscription == m_pTaskHandler->getDefaultSubscriptionInfo());
    m_run->rateKind = standard ? RunState::StandardRate : RunState::SubscriptionRate;
    m_run->subscription = standard ? nullptr : subscription;
    m_run->customRate = 0;
}

Action *TaskWizard::getAction() const
{
    return m_pAction;
}

bool TaskWizard::getAnyChanges() const
{
    return m_anyChanges;
}

// Keeps what is needed to undo and to compare: a clone of every timer and variable trigger of the
// task handler, and which trigger, condition and subscription the action had. The reject path
// writes the clones back, checkAllChanges compares edits with them, and actionDiffersFromSnapshot
// uses the rest. The old clones are freed first, so a second run does not add to them.
void TaskWizard::takeSnapshot()
{
    releaseSnapshot();
    if (m_pTaskHandler) {
        QList<Trigger *> triggers = m_pTaskHandler->getTimers();
        for (VariableTrigger *variable : m_pTaskHandler->getVariableTriggers())
            triggers.append(variable);
        for (Trigger *trigger : qAsConst(triggers)) {
            Trigger *copy = trigger->clone();
            // The clone gets the condition in the writer's form, even where the original holds
            // text blocks and no text. Later comparisons can then be plain string comparisons.
            if (auto *variable = qobject_cast<VariableTrigger *>(copy))
                variable->setVariableText(conditionTextOf(qobject_cast<VariableTrigger *>(trigger)));
            m_clones.append(Clone{trigger, copy});
        }
    }
    m_snapshotHasAction = m_pAction;
    CfgTriggerInterface *trigger = m_pAction ? m_pAction->getTriggerInterface() : nullptr;
    m_snapshotTrigger = triggerObject(trigger);
    m_snapshotCondition = m_pAction ? m_pAction->getConditionInfo() : nullptr;
    m_snapshotSubscription = m_pAction ? m_pAction->getSubscriptionInfo() : nullptr;
}

void TaskWizard::releaseSnapshot()
{
    for (const Clone &clone : qAsConst(m_clones))
        delete clone.copy;
    m_clones.clear();
}

// Finds the clone by the identity of the original, not by id. A trigger made after the snapshot
// has none, and checkAllChanges finds such triggers through newTriggers instead.
const TaskWizard::Clone *TaskWizard::cloneOf(const Trigger *trigger) const
{
    if (!trigger)
        return nullptr;
    for (const Clone &clone : m_clones) {
        if (clone.original == trigger)
            return &clone;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// What the pages chose, applied to the action

int TaskWizard::getChosenTriggerType() const
{
    // Wizard types made for one kind of trigger fix the answer; for the others the type in the run
    // state counts. Code that needs the kind must ask here, since m_run->triggerType may hold
    // something else in a fixed type.
    switch (m_wizardType) {
    case WizardType_ItemTriggerSettings:
        return CfgTriggerInterface::TriggerType_Item;
    case WizardType_TimerTriggerSettings:
    case WizardType_AddTimerTrigger:
        return CfgTriggerInterface::TriggerType_IntervalTimer;
    case WizardType_VariableTriggerSettings:
    case WizardType_AddVariableTrigger:
        return CfgTriggerInterface::TriggerType_Variable;
    default:
        return m_run->triggerType;
    }
}

// For an item trigger a selected node is not enough: it must also accept a reference of that type.
// accept uses this test to refuse closing before it changes the action.
bool TaskWizard::hasChosenTrigger() const
{
    switch (getChosenTriggerType()) {
    case CfgTriggerInterface::TriggerType_Item:
        return m_run->selectedNode && m_run->selectedNode->acceptsReferenceType(NodeReferenceType_ItemTrigger);
    case CfgTriggerInterface::TriggerType_IntervalTimer:
        return m_run->selectedTimer;
    case CfgTriggerInterface::TriggerType_Variable:
        return m_run->selectedVariableTrigger;
    default:
        return false;
    }
}

// Searches without creating, so the change checks can call it freely. A chosen subscription that
// is gone falls back to the standard one. For a typed rate the standard subscription is tried
// first, then the others in order: with a standard rate of 1000 and another subscription at 250,
// typing 250 finds the latter, and typing 300 gives null.
SubscriptionInfo *TaskWizard::findChosenSubscription() const
{
    if (!m_pTaskHandler)
        return nullptr;
    SubscriptionInfo *standard = m_pTaskHandler->getDefaultSubscriptionInfo();
    switch (m_run->rateKind) {
    case RunState::StandardRate:
        return standard;
    case RunState::SubscriptionRate:
        return m_run->subscription ? m_run->subscription.data() : standard;
    case RunState::CustomRate:
        if (standard && standard->getUpdateRate() == m_run->customRate)
            return standard;
        for (SubscriptionInfo *subscription : m_pTaskHandler->getSubscriptionInfos()) {
            if (subscription->getUpdateRate() == m_run->customRate)
                return subscription;
        }
        return nullptr;
    }
    return nullptr;
}

// With create, a typed rate that no subscription has gets one now.
SubscriptionInfo *TaskWizard::chosenSubscription(bool create)
{
    SubscriptionInfo *subscription = findChosenSubscription();
    if (!subscription && create && m_pTaskHandler && m_run->rateKind == RunState::CustomRate)
        subscription = m_pTaskHandler->getSubscriptionInfo(m_run->customRate);
    return subscription;
}

// Makes the chosen trigger the action's trigger. New triggers are committed first, so that a timer
// made in this run belongs to the task handler before the action refers to it. An item trigger is
// no shared object like a timer: a TriggerReference is made for it on the chosen node.
void TaskWizard::modifyTrigger()
{
    Action *action = m_pAction;
    if (!action)
        return;
    commitNewTriggers();
    CfgTriggerInterface *current = action->getTriggerInterface();
    CfgTriggerInterface *next = nullptr;
    switch (getChosenTriggerType()) {
    case CfgTriggerInterface::TriggerType_Item: {
        CfgNode *node = m_run->selectedNode;
        if (!node || !m_pTaskHandler || !node->acceptsReferenceType(NodeReferenceType_ItemTrigger))
            return;
        SubscriptionInfo *subscription = chosenSubscription(true);
        if (auto *reference = dynamic_cast<TriggerReference *>(current)) {
            // The action is triggered by this item already, so its reference stays and at most
            // takes another subscription. A new one would put a second reference on the same node.
            if (reference->getOwnerNode() == node) {
                if (subscription && reference->getSubscriptionInfo() != subscription) {
                    reference->setSubscriptionInfo(subscription);
                    notifyReferences(node, NodeReferenceType_ItemTrigger);
                    m_anyChanges = true;
                }
                return;
            }
        }
        auto *reference = new TriggerReference(subscription, NodeReferenceType_ItemTrigger);
        // A reference that the node refuses is deleted again, and the action keeps the trigger it
        // had.
        if (!StatusCode_IsGood(node->addReference(reference))) {
            delete reference;
            return;
        }
        notifyReferences(node, NodeReferenceType_ItemTrigger);
        next = reference;
        break;
    }
    case CfgTriggerInterface::TriggerType_IntervalTimer:
        next = m_run->selectedTimer.data();
        break;
    case CfgTriggerInterface::TriggerType_Variable:
        next = m_run->selectedVariableTrigger.data();
        break;
    default:
        return;
    }
    if (!next || next == current)
        return;
    // One made in the run that no task handler took would go with the wizard.
    if (auto *made = dynamic_cast<Trigger *>(next); made && made->parent() == this)
        return;
    action->removeTriggerInterface(NodeReferenceType_RemoveTriggerInterface);
    action->setTriggerInterface(next);
    m_anyChanges = true;
    // A new reference was added to a node in this case; timers and variable triggers add none, and
    // the path that keeps the reference has returned above.
    if (dynamic_cast<TriggerReference *>(next))
        emit hierarchyChangedByItemTriggerSignal();
}

// No condition in the run state means that nothing was chosen, and the action keeps its own.
void TaskWizard::modifyAddCondition()
{
    ConditionInfo *condition = m_run->condition;
    if (!m_pAction || !condition || m_pAction->getConditionInfo() == condition)
        return;
    m_pAction->setConditionInfo(condition);
    m_anyChanges = true;
}

void TaskWizard::modifyAddUpdateRate()
{
    SubscriptionInfo *subscription = chosenSubscription(true);
    if (!m_pAction || !subscription)
        return;
    if (m_pAction->getSubscriptionInfo() != subscription) {
        m_pAction->setSubscriptionInfo(subscription);
        m_anyChanges = true;
    }
    // Called even when the action's subscription was right already, because the reference of its
    // item trigger may still have another one.
    enforceItemTriggerSubscription();
}

// The file reader refuses an item-trigger action whose rate differs from its trigger's.
void TaskWizard::enforceItemTriggerSubscription()
{
    if (!m_pAction)
        return;
    auto *reference = dynamic_cast<TriggerReference *>(m_pAction->getTriggerInterface());
    if (!reference)
        return;
    // The action's subscription wins and the reference follows it. The other direction applies
    // just when the action has none: then it takes over the one of the reference.
    SubscriptionInfo *subscription = m_pAction->getSubscriptionInfo();
    if (!subscription) {
        if (reference->getSubscriptionInfo())
            m_pAction->setSubscriptionInfo(reference->getSubscriptionInfo());
        return;
    }
    if (reference->getSubscriptionInfo() == subscription)
        return;
    reference->setSubscriptionInfo(subscription);
    notifyReferences(reference->getOwnerNode(), NodeReferenceType_ItemTrigger);
}

// The check methods raise m_anyChanges and do not clear it, so a caller that wants a fresh answer
// must set it to false first, as accept does. A run without an action, or one that began without,
// counts as changed.
void TaskWizard::checkConditionChanges()
{
    if (!m_pAction || !m_snapshotHasAction) {
        m_anyChanges = true;
        return;
    }
    if (m_run->condition && m_run->condition != m_pAction->getConditionInfo())
        m_anyChanges = true;
}

void TaskWizard::checkUpdateRateChanges()
{
    if (!m_pAction || !m_snapshotHasAction) {
        m_anyChanges = true;
        return;
    }
    // An action without a subscription counts as one with the default, so choosing the standard
    // rate for it is no change.
    SubscriptionInfo *current = m_pAction->getSubscriptionInfo();
    if (!current && m_pTaskHandler)
        current = m_pTaskHandler->getDefaultSubscriptionInfo();
    // Null stands here for a typed rate that no subscription has yet. That is a change, but
    // creating the subscription is left to modifyAddUpdateRate.
    SubscriptionInfo *chosen = findChosenSubscription();
    if (!chosen || chosen != current)
        m_anyChanges = true;
}

// Compares the state of the run with the action without applying anything. Triggers made in the
// run count as a change by themselves, edited timers and conditions are held against their clones,
// and after the chosen trigger come condition and update rate.
void TaskWizard::checkAllChanges()
{
    if (!m_pAction || !m_snapshotHasAction) {
        m_anyChanges = true;
        return;
    }
    const RunState &run = *m_run;
    for (const QPointer<Trigger> &trigger : run.newTriggers) {
        if (trigger)
            m_anyChanges = true;
    }
    if (const Clone *clone = cloneOf(run.editedTimer)) {
        if (run.timerEdit != RunState::TimerSettings::of(clone->copy))
            m_anyChanges = true;
    }
    if (const Clone *clone = cloneOf(run.editedVariableTrigger)) {
        auto *copy = qobject_cast<VariableTrigger *>(clone->copy);
        // The clone's text is in the writer's form since takeSnapshot, so the edited text must be
        // brought to it as well; otherwise a mere difference in spelling would count as a change.
        if (copy && copy->getVariableText() != canonicalCondition(run.variableEdit))
            m_anyChanges = true;
    }
    CfgTriggerInterface *current = m_pAction->getTriggerInterface();
    switch (getChosenTriggerType()) {
    case CfgTriggerInterface::TriggerType_Item: {
        auto *reference = dynamic_cast<TriggerReference *>(current);
        if (!reference || reference->getOwnerNode() != run.selectedNode)
            m_anyChanges = true;
        break;
    }
    case CfgTriggerInterface::TriggerType_IntervalTimer:
        if (!run.selectedTimer || current != static_cast<CfgTriggerInterface *>(run.selectedTimer.data()))
            m_anyChanges = true;
        break;
    case CfgTriggerInterface::TriggerType_Variable:
        if (!run.selectedVariableTrigger
            || current != static_cast<CfgTriggerInterface *>(run.selectedVariableTrigger.data()))
            m_anyChanges = true;
        break;
    default:
        m_anyChanges = true;
    }
    checkConditionChanges();
    checkUpdateRateChanges();
}

// Compares which objects the action refers to, not their content. A timer or condition edited in
// place does not show here; the methods that apply such edits raise m_anyChanges themselves.
bool TaskWizard::actionDiffersFromSnapshot() const
{
    if (!m_pAction)
        return false;
    if (!m_snapshotHasAction)
        return true;
    return triggerObject(m_pAction->getTriggerInterface()) != m_snapshotTrigger.data()
        || m_pAction->getConditionInfo() != m_snapshotCondition.data()
        || m_pAction->getSubscriptionInfo() != m_snapshotSubscription.data();
}

// Writes the edit into the existing timer, so whatever refers to this timer gets the new settings.
// Equal settings are skipped and leave m_anyChanges alone.
void TaskWizard::applyTimerSettingsEdit()
{
    Trigger *timer = m_run->editedTimer;
    const RunState::TimerSettings &edit = m_run->timerEdit;
    if (!timer || RunState::TimerSettings::of(timer) == edit)
        return;
    timer->setTimerKind(edit.kind);
    timer->setInterval(edit.interval);
    // Another kind of timer has no use for the schedule text, so a leftover from the page is
    // stored as empty.
    timer->setSchedule(edit.kind == Trigger::TimerKind_Schedule ? edit.schedule : QString());
    m_anyChanges = true;
}

// The condition is parsed with true and the trigger as owner, which registers its items; the pure
// checks in this class pass false. Blocks and text change together and after a successful parse,
// so a condition that can not be parsed leaves both as they were.
void TaskWizard::applyVariableConditionEdit()
{
    auto *trigger = qobject_cast<VariableTrigger *>(m_run->editedVariableTrigger);
    const QString condition = canonicalCondition(m_run->variableEdit);
    if (!trigger || !m_pTaskHandler || conditionTextOf(trigger) == condition)
        return;
    QMap<int, ActionTextBlock *> blocks;
    Error error;
    if (!StatusCode_IsGood(m_pTaskHandler->parseTextStatement(NodeReferenceType_VariablePlaceholder, condition, blocks,
                                                              error, true, trigger)))
        return;
    trigger->setTextBlocks(blocks);
    trigger->setVariableText(condition);
    m_anyChanges = true;
}

// ---------------------------------------------------------------------------
// Timers and variable triggers made in a run

QList<Trigger *> TaskWizard::offeredTimers() const
{
    // Joins the timers of the task handler with those made in this run, so that a new one can be
    // chosen before it is handed over. newTriggers keeps its entries after the handover, and the
    // contains test stops such a timer from being listed twice.
    QList<Trigger *> timers = m_pTaskHandler ? m_pTaskHandler->getTimers() : QList<Trigger *>();
    for (const QPointer<Trigger> &trigger : m_run->newTriggers) {
        if (trigger && !qobject_cast<VariableTrigger *>(trigger) && !timers.contains(trigger))
            timers.append(trigger);
    }
    return timers;
}

// The counterpart of offeredTimers. Both read the same list of new triggers, and the cast to
// VariableTrigger decides which of the two a trigger belongs to.
QList<Trigger *> TaskWizard::offeredVariableTriggers() const
{
    QList<Trigger *> triggers;
    if (m_pTaskHandler) {
        for (VariableTrigger *trigger : m_pTaskHandler->getVariableTriggers())
            triggers.append(trigger);
    }
    for (const QPointer<Trigger> &trigger : m_run->newTriggers) {
        if (trigger && qobject_cast<VariableTrigger *>(trigger) && !triggers.contains(trigger))
            triggers.append(trigger);
    }
    return triggers;
}

// The first rule that fails gives the message. An id must be unused both in the task handler and
// among the triggers waiting in this run, which the task handler does not know yet. For example "
// T1" is not empty and holds no control character, but differs from its trimmed form and is
// refused for the blank.
bool TaskWizard::checkNewTriggerId(const QString &id) const
{
    QString message;
    _ItemProperties item;
    bool used = m_pTaskHandler && m_pTaskHandler->getTrigger(id);
    for (const QPointer<Trigger> &trigger : m_run->newTriggers)
        used = used || (trigger && trigger->getId() == id);
    if (id.trimmed().isEmpty())
        message = tr("A trigger needs an id.");
    else if (!IsSingleLineText(id))
        message = tr("A trigger id must not hold a tab, a line break or another control character.");
    else if (id != id.trimmed())
        message = tr("A trigger id must not begin or end with a blank.");
    else if (used)
        message = tr("The trigger id %1 is already used.").arg(id);
    else if (m_pTaskHandler
             && (id.contains(m_pTaskHandler->getAddNewTimerString())
                 || id.contains(m_pTaskHandler->getAddNewVariableString())))
        message = tr("The trigger id %1 holds the text of an add-new entry.").arg(id);
    else if (m_pTaskHandler && m_pTaskHandler->findItemProperties(id, item))
        message = tr("The trigger id %1 names an item of the address space.").arg(id);
    if (message.isEmpty())
        return true;
    CfgMessageBox::ShowError(message);
    return false;
}

// Counts up from 1 until an id is free in the task handler and in this run: with Timer_1 in the
// task handler and Timer_2 just made, the prefix "Timer" gives Timer_3.
QString TaskWizard::proposeTriggerId(const QString &prefix) const
{
    for (int number = 1;; ++number) {
        const QString id = prefix + QLatin1Char('_') + QString::number(number);
        bool used = m_pTaskHandler && m_pTaskHandler->getTrigger(id);
        for (const QPointer<Trigger> &trigger : m_run->newTriggers)
            used = used || (trigger && trigger->getId() == id);
        if (!used)
            return id;
    }
}

bool TaskWizard::checkSchedule(const QString &schedule)
{
    if (schedule.trimmed().isEmpty()) {
        CfgMessageBox::ShowError(tr("A schedule timer needs a schedule."));
        return false;
    }
    if (!IsSingleLineText(schedule)) {
        CfgMessageBox::ShowError(tr("A schedule must not hold a tab, a line break or another control character."));
        return false;
    }
    return true;
}

// Parses the condition on trial, without registering its items. Without a task handler there is
// nothing to parse with, so a condition that is not blank passes.
bool TaskWizard::checkCondition(const QString &condition) const
{
    if (condition.trimmed().isEmpty()) {
        CfgMessageBox::ShowError(tr("The condition of a variable trigger must not be empty."));
        return false;
    }
    if (!m_pTaskHandler)
        return true;
    QMap<int, ActionTextBlock *> blocks;
    Error error;
    if (!StatusCode_IsGood(m_pTaskHandler->parseTextStatement(NodeReferenceType_VariablePlaceholder, condition, blocks,
                                                              error, false))) {
        CfgMessageBox::ShowError(tr("The condition is not valid: %1").arg(error.getText()));
        return false;
    }
    bool hasItem = false;
    // The loop also frees the trial blocks, so it must not stop at the first placeholder it finds.
    for (ActionTextBlock *block : qAsConst(blocks)) {
        hasItem = hasItem || block->isPlaceholder();
        delete block;
    }
    if (!hasItem) {
        CfgMessageBox::ShowError(tr("The condition of a variable trigger needs at least one item."));
        return false;
    }
    return true;
}

// The text of the trigger comes first; a trigger that has none gets it from its blocks. Text
// written from blocks has the writer's form already, so canonicalCondition is needed for the
// stored text alone.
QString TaskWizard::conditionTextOf(const VariableTrigger *trigger) const
{
    if (!trigger)
        return QString();
    QString text = trigger->getVariableText();
    if (text.isEmpty()) {
        TaskHandler::serializeTextStatement(trigger->getTextBlocks(), text);
        return text;
    }
    return canonicalCondition(text);
}

// Parsed and written again: the writer's form, which the comparisons and the file get (a tab
// typed into the condition, say, becomes "\t").
QString TaskWizard::canonicalCondition(const QString &condition) const
{
    // Text that can not be parsed and written comes back unchanged, so the result is usable in a
    // comparison in either case. The same happens without a task handler.
    if (!m_pTaskHandler)
        return condition;
    QMap<int, ActionTextBlock *> blocks;
    Error error;
    QString canonical;
    const bool good = StatusCode_IsGood(m_pTaskHandler->parseTextStatement(NodeReferenceType_VariablePlaceholder,
                                                                           condition, blocks, error, false))
        && StatusCode_IsGood(TaskHandler::serializeTextStatement(blocks, canonical));
    // The blocks served just to write the text again; they are freed whether the parse succeeded
    // or not.
    qDeleteAll(blocks);
    return good ? canonical : condition;
}

// Makes a Trigger from the draft with the wizard as its parent. That parent is the mark of a
// trigger not handed over yet: modifyTrigger, commitNewTriggers, discardNewTriggers and
// dropNewTriggers test for it.
bool TaskWizard::commitTimerDraft()
{
    RunState &run = *m_run;
    // The draft id is cleared once its timer is made. An empty id after that means the same page
    // is checked again, so it passes without an error and without a second timer.
    if (run.timerDraftId.isEmpty() && run.lastNewTimer)
        return true;
    if (!checkNewTriggerId(run.timerDraftId))
        return false;
    // Only the setting that belongs to the chosen kind is checked: the schedule for a schedule
    // timer, the interval for an interval timer.
    if (run.timerDraft.kind == Trigger::TimerKind_Schedule && !checkSchedule(run.timerDraft.schedule))
        return false;
    if (run.timerDraft.kind == Trigger::TimerKind_Interval && run.timerDraft.interval == 0) {
        CfgMessageBox::ShowError(tr("An interval timer needs an interval of at least 1 ms."));
        return false;
    }
    auto *timer = new Trigger(run.timerDraftId, this);
    timer->setTimerKind(run.timerDraft.kind);
    timer->setInterval(run.timerDraft.interval);
    if (run.timerDraft.kind == Trigger::TimerKind_Schedule)
        timer->setSchedule(run.timerDraft.schedule);
    run.newTriggers.append(timer);
    run.lastNewTimer = timer;
    run.timerDraftId.clear();
    run.timerDraft = RunState::TimerSettings();
    return true;
}

// Works like commitTimerDraft, with the condition in place of the timer settings. The trigger gets
// the condition as text for now; commitNewTriggers parses it into blocks and registers the items
// when the task handler takes the trigger.
bool TaskWizard::commitVariableDraft()
{
    RunState &run = *m_run;
    if (run.variableDraftId.isEmpty() && run.lastNewVariableTrigger)
        return true;
    if (!checkNewTriggerId(run.variableDraftId) || !checkCondition(run.variableDraftCondition))
        return false;
    auto *trigger = new VariableTrigger(run.variableDraftId, this);
    trigger->setVariableText(canonicalCondition(run.variableDraftCondition));
    run.newTriggers.append(trigger);
    run.lastNewVariableTrigger = trigger;
    m_variableTriggerName = trigger->getId();
    run.variableDraftId.clear();
    run.variableDraftAdvanced = false;
    run.variableDraftCondition.clear();
    // The draft is used up, so the page is emptied as well and the next new trigger does not start
    // with the old condition.
    if (TaskWizardPage *conditionPage = taskPage(VariableConditionPage))
        conditionPage->clearPage();
    return true;
}

// Hands the triggers made in this run to the task handler; a variable trigger's condition
// is registered on its items now.
void TaskWizard::commitNewTriggers()
{
    if (!m_pTaskHandler)
        return;
    for (const QPointer<Trigger> &trigger : qAsConst(m_run->newTriggers)) {
        // A trigger whose parent is no longer the wizard was taken earlier. This lets accept call
        // the method twice, through modifyTrigger and once more on its own.
        if (!trigger || trigger->parent() != this)
            continue;
        if (auto *variable = qobject_cast<VariableTrigger *>(trigger)) {
            QMap<int, ActionTextBlock *> blocks;
            Error error;
            m_pTaskHandler->parseTextStatement(NodeReferenceType_VariablePlaceholder, variable->getVariableText(),
                                               blocks, error, true, variable);
            variable->setTextBlocks(blocks);
        }
        Error error;
        // A refused trigger is deleted. The guarded pointers in newTriggers then read null, and
        // the loops over that list skip them.
        if (!StatusCode_IsGood(m_pTaskHandler->addTrigger(trigger, error)))
            delete trigger.data();
    }
}

// Deletes the triggers that still belong to the wizard. Those the task handler has taken are
// dropped from the list and stay alive.
void TaskWizard::discardNewTriggers()
{
    for (const QPointer<Trigger> &trigger : qAsConst(m_run->newTriggers)) {
        if (trigger && trigger->parent() == this)
            delete trigger.data();
    }
    m_run->newTriggers.clear();
}

// Also a trigger made in this run that the task handler has already.
void TaskWizard::dropNewTriggers(bool variable)
{
    RunState &run = *m_run;
    // Walks over a copy, because removeAll changes the list inside the loop.
    for (const QPointer<Trigger> &trigger : QList<QPointer<Trigger>>(run.newTriggers)) {
        // Skips empty entries and the other kind: with variable false a VariableTrigger gives true
        // != false and is passed over, while a timer gives false != false and is dropped.
        if (!trigger || (qobject_cast<VariableTrigger *>(trigger) != nullptr) != variable)
            continue;
        run.newTriggers.removeAll(trigger);
        if (trigger->parent() == this)
            delete trigger.data();
        else if (m_pTaskHandler)
            m_pTaskHandler->removeTrigger(trigger->getId());
    }
}

// Undoes the timer part of a run: new timers go, and the others get back the settings of their
// clones. The comparison before the write spares timers that were not edited.
void TaskWizard::updateTimersFromClones()
{
    RunState &run = *m_run;
    dropNewTriggers(false);
    for (const Clone &clone : qAsConst(m_clones)) {
        Trigger *timer = clone.original;
        if (!timer || qobject_cast<VariableTrigger *>(timer))
            continue;
        const RunState::TimerSettings settings = RunState::TimerSettings::of(clone.copy);
        if (RunState::TimerSettings::of(timer) != settings) {
            timer->setTimerKind(settings.kind);
            timer->setInterval(settings.interval);
            timer->setSchedule(settings.schedule);
        }
    }
    run.timerDraftId.clear();
    run.timerDraft = RunState::TimerSettings();
}

// Undoes the part of a run that concerns variable triggers. The condition to restore is parsed
// again with the trigger as owner, so that its items are registered anew; text and blocks are
// replaced when that succeeds.
void TaskWizard::updateVariableTriggersFromClones()
{
    dropNewTriggers(true);
    for (const Clone &clone : qAsConst(m_clones)) {
        auto *trigger = qobject_cast<VariableTrigger *>(clone.original);
        auto *copy = qobject_cast<VariableTrigger *>(clone.copy);
        if (!trigger || !copy || !m_pTaskHandler)
            continue;
        // In the writer's form since takeSnapshot, as is the result of conditionTextOf, so equal
        // text means that there is nothing to restore.
        const QString text = copy->getVariableText();
        if (conditionTextOf(trigger) == text)
            continue;
        QMap<int, ActionTextBlock *> blocks;
        Error error;
        if (StatusCode_IsGood(m_pTaskHandler->parseTextStatement(NodeReferenceType_VariablePlaceholder, text, blocks,
                                                                 error, true, trigger))) {
            trigger->setTextBlocks(blocks);
            trigger->setVariableText(text);
        }
    }
    // The empty name clears the draft condition whatever id the draft has.
    clearConditionEditorAddedNewPlaceholderReferences(QString());
}

// The pending edit is dropped before the restore, so a later applyVariableConditionEdit finds no
// edited trigger and returns.
void TaskWizard::modifyVariableTriggerAtReject()
{
    m_run->editedVariableTrigger = nullptr;
    m_run->variableEdit.clear();
    updateVariableTriggersFromClones();
}

Trigger *TaskWizard::getSelectedTimer() const
{
    return m_run->selectedTimer;
}

Trigger *TaskWizard::getSelectedVariableTrigger() const
{
    return m_run->selectedVariableTrigger;
}

// Null for a trigger made in this run, since the snapshot is older than it.
Trigger *TaskWizard::getSelectedVariableTriggerClone() const
{
    const Clone *clone = cloneOf(m_run->selectedVariableTrigger);
    return clone ? clone->copy : nullptr;
}

// Without a new timer the earlier selection stays. updateSelectedVariableTrigger follows the same
// rule.
void TaskWizard::updateSelectedTimer()
{
    if (m_run->lastNewTimer)
        m_run->selectedTimer = m_run->lastNewTimer;
}

void TaskWizard::updateSelectedVariableTrigger()
{
    if (m_run->lastNewVariableTrigger)
        m_run->selectedVariableTrigger = m_run->lastNewVariableTrigger;
}

// The returned blocks stay the property of the wizard. The next call, clearWizardPages or the
// destructor frees them, so a caller must not keep the pointers beyond that.
QMap<int, ActionTextBlock *> TaskWizard::getVariableTriggerConditionActionTextBlocks()
{
    releaseConditionCopies();
    QMap<int, ActionTextBlock *> blocks;
    auto *trigger = qobject_cast<VariableTrigger *>(m_run->selectedVariableTrigger);
    if (!trigger || !m_pTaskHandler)
        return blocks;
    // For the trigger being edited the text of the running edit counts, not the one stored in the
    // trigger.
    const QString text = trigger == m_run->editedVariableTrigger ? canonicalCondition(m_run->variableEdit)
                                                                  : conditionTextOf(trigger);
    Error error;
    m_pTaskHandler->parseTextStatement(NodeReferenceType_VariablePlaceholder, text, blocks, error, false, this);
    for (ActionTextBlock *block : qAsConst(blocks))
        m_conditionCopies.append(block);
    return blocks;
}

// The entries are guarded pointers: a block deleted elsewhere reads as null, and deleting null
// does nothing.
void TaskWizard::releaseConditionCopies()
{
    for (const QPointer<ActionTextBlock> &block : qAsConst(m_conditionCopies))
        delete block.data();
    m_conditionCopies.clear();
}

// The id being typed comes before the selected trigger, and that before the name remembered from
// the last trigger made.
QString TaskWizard::getTriggerNameByVariableTriggerWizardPageId() const
{
    if (!m_run->variableDraftId.isEmpty())
        return m_run->variableDraftId;
    if (m_run->selectedVariableTrigger)
        return m_run->selectedVariableTrigger->getId();
    return m_variableTriggerName;
}

// A name that is not the id of the current draft changes nothing, so a call meant for another
// trigger can not wipe the text being typed. An empty name clears in any case.
void TaskWizard::clearConditionEditorAddedNewPlaceholderReferences(const QString &triggerName)
{
    if (!triggerName.isEmpty() && triggerName != m_run->variableDraftId)
        return;
    m_run->variableDraftCondition.clear();
    if (TaskWizardPage *conditionPage = taskPage(VariableConditionPage))
        conditionPage->clearPage();
}

bool TaskWizard::isAdvancedVariableConditionEditorType() const
{
    return m_run->variableDraftAdvanced;
}

void TaskWizard::setIsStandardVariableTriggerWizPgSequence(bool isStandardSequence)
{
    m_isStandardVariableTriggerWizPgSequence = isStandardSequence;
}

bool TaskWizard::getIsStandardVariableTriggerWizPgSequence() const
{
    return m_isStandardVariableTriggerWizPgSequence;
}

CfgNode *TaskWizard::getSelectedNode() const
{
    return m_run->selectedNode;
}

void TaskWizard::setIsCalculationEnginePlaceholderItemEditor(bool isPlaceholderItemEditor)
{
    m_isPlaceholderItemEditor = isPlaceholderItemEditor;
}

bool TaskWizard::getIsCalculationEnginePlaceholderItemEditor() const
{
    return m_isPlaceholderItemEditor;
}

void TaskWizard::getDeletedPlaceholdersAndWildcards(QList<PlaceholderReference *> &placeholders,
                                                    QList<WildcardReference *> &wildcards) const
{
    // Without an editor handler for this wizard both lists come back empty. The wildcards list
    // does so with a handler too.
    ActionEditorHandler *handler = ActionEditorHandler::ForWizard(this);
    placeholders = handler ? handler->getDeletedPlaceholders() : QList<PlaceholderReference *>();
    wildcards.clear();
}

void TaskWizard::clearDeletedPlaceholdersAndWildcards()
{
    if (ActionEditorHandler *handler = ActionEditorHandler::ForWizard(this))
        handler->clearDeletedPlaceholders();
}

// ---------------------------------------------------------------------------
// Pages, sequences, navigator

TaskWizard::RunState &TaskWizard::runState()
{
    return *m_run;
}

// Only the own pages: a subclass's pages may be gone before this wizard.
TaskWizardPage *TaskWizard::taskPage(int id) const
{
    for (TaskWizardPage *page : m_pages) {
        if (page->pageId() == id)
            return page;
    }
    return nullptr;
}

// Relies on the order of the WizardType values: an own type must lie between these two. Outside
// them it would get no start page from setWizardType, and accept would neither check its page nor
// apply its choices.
bool TaskWizard::ownsType(int wizardType) const
{
    return wizardType >= WizardType_TriggerType && wizardType <= WizardType_VariableTriggerSelection;
}

int TaskWizard::startPageOf(int wizardType) const
{
    switch (wizardType) {
    case WizardType_ItemTriggerSettings:
        return ItemTriggerPage;
    case WizardType_TimerTriggerSettings:
        return TimerSettingsStartPage;
    case WizardType_AddTimerTrigger:
        return NewTimerPage;
    case WizardType_PlaceholderItem:
        return PlaceholderItemPage;
    case WizardType_VariableTriggerSettings:
        return VariableSettingsStartPage;
    case WizardType_AddVariableTrigger:
        return NewVariablePage;
    case WizardType_VariableTriggerSelection:
        return VariableTriggerSelectionPage;
    default:
        return TriggerTypePage;
    }
}

int TaskWizard::nextPageOf(int pageId) const
{
    // Answers for the page passed in, which need not be the current one, since the navigator text
    // looks ahead with it. The answer depends on the run state, so it changes while the user
    // chooses. QWizard takes -1 as the end of the sequence.
    switch (pageId) {
    case TriggerTypePage:
        switch (m_run->triggerType) {
        case CfgTriggerInterface::TriggerType_Item:
            return ItemTriggerPage;
        case CfgTriggerInterface::TriggerType_IntervalTimer:
            return TimerChoicePage;
        case CfgTriggerInterface::TriggerType_Variable:
            return VariableChoicePage;
        default:
            return ConditionPage;
        }
    case ItemTriggerPage:
        return ConditionPage;
    case TimerSettingsStartPage:
        return TimerChoicePage;
    case TimerChoicePage:
        // While a timer is being added the choice page opens the sub-sequence for a new one;
        // otherwise it leads on to the condition. VariableChoicePage does the same with its own
        // flag.
        return m_isAddingTimer ? NewTimerPage : ConditionPage;
    case NewTimerPage:
        return TimerKindPage;
    case TimerKindPage:
        return m_run->timerDraft.kind == Trigger::TimerKind_Schedule ? ScheduleTimerPage : IntervalTimerPage;
    case ScheduleTimerPage:
    case IntervalTimerPage:
        // In a wizard that just adds a timer the run ends here; elsewhere the new timer is offered
        // on the choice page. The variable pages below follow the same pattern.
        return m_wizardType == WizardType_AddTimerTrigger ? -1 : TimerChoicePage;
    case VariableSettingsStartPage:
        return VariableChoicePage;
    case VariableChoicePage:
        return m_isAddingVariable ? NewVariablePage : ConditionPage;
    case NewVariablePage:
        return VariableConditionPage;
    case VariableConditionPage:
        if (isAdvancedVariableConditionEditorType())
            return AdvancedVariableConditionPage;
        return m_wizardType == WizardType_AddVariableTrigger ? -1 : VariableChoicePage;
    case AdvancedVariableConditionPage:
        return m_wizardType == WizardType_AddVariableTrigger ? -1 : VariableChoicePage;
    default:
        return -1;
    }
}

// currentId is -1 while no page is shown, and there is no next page then.
int TaskWizard::nextId() const
{
    return currentId() < 0 ? -1 : nextPageOf(currentId());
}

// Steps back through the real history, so each page left is handled by QWizard as for the Back
// button. If the page was not visited, the loop ends at the first page of the history.
void TaskWizard::backTo(int pageId)
{
    while (currentId() != pageId && visitedIds().size() > 1)
        back();
}

// Closing a sub-sequence: the new timer / variable trigger is made, the history goes back to
// the page the choice is made from, and Next there shows the choice with the new one selected.
void TaskWizard::closeTimerSequence()
{
    // Clearing the flag after the way back makes nextPageOf lead from the choice page to the
    // condition instead of into the sub-sequence again.
    backTo(m_wizardType == WizardType_TimerTriggerSettings ? TimerSettingsStartPage : TriggerTypePage);
    m_isAddingTimer = false;
    updateSelectedTimer();
}

void TaskWizard::closeVariableSequence()
{
    const int target = m_wizardType == WizardType_VariableTriggerSettings ? VariableSettingsStartPage : TriggerTypePage;
    while (currentId() != target && visitedIds().size() > 1) {
        // The flag is true just while back() leaves one of these two pages. Code that runs during
        // that step can read it through getIsStandardVariableTriggerWizPgSequence.
        const bool wrapped = currentId() == NewVariablePage || currentId() == VariableConditionPage;
        if (wrapped)
            setIsStandardVariableTriggerWizPgSequence(true);
        back();
        if (wrapped)
            setIsStandardVariableTriggerWizPgSequence(false);
    }
    m_isAddingVariable = false;
    updateSelectedVariableTrigger();
}

// Closes a sub-sequence when Next is pressed on its last page. With the visited pages trigger
// type, timer choice, new timer, kind and interval, the page is checked and the history goes back
// to trigger type. The base class then checks that page, and QWizard asks nextId from there, which
// gives the timer choice once more. Wizards that just add a trigger are left out, since their run
// ends on this page.
bool TaskWizard::validateCurrentPage()
{
    const int id = currentId();
    QWizardPage *current = currentPage();
    const bool timerEnd = (id == ScheduleTimerPage || id == IntervalTimerPage) && m_wizardType != WizardType_AddTimerTrigger;
    const bool variableEnd = (id == AdvancedVariableConditionPage
                              || (id == VariableConditionPage && !isAdvancedVariableConditionEditorType()))
        && m_wizardType != WizardType_AddVariableTrigger;
    if (current && (timerEnd || variableEnd)) {
        // The page must pass before the way back starts; afterwards it is no longer the current
        // one and would not be checked.
        if (!current->validatePage())
            return false;
        if (timerEnd)
            closeTimerSequence();
        else
            closeVariableSequence();
    }
    return QWizard::validateCurrentPage();
}

QString TaskWizard::getPageTitleById(int id)
{
    switch (id) {
    case TriggerTypePage:
        return tr("Trigger Type");
    case ItemTriggerPage:
        return tr("Item Trigger");
    case TimerSettingsStartPage:
        return tr("Timer Trigger Settings");
    case TimerChoicePage:
        return tr("Timer Selection");
    case NewTimerPage:
        return tr("New Timer");
    case TimerKindPage:
        return tr("Timer Kind");
    case ScheduleTimerPage:
        return tr("Schedule Timer");
    case IntervalTimerPage:
        return tr("Interval Timer");
    case ConditionPage:
        return tr("Condition and Update Rate");
    case VariableSettingsStartPage:
        return tr("Variable Trigger Settings");
    case VariableChoicePage:
        return tr("Variable Trigger Selection");
    case NewVariablePage:
        return tr("New Variable Trigger");
    case VariableConditionPage:
        return tr("Variable Trigger Condition");
    case AdvancedVariableConditionPage:
        return tr("Advanced Variable Trigger Condition");
    case PlaceholderItemPage:
        return tr("Placeholder Item");
    case VariableTriggerSelectionPage:
        return tr("Variable Trigger");
    default:
        return QString();
    }
}

// The pages behind, the page itself and the pages that follow from the choices made so far.
QString TaskWizard::getNavigatorContentByPage(int id)
{
    QList<int> pages;
    for (int visited : visitedIds()) {
        if (visited == id)
            break;
        pages.append(visited);
    }
    pages.append(id);
    // Follows the choices made so far. From the new timer page of the general wizard this adds the
    // kind and interval pages, then meets the timer choice, which is in the list already, so the
    // condition page is added and the walk ends. The limit of 32 is a second stop.
    for (int next = nextPageOf(id); next > 0 && pages.size() < 32; next = nextPageOf(next)) {
        // Back at a choice made before: the run goes on from there to page 11.
        if (pages.contains(next)) {
            if (!pages.contains(ConditionPage))
                pages.append(ConditionPage);
            break;
        }
        pages.append(next);
    }
    QStringList titles;
    for (int page : qAsConst(pages)) {
        const QString title = getPageTitleById(page);
        // Pages without a known title, such as those of a subclass, are left out of the text.
        if (!title.isEmpty())
            titles.append(title);
    }
    return CreateWatermarkLabelText(titles, getPageTitleById(id));
}

void TaskWizard::clearWizardPages()
{
    // Must run before the state is replaced: the list of new triggers lives in it, and triggers
    // missing from the list would stay alive as children of the wizard.
    discardNewTriggers();
    releaseConditionCopies();
    *m_run = RunState();
    m_run->triggerType = firstVisibleTriggerType();
    m_isAddingTimer = false;
    m_isAddingVariable = false;
    m_isStandardVariableTriggerWizPgSequence = false;
    m_variableTriggerName = QString();
    // The pages come last, so that they meet the fresh state when they clear themselves.
    for (TaskWizardPage *page : qAsConst(m_pages))
        page->clearPage();
}

void TaskWizard::retranslate()
{
    updateWindowTitle();
    for (TaskWizardPage *page : qAsConst(m_pages))
        page->retranslate();
    // The navigator text is built from translated titles, so it has to be made again for the
    // visible page.
    if (TaskWizardPage *page = taskPage(currentId()))
        page->refreshNavigator();
}

// ---------------------------------------------------------------------------
// Closing

void TaskWizard::accept()
{
    // For an own type the page is checked, then the choices are applied in the order edits,
    // trigger, condition, rate. A type of a subclass skips this block and gets just the closing
    // steps below it.
    if (ownsType(m_wizardType)) {
        if (!validateCurrentPage())
            return;
        // In the two types that add a trigger no closing of a sub-sequence has selected the new
        // one, so it is done here, before hasChosenTrigger asks for it.
        if (m_wizardType == WizardType_AddTimerTrigger)
            updateSelectedTimer();
        if (m_wizardType == WizardType_AddVariableTrigger)
            updateSelectedVariableTrigger();
        // These two types pick an item or a variable trigger for the caller and leave the action
        // as it is.
        const bool triggerRun = m_wizardType != WizardType_PlaceholderItem
            && m_wizardType != WizardType_VariableTriggerSelection;
        if (triggerRun && m_pAction) {
            if (!hasChosenTrigger()) {
                CfgMessageBox::ShowError(tr("Choose the trigger of the action first."));
                return;
            }
            if (m_wizardType == WizardType_TimerTriggerSettings)
                applyTimerSettingsEdit();
            if (m_wizardType == WizardType_VariableTriggerSettings)
                applyVariableConditionEdit();
            modifyTrigger();
            modifyAddCondition();
            // m_anyChanges serves as the answer of checkUpdateRateChanges for a moment, so its
            // earlier value is put aside, the flag cleared, and both joined afterwards. The rate
            // is thus applied just when it differs.
            const bool changed = m_anyChanges;
            m_anyChanges = false;
            checkUpdateRateChanges();
            if (m_anyChanges)
                modifyAddUpdateRate();
            m_anyChanges = m_anyChanges || changed;
        }
    }
    // Looked up before the commit below, which may delete a refused trigger. Triggers that
    // modifyTrigger has handed over are still in the list and count too.
    bool madeTriggers = false;
    for (const QPointer<Trigger> &trigger : qAsConst(m_run->newTriggers))
        madeTriggers = madeTriggers || trigger;
    commitNewTriggers();
    // Needed here as well, because a run of a subclass's type has not gone through
    // modifyAddUpdateRate.
    enforceItemTriggerSubscription();
    if (madeTriggers || actionDiffersFromSnapshot())
        m_anyChanges = true;
    // Must be set before the base class is called: its accept ends in done, which would otherwise
    // discard the new triggers.
    m_applied = true;
    m_variableTriggerName = QString();
    QWizard::accept();
}

// Takes the edits back before the base class closes the dialog, and reports no changes. Timers and
// variable triggers are restored separately; each of the two calls also drops the new triggers of
// its kind.
void TaskWizard::reject()
{
    m_anyChanges = false;
    updateTimersFromClones();
    updateVariableTriggersFromClones();
    m_variableTriggerName = QString();
    QWizard::reject();
}

// Accept has checked the page already; a run closed without accept keeps none of its triggers.
void TaskWizard::done(int result)
{
    if (!m_applied)
        discardNewTriggers();
    m_applied = false;
    // QWizard::done resets the wizard for a rejected run but checks the current page for other
    // results. Those go to QDialog directly, so the check can not run twice or keep the dialog
    // open.
    if (result == QDialog::Rejected)
        QWizard::done(result);
    else
        QDialog::done(result);
}

void TaskWizard::helpRequestedSlot()
{
    // The outer key is the wizard type, the inner one the page id. A type that is not listed gives
    // an empty map, so a page without an entry opens no help.
    static const QMap<int, QMap<int, int>> topics = {
        {WizardType_TriggerType,
         {{0, 2095}, {1, 2101}, {3, 2100}, {6, 2098}, {7, 2097}, {8, 2099}, {9, 2096}, {10, 2094},
          {15, 2555}, {16, 2556}, {17, 2557}, {18, 2562}, {19, 2563}}},
        {WizardType_ItemTriggerSettings, {{2, 2079}, {3, 2080}}},
        {WizardType_TimerTriggerSettings, {{5, 2088}, {6, 2091}, {7, 2090}, {8, 2092}, {9, 2089}, {10, 2087}}},
        {WizardType_VariableTriggerSettings, {{15, 2555}, {16, 2556}, {17, 2557}, {18, 2562}, {19, 2563}}},
        {WizardType_AddVariableTrigger, {{15, 2555}, {16, 2556}, {17, 2557}, {18, 2562}, {19, 2563}}}};
    const QMap<int, int> pages = topics.value(m_wizardType);
    if (pages.contains(currentId()))
        OpenOnlineHelp(pages.value(currentId()));
}

// The id may be -1 or that of a subclass's page; taskPage gives null for both and nothing is
// refreshed.
void TaskWizard::pageChangedSlot(int id)
{
    if (TaskWizardPage *page = taskPage(id))
        page->refreshNavigator();
}

// The trees belong to the main page: they must not go with the wizard's pages.
void TaskWizard::releaseBorrowedTrees()
{
    for (int id : {ItemTriggerPage, PlaceholderItemPage})
        static_cast<ItemTreeWizPg *>(taskPage(id))->releaseTree();
}

void TaskWizard::showEvent(QShowEvent *event)
{
    QWizard::showEvent(event);
    fitCurrentPage();
}

// QWizard counts only shown pages in its minimum size, so a window manager that does not
// enforce it (or none) would cut a page of a fixed size off.
void TaskWizard::fitCurrentPage()
{
    // Takes the larger value in each direction, so the window grows and does not shrink: 600 x 400
    // with a hint of 500 x 450 becomes 600 x 450.
    const QSize wanted = size().expandedTo(sizeHint());
    if (wanted != size())
        resize(wanted);
}
