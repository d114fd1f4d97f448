/*
 * Runs the settings, expression and destination pages of a preprocessing action together with the
 * trigger and condition pages of TaskWizard. initializeWizardData loads the pages and keeps two
 * backups: the serialized expression to detect changes, and copies of the text blocks to undo
 * them. The expression page is handed the action's own blocks, so the copies are what a cancelled
 * run returns to. accept does its checks first, then writes the pages to the action and frees the
 * copies; reject compares, asks, and puts the copies in place of the edited blocks. setWizardType
 * belongs before initializeWizardData, because it clears the destination page that the latter
 * fills.
 */
#include "actionwizard.h"

#include <functional>

#include <QAbstractButton>
#include <QSet>

#include <configlib/cfgdatasource.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgmessagebox.h>
#include <configlib/cfgroot.h>
#include <configlib/createwatermarklabeltext.h>
#include <configlib/openonlinehelp.h>
#include <configlib/treemodel.h>
#include <interfaces/zav_cfg_coreinterface.h>
#include <interfaces/zav_cfg_nodecontainer.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>
#include <tasklib/taskhandler.h>
#include <tasklib/variableconditionsettings.h>
#include <tasklib/variabletrigger.h>
#include <widgetlib/zav_treeviewwidget.h>

#include "actiondestinationwizpg.h"
#include "actionexpressioncomposerwizpg.h"
#include "actionoverviewwizpg.h"
#include "core/calculationengineaction.h"
#include "core/calculationenginedestreference.h"
#include "core/calculationenginetasksettings.h"

namespace {

// Wizard field with the hierarchical name of the accepted destination item. An empty field means
// that no destination is accepted, whatever the tree has selected.
const QString DestinationField = QStringLiteral("preprocessingDestinationItem");
// Stands in the navigator for pages not known yet.
const QString Ellipsis = QStringLiteral("...");
constexpr int VariableTriggerType = 5;

// A null block and a placeholder whose reference was taken away both count as no.
bool isPlaceholderWith(const ActionTextBlock* block)
{
    return block && block->isPlaceholder() && block->getPlaceHolderReference();
}

// node refreshes its references and emits the signal; changed is the node named in that signal and
// may be another one, such as the parent passed by restoreSavedExpression.
void notifyNode(CfgNode* node, tagNodeReferenceType type, CfgNode* changed)
{
    node->updateReferences(type);
    emit node->nodeChanged(changed, NodeChangeType_Changed);
}

} // namespace

ActionWizard::ActionWizard(QWidget* parent, Qt::WindowFlags flags)
    : TaskWizard(parent, flags)
    , m_pOverviewPage(new ActionOverviewWizPg(this))
    , m_pExpressionPage(new ActionExpressionComposerWizPg(this))
    , m_pDestinationPage(new ActionDestinationWizPg(this))
    , m_textBlocksLoaded(false)
{
    setPage(ActionSettingsPage, m_pOverviewPage);
    setPage(ExpressionComposerPage, m_pExpressionPage);
    setPage(DestinationPage, m_pDestinationPage);

    // These connections are matched by their text at run time. A renamed signal, slot or parameter
    // type still compiles, but the connection is then not made.
    connect(this, SIGNAL(hierarchyChangedSignal(CfgNode*, NodeChangeType)), m_pExpressionPage,
            SLOT(hierarchyChangedHandler(CfgNode*, NodeChangeType)));
    connect(m_pExpressionPage, SIGNAL(configurationChanged()), this, SIGNAL(configurationChanged()));
    connect(this, SIGNAL(hierarchyChangedSignal(CfgNode*, NodeChangeType)), m_pDestinationPage,
            SLOT(hierarchyChangedHandler(CfgNode*, NodeChangeType)));
    connect(this, SIGNAL(hierarchyChangedByItemTriggerSignal()), m_pExpressionPage, SLOT(actionChangedHandler()));

    setPluginUser(8);
}

ActionWizard::~ActionWizard()
{
    // Forgotten first: removing the current page may report a page change.
    m_pOverviewPage = nullptr;
    m_pExpressionPage = nullptr;
    m_pDestinationPage = nullptr;
    for (int id : {ActionSettingsPage, ExpressionComposerPage, DestinationPage}) {
        // Fetched before removePage, after which page(id) gives null. removePage only takes the
        // page out of the wizard, so it is deleted here.
        QWizardPage* wizardPage = page(id);
        removePage(id);
        delete wizardPage;
    }
    m_savedExpressionText.clear();
    // The blocks belong to their action.
    m_savedTextBlocks.clear();
}

// ---- set-up -----------------------------------------------------------------------------

void ActionWizard::setTaskHandler(TaskHandler* taskHandler)
{
    TaskWizard::setTaskHandler(taskHandler);
    if (m_pExpressionPage)
        m_pExpressionPage->setTaskHandler(taskHandler);
    if (m_pDestinationPage)
        m_pDestinationPage->setTaskHandler(taskHandler);
}

void ActionWizard::initializeDestinationItemsTree(ZAV_TreeViewWidget* tree)
{
    if (!m_pDestinationPage)
        return;
    m_pDestinationItemsTree = tree;
    m_pDestinationPage->initializeItemsTree(tree);
}

void ActionWizard::initializePlaceholdersWizards(TaskWizard* variableTriggerWizard1,
                                                 TaskWizard* variableTriggerWizard2,
                                                 TaskWizard* variableTriggerWizard3,
                                                 TaskWizard* placeholderItemWizard)
{
    // Without the placeholder wizard the three variable trigger wizards are not passed on either.
    if (!placeholderItemWizard)
        return;
    if (m_pExpressionPage)
        m_pExpressionPage->initializePlaceholdersWizard(nullptr, placeholderItemWizard);
    initializeVariableTriggerPlaceholdersWizard(variableTriggerWizard1, variableTriggerWizard2,
                                                variableTriggerWizard3);
}

void ActionWizard::setTaskSettings(CalculationEngineTaskSettings* taskSettings)
{
    m_pTaskSettings = taskSettings;
}

void ActionWizard::retranslate()
{
    TaskWizard::retranslate();
    if (m_pOverviewPage)
        m_pOverviewPage->retranslate();
    if (m_pExpressionPage)
        m_pExpressionPage->retranslate();
    if (m_pDestinationPage)
        m_pDestinationPage->retranslate();
}

ActionOverviewWizPg* ActionWizard::getOverviewPage() const
{
    return m_pOverviewPage;
}

ActionExpressionComposerWizPg* ActionWizard::getExpressionPage() const
{
    return m_pExpressionPage;
}

ActionDestinationWizPg* ActionWizard::getDestinationPage() const
{
    return m_pDestinationPage;
}

CalculationEngineAction* ActionWizard::currentCalculationEngineAction() const
{
    // Null without an action, but also for an action of another class. Callers that must tell the
    // two cases apart look at m_pAction as well.
    return qobject_cast<CalculationEngineAction*>(m_pAction.data());
}

// The run types that accept and helpRequestedSlot handle here; the others go to TaskWizard. reject
// makes its own distinction, because a run for the destination alone closes without a question.
bool ActionWizard::ownsRun() const
{
    return m_wizardType == WizardType_ActionProperties || m_wizardType == WizardType_ActionDestination
        || m_wizardType == WizardType_ActionExpression;
}

// ---- a run ------------------------------------------------------------------------------

void ActionWizard::setWizardType(int wizardType)
{
    // A list left from an earlier run would be read by restoreSavedExpression as deletions of the
    // new run.
    if (m_pExpressionPage)
        m_pExpressionPage->clearDeletedPlaceholdersAndWildcards();
    if (m_pDestinationPage)
        m_pDestinationPage->clear();
    TaskWizard::setWizardType(wizardType);
    switch (wizardType) {
    case WizardType_ActionProperties:
        setStartId(ActionSettingsPage);
        break;
    case WizardType_ActionExpression:
        setStartId(ExpressionComposerPage);
        break;
    case WizardType_ActionDestination:
        setStartId(DestinationPage);
        break;
    // Other types keep the start page and the window title that the base class has given them.
    default:
        return;
    }
    setWindowTitle(tr("Preprocessing Engine Wizard", "ZAV_STRING_ID_06009"));
}

void ActionWizard::initializeWizardData(Action* action, const QStringList& names)
{
    TaskWizard::initializeActionData(action, nullptr);
    // Set again below as soon as the blocks of a calculation action are on the page, so that
    // entering the expression page does not load them a second time over the user's edits.
    m_textBlocksLoaded = false;
    if (!m_pOverviewPage || !m_pExpressionPage || !m_pDestinationPage)
        return;
    m_pOverviewPage->setWatermarkLabelText(getActionWizardNavigatorContentByPage(ActionSettingsPage));
    m_pExpressionPage->setWatermarkLabelText(getActionWizardNavigatorContentByPage(ExpressionComposerPage));
    m_pDestinationPage->setWatermarkLabelText(getActionWizardNavigatorContentByPage(DestinationPage));

    if (!action) {
        m_pOverviewPage->setActionData(nullptr, names);
        if (m_pDestinationItemsTree) {
            m_pDestinationItemsTree->clearSelection();
            m_pDestinationItemsTree->collapseToFirstLevel();
        }
        // Without a tree too: no reference of an earlier run may stay remembered.
        setDestinationReference(nullptr);
        // References the page still remembers from an earlier run leave their nodes here and are
        // deleted; a new action starts with none.
        if (m_pExpressionPage->getExpressionEditor()) {
            m_pExpressionPage->clearEditor();
            m_pExpressionPage->rejectExpressionChanges();
        }
        m_pExpressionPage->collapseSourceTree();
        return;
    }
    auto* calculationAction = qobject_cast<CalculationEngineAction*>(action);
    if (!calculationAction)
        return;

    m_pOverviewPage->setActionData(calculationAction, names);
    m_savedExpressionText.clear();
    // The baseline for accept and reject. Both serialize the page's blocks again and compare the
    // texts, so an edit that the user has taken back by hand counts as no change.
    calculationAction->serializeTextStatement(calculationAction->getTextBlocks(), m_savedExpressionText);
    m_pDestinationPage->setSupportBadQuality(calculationAction->getDestinationSupportBad());
    setDestinationReference(calculationAction->getDestinationReference());
    m_pDestinationPage->setFilteredDataTypes(calculationAction->getAllowedDestinationDataTypes());
    m_pDestinationPage->setExpressionText(calculationAction->getExpressionText());

    m_pExpressionPage->setTextBlocks(calculationAction->getTextBlocks(), calculationAction);
    m_textBlocksLoaded = true;
    m_pExpressionPage->setOperationType(calculationAction->getOperationType());
    // Asks the destination page for its current selection, so setDestinationReference has to come
    // earlier.
    m_pExpressionPage->setDestinationDataType(m_pDestinationPage->getSelectedDataType());
    m_pExpressionPage->selectFirstPlaceholderItem();

    // Copies of the previous run are released before new ones take their place. Inserting over
    // them would lose the pointers without freeing the blocks.
    releaseSavedTextBlocks();
    const QMap<int, ActionTextBlock*> copies = calculationAction->copyTextBlocks();
    for (auto it = copies.constBegin(); it != copies.constEnd(); ++it)
        m_savedTextBlocks.insert(it.key(), it.value());
}

QMap<int, ActionTextBlock*> ActionWizard::savedTextBlocks() const
{
    QMap<int, ActionTextBlock*> blocks;
    // Keys without a block are left out, so callers can use each value without a null check.
    for (auto it = m_savedTextBlocks.constBegin(); it != m_savedTextBlocks.constEnd(); ++it) {
        if (it.value())
            blocks.insert(it.key(), it.value());
    }
    return blocks;
}

void ActionWizard::releaseSavedTextBlocks()
{
    const QMap<int, ActionTextBlock*> saved = savedTextBlocks();
    // Emptied before the deletes, so that the member holds no pointer to a freed block.
    m_savedTextBlocks.clear();
    for (ActionTextBlock* block : saved) {
        // After a cancel the action holds them again.
        auto* owner = qobject_cast<CalculationEngineAction*>(block->parent());
        // Membership in the action's map decides, not the parent alone. A copy may have the action
        // as its parent without being one of its current blocks, and is then freed.
        if (owner && owner->getTextBlocks().values().contains(block))
            continue;
        block->clear();
        delete block;
    }
}

void ActionWizard::setDestinationReference(CfgNodeReference* reference)
{
    // Emptied first, so that each early return below leaves no accepted destination. The field is
    // filled again only when the owner is an item and its name could be read.
    setField(DestinationField, QString());
    m_pDestinationReference = reference;
    ZAV_TreeViewWidget* tree = m_pDestinationItemsTree;

    if (!reference) {
        if (!tree)
            return;
        tree->clearSelection();
        tree->collapseToFirstLevel();
        if (QAbstractItemModel* model = tree->model())
            tree->expand(model->index(0, 0));
        ZAV_CFG_NodeContainer* container = nullptr;
        if (!m_pCoreInterface || m_pCoreInterface->getNodeContainer(container) != EnumStatusCode_Good || !container)
            return;
        CfgRoot* root = container->getCfgRoot();
        if (!root)
            return;
        // The root is the fallback; the first child that is a writable data source replaces it.
        // This only gives the user a place to start from, since the destination field has been
        // emptied.
        CfgNode* node = root;
        for (CfgNode* child : root->getChildren()) {
            if (qobject_cast<CfgDataSource*>(child) && child->isWritable()) {
                node = child;
                break;
            }
        }
        selectInDestinationTree(node);
        return;
    }

    // The reference stays remembered even if its owner is no item or has no readable name; then
    // nothing is selected and the field stays empty.
    auto* owner = qobject_cast<CfgItem*>(reference->getOwnerNode());
    QString name;
    if (!owner || owner->getDisplayHierarchicalName(name, true) != EnumStatusCode_Good)
        return;
    selectInDestinationTree(owner);
    setField(DestinationField, name);
}

// Does nothing if the node, the tree, its TreeModel or the task handler is missing, so callers
// need not check for them.
void ActionWizard::selectInDestinationTree(CfgNode* node)
{
    ZAV_TreeViewWidget* tree = m_pDestinationItemsTree;
    auto* model = tree ? qobject_cast<TreeModel*>(tree->model()) : nullptr;
    if (node && model && m_pTaskHandler)
        m_pTaskHandler->selectNodeInView(node, model, tree);
}

void ActionWizard::clearWizardPages()
{
    ZAV_TreeViewWidget* tree = m_pDestinationItemsTree;
    if (tree) {
        if (auto* model = qobject_cast<TreeModel*>(tree->model())) {
            const QModelIndex first = model->index(0, 0);
            tree->setCurrentIndex(first);
            tree->expand(first);
        }
    }
    setField(QStringLiteral("itemTriggerName"), QString());
    TaskWizard::clearWizardPages();
}

// ---- sequence ---------------------------------------------------------------------------

int ActionWizard::nextId() const
{
    const int id = currentId();
    // Only the full properties run has the sequence below. The range check also sends -1, which
    // currentId gives while no page is shown, to the base class.
    if (m_wizardType != WizardType_ActionProperties || id < 1 || id > DestinationPage)
        return TaskWizard::nextId();
    switch (id) {
    case ActionSettingsPage:
        return ExpressionComposerPage;
    case ExpressionComposerPage:
        return DestinationPage;
    case DestinationPage:
        return TriggerTypePage;
    case TriggerTypePage:
        // The first choice that is set decides. A data change needs no page of its own and goes
        // straight to the condition, as does a page with no choice set.
        if (field(QStringLiteral("item")).toBool())
            return ItemTriggerPage;
        if (field(QStringLiteral("timer")).toBool())
            return TimerChoicePage;
        if (field(QStringLiteral("dataChange")).toBool())
            return ConditionPage;
        if (field(QStringLiteral("variable")).toBool())
            return VariableChoicePage;
        return ConditionPage;
    case ItemTriggerPage:
        return ConditionPage;
    case TimerChoicePage:
        // A new timer is a detour that leads over the kind and its settings back to this page. The
        // sequence reaches the condition only once m_isAddingTimer is false.
        return m_isAddingTimer ? NewTimerPage : ConditionPage;
    case NewTimerPage:
        return TimerKindPage;
    case TimerKindPage:
        if (field(QStringLiteral("scheduleTimer")).toBool())
            return ScheduleTimerPage;
        if (field(QStringLiteral("intervalTimer")).toBool())
            return IntervalTimerPage;
        return TimerChoicePage;
    case ScheduleTimerPage:
    case IntervalTimerPage:
        return TimerChoicePage;
    case VariableChoicePage:
        // Unlike a new timer, a new variable does not lead back to its choice page: it goes on
        // over its own condition, and the advanced editor if that is in use, to the condition
        // page.
        return m_isAddingVariable ? NewVariablePage : ConditionPage;
    case NewVariablePage:
        return VariableConditionPage;
    case VariableConditionPage:
        return isAdvancedVariableConditionEditorType() ? AdvancedVariableConditionPage : ConditionPage;
    case AdvancedVariableConditionPage:
        return ConditionPage;
    default:
        return TaskWizard::nextId();
    }
}

// ---- navigator, titles, help ------------------------------------------------------------

QString ActionWizard::getPageTitleById(int id)
{
    switch (id) {
    case ActionSettingsPage:
        return m_pOverviewPage ? m_pOverviewPage->getPageTitle() : QString();
    case ExpressionComposerPage:
        return m_pExpressionPage ? m_pExpressionPage->getPageTitle() : QString();
    case DestinationPage:
        return m_pDestinationPage ? m_pDestinationPage->getPageTitle() : QString();
    default:
        return TaskWizard::getPageTitleById(id);
    }
}

QString ActionWizard::getNavigatorContentByPage(int id)
{
    if (m_wizardType == WizardType_ActionProperties)
        return getActionWizardNavigatorContentByPage(id);
    return TaskWizard::getNavigatorContentByPage(id);
}

// Each path starts with the same four pages, followed by those of the chosen trigger. On the
// condition page with a timer trigger, for example, the list is settings, expression, destination,
// trigger type, timer choice, the ellipsis and the condition. initializeWizardData calls this
// directly, so these texts do not depend on the wizard type.
QString ActionWizard::getActionWizardNavigatorContentByPage(int id)
{
    // Page numbers stand for their titles; 0 for the "..." of pages not known yet.
    constexpr int More = 0;
    QList<int> pages = {ActionSettingsPage, ExpressionComposerPage, DestinationPage, TriggerTypePage};
    switch (id) {
    case TriggerTypePage:
    case ActionSettingsPage:
    case ExpressionComposerPage:
    case DestinationPage:
        pages << More << ConditionPage;
        break;
    case ItemTriggerPage:
        pages << ItemTriggerPage << ConditionPage;
        break;
    case TimerChoicePage:
        pages << TimerChoicePage << More << ConditionPage;
        break;
    case NewTimerPage:
    case TimerKindPage:
    case ScheduleTimerPage:
    case IntervalTimerPage:
        // The timer path names page 10, also while page 9 is current.
        pages << TimerChoicePage << NewTimerPage << TimerKindPage << IntervalTimerPage << ConditionPage;
        break;
    case ConditionPage:
        // The trigger choice is known by now, so the path is rebuilt from the fields. Without a
        // timer, item or variable the condition directly follows the trigger type, with no
        // ellipsis.
        if (field(QStringLiteral("timer")).toBool())
            pages << TimerChoicePage << More;
        if (field(QStringLiteral("item")).toBool())
            pages << ItemTriggerPage;
        if (field(QStringLiteral("variable")).toBool())
            pages << VariableChoicePage << More;
        pages << ConditionPage;
        break;
    case VariableChoicePage:
        pages << VariableChoicePage << More << ConditionPage;
        break;
    case NewVariablePage:
        pages << VariableChoicePage << NewVariablePage << VariableConditionPage << ConditionPage;
        break;
    case VariableConditionPage:
    case AdvancedVariableConditionPage:
        pages << VariableChoicePage << NewVariablePage << VariableConditionPage;
        // The advanced page is named only while it is the current one; on the plain condition page
        // of the variable it does not appear.
        if (id == AdvancedVariableConditionPage)
            pages << AdvancedVariableConditionPage;
        pages << ConditionPage;
        break;
    default:
        return QString();
    }
    QStringList titles;
    for (int page : qAsConst(pages))
        titles << (page == More ? Ellipsis : getPageTitleById(page));
    return CreateWatermarkLabelText(titles, getPageTitleById(id));
}

void ActionWizard::helpRequestedSlot()
{
    // The task wizard's own runs have the task wizard's topics.
    if (!ownsRun()) {
        TaskWizard::helpRequestedSlot();
        return;
    }
    static const QMap<int, int> topics = {{1, 2790},  {3, 2100},  {6, 2098},  {7, 2097},  {8, 2099},
                                          {9, 2096},  {10, 2094}, {11, 2791}, {15, 2555}, {16, 2556},
                                          {17, 2557}, {18, 2562}, {19, 2563}, {23, 2787}, {25, 2789}};
    // Keyed by operation type, while the table above is keyed by page id. A type or page without
    // an entry opens no help.
    static const QMap<int, int> expressionTopics = {{0, 2809}, {1, 2813}, {2, 2821}, {3, 2822}};
    const int id = currentId();
    if (id == ExpressionComposerPage) {
        // The stored operation type, not the combo box's unconfirmed choice.
        const int type = m_pOverviewPage ? m_pOverviewPage->getOperationType() : -1;
        if (expressionTopics.contains(type))
            OpenOnlineHelp(expressionTopics.value(type));
    } else if (topics.contains(id)) {
        OpenOnlineHelp(topics.value(id));
    }
}

// ---- entering a page --------------------------------------------------------------------

void ActionWizard::pageChangedSlot(int id)
{
    CalculationEngineAction* action = currentCalculationEngineAction();
    // The cases prepare the page being entered and leave with break, not return, so that the base
    // class is told of the page change in each case.
    switch (id) {
    case ActionSettingsPage:
        // This holds for a new action too: after going back from a composed expression or a chosen
        // destination, the type can no longer be changed, since the expression was built with the
        // palette of that type.
        if (m_pOverviewPage && m_pExpressionPage && m_pDestinationPage)
            m_pOverviewPage->setOperationTypeEditable(!m_pExpressionPage->hasTextBlocks()
                                                      && !m_pDestinationPage->isItemSelected());
        break;
    case ExpressionComposerPage:
        if (!m_pExpressionPage || !m_pOverviewPage || !m_pDestinationPage)
            break;
        // Once per run: what the user typed since stays when the page is entered again.
        if (action && !m_textBlocksLoaded) {
            m_pExpressionPage->setTextBlocks(action->getTextBlocks(), action);
            m_textBlocksLoaded = true;
        }
        // Refreshed on each entry, even when the blocks are not loaded again, because the user may
        // have gone back and chosen another type or destination in the meantime.
        m_pExpressionPage->setOperationType(m_pOverviewPage->getOperationType());
        m_pExpressionPage->setDestinationDataType(m_pDestinationPage->getSelectedDataType());
        m_pExpressionPage->updateExpressionStatus();
        break;
    case DestinationPage: {
        if (!m_pDestinationPage || !m_pExpressionPage)
            break;
        bool valid = m_pDestinationPage->hasValidSelection();
        // If the page has lost its valid selection, the action's stored destination is selected
        // again before the Next button is judged.
        if (!valid && action && action->getDestinationReference()) {
            setDestinationReference(action->getDestinationReference());
            valid = m_pDestinationPage->hasValidSelection();
        }
        if (QAbstractButton* next = button(QWizard::NextButton))
            next->setEnabled(valid);
        // The expression may have changed since the last visit, and with it the data types its
        // result can have.
        m_pDestinationPage->setFilteredDataTypes(m_pExpressionPage->getSupportedResultDataTypes());
        m_pDestinationPage->setExpressionText(m_pExpressionPage->getExpressionText());
        break;
    }
    case ItemTriggerPage: {
        // Offers the item of the first placeholder as the trigger, but only if neither the action
        // nor the user has already chosen one.
        if ((m_pAction && m_pAction->getTriggerInterface()) || getSelectedNode() || !m_pExpressionPage)
            break;
        CfgNode* item = m_pExpressionPage->getFirstPlaceholderItem();
        auto* model = m_pItemsTree ? qobject_cast<TreeModel*>(m_pItemsTree->model()) : nullptr;
        if (item && model && m_pTaskHandler)
            m_pTaskHandler->selectNodeInView(item, model, m_pItemsTree);
        break;
    }
    default:
        break;
    }
    TaskWizard::pageChangedSlot(id);
}

// ---- accept -----------------------------------------------------------------------------

bool ActionWizard::applyOverviewSettings(bool apply)
{
    // With apply set to false the page is only compared, which is how reject finds out whether to
    // ask; with true the differences are written as well. Returns whether there are any. An action
    // not yet created counts as different.
    if (!m_pAction)
        return true;
    CalculationEngineAction* action = currentCalculationEngineAction();
    if (!action || !m_pOverviewPage)
        return false;
    bool differs = false;
    // The comparison is worked out before the write, and each setting is handled on its own. If
    // only the name differs, only setActionId runs, and the result is still true.
    const auto compare = [&](bool different, const std::function<void()>& write) {
        if (!different)
            return;
        differs = true;
        if (apply) {
            write();
            m_anyChanges = true;
        }
    };
    const QString name = m_pOverviewPage->getActionName();
    compare(name != action->getActionId(), [&] { action->setActionId(name); });
    // getIsActive: an action shown inactive while the engine is off keeps its own state.
    const bool state = m_pOverviewPage->getActionState();
    compare(state != action->getIsActive(), [&] { action->setActive(state); });
    const int operationType = m_pOverviewPage->getOperationType();
    compare(operationType != action->getOperationType(), [&] { action->setOperationType(operationType); });
    return differs;
}

// The blocks are handed out, so the caller must keep or delete them. To have only a look at them,
// use peekTextBlocks as reject does.
QMap<int, ActionTextBlock*> ActionWizard::getComposerTextBlocks() const
{
    if (!m_pExpressionPage)
        return QMap<int, ActionTextBlock*>();
    return m_pExpressionPage->getTextBlocks();
}

// Gives an item only if something is selected, the current row is an item with a readable name,
// and that name equals the destination field. checkBeforeAccept and applyDestinationItem both use
// it, so they judge by the same rule.
CfgItem* ActionWizard::selectedDestinationItem() const
{
    ZAV_TreeViewWidget* tree = m_pDestinationItemsTree;
    if (!tree || !tree->isAnythingSelected())
        return nullptr;
    auto* model = qobject_cast<TreeModel*>(tree->model());
    auto* item = model ? qobject_cast<CfgItem*>(model->getNodeOfIndex(tree->getCurrentIndex())) : nullptr;
    QString name;
    if (!item || item->getDisplayHierarchicalName(name, true) != EnumStatusCode_Good)
        return nullptr;
    // The tree is shared with the main page: only the item the page accepted counts.
    if (name != const_cast<ActionWizard*>(this)->field(DestinationField).toString())
        return nullptr;
    return item;
}

bool ActionWizard::checkBeforeAccept(CalculationEngineAction* action, ConditionInfo*& condition)
{
    // Stays null for an existing action; only a new one needs a condition for its constructor.
    condition = nullptr;
    if (!m_pAction) {
        condition = m_pTaskHandler ? m_pTaskHandler->getConditionInfoById(QString()) : nullptr;
        // A new action needs the task settings to be registered in and a condition to be built
        // with. Both are checked here because accept uses them without a further test.
        if (!m_pTaskSettings || !condition) {
            CfgMessageBox::ShowError(tr("The action cannot be created: the configuration offers no place for "
                                        "preprocessing actions or no default condition.",
                                        "ZAV_STRING_ID_91402"));
            return false;
        }
    } else if (!action) {
        CfgMessageBox::ShowError(
            tr("This action is no preprocessing action and cannot be changed here.", "ZAV_STRING_ID_91403"));
        return false;
    }
    // Besides checking, the validation of the settings page copies its entries to the members, so
    // it has to come before the name is read below.
    if (!validateCurrentPage())
        return false;

    // Asked of a new action only: an existing one keeps its destination and trigger if nothing is
    // chosen.
    if (!m_pAction) {
        // A line without destination or trigger could be neither saved nor loaded.
        if (!selectedDestinationItem()) {
            CfgMessageBox::ShowError(
                tr("Please select the destination item of the preprocessing action.", "ZAV_STRING_ID_91404"));
            return false;
        }
        if (!hasChosenTrigger()) {
            CfgMessageBox::ShowError(tr("Please select the trigger of the preprocessing action.", "ZAV_STRING_ID_91405"));
            return false;
        }
    }

    // The name list of the run is a snapshot; registering would replace an action of that id.
    const QString name = m_pOverviewPage ? m_pOverviewPage->getActionName() : QString();
    if (m_pTaskSettings) {
        const QSharedPointer<CalculationEngineAction> holder = m_pTaskSettings->getAction(name);
        // An existing action may be found under its own name. For a new one action is null, so any
        // holder of the name is a clash.
        if (holder && holder.data() != action) {
            CfgMessageBox::ShowError(tr("Invalid action name. Defined action name: \"%1\" already used other "
                                        "action definition - this operation is not allowed.",
                                        "ZAV_STRING_ID_01388")
                                         .arg(name));
            return false;
        }
    }
    return true;
}

void ActionWizard::accept()
{
    if (!ownsRun()) {
        if (m_pExpressionPage)
            m_pExpressionPage->acceptExpressionChanges();
        TaskWizard::accept();
        return;
    }

    // Every check that can fail comes before the first change, and the pages are checked once.
    CalculationEngineAction* action = currentCalculationEngineAction();
    ConditionInfo* condition = nullptr;
    if (!checkBeforeAccept(action, condition))
        return;

    // Read before m_pAction is set; afterwards a new action and an existing one can no longer be
    // told apart.
    const bool isNew = !m_pAction;
    if (isNew) {
        action = new CalculationEngineAction(condition);
        // Set this early because the steps below, such as applyOverviewSettings and
        // applyDestinationItem, get the action from this member.
        m_pAction = action;
    }

    // The added references are now part of the accepted expression. Forgetting them keeps a later
    // rejectExpressionChanges from taking them off their nodes.
    if (m_pExpressionPage)
        m_pExpressionPage->acceptExpressionChanges();
    if (applyOverviewSettings(true))
        m_anyChanges = true;

    const QMap<int, ActionTextBlock*> blocks = getComposerTextBlocks();
    QString text;
    action->serializeTextStatement(blocks, text);
    // Taken before setTextBlocks replaces the map. Blocks that the user removed could not be found
    // afterwards and would never be freed.
    const QList<ActionTextBlock*> previous = action->getTextBlocks().values();
    action->setTextBlocks(blocks);
    // Blocks made on the page belong to the action from now on.
    for (ActionTextBlock* block : blocks) {
        if (block && block->parent() != action)
            block->setParent(action);
    }
    // Frees only what the new expression no longer uses. If the action had blocks a and b and the
    // page returns b and c, then a is deleted, b stays, and c has been given the action as its
    // parent above.
    disposeTextBlocks(previous, blocks);
    if (text != m_savedExpressionText)
        m_anyChanges = true;

    QMap<int, ActionTextBlock*> conditionBlocks = getVariableTriggerConditionActionTextBlocks();
    QString conditionText;
    TaskHandler::serializeTextStatement(conditionBlocks, conditionText);
    // Comes after the serialization, because it deletes blocks of the map; from here on only the
    // text is used.
    VariableConditionSettings::deleteTextTypeActionTextBlocks(conditionBlocks);
    // Asked before modifyTrigger, while the action still shows whether it had a trigger at the
    // start. A variable trigger counts both when it is newly chosen and when the action already
    // has one; a missing clone compares as an empty text.
    if ((getSelectedVariableTrigger() && !action->getTriggerInterface())
        || action->getTriggerType() == VariableTriggerType) {
        auto* clone = qobject_cast<VariableTrigger*>(getSelectedVariableTriggerClone());
        const QString variableText = clone ? clone->getVariableText() : QString();
        if (variableText != conditionText)
            m_anyChanges = true;
    }
    modifyTrigger();
    modifyAddCondition();

    // An update-rate change alone is a change as well.
    const bool changedBefore = m_anyChanges;
    // checkUpdateRateChanges reports only through this flag, so it is cleared to get that answer
    // alone. If other changes were found but the rate is the same, modifyAddUpdateRate is skipped
    // and the flag returns to true below.
    m_anyChanges = false;
    checkUpdateRateChanges();
    const bool rateChanged = m_anyChanges;
    if (rateChanged)
        modifyAddUpdateRate();
    m_anyChanges = changedBefore || rateChanged;

    applyDestinationItem();

    if (isNew) {
        // Registered last, when its id, expression, trigger and destination have been set. The
        // name was checked before the first change, so no other action is replaced.
        m_pTaskSettings->addAction(action);
    } else {
        const QMap<int, ActionTextBlock*> saved = savedTextBlocks();
        // The edited blocks have won and the copies are no longer needed. Emptying the map before
        // the deletes keeps a later run from finding freed blocks in it.
        m_savedTextBlocks.clear();
        for (ActionTextBlock* block : saved) {
            block->clear();
            delete block;
        }
    }
    m_variableTriggerName = QString();
    TaskWizard::accept();
}

void ActionWizard::disposeTextBlocks(const QList<ActionTextBlock*>& blocks, const QMap<int, ActionTextBlock*>& kept)
{
    const QList<ActionTextBlock*> keep = kept.values();
    // The list may name a block twice, as when restoreSavedExpression joins the blocks of the
    // action and of the page. For a, b, a with nothing kept, a is deleted once and its second
    // entry skipped by comparing the pointer alone.
    QSet<ActionTextBlock*> done;
    for (ActionTextBlock* block : blocks) {
        if (!block || keep.contains(block) || done.contains(block))
            continue;
        done.insert(block);
        // A placeholder's reference leaves its node with it.
        block->clear();
        delete block;
    }
}

void ActionWizard::applyDestinationItem()
{
    CalculationEngineAction* action = currentCalculationEngineAction();
    if (!action || !m_pDestinationPage)
        return;
    // Without an accepted item the action keeps the destination it has.
    CfgItem* item = selectedDestinationItem();
    if (!item)
        return;

    const QString fieldText = field(DestinationField).toString();
    // Stays true without a remembered reference, so the first destination always counts as a
    // change. Otherwise the names are compared: for the same item with another quality choice this
    // becomes false, but supportBadChanged is true and a new reference is still made.
    bool itemChanged = true;
    if (m_pDestinationReference) {
        auto* owner = qobject_cast<CfgItem*>(m_pDestinationReference->getOwnerNode());
        QString name;
        itemChanged = !owner || owner->getDisplayHierarchicalName(name, true) != EnumStatusCode_Good
            || name != fieldText;
    }
    const bool supportBad = m_pDestinationPage->getSupportBadQuality();
    const bool supportBadChanged = supportBad != action->getDestinationSupportBad();
    if (itemChanged || supportBadChanged)
        m_anyChanges = true;
    if (supportBadChanged)
        action->setDestinationSupportBad(supportBad);
    // Only a new item or a new quality choice needs a new reference.
    if (!itemChanged && !supportBadChanged)
        return;

    auto* reference = new CalculationEngineDestReference(action->getSubscriptionInfo());
    // The old reference leaves its node before the new one is added, so an item that stays the
    // destination does not hold both at once.
    CalculationEngineDestReference* old = action->getDestinationReference();
    if (old) {
        if (CfgNode* owner = old->getOwnerNode()) {
            owner->removeReference(old);
            notifyNode(owner, NodeReferenceType_PreprocessingDestination, owner);
        }
        // Detached first: its destructor would otherwise reach into the action.
        old->setAction(nullptr);
        action->setDestinationReference(nullptr);
        delete old;
    }
    // A refused reference belongs to no node, so it is deleted here and not remembered.
    if (item->addReference(reference) != EnumStatusCode_Good) {
        delete reference;
        m_pDestinationReference = nullptr;
        return;
    }
    notifyNode(item, NodeReferenceType_PreprocessingDestination, item);
    m_pDestinationReference = reference;
    // The link is set in both directions, action to reference and back; whoever replaces the
    // reference has to undo both, as is done above for the old one.
    action->setDestinationReference(reference);
    reference->setAction(action);
}

// ---- reject -----------------------------------------------------------------------------

void ActionWizard::reject()
{
    // The question below is to rest only on the comparisons made here, not on a flag left from
    // earlier.
    m_anyChanges = false;
    // The destination is written to the action only in accept, so this run has nothing to undo and
    // closes without a question.
    if (m_wizardType == WizardType_ActionDestination) {
        QDialog::reject();
        return;
    }
    if (m_wizardType != WizardType_ActionProperties && m_wizardType != WizardType_ActionExpression) {
        TaskWizard::reject();
        return;
    }

    CalculationEngineAction* action = currentCalculationEngineAction();
    // A new action is lost altogether by cancelling, so the user is asked without any comparison.
    if (!m_pAction) {
        m_anyChanges = true;
    } else {
        if (applyOverviewSettings(false))
            m_anyChanges = true;
        QString text;
        // Only peeks at the blocks: if the user answers No, the run goes on and the page must
        // still have them.
        m_pAction->serializeTextStatement(m_pExpressionPage ? m_pExpressionPage->peekTextBlocks()
                                                            : QMap<int, ActionTextBlock*>(),
                                          text);
        if (text != m_savedExpressionText)
            m_anyChanges = true;
        if (m_pAction->getTriggerType() == VariableTriggerType) {
            auto* clone = qobject_cast<VariableTrigger*>(getSelectedVariableTriggerClone());
            const QString variableText = clone ? clone->getVariableText() : QString();
            QMap<int, ActionTextBlock*> conditionBlocks = getVariableTriggerConditionActionTextBlocks();
            QString conditionText;
            TaskHandler::serializeTextStatement(conditionBlocks, conditionText);
            VariableConditionSettings::deleteTextTypeActionTextBlocks(conditionBlocks);
            if (variableText != conditionText)
                m_anyChanges = true;
        }
        // Each of these checks reports through m_anyChanges, so the first change found makes the
        // remaining ones needless.
        if (!m_anyChanges)
            checkConditionChanges();
        if (!m_anyChanges)
            checkUpdateRateChanges();
        if (!m_anyChanges)
            checkAllChanges();
    }

    if (m_anyChanges) {
        const QMessageBox::StandardButton answer = CfgMessageBox::ShowQuestion(
            tr("Do you want to cancel this wizard? (All changed data will be lost.)", "ZAV_STRING_ID_01472"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            // The run goes on; a later Finish finds the changes itself.
            m_anyChanges = false;
            return;
        }
    }

    if (!m_pAction) {
        // The page's list goes first: the blocks freed below hold the same references.
        if (m_pExpressionPage)
            m_pExpressionPage->rejectExpressionChanges();
        clearNotSavedTextBlocks();
    } else if (!action) {
        // An action of another class has no copies to restore here; only the clones are dealt with
        // before closing.
        updateTimersFromClones();
        updateVariableTriggersFromClones();
        m_variableTriggerName = QString();
        QDialog::reject();
        return;
    } else {
        restoreSavedExpression(action);
        if (action->getTriggerType() == VariableTriggerType && m_wizardType == WizardType_ActionProperties) {
            clearConditionEditorAddedNewPlaceholderReferences(getTriggerNameByVariableTriggerWizardPageId());
            modifyVariableTriggerAtReject();
        }
    }
    closeRejected();
}

// Puts the copies made at the start back in place of the edited blocks. The order matters: added
// references leave their nodes, references deleted on the page are detached from the edited
// blocks, the copies' references return to their nodes, the action gets the copies, and only then
// are the edited blocks freed.
void ActionWizard::restoreSavedExpression(CalculationEngineAction* action)
{
    if (m_pExpressionPage)
        m_pExpressionPage->rejectExpressionChanges();

    QList<PlaceholderReference*> deleted;
    QList<WildcardReference*> wildcards;
    if (m_pExpressionPage)
        m_pExpressionPage->getDeletedPlaceholdersAndWildcards(deleted, wildcards);
    const QMap<int, ActionTextBlock*> current = action->getTextBlocks();
    // Detaches the references that the page lists as deleted. The clear() call in
    // disposeTextBlocks would otherwise reach them through these blocks.
    for (ActionTextBlock* block : current) {
        if (isPlaceholderWith(block) && deleted.contains(block->getPlaceHolderReference()))
            block->setPlaceHolderReference(nullptr);
    }

    const QMap<int, ActionTextBlock*> saved = savedTextBlocks();
    for (ActionTextBlock* block : saved) {
        if (!isPlaceholderWith(block))
            continue;
        PlaceholderReference* reference = block->getPlaceHolderReference();
        // The node the reference belonged to, remembered by the reference itself. If there is
        // none, or the node refuses the reference, this placeholder is passed over and the others
        // are still restored.
        CfgNode* node = reference->getOwnerNodeCopy();
        if (!node || node->addReference(reference) != EnumStatusCode_Good)
            continue;
        // Names the parent as the changed node, or the node itself if it has no parent.
        notifyNode(node, NodeReferenceType_ExpressionPlaceholder, node->getParent() ? node->getParent() : node);
        reference->resetOwnerNodeCopy();
        block->setPlaceHolderReference(reference);
    }

    // The copies stand for the blocks of the run: those go, and their references leave their
    // nodes, so every node holds what it held before.
    QList<ActionTextBlock*> replaced = current.values();
    if (m_pExpressionPage) {
        // The page may hold blocks made in this run that the action never received, besides those
        // it shares with the action. Both lists are joined, and disposeTextBlocks deletes a shared
        // block only once.
        replaced += m_pExpressionPage->getTextBlocks().values();
        // The editor lets go of the blocks before they are deleted below.
        m_pExpressionPage->clearEditor();
    }
    // The action is switched to the copies first, so that it never points at a freed block. The
    // copies also stay in m_savedTextBlocks, which is why releaseSavedTextBlocks checks whether
    // the action uses them.
    action->setTextBlocks(saved);
    disposeTextBlocks(replaced, saved);
    if (m_pExpressionPage)
        m_pExpressionPage->clearDeletedPlaceholdersAndWildcards();
}

void ActionWizard::closeRejected()
{
    // Nothing of the run stays, so nothing changed.
    m_anyChanges = false;
    updateTimersFromClones();
    updateVariableTriggersFromClones();
    m_variableTriggerName = QString();
    // The flag is true only while QDialog::reject runs and false afterwards, whatever it was
    // before. The call goes past TaskWizard::reject, so the clones are dealt with by the two calls
    // above.
    setIsStandardVariableTriggerWizPgSequence(true);
    QDialog::reject();
    setIsStandardVariableTriggerWizPgSequence(false);
}

void ActionWizard::clearNotSavedTextBlocks()
{
    // Fetched before the editor is emptied, because afterwards the page has no blocks left to hand
    // out.
    QMap<int, ActionTextBlock*> blocks = getComposerTextBlocks();
    if (m_pExpressionPage) {
        m_pExpressionPage->clearEditor();
        m_pExpressionPage->clearDeletedPlaceholdersAndWildcards();
    }
    // Nothing is kept: the action was never created, so no one else takes over these blocks.
    disposeTextBlocks(blocks.values(), QMap<int, ActionTextBlock*>());
    blocks.clear();
}
