/*
 * Drives the page that lists the preprocessing actions, shows the selected one in detail and
 * switches the engine on or off. loadSubscription reads a file into the task settings and passes
 * its actions to the table model, which the view sees through a proxy; populate then builds trees,
 * wizards and the cell delegate around them, and clear takes it all down. Commands turn the
 * selection into an action, change it directly or through one shared wizard, then refresh row,
 * placeholders and status text and emit configurationChanged. In-cell edits are deferred until the
 * editor has finished. init must run before loading, which needs its task handler.
 */
#include "zav_calculationengineplugingui.h"
#include "ui_zav_calculationengineplugingui.h"

#include "core/calculationengineaction.h"
#include "plugin/calculationengineitemdelegate.h"
#include "widgets/expressionhighlighter.h"
#include "wizard/actionexpressioncomposerwizpg.h"
#include "wizard/actionwizard.h"

#include <configlib/cfgchangebatch.h>
#include <configlib/cfgmessagebox.h>
#include <configlib/cfgroot.h>
#include <configlib/conditioninfo.h>
#include <configlib/error.h>
#include <configlib/subscriptioninfo.h>
#include <configlib/treemodel.h>
#include <configlib/treemodelitemdelegate.h>
#include <interfaces/zav_cfg_coreinterface.h>
#include <interfaces/zav_cfg_nodecontainer.h>
#include <tasklib/placeholderreference.h>
#include <tasklib/taskhandler.h>
#include <tasklib/taskwizard.h>
#include <tasklib/trigger.h>
#include <tasklib/triggerreference.h>
#include <tasklib/variabletrigger.h>
#include <widgetlib/zav_tableview.h>
#include <widgetlib/zav_treeviewwidget.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSet>
#include <QStyle>
#include <QTimer>

namespace {

// Shares of the usable table width, adding up to 100. resizeColumns indexes this with the column
// number, so there must be one entry for each column of the table model.
const int ColumnPercentages[] = {20, 30, 10, 25, 15};
// Lower bound for the width resizeColumns works with: a table narrower than this still gets
// columns sized for 610 pixels.
const int MinimumTableWidth = 610;
// The tree actions the trees offer, and the plug-in user the auxiliary wizards serve.
const int TreeActionMask = 0x47C;
const int PluginUser = 8;

// Deletes the object behind a guarded pointer and clears the pointer. It may be called again, or
// before anything was created.
template <typename T>
void deleteGuarded(QPointer<T> &object)
{
    // A QPointer turns null when its object is destroyed elsewhere, for instance by a parent, and
    // deleting null does nothing, so no object is deleted twice.
    delete object.data();
    object = nullptr;
}

// Asked on first use: when the library loads there is no application style yet.
int scrollBarAllowance()
{
    // The static is computed on the first call and kept from then on, so the style is asked just
    // once.
    static const int allowance = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    return allowance;
}

} // namespace

// The parent argument is unnamed and ignored: the page starts without a parent, so Qt's
// parent-child deletion does not cover it until someone gives it one.
ZAV_CalculationEnginePluginGui::ZAV_CalculationEnginePluginGui(QWidget *, Qt::WindowFlags flags)
    : QWidget(nullptr, flags)
    , m_pUi(new Ui::ZAV_CalculationEnginePluginUIClass)
{
    m_pUi->setupUi(this);

    // A default-constructed QFont is the application's font, so the title differs from the other
    // texts in its size only.
    QFont titleFont;
    titleFont.setPointSize(18);
    m_pUi->m_pTitleLabel->setFont(titleFont);

    // These get a defined value before anything below can read them. The headers, the highlighter
    // and the actions are set later in this constructor; the core and the task handler stay null
    // until init.
    m_pHorizontalHeader = nullptr;
    m_pVerticalHeader = nullptr;
    m_pCoreInterface = nullptr;
    m_pTaskHandler = nullptr;
    m_pAddAction = nullptr;
    m_pPropertiesAction = nullptr;
    m_pDeleteAction = nullptr;
    m_pToggleStateAction = nullptr;
    m_pProcessingConfigurationAction = nullptr;
    m_pModifyTriggerTypeAction = nullptr;
    m_pModifyTriggerSettingsAction = nullptr;
    m_pHighlighter = nullptr;
    m_pUi->m_pActivateCalculationEngineGroupBox->setChecked(false);

    m_pUi->m_pModifyPushButton->setIcon(QIcon(QStringLiteral(":BUTTON_CONFIG_ICON")));
    m_pUi->m_pAddPushButton->setIcon(QIcon(QStringLiteral(":BUTTON_ADD_ICON")));
    m_pUi->m_pGlobalPushButton->setIcon(QIcon(QStringLiteral(":BUTTON_PLC_GLOBALSETTINGS_ICON")));
    m_pUi->m_pDeletePushButton->setIcon(QIcon(QStringLiteral(":BUTTON_DELETE_ICON")));
    m_pUi->m_pExpressionWizardPushButton->setIcon(QIcon(QStringLiteral(":BUTTON_CONFIG_ICON")));
    m_pUi->m_pModifyDestinationItemPushButton->setIcon(QIcon(QStringLiteral(":/BUTTON_EDIT_PLACEHOLDER")));

    // The check box only shows the action's setting.
    m_pUi->m_pDestinationItemIdCanBad->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Ignoring the mouse alone would still let the keyboard toggle the box, so it takes no focus
    // either.
    m_pUi->m_pDestinationItemIdCanBad->setFocusPolicy(Qt::NoFocus);

    ZAV_TableView *table = m_pUi->m_pZAV_CalculationEngineActionsTable;
    m_pHorizontalHeader = table->horizontalHeader();
    m_pVerticalHeader = table->verticalHeader();
    // The last section takes up whatever width is left, including the pixels resizeColumns loses
    // by rounding down.
    m_pHorizontalHeader->setStretchLastSection(true);
    m_pHorizontalHeader->setSectionResizeMode(QHeaderView::Interactive);
    m_pHorizontalHeader->setDefaultAlignment(Qt::AlignJustify);
    m_pHorizontalHeader->setAutoScroll(true);
    m_pHorizontalHeader->setAutoScrollMargin(32);
    m_pVerticalHeader->setAutoScroll(true);
    m_pVerticalHeader->setAutoScrollMargin(32);

    m_pHighlighter = new ExpressionHighlighter(m_pUi->m_pZAV_ActionEditor->document());
    m_pUi->m_pZAV_ActionEditor->setWordWrapMode(QTextOption::WordWrap);

    connectSignals();
    createActions();

    m_isPageVisible = false;
    m_isEngineActive = false;
}

// Clears up in the order that clear uses, but without emptying the models, which go as members of
// the page.
ZAV_CalculationEnginePluginGui::~ZAV_CalculationEnginePluginGui()
{
    // The tree views have no parent; unload deletes them, but a page destroyed without
    // one must not leave them behind. The expression view lets go of the actions' blocks first.
    clearDetails();
    deleteTreesAndWizards();
    // With the proxy detached, the order in which the two model members are destroyed no longer
    // matters.
    m_proxyModel.setSourceModel(nullptr);
    // This frees only the struct of pointers. The widgets it names are children of the page and go
    // in the QWidget destructor, after the members of this class, the models among them, are
    // already gone.
    delete m_pUi;
}

// Stores the core and asks it for the task handler. With a null core, or when the core gives no
// handler, m_pTaskHandler stays null: loadSubscription then fails with EnumStatusCode_Bad, and the
// handlers of in-cell trigger and rate edits return early.
void ZAV_CalculationEnginePluginGui::init(ZAV_CFG_CoreInterface *core, QString)
{
    m_pCoreInterface = core;
    m_pTaskHandler = nullptr;
    m_pUi->m_pTitleLabel->setText(tr("Data Processing - Preprocessing Engine", "ZAV_STRING_ID_05933"));
    if (core) {
        TaskHandler *handler = nullptr;
        // The handler is fetched into a local and taken over only on success, so whatever a
        // failing call leaves there never reaches the member.
        if (core->getTaskHandler(handler) == EnumStatusCode_Good)
            m_pTaskHandler = handler;
        ExpressionEditor *editor = m_pUi->m_pZAV_ActionEditor;
        editor->setTaskHandler(m_pTaskHandler);
        // The expression is only shown on the page; changing it goes through the wizard that
        // processExpressionComposerHandler runs.
        editor->setReadOnly(true);
        editor->setReadOnlyMode(true);
    }
    if (m_pTaskHandler) {
        // Unique connections let init run again with the same handler without a slot being called
        // twice for one signal.
        connect(m_pTaskHandler, SIGNAL(standardConditionTypeChangedSignal(const QString &)), this,
                SLOT(standardConditionTypeChangedHandler(const QString &)), Qt::UniqueConnection);
        connect(m_pTaskHandler, SIGNAL(standardUpdateRateChangedSignal(int)), this,
                SLOT(standardUpdateRateChangedHandler(int)), Qt::UniqueConnection);
    }
    m_pUi->m_pGlobalPushButton->hide();
}

// Builds everything around actions that are already in the table model; it reads no file, so
// loadSubscription has to come first for rows to appear. The order inside matters: wizards and
// trees exist before the root is added to them, the trees are filled before the action wizard
// takes them, and the delegate exists before its lists are connected and filled.
void ZAV_CalculationEnginePluginGui::populate()
{
    ZAV_TableView *table = m_pUi->m_pZAV_CalculationEngineActionsTable;
    m_pUi->m_pZAV_ActionEditor->notifyNewConfigLoaded();
    m_pUi->m_pActivateCalculationEngineGroupBox->setEnabled(true);

    // What an earlier load built goes first, trees before wizards, so that no widget is
    // deleted twice; the actions just read stay.
    deleteTreesAndWizards();
    m_pActionWizard = new ActionWizard(this);
    m_pActionWizard->setTaskHandler(m_pTaskHandler);
    m_pActionWizard->setCoreInterface(m_pCoreInterface);
    m_pActionWizard->hideTriggerType(2);
    createPlaceholdersWizard();
    createVariableTriggerWizards();
    // The wizard's signal is passed on as the page's own. The wizard is new on each call, so the
    // connection cannot pile up; it ends when the wizard is deleted.
    connect(m_pActionWizard, SIGNAL(configurationChanged()), this, SIGNAL(configurationChanged()));

    // The root is null when there is no core or the core has no node container. The trees and
    // wizards are still set up, only without nodes.
    CfgRoot *root = configurationRoot();
    if (root) {
        // The two create calls above have just made all four models, so none of these pointers is
        // null here.
        for (TreeModel *model : {m_pItemsTreeModel.data(), m_pPlaceholdersTreeModel.data(),
                                 m_pDestinationTreeModel.data(), m_pVariablePlaceholdersTreeModel.data()})
            model->addRootItem(root);
        m_pVariableTriggerWizard2->addRootNode(root);
        m_pVariableTriggerWizard3->addRootNode(root);
        if (ActionExpressionComposerWizPg *expressionPage = m_pActionWizard->getExpressionPage())
            expressionPage->addRootItem(root);
    }
    m_pActionWizard->initializeItemsTree(m_pItemsTreeView);
    // Without a destination page the view stays with this class. deleteTreesAndWizards frees it in
    // either case, because the pointer is guarded.
    if (m_pActionWizard->getDestinationPage())
        m_pActionWizard->initializeDestinationItemsTree(m_pDestinationTreeView);
    if (m_pPlaceholderItemWizard) {
        m_pActionWizard->initializePlaceholdersWizards(m_pVariableTriggerWizard1, m_pVariableTriggerWizard2,
                                                       m_pVariableTriggerWizard3, m_pPlaceholderItemWizard);
    }

    // clear leaves the proxy without a source, so it is attached here again even if
    // loadSubscription has already done so.
    m_proxyModel.setSourceModel(&m_tableModel);
    table->setModel(&m_proxyModel);
    m_pVerticalHeader->setSectionResizeMode(QHeaderView::Fixed);
    m_pVerticalHeader->setDefaultSectionSize(20);

    // The delegate of the previous load goes once the new one is installed.
    CalculationEngineItemDelegate *oldDelegate = m_pItemDelegate;
    m_pItemDelegate = new CalculationEngineItemDelegate(m_pTaskHandler, this);
    table->setItemDelegate(m_pItemDelegate);
    // A view does not take ownership of its delegate, so without this line each load would leave
    // one more behind until the page goes. On the first load the pointer is null and nothing
    // happens.
    delete oldDelegate;

    m_tableModel.setLoaded(true);
    // Row 0 is the first row as the view shows it, not necessarily the first action of the source
    // model. With the engine off nothing is selected.
    if (m_isEngineActive && m_tableModel.rowCount() > 0)
        table->selectRow(0);

    // This has to follow the creation of the delegate: the connections to the previous one ended
    // when it was deleted.
    connectDelegateSignals();
    fillDelegateLists();
    if (root) {
        // Hierarchy changes of the root are relayed as the wizard's own signal. The next populate
        // deletes this wizard, and with it the connection.
        connect(root, SIGNAL(hierarchyChangedSignal(CfgNode *, NodeChangeType)), m_pActionWizard,
                SIGNAL(hierarchyChangedSignal(CfgNode *, NodeChangeType)), Qt::UniqueConnection);
    }
    // A header has sections only once its table has a model, so widths set before setModel would
    // be lost.
    resizeColumns();
}

void ZAV_CalculationEnginePluginGui::clear()
{
    // The expression view lets go of the blocks before their actions go; the trees and wizards
    // go first too, so that releasing the actions' references updates no tree.
    clearDetails();
    deleteTreesAndWizards();
    // Marked as not loaded first, so that a retranslation after this point does not rebuild the
    // details of a selection.
    m_tableModel.setLoaded(false);
    m_proxyModel.setSourceModel(nullptr);
    {
        // Whoever else follows the nodes hears of each once, not once per released reference.
        const CfgChangeBatch batch;
        // Both holders are emptied, since each hands out shared pointers to the actions and one
        // that kept them would keep the actions alive. The braces end the batch right after the
        // release.
        m_tableModel.clearActions();
        m_taskSettings.clearActions();
    }

    m_pUi->m_pActivateCalculationEngineGroupBox->setChecked(false);
    m_pUi->m_pActivateCalculationEngineGroupBox->setEnabled(false);
    // loadSubscription applies this flag to the actions it reads. After a clear the next load
    // therefore starts with the engine off, unless setEngineActive is called before it.
    m_isEngineActive = false;
}

// Trees first: they may sit in pages of the wizards, which then only lose them.
void ZAV_CalculationEnginePluginGui::deleteTreesAndWizards()
{
    // All of these pointers are guarded: whatever is already gone is skipped, and a call before
    // the first populate does nothing.
    deleteTree(m_pItemsTreeView, m_pItemsTreeModel, m_pItemsTreeDelegate);
    deleteTree(m_pDestinationTreeView, m_pDestinationTreeModel, m_pDestinationTreeDelegate);
    deleteTree(m_pPlaceholdersTreeView, m_pPlaceholdersTreeModel, m_pPlaceholdersTreeDelegate);
    deleteTree(m_pVariablePlaceholdersTreeView, m_pVariablePlaceholdersTreeModel,
               m_pVariablePlaceholdersTreeDelegate);
    deleteGuarded(m_pActionWizard);
    deleteGuarded(m_pPlaceholderItemWizard);
    deleteGuarded(m_pVariableTriggerWizard1);
    deleteGuarded(m_pVariableTriggerWizard2);
    deleteGuarded(m_pVariableTriggerWizard3);
}

// Takes one tree down, the view before the model and the delegate it was initialised with, so that
// the view never outlives what it refers to.
void ZAV_CalculationEnginePluginGui::deleteTree(QPointer<ZAV_TreeViewWidget> &view, QPointer<TreeModel> &model,
                                                QPointer<TreeModelItemDelegate> &delegate)
{
    deleteGuarded(view);
    deleteGuarded(model);
    deleteGuarded(delegate);
}

// Replaces one tree: model, delegate and view. Model and delegate are children of the page, but
// the view has no parent until a wizard page takes it in, so it has to be released through
// deleteTree and cannot be left to the page.
void ZAV_CalculationEnginePluginGui::createTree(QPointer<ZAV_TreeViewWidget> &view, QPointer<TreeModel> &model,
                                                QPointer<TreeModelItemDelegate> &delegate, const QString &caption,
                                                tagNodeReferenceType referenceType)
{
    deleteTree(view, model, delegate);
    model = new TreeModel(caption, referenceType, false, this);
    // The same mask goes to the model here and to the view's buttons below; a change of one
    // without the other would let them disagree on what is offered.
    model->setMaskActionTypes(TreeActionMask);
    connect(model, SIGNAL(configurationChanged()), this, SIGNAL(configurationChanged()), Qt::UniqueConnection);
    delegate = new TreeModelItemDelegate(this);
    view = new ZAV_TreeViewWidget;
    view->showButtons(TreeActionMask);
    // The view takes model and delegate together, so this comes after both have been made.
    view->init(model, delegate);
}

// Replaces one auxiliary wizard and configures it. The page is its parent, the guarded member
// tracks it, and the returned plain pointer serves only to chain a further call. Leaving out
// withTaskHandler means that the wizard is given no handler at all, as is done for
// m_pVariableTriggerWizard1.
TaskWizard *ZAV_CalculationEnginePluginGui::createTaskWizard(QPointer<TaskWizard> &wizard, int wizardType,
                                                             bool withTaskHandler, bool usedInVariable)
{
    deleteGuarded(wizard);
    wizard = new TaskWizard(this);
    wizard->setPluginUser(PluginUser);
    if (usedInVariable)
        wizard->setIsUsedInVariable(true);
    wizard->setWizardType(wizardType);
    if (withTaskHandler)
        wizard->setTaskHandler(m_pTaskHandler);
    wizard->setCoreInterface(m_pCoreInterface);
    return wizard;
}

// Puts every text of the page into the current language. It may run before the first populate,
// when the trees, wizards and delegate do not exist yet, hence the checks for null.
void ZAV_CalculationEnginePluginGui::retranslate()
{
    setFocus();
    m_pUi->retranslateUi(this);
    // retranslateUi writes the texts of the form, so the title is set after it; the other way
    // round the form's text could replace it.
    m_pUi->m_pTitleLabel->setText(tr("Data Processing - Preprocessing Engine", "ZAV_STRING_ID_05933"));
    retranslateActions();
    // The delegate's list holds translated trigger names, and triggerTypeChangedHandler compares
    // the chosen text with names in the current language. A list left in the old language would
    // match none of them.
    fillDelegateLists();
    if (m_pItemsTreeModel)
        m_pItemsTreeModel->retranslateHeaderString(tr("ZAV Namespace", "ZAV_STRING_ID_05931"));
    if (m_pPlaceholdersTreeModel)
        m_pPlaceholdersTreeModel->retranslateHeaderString(tr("ZAV Namespace", "ZAV_STRING_ID_05932"));
    if (m_pDestinationTreeModel)
        m_pDestinationTreeModel->retranslateHeaderString(tr("ZAV Namespace", "ZAV_STRING_ID_06046"));
    if (m_pVariablePlaceholdersTreeModel)
        m_pVariablePlaceholdersTreeModel->retranslateHeaderString(tr("ZAV Namespace", "ZAV_STRING_ID_06069"));

    if (m_pPlaceholderItemWizard)
        m_pPlaceholderItemWizard->retranslate();
    if (m_pVariableTriggerWizard1)
        m_pVariableTriggerWizard1->retranslate();
    m_pUi->m_pZAV_ActionEditor->retranslateContextMenu();
    for (ZAV_TreeViewWidget *tree : {m_pItemsTreeView.data(), m_pPlaceholdersTreeView.data(),
                                     m_pVariablePlaceholdersTreeView.data(), m_pDestinationTreeView.data()}) {
        if (tree)
            tree->retranslate();
    }
    if (m_pVariableTriggerWizard2)
        m_pVariableTriggerWizard2->retranslate();
    if (m_pVariableTriggerWizard3)
        m_pVariableTriggerWizard3->retranslate();
    // The task wizard's texts first, then its own pages'.
    if (m_pActionWizard)
        m_pActionWizard->retranslate();

    // Reloading the selection rewrites the status text, which was put together from translated
    // pieces. Before a load there is no selection worth reloading.
    if (m_tableModel.isLoaded())
        handleTableSelectionChangedSlot();
}

// Shares the table width out by ColumnPercentages. With a width of 1000 and an allowance of 20,
// 980 pixels are left and the columns get 196, 294, 98, 245 and 147. With a width of 500 the
// minimum of 610 applies, which leaves 590 and gives 118, 177, 59, 147 and 88; the pixel lost to
// rounding goes to the stretched last section.
void ZAV_CalculationEnginePluginGui::resizeColumns()
{
    const int width = qMax(m_pUi->m_pZAV_CalculationEngineActionsTable->width(), MinimumTableWidth);
    const int available = width - scrollBarAllowance();
    // Multiplying before dividing matters in integer arithmetic: 20 / 100 on its own would be 0
    // and every column would vanish.
    for (int column = 0; column < CalculationEngineTableModel::ColumnCount; ++column)
        m_pHorizontalHeader->resizeSection(column, ColumnPercentages[column] * available / 100);
}

// Keeps the proportions when the page is resized. An event that arrives before populate finds a
// header without sections and changes nothing.
void ZAV_CalculationEnginePluginGui::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    resizeColumns();
}

// Reads a subscription file in two stages: the task handler parses the common part, then the task
// settings read the part of this engine from the same path. A failing stage returns its status and
// puts a sentence naming the part in front of the detailed error text. An empty path or a missing
// task handler returns at once and leaves error untouched. The table model receives the new
// actions only when both stages succeed.
tagEnumStatusCode ZAV_CalculationEnginePluginGui::loadSubscription(const QString &path, Error &error)
{
    // Reset before the first check, so that every early return leaves the model marked as not
    // loaded.
    m_tableModel.setLoaded(false);
    if (path.isEmpty())
        return EnumStatusCode_BadInvalidArgument;
    if (!m_pTaskHandler)
        return EnumStatusCode_Bad;

    tagEnumStatusCode status = m_pTaskHandler->parseSubscription(path, error, false);
    if (status != EnumStatusCode_Good) {
        error.insertBeforeCurrentText(tr("Common part of the subscription file is not valid.\n\n",
                                         "ZAV_STRING_ID_02485"));
        // Listeners are told of a failed load in both stages, whereas a successful load returns
        // without this signal.
        emit configurationChanged();
        return status;
    }
    status = m_taskSettings.loadActionFile(m_pCoreInterface, path, error, false);
    if (status != EnumStatusCode_Good) {
        error.insertBeforeCurrentText(tr("Preprocessing Engine specific part of the subscription file is not valid.\n\n",
                                         "ZAV_STRING_ID_05961"));
        emit configurationChanged();
        return status;
    }

    // While the table model is being refilled the proxy looks at an empty model, so the view never
    // sees a half-replaced list. The model is a local: the proxy has to be moved back before the
    // function returns, so no return may be added in between.
    CalculationEngineTableModel empty;
    m_proxyModel.setSourceModel(&empty);
    m_tableModel.setActions(m_taskSettings.getActions());
    // The actions read take the switch the task document gave, so that with the engine off
    // they show and are written as not running.
    m_tableModel.setActionsEngineActive(m_isEngineActive);
    // This walks the actions of the table model and therefore has to follow setActions.
    setVariableTriggersActive(m_isEngineActive);
    m_proxyModel.setSourceModel(&m_tableModel);
    m_tableModel.setLoaded(true);
    return EnumStatusCode_Good;
}

// Sets the switch from code, without a question to the user and without signals. Variable triggers
// are not touched here; loadSubscription sets them from the flag once the actions are read, so
// this belongs before the load.
void ZAV_CalculationEnginePluginGui::setEngineActive(bool on)
{
    m_isEngineActive = on;
    // setChecked does not emit clicked, the signal the toggle handler is connected to, so the
    // confirmation question does not appear.
    m_pUi->m_pActivateCalculationEngineGroupBox->setChecked(on);
    // These two static calls are keyed by reference type, so they address a whole kind of
    // reference and not the actions of this table one by one.
    TriggerReference::SetActive(NodeReferenceType_ItemTrigger, on);
    PlaceholderReference::SetActive(NodeReferenceType_ExpressionPlaceholder, on);
    m_tableModel.setActionsEngineActive(on);
}

// The settings are a member of the page: the caller must not delete them, and the pointer ends
// with the page. The same goes for getTableModel.
CalculationEngineTaskSettings *ZAV_CalculationEnginePluginGui::getTaskSettings()
{
    return &m_taskSettings;
}

CalculationEngineTableModel *ZAV_CalculationEnginePluginGui::getTableModel()
{
    return &m_tableModel;
}

ZAV_TableView *ZAV_CalculationEnginePluginGui::getTableView() const
{
    return m_pUi->m_pZAV_CalculationEngineActionsTable;
}

ZAV_CFG_CoreInterface *ZAV_CalculationEnginePluginGui::getCoreInterface() const
{
    return m_pCoreInterface;
}

bool ZAV_CalculationEnginePluginGui::isEngineActive() const
{
    return m_isEngineActive;
}

// Answers from the box itself, not from m_isEngineActive. After a click the box has already
// changed when the handler starts, and the member follows there.
bool ZAV_CalculationEnginePluginGui::isEngineSwitchChecked() const
{
    return m_pUi->m_pActivateCalculationEngineGroupBox->isChecked();
}

bool ZAV_CalculationEnginePluginGui::isPageVisible() const
{
    return m_isPageVisible;
}

// updateStatusText writes only while this flag is set, so a hidden page leaves the core's status
// text alone. Setting the flag writes no text by itself.
void ZAV_CalculationEnginePluginGui::setPageVisible(bool visible)
{
    m_isPageVisible = visible;
}

// ---------------------------------------------------------------------------
// Wiring

void ZAV_CalculationEnginePluginGui::connectSignals()
{
    // Called once from the constructor, so plain connections are enough. They are matched by text
    // at run time: renaming a slot without its SLOT entry still compiles, and the connection is
    // then simply missing.
    ZAV_TableView *table = m_pUi->m_pZAV_CalculationEngineActionsTable;
    // clicked reports only what the user does, whereas toggled would also fire for every
    // setChecked in this class and run the handler with its question.
    connect(m_pUi->m_pActivateCalculationEngineGroupBox, SIGNAL(clicked(bool)), this,
            SLOT(activateCalculationEngineToggledHandler(bool)));
    connect(m_pUi->m_pModifyPushButton, SIGNAL(clicked()), this, SLOT(modifyActionHandler()));
    connect(m_pUi->m_pAddPushButton, SIGNAL(clicked()), this, SLOT(addActionHandler()));
    connect(m_pUi->m_pGlobalPushButton, SIGNAL(clicked()), this, SLOT(changeDefaultsHandler()));
    connect(m_pUi->m_pDeletePushButton, SIGNAL(clicked()), this, SLOT(deleteActionHandler()));
    connect(table, SIGNAL(selectionChangedSignal(const QModelIndexList &)), this,
            SLOT(handleTableSelectionChangedSlot()));
    connect(table, SIGNAL(propertiesActionSignal(const QModelIndex &)), this,
            SLOT(doubleClickedHandler(const QModelIndex &)));
    // In-cell edits arrive by way of the table model's signals, which carry only the chosen text;
    // the handlers find the action through the current cell.
    connect(&m_tableModel, SIGNAL(triggerTypeDelegateChangedSignal(const QString &)), this,
            SLOT(triggerTypeChangedHandler(const QString &)));
    connect(&m_tableModel, SIGNAL(triggerSettingsDelegateChangedSignal(const QString &)), this,
            SLOT(triggerIdChangedHandler(const QString &)));
    connect(&m_tableModel, SIGNAL(updateRateDelegateChangedSignal(const QString &)), this,
            SLOT(updateRateChangedHandler(const QString &)));
    connect(table, SIGNAL(contextMenuSignal(const QModelIndexList &)), this,
            SLOT(contextMenuHandler(const QModelIndexList &)));
    connect(m_pUi->m_pModifyDestinationItemPushButton, SIGNAL(clicked()), this,
            SLOT(modifyDestinationItemHandler()));
    connect(m_pUi->m_pExpressionWizardPushButton, SIGNAL(clicked()), this, SLOT(modifyExpressionHandler()));
}

// Creates the commands of the context menu as children of the page. They start without text, so
// retranslateActions has to run once all of them exist.
void ZAV_CalculationEnginePluginGui::createActions()
{
    // The slot argument is the string the SLOT macro produces, so it can be handed on to connect
    // as it is.
    const auto create = [this](const char *icon, const char *slot) {
        auto *action = new QAction(QIcon(QString::fromLatin1(icon)), QString(), this);
        connect(action, SIGNAL(triggered()), this, slot, Qt::UniqueConnection);
        return action;
    };
    m_pAddAction = create(":BUTTON_ADD_ICON", SLOT(addActionHandler()));
    m_pPropertiesAction = create(":BUTTON_CONFIG_ICON", SLOT(modifyActionHandler()));
    m_pDeleteAction = create(":BUTTON_DELETE_ICON", SLOT(deleteActionHandler()));
    m_pToggleStateAction = create(":/BUTTON_TOGGLE_ICON", SLOT(toggleActivateStateHandler()));
    m_pProcessingConfigurationAction = create(":/TRIGGER_SETTINGS_ICON", SLOT(processExpressionComposerHandler()));
    m_pModifyTriggerTypeAction = create(":/TRIGGER_TYPE_ICON", SLOT(modifyTriggerTypeActionHandler()));
    m_pModifyTriggerSettingsAction = create(":/TRIGGER_SETTINGS_ICON", SLOT(modifyTriggerSettingsActionHandler()));
    retranslateActions();
}

// The shortcuts come from the translations too, so a language may use other keys. All seven
// actions must exist when this is called.
void ZAV_CalculationEnginePluginGui::retranslateActions()
{
    m_pAddAction->setText(tr("Add", "ZAV_STRING_ID_05938"));
    m_pAddAction->setShortcut(QKeySequence(tr("Ctrl+A", "ZAV_STRING_ID_05939")));
    m_pPropertiesAction->setText(tr("Properties", "ZAV_STRING_ID_05940"));
    m_pPropertiesAction->setShortcut(QKeySequence(tr("Ctrl+P", "ZAV_STRING_ID_05941")));
    m_pDeleteAction->setText(tr("Delete", "ZAV_STRING_ID_05942"));
    m_pDeleteAction->setShortcut(QKeySequence(tr("Del", "ZAV_STRING_ID_05943")));
    m_pToggleStateAction->setText(tr("Toggle Action State On/Off", "ZAV_STRING_ID_06003"));
    m_pProcessingConfigurationAction->setText(tr("Processing Configuration", "ZAV_STRING_ID_06004"));
    m_pModifyTriggerTypeAction->setText(tr("Modify Trigger Type", "ZAV_STRING_ID_06078"));
    m_pModifyTriggerSettingsAction->setText(tr("Modify Trigger Settings", "ZAV_STRING_ID_06079"));
}

// Makes three trees but uses only the placeholder tree here; populate hands the items tree and the
// destination tree to the action wizard.
void ZAV_CalculationEnginePluginGui::createPlaceholdersWizard()
{
    createTree(m_pItemsTreeView, m_pItemsTreeModel, m_pItemsTreeDelegate,
               tr("ZAV Namespace", "ZAV_STRING_ID_05948"), NodeReferenceType_ItemTrigger);
    createTree(m_pPlaceholdersTreeView, m_pPlaceholdersTreeModel, m_pPlaceholdersTreeDelegate,
               tr("ZAV Namespace", "ZAV_STRING_ID_05949"), NodeReferenceType_ExpressionPlaceholder);
    createTree(m_pDestinationTreeView, m_pDestinationTreeModel, m_pDestinationTreeDelegate,
               tr("ZAV Namespace", "ZAV_STRING_ID_05949"), NodeReferenceType_PreprocessingDestination);
    createTaskWizard(m_pPlaceholderItemWizard, TaskWizard::WizardType_PlaceholderItem, true)
        ->initializePlaceholdersTree(m_pPlaceholdersTreeView);
}

// The first wizard works on its own placeholder tree. The second and third have no tree from this
// class and get the configuration root in populate through addRootNode.
void ZAV_CalculationEnginePluginGui::createVariableTriggerWizards()
{
    createTree(m_pVariablePlaceholdersTreeView, m_pVariablePlaceholdersTreeModel,
               m_pVariablePlaceholdersTreeDelegate, tr("ZAV Namespace", "ZAV_STRING_ID_05950"),
               NodeReferenceType_VariablePlaceholder);
    createTaskWizard(m_pVariableTriggerWizard1, TaskWizard::WizardType_PlaceholderItem, false, true)
        ->initializePlaceholdersTree(m_pVariablePlaceholdersTreeView);
    createTaskWizard(m_pVariableTriggerWizard2, TaskWizard::WizardType_VariableTriggerSelection, true);
    createTaskWizard(m_pVariableTriggerWizard3, TaskWizard::WizardType_PlaceholderItem, true);
}

// The editors' lists, in the current language.
void ZAV_CalculationEnginePluginGui::fillDelegateLists()
{
    // retranslate also calls this before a delegate exists, and without a handler there are no
    // identifiers to list.
    if (!m_pItemDelegate || !m_pTaskHandler)
        return;
    // Schedule timers are not offered in the list, although triggerTypeChangedHandler would accept
    // their name as well.
    m_pItemDelegate->setTriggerTypes({Action::getStringTriggerType(CfgTriggerInterface::TriggerType_Item),
                                      Action::getStringTriggerType(CfgTriggerInterface::TriggerType_IntervalTimer),
                                      Action::getStringTriggerType(CfgTriggerInterface::TriggerType_Variable)});
    // These two calls give the lists their present content; later changes reach the delegate
    // through the connections made in connectDelegateSignals.
    m_pItemDelegate->updateTimerTriggerIds(m_pTaskHandler->getTimerIds());
    m_pItemDelegate->updateVariableTriggerIds(m_pTaskHandler->getVariableTriggerIds());
}

void ZAV_CalculationEnginePluginGui::connectDelegateSignals()
{
    if (!m_pTaskHandler || !m_pItemDelegate)
        return;
    connect(m_pTaskHandler, SIGNAL(timersListChanged(QStringList)), m_pItemDelegate,
            SLOT(updateTimerTriggerIds(QStringList)), Qt::UniqueConnection);
    connect(m_pTaskHandler, SIGNAL(variableTriggersListChanged(QStringList)), m_pItemDelegate,
            SLOT(updateVariableTriggerIds(QStringList)), Qt::UniqueConnection);
}

// ---------------------------------------------------------------------------
// Selection and the details of the selected action

CalculationEngineAction *ZAV_CalculationEnginePluginGui::actionOfIndex(const QModelIndex &index) const
{
    // Mapping works only for indexes of the proxy. One that belongs to another model, or any index
    // while it is invalid, answers null instead of a wrong action.
    if (!index.isValid() || index.model() != &m_proxyModel)
        return nullptr;
    // A row of the view and a row of the table model may differ, for example when the view is
    // sorted, so the row has to be mapped before the action is looked up.
    const QModelIndex source = m_proxyModel.mapToSource(index);
    return source.isValid() ? m_tableModel.actionAt(source.row()).data() : nullptr;
}

// The way back from an action to its view row, always in column 0. The result is invalid for null,
// for an action that is not in the table and while the proxy is detached or looks at another
// model.
QModelIndex ZAV_CalculationEnginePluginGui::indexOfAction(CalculationEngineAction *action) const
{
    if (!action || m_proxyModel.sourceModel() != &m_tableModel)
        return QModelIndex();
    // By the object, not by its id: two actions may carry one id for a moment.
    const QVector<QSharedPointer<CalculationEngineAction>> actions = m_tableModel.getActions();
    for (int row = 0; row < actions.size(); ++row) {
        if (actions.at(row).data() == action)
            return m_proxyModel.mapFromSource(m_tableModel.index(row, 0));
    }
    return QModelIndex();
}

// Answers null both for no selection and for several selected rows, so a command that needs a
// single action has to test only the result.
CalculationEngineAction *ZAV_CalculationEnginePluginGui::getSelectedAction() const
{
    ZAV_TableView *table = m_pUi->m_pZAV_CalculationEngineActionsTable;
    if (table->selectedRowCount() != 1)
        return nullptr;
    // value(0) yields an invalid index for an empty list, and actionOfIndex turns that into null.
    return actionOfIndex(table->selectedRowIndexes().value(0));
}

// Makes the action the only selected one. If it has no view row, the selection just ends up empty.
void ZAV_CalculationEnginePluginGui::selectAction(CalculationEngineAction *action)
{
    ZAV_TableView *table = m_pUi->m_pZAV_CalculationEngineActionsTable;
    table->clearSelection();
    if (!action) {
        // Sent by hand so that the details are refreshed even if nothing was selected before and
        // clearing the selection changed nothing.
        emit table->selectionChangedSignal(QModelIndexList());
        return;
    }
    const QModelIndex index = indexOfAction(action);
    if (index.isValid())
        table->setCurrentIndex(index);
}

// Besides emptying the fields, this makes the expression view drop the blocks it received through
// setTextBlocks. It therefore has to run before a shown action is deleted.
void ZAV_CalculationEnginePluginGui::clearDetails()
{
    m_pUi->m_pZAV_ActionEditor->clear();
    m_pUi->m_pDestinationItemIdLineEdit->clear();
    m_pUi->m_pDestinationItemIdCanBad->setChecked(false);
    m_pUi->m_pDataTypeLineEdit->clear();
    m_pUi->m_pAccessRightsLineEdit->clear();
    m_pUi->m_pNodeTypeLineEdit->clear();
}

// Rebuilds the details from nothing and sets the buttons by the number of selected rows. It is
// also called directly after wizard runs and retranslation, when the selection is the same but its
// content is not.
void ZAV_CalculationEnginePluginGui::handleTableSelectionChangedSlot()
{
    clearDetails();
    ZAV_TableView *table = m_pUi->m_pZAV_CalculationEngineActionsTable;
    const int rows = table->selectedRowCount();
    if (rows == 0) {
        m_pUi->m_pAddPushButton->setEnabled(true);
        m_pUi->m_pModifyPushButton->setEnabled(false);
        m_pUi->m_pDeletePushButton->setEnabled(false);
        m_pUi->m_pDestionationGroupBox->setEnabled(false);
        m_pUi->m_pTextActionGroupBox->setEnabled(false);
    } else if (rows == 1) {
        // The row count can be one while no action is found for it; the fields then stay empty and
        // only the buttons are set.
        if (CalculationEngineAction *action = getSelectedAction()) {
            m_pUi->m_pTextActionGroupBox->setEnabled(true);
            m_pUi->m_pDestionationGroupBox->setEnabled(true);
            m_pUi->m_pZAV_ActionEditor->setTextBlocks(action->getTextBlocks(), action);
            updateDestinationFields(action);
        }
        m_pUi->m_pAddPushButton->setEnabled(true);
        m_pUi->m_pModifyPushButton->setEnabled(true);
        m_pUi->m_pDeletePushButton->setEnabled(true);
    } else {
        // Several rows can be deleted together but not modified, and there is no single action
        // whose details could be shown.
        m_pUi->m_pModifyPushButton->setEnabled(false);
        m_pUi->m_pDeletePushButton->setEnabled(true);
        m_pUi->m_pTextActionGroupBox->setEnabled(false);
        m_pUi->m_pDestionationGroupBox->setEnabled(false);
    }
    updateStatusText();
}

// Refreshes only the destination part, so that a wizard run can update it without a new selection.
void ZAV_CalculationEnginePluginGui::updateDestinationFields(CalculationEngineAction *action)
{
    if (!action)
        return;
    m_pUi->m_pTextActionGroupBox->setEnabled(true);
    m_pUi->m_pDestionationGroupBox->setEnabled(true);
    m_pUi->m_pDestinationItemIdLineEdit->setText(action->getDestinationItemId());
    m_pUi->m_pDestinationItemIdCanBad->setChecked(action->getDestinationSupportBad());
    m_pUi->m_pDataTypeLineEdit->setText(action->getDestinationDataType());
    m_pUi->m_pAccessRightsLineEdit->setText(action->getDestinationAccessRights());
    m_pUi->m_pNodeTypeLineEdit->setText(action->getDestinationObjectType());
}

// Composes the status text for the selected action. If the trigger gives T, the rate is shown as
// 500 ms and the condition as C, the untranslated result is "T Update rate: 500 ms. Condition: C."
void ZAV_CalculationEnginePluginGui::updateStatusText()
{
    if (!m_isPageVisible)
        return;
    QString text;
    CalculationEngineAction *action = getSelectedAction();
    CfgTriggerInterface *trigger = action ? action->getTriggerInterface() : nullptr;
    if (trigger && trigger->getStatusBarText(text) == EnumStatusCode_Good) {
        // A part the action lacks is left out.
        if (SubscriptionInfo *subscription = action->getSubscriptionInfo())
            text += QLatin1Char(' ') + tr("Update rate: ", "ZAV_STRING_ID_02333")
                    + subscription->getDisplayUpdateRate() + QStringLiteral(".");
        if (ConditionInfo *condition = action->getConditionInfo())
            text += QLatin1Char(' ') + tr("Condition: ", "ZAV_STRING_ID_02334")
                    + condition->getDisplayName() + QStringLiteral(".");
    }
    // The text is written even when it is empty, which removes the line of an earlier selection.
    if (m_pCoreInterface)
        m_pCoreInterface->setStatusText(text);
}

// ---------------------------------------------------------------------------
// Helpers of the commands

CfgRoot *ZAV_CalculationEnginePluginGui::configurationRoot() const
{
    ZAV_CFG_NodeContainer *container = nullptr;
    // A missing core, a failing call and a null container are treated alike, so callers only have
    // to test the root for null.
    if (!m_pCoreInterface || m_pCoreInterface->getNodeContainer(container) != EnumStatusCode_Good || !container)
        return nullptr;
    return container->getCfgRoot();
}

bool ZAV_CalculationEnginePluginGui::hasConfigurationRoot() const
{
    return configurationRoot() != nullptr;
}

bool ZAV_CalculationEnginePluginGui::hasOneSelectedRow() const
{
    // One row of the five-column table is at most five selected indexes.
    return m_pUi->m_pZAV_CalculationEngineActionsTable->selectedRowCount() == 1;
}

// Redraws one row directly in the view, without a change signal from the model. An action without
// a view row is ignored.
void ZAV_CalculationEnginePluginGui::repaintAction(CalculationEngineAction *action)
{
    ZAV_TableView *table = m_pUi->m_pZAV_CalculationEngineActionsTable;
    const QModelIndex index = indexOfAction(action);
    if (!index.isValid())
        return;
    // The grey of an inactive action covers the whole row.
    for (int column = 0; column < CalculationEngineTableModel::ColumnCount; ++column)
        table->update(index.sibling(index.row(), column));
}

void ZAV_CalculationEnginePluginGui::setTriggerPlaceholdersStatus(CalculationEngineAction *action, bool status)
{
    if (m_pTaskHandler)
        m_pTaskHandler->setTriggerPlaceholdersStatus(action, status);
}

// Brings two sets of placeholder references in line with the action's state: those of its trigger,
// through the task handler, and those of the action itself. The action must not be null.
void ZAV_CalculationEnginePluginGui::refreshPlaceholders(CalculationEngineAction *action)
{
    const bool state = action->getIsActive();
    setTriggerPlaceholdersStatus(action, state);
    action->setPlaceholdersStatus(state);
}

// Used after trigger runs, where the row's look and the placeholder references can both have
// changed.
void ZAV_CalculationEnginePluginGui::refreshAction(CalculationEngineAction *action)
{
    repaintAction(action);
    refreshPlaceholders(action);
}

// Corrects a variable trigger that an action has stopped using: its references stay on only if
// hasOtherActiveAction still reports an active one. Other kinds of trigger, null, and a trigger
// without any actions left are passed over.
void ZAV_CalculationEnginePluginGui::refreshLeftTrigger(CfgTriggerInterface *trigger)
{
    auto *variable = dynamic_cast<VariableTrigger *>(trigger);
    if (variable && variable->getActionCount() > 0)
        variable->setVariablePlaceholderReferences(variable->hasOtherActiveAction(nullptr));
}

void ZAV_CalculationEnginePluginGui::notifyActionChanged()
{
    if (m_pCoreInterface)
        m_pCoreInterface->notifyActionChanged();
}

// From here to attachProxy the view has no rows, so changes to the table model do not reach it one
// by one. The selection is lost and indexOfAction answers an invalid index, so every detach needs
// its attach, and a selection has to be made afterwards.
void ZAV_CalculationEnginePluginGui::detachProxy()
{
    m_proxyModel.setSourceModel(nullptr);
}

void ZAV_CalculationEnginePluginGui::attachProxy()
{
    m_proxyModel.setSourceModel(&m_tableModel);
}

// ---------------------------------------------------------------------------
// Commands on the table

void ZAV_CalculationEnginePluginGui::deleteActionHandler()
{
    ZAV_TableView *table = m_pUi->m_pZAV_CalculationEngineActionsTable;
    if (table->selectedRowCount() == 0)
        return;
    // Only Yes deletes: a closed question keeps the actions.
    if (CfgMessageBox::ShowQuestion(tr("Do you really want to delete the selected processing action(s)?",
                                       "ZAV_STRING_ID_06005"),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;

    // The task settings refuse some actions before they change anything; those keep their rows.
    QVector<int> rows;
    // Identifiers of the actions that stay, gathered both from the check below and from removals
    // that fail later, for one message at the end.
    QStringList kept;
    rows.reserve(table->selectedRowCount());
    // The selection comes as ranges that include both ends: (2, 4) and (7, 7) stand for the view
    // rows 2, 3, 4 and 7.
    for (const auto &span : table->selectedRowSpans()) {
        for (int viewRow = span.first; viewRow <= span.second; ++viewRow) {
            // View rows are turned into source rows now, because the mapping is gone once the
            // proxy is detached.
            const int row = m_proxyModel.mapToSource(m_proxyModel.index(viewRow, 0)).row();
            const QSharedPointer<CalculationEngineAction> action = m_tableModel.actionAt(row);
            if (!action)
                continue;
            if (m_taskSettings.canRemoveAction(action.data()))
                rows.append(row);
            else
                kept.append(action->getActionId());
        }
    }

    // The expression view and the wizard let go of the blocks, the action and its destination
    // reference before they are deleted.
    clearDetails();
    detachProxy();
    // All rows leave the table in one call, and the returned shared pointers keep the actions
    // alive until each has been removed from the task settings.
    QVector<QSharedPointer<CalculationEngineAction>> actions = m_tableModel.takeActions(rows);
    forgetInWizard(actions);
    {
        // The trees and the wizard hear of each node once, not once per released reference.
        const CfgChangeBatch batch;
        for (QSharedPointer<CalculationEngineAction> &action : actions) {
            // A removal can still fail after the check above. The action then goes back into the
            // table, so that table and task settings keep showing the same set.
            if (m_taskSettings.removeAction(action.data()) != EnumStatusCode_Good) {
                kept.append(action->getActionId());
                m_tableModel.addAction(action);
                continue;
            }
            // Done only after the removal has succeeded, since an action that is kept still needs
            // its destination reference.
            action->removeDestinationReference();
            // The last reference: the action goes while it is at hand.
            action.reset();
        }
    }
    attachProxy();

    table->clearSelection();
    // Sent by hand so that buttons and details are set for the empty selection even if detaching
    // the proxy had already emptied it.
    emit table->selectionChangedSignal(QModelIndexList());
    if (!kept.isEmpty()) {
        CfgMessageBox::ShowError(tr("The action(s) %1 could not be deleted.", "ZAV_STRING_ID_91601")
                                     .arg(kept.join(QStringLiteral(", "))));
    }
    updateStatusText();
    emit configurationChanged();
}

// Flips a single action. For several rows one common state is chosen: if at least one is inactive,
// all become active, otherwise all become inactive. On, off, on thus becomes all on, and a second
// call turns all of them off.
void ZAV_CalculationEnginePluginGui::toggleActivateStateHandler()
{
    ZAV_TableView *table = m_pUi->m_pZAV_CalculationEngineActionsTable;
    const int rows = table->selectedRowCount();
    if (rows == 0)
        return;
    if (rows == 1) {
        CalculationEngineAction *action = getSelectedAction();
        if (!action)
            return;
        const bool state = !action->getIsActive();
        action->setActive(state);
        repaintAction(action);
        // The state is set first, then the trigger's references and the action's own follow it.
        setTriggerPlaceholdersStatus(action, state);
        action->setPlaceholdersStatus(state);
        notifyActionChanged();
        emit configurationChanged();
        return;
    }

    QList<CalculationEngineAction *> actions;
    bool anyInactive = false;
    for (const QModelIndex &index : table->selectedRowIndexes()) {
        if (CalculationEngineAction *action = actionOfIndex(index)) {
            actions.append(action);
            anyInactive = anyInactive || !action->getIsActive();
        }
    }
    const bool state = anyInactive;
    // A variable trigger serves several actions: its placeholders are set once all of
    // them have their new state.
    QList<CalculationEngineAction *> variableTriggerActions;
    // Remembers which variable triggers have been met. If three selected actions share one
    // trigger, the first of them is noted as its representative and the trigger is handled once,
    // after the loop.
    QSet<CfgTriggerInterface *> variableTriggers;
    for (CalculationEngineAction *action : qAsConst(actions)) {
        action->setActive(state);
        CfgTriggerInterface *trigger = action->getTriggerInterface();
        if (dynamic_cast<VariableTrigger *>(trigger)) {
            if (!variableTriggers.contains(trigger)) {
                variableTriggers.insert(trigger);
                variableTriggerActions.append(action);
            }
        } else {
            // Other triggers need not wait for the remaining actions and are set straight away.
            setTriggerPlaceholdersStatus(action, state);
        }
        action->setPlaceholdersStatus(state);
    }
    for (CalculationEngineAction *action : qAsConst(variableTriggerActions))
        setTriggerPlaceholdersStatus(action, state);
    // One repaint of the whole viewport instead of one for each changed row.
    table->viewport()->update();
    notifyActionChanged();
    emit configurationChanged();
}

// Handles a click of the user on the switch. Switching on may lead straight to the wizard for a
// first action, and switching off needs a confirmation. Only a change that stands reaches the
// common part at the end, where references, table actions and variable triggers take the new
// state.
void ZAV_CalculationEnginePluginGui::activateCalculationEngineToggledHandler(bool on)
{
    ZAV_TableView *table = m_pUi->m_pZAV_CalculationEngineActionsTable;
    m_pUi->m_pTextActionGroupBox->setEnabled(on);
    // Set before the wizard can open, so that anything that asks during its run sees the new
    // state; a refused question sets it back.
    m_isEngineActive = on;
    if (on) {
        if (m_taskSettings.getActions().isEmpty())
            addActionHandler();
        // The actions are asked for again because the wizard above may have added the first one.
        m_pUi->m_pDestionationGroupBox->setEnabled(!m_taskSettings.getActions().isEmpty()
                                                   && table->selectedRowCount() == 1);
        // Clearing before selecting makes the selection change even if the first row was already
        // selected, so its details are loaded anew.
        table->clearSelection();
        if (m_proxyModel.rowCount() > 0)
            table->selectRow(0);
        emit activateCalculationEngine(true);
        emit configurationChanged();
    } else {
        if (CfgMessageBox::ShowQuestion(tr("This will disable the Preprocessing Engine functionality for the local application. Do you want to continue?",
                                           "ZAV_STRING_ID_05947"),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
            m_pUi->m_pDestionationGroupBox->setEnabled(!m_taskSettings.getActions().isEmpty());
            // The click has already unchecked the box, so a refusal must check it again.
            // setChecked does not emit clicked, so this handler is not entered a second time.
            m_pUi->m_pActivateCalculationEngineGroupBox->setChecked(true);
            m_pUi->m_pTextActionGroupBox->setEnabled(true);
            m_isEngineActive = true;
            return;
        }
        if (m_pCoreInterface)
            m_pCoreInterface->setStatusText(QString());
        m_pUi->m_pDestionationGroupBox->setEnabled(false);
        table->clearSelection();
        emit table->selectionChangedSignal(QModelIndexList());
        emit activateCalculationEngine(false);
        emit configurationChanged();
    }
    // Reached for switching on and for a confirmed switching off; a refused question has returned
    // above, before any reference was touched.
    TriggerReference::SetActive(NodeReferenceType_ItemTrigger, on);
    PlaceholderReference::SetActive(NodeReferenceType_ExpressionPlaceholder, on);
    m_tableModel.setActionsEngineActive(on);
    setVariableTriggersActive(on);
    table->viewport()->update();
}

// Brings the placeholder references of the variable triggers in the table in line with the engine
// switch.
void ZAV_CalculationEnginePluginGui::setVariableTriggersActive(bool on)
{
    // Each trigger once; switched on, a trigger's placeholders follow its actions' states.
    QSet<VariableTrigger *> done;
    for (const QSharedPointer<CalculationEngineAction> &action : m_tableModel.getActions()) {
        auto *variable = dynamic_cast<VariableTrigger *>(action->getTriggerInterface());
        if (!variable || done.contains(variable))
            continue;
        done.insert(variable);
        // Switched off, or without a task handler, the references simply take the value of the
        // switch.
        if (on && m_pTaskHandler)
            m_pTaskHandler->setTriggerPlaceholdersStatus(action.data(), action->getIsActive());
        else
            variable->setVariablePlaceholderReferences(on);
    }
}

// Offers the commands that suit the number of selected rows; with several rows only adding,
// deleting and toggling remain. The count comes from the table, not from the index list passed in.
void ZAV_CalculationEnginePluginGui::contextMenuHandler(const QModelIndexList &)
{
    ZAV_TableView *table = m_pUi->m_pZAV_CalculationEngineActionsTable;
    const int rows = table->selectedRowCount();
    QList<QAction *> entries;
    if (rows == 0) {
        // The shared actions get the menu's own translation entries here, which replace the texts
        // set by retranslateActions until the next retranslation.
        m_pAddAction->setText(tr("Add", "ZAV_STRING_ID_05994"));
        entries << m_pAddAction;
    } else if (rows == 1) {
        m_pAddAction->setText(tr("Add", "ZAV_STRING_ID_05995"));
        m_pDeleteAction->setText(tr("Delete", "ZAV_STRING_ID_05996"));
        m_pModifyTriggerTypeAction->setText(tr("Modify Trigger Type", "ZAV_STRING_ID_06076"));
        m_pModifyTriggerSettingsAction->setText(tr("Modify Trigger Settings", "ZAV_STRING_ID_06077"));
        m_pToggleStateAction->setText(tr("Toggle Action State On/Off", "ZAV_STRING_ID_05997"));
        m_pProcessingConfigurationAction->setText(tr("Processing Configuration", "ZAV_STRING_ID_05998"));
        m_pPropertiesAction->setText(tr("Properties", "ZAV_STRING_ID_05999"));
        entries << m_pAddAction << m_pDeleteAction << nullptr << m_pModifyTriggerTypeAction
                << m_pModifyTriggerSettingsAction << nullptr << m_pToggleStateAction << nullptr
                << m_pProcessingConfigurationAction << nullptr << m_pPropertiesAction;
    } else {
        m_pAddAction->setText(tr("Add", "ZAV_STRING_ID_06000"));
        m_pDeleteAction->setText(tr("Delete", "ZAV_STRING_ID_06001"));
        m_pToggleStateAction->setText(tr("Toggle Action State On/Off", "ZAV_STRING_ID_06002"));
        entries << m_pAddAction << m_pDeleteAction << nullptr << m_pToggleStateAction;
    }
    table->displayContextMenuSlot(entries);
}

// Only the column of the index decides which command runs; the command itself then works on the
// selected action. The remaining column has no wizard and is ignored.
void ZAV_CalculationEnginePluginGui::doubleClickedHandler(const QModelIndex &index)
{
    switch (index.column()) {
    case CalculationEngineTableModel::ActionNameColumn:
    case CalculationEngineTableModel::OperationTypeColumn:
        modifyActionHandler();
        break;
    case CalculationEngineTableModel::TriggerTypeColumn:
        modifyTriggerTypeActionHandler();
        break;
    case CalculationEngineTableModel::TriggerSettingsColumn:
        modifyTriggerSettingsActionHandler();
        break;
    default:
        break;
    }
}

void ZAV_CalculationEnginePluginGui::changeDefaultsHandler()
{
}

void ZAV_CalculationEnginePluginGui::standardConditionTypeChangedHandler(const QString &)
{
}

void ZAV_CalculationEnginePluginGui::standardUpdateRateChangedHandler(int)
{
}

void ZAV_CalculationEnginePluginGui::conditionChangedHandler(const QString &)
{
}

// ---------------------------------------------------------------------------
// In-cell edits

CalculationEngineAction *ZAV_CalculationEnginePluginGui::getEditedAction() const
{
    // The editor commits while its cell is still the current one, whatever else is selected.
    return actionOfIndex(m_pUi->m_pZAV_CalculationEngineActionsTable->currentIndex());
}

// Keeps the action and runs the slot from the event loop once the current call has returned. The
// signal comes while a cell editor is still committing, and opening a modal wizard there would run
// a nested event loop inside that commit.
void ZAV_CalculationEnginePluginGui::scheduleEdit(CalculationEngineAction *action, const char *slot)
{
    m_pEditedAction = action;
    // A flag of its own, so that a scheduled edit whose pointer is null can be told from no
    // scheduled edit at all.
    m_hasEditedAction = true;
    QTimer::singleShot(0, this, slot);
}

// Hands out the scheduled action once and forgets it. With nothing scheduled it falls back to the
// selected action; a scheduled action that is null stays null and is not replaced by the
// selection.
CalculationEngineAction *ZAV_CalculationEnginePluginGui::takeEditedAction()
{
    if (!m_hasEditedAction)
        return getSelectedAction();
    m_hasEditedAction = false;
    CalculationEngineAction *action = m_pEditedAction;
    m_pEditedAction = nullptr;
    return action;
}

// The text chosen in the cell only picks the wizard to run; the action keeps its trigger until
// that wizard changes it. An empty, unchanged or unknown text does nothing.
void ZAV_CalculationEnginePluginGui::triggerTypeChangedHandler(const QString &text)
{
    CalculationEngineAction *action = getEditedAction();
    if (!action || text.isEmpty() || text == action->getStringTriggerType())
        return;
    if (text == Action::getStringTriggerType(CfgTriggerInterface::TriggerType_Item))
        scheduleEdit(action, SLOT(triggerTypeItemChangedHandler()));
    else if (text == Action::getStringTriggerType(CfgTriggerInterface::TriggerType_IntervalTimer)
             || text == Action::getStringTriggerType(CfgTriggerInterface::TriggerType_ScheduleTimer))
        scheduleEdit(action, SLOT(triggerTypeTimerChangedHandler()));
    else if (text == Action::getStringTriggerType(CfgTriggerInterface::TriggerType_Variable))
        scheduleEdit(action, SLOT(triggerTypeVariableChangedHandler()));
}

// Assigns an existing trigger by its identifier, or starts a wizard when one of the entries for
// adding a trigger was chosen.
void ZAV_CalculationEnginePluginGui::triggerIdChangedHandler(const QString &text)
{
    CalculationEngineAction *action = getEditedAction();
    if (!action || text.isEmpty() || text == action->getTriggerId() || !hasOneSelectedRow()
        || !m_pTaskHandler)
        return;
    // The entries for adding are recognised by the text they contain and are tested before the
    // lookup, so they are never taken for the identifier of a trigger.
    if (text.contains(m_pTaskHandler->getAddNewTimerString())) {
        scheduleEdit(action, SLOT(triggerTypeAddTimerChangedHandler()));
        notifyActionChanged();
        return;
    }
    if (text.contains(m_pTaskHandler->getAddNewVariableString())) {
        scheduleEdit(action, SLOT(triggerTypeAddVariableChangedHandler()));
        notifyActionChanged();
        return;
    }
    Trigger *trigger = m_pTaskHandler->getTrigger(text);
    if (!trigger)
        return;
    CfgTriggerInterface *previous = action->getTriggerInterface();
    action->removeTriggerInterface(NodeReferenceType_RemoveTriggerInterface);
    action->setTriggerInterface(trigger);
    // The link runs both ways: the action has to know its trigger, and the trigger the action that
    // uses it.
    trigger->setAction(action);
    // Both triggers' placeholders follow the actions that now use them.
    refreshLeftTrigger(previous);
    refreshPlaceholders(action);
    updateStatusText();
    emit configurationChanged();
    notifyActionChanged();
}

// Takes the chosen update rate over into the action. Choosing the rate already shown returns
// early, so it does not count as a change of the configuration.
void ZAV_CalculationEnginePluginGui::updateRateChangedHandler(const QString &text)
{
    CalculationEngineAction *action = getEditedAction();
    if (!action || text.isEmpty() || !m_pTaskHandler)
        return;
    if (SubscriptionInfo *current = action->getSubscriptionInfo()) {
        if (current->getDisplayUpdateRate() == text)
            return;
    }
    // The standard entry is recognised by its translated text and has to be tested before the text
    // is read as a number.
    if (text == m_pTaskHandler->getTranslatedStandardUpdaterateDisplayInfo()) {
        action->setSubscriptionInfo(m_pTaskHandler->getDefaultSubscriptionInfo());
        emit configurationChanged();
    } else {
        QString number = text;
        // With the untranslated unit, "500 ms" becomes "500 ", is trimmed to "500" and read as
        // 500.
        number.remove(tr("ms", "ZAV_STRING_ID_01520"));
        bool ok = false;
        const unsigned int rate = number.trimmed().toUInt(&ok, 10);
        // Text that is not a plain non-negative number, such as "fast" or "-5", fails to convert
        // and leaves the action as it was.
        if (ok) {
            action->setSubscriptionInfo(m_pTaskHandler->getSubscriptionInfo(rate));
            emit configurationChanged();
        }
    }
    updateStatusText();
}

// ---------------------------------------------------------------------------
// Wizard commands

void ZAV_CalculationEnginePluginGui::forgetInWizard(const QVector<QSharedPointer<CalculationEngineAction>> &actions)
{
    if (!m_pActionWizard || !m_pActionWizard->getAction())
        return;
    for (const QSharedPointer<CalculationEngineAction> &action : actions) {
        if (action.data() == m_pActionWizard->getAction()) {
            // The wizard holds one action at a time, so the first match settles it. Passing null
            // makes it let go before the action is deleted.
            m_pActionWizard->initializeWizardData(nullptr, QStringList());
            return;
        }
    }
}

// Runs the wizard on an action and afterwards puts a variable trigger right that the action no
// longer uses, even if the run was cancelled. The action must not be null and the wizard must
// exist; wizardAction checks both.
bool ZAV_CalculationEnginePluginGui::runWizard(int wizardType, CalculationEngineAction *target)
{
    // The wizard runs its own event loop, in which the action or its trigger may be destroyed; the
    // guarded pointers then read null.
    const QPointer<CalculationEngineAction> action = target;
    const QPointer<VariableTrigger> previous = dynamic_cast<VariableTrigger *>(action->getTriggerInterface());
    const bool accepted = execWizard(wizardType, action);
    // A variable trigger the action left follows the actions that still use it.
    if (previous && (!action || action->getTriggerInterface() != static_cast<CfgTriggerInterface *>(previous.data())))
        refreshLeftTrigger(previous);
    return accepted;
}

// Prepares the shared wizard for one kind of run and shows it modally; the result is true only if
// the user accepted.
bool ZAV_CalculationEnginePluginGui::execWizard(int wizardType, CalculationEngineAction *action)
{
    m_pActionWizard->setWizardType(wizardType);
    // The destination run is the one kind that restarts first and is filled afterwards. All others
    // have their data before the restart, so the order must be kept for each.
    if (wizardType == ActionWizard::WizardType_ActionDestination) {
        m_pActionWizard->restart();
        m_pActionWizard->initializeWizardData(action, m_tableModel.getActionNames());
    } else {
        m_pActionWizard->initializeWizardData(action, m_tableModel.getActionNames());
        m_pActionWizard->restart();
    }
    return m_pActionWizard->exec() == QDialog::Accepted;
}

// The command's action, when the wizard can run on it.
CalculationEngineAction *ZAV_CalculationEnginePluginGui::wizardAction(CalculationEngineAction *action,
                                                                      unsigned needs) const
{
    // Wizard and action are always required; needs adds further conditions as bits, so NeedsOneRow
    // | NeedsRoot asks for both and 0 for none. A null result means that the command should do
    // nothing.
    if (!m_pActionWizard || !action)
        return nullptr;
    if ((needs & NeedsCondition) && !action->getConditionInfo())
        return nullptr;
    if ((needs & NeedsRoot) && !hasConfigurationRoot())
        return nullptr;
    if ((needs & NeedsOneRow) && !hasOneSelectedRow())
        return nullptr;
    return action;
}

// Lets the wizard create a new action and shows it in the table. A cancelled run leaves the table
// as it was.
void ZAV_CalculationEnginePluginGui::addActionHandler()
{
    if (!m_pActionWizard)
        return;
    m_pActionWizard->setWizardType(ActionWizard::WizardType_ActionProperties);
    // A null action tells the wizard that there is nothing to edit; the names already in use go
    // along with it.
    m_pActionWizard->initializeWizardData(nullptr, m_tableModel.getActionNames());
    m_pActionWizard->setTaskSettings(&m_taskSettings);
    m_pActionWizard->restart();
    if (!hasConfigurationRoot())
        return;
    if (m_pActionWizard->exec() != QDialog::Accepted) {
        updateStatusText();
        return;
    }
    // The cast gives null if the wizard holds no action or one of another class, and nothing is
    // added then.
    auto *action = qobject_cast<CalculationEngineAction *>(m_pActionWizard->getAction());
    if (!action)
        return;

    // The task settings' own pointer to this very action, whatever its id.
    QSharedPointer<CalculationEngineAction> shared = action->sharedFromThis();
    // sharedFromThis answers null when no shared pointer manages the object. Wrapping the plain
    // pointer in a new one instead would start a second reference count, and the action would be
    // deleted twice.
    if (!shared)
        shared = m_taskSettings.getAction(action->getActionId());
    detachProxy();
    m_tableModel.addAction(shared);
    attachProxy();
    // Detaching the proxy dropped the selection, so the new action is selected only after it is
    // attached again.
    selectAction(action);
    refreshPlaceholders(action);
    notifyActionChanged();
    emit configurationChanged();
    updateStatusText();
}

// Runs the full wizard on the selected action. Row, destination and placeholders are refreshed
// only for a real change, while the core is told and the details are reloaded even after a
// cancelled run.
void ZAV_CalculationEnginePluginGui::modifyActionHandler()
{
    const QPointer<CalculationEngineAction> action = wizardAction(getSelectedAction(), NeedsCondition | NeedsRoot);
    if (!action)
        return;
    // The order of the tests counts: first whether the run was accepted, then whether the action
    // still exists, and only then whether the wizard changed anything.
    if (runWizard(ActionWizard::WizardType_ActionProperties, action) && action && m_pActionWizard->getAnyChanges()) {
        repaintAction(action);
        updateDestinationFields(action);
        refreshPlaceholders(action);
        emit configurationChanged();
    }
    notifyActionChanged();
    updateStatusText();
    // Reloads the expression view, whose blocks the run may have replaced.
    handleTableSelectionChangedSlot();
}

// The runs that change the trigger: a changed action is refreshed and reported.
void ZAV_CalculationEnginePluginGui::runTriggerWizard(int wizardType, CalculationEngineAction *target,
                                                      bool askForChanges)
{
    const QPointer<CalculationEngineAction> action = target;
    // With askForChanges false every accepted run counts as a change, without asking the wizard.
    if (runWizard(wizardType, action) && action && (!askForChanges || m_pActionWizard->getAnyChanges())) {
        refreshAction(action);
        updateStatusText();
        emit configurationChanged();
    }
}

void ZAV_CalculationEnginePluginGui::modifyTriggerTypeActionHandler()
{
    runNotifiedTriggerWizard(TaskWizard::WizardType_TriggerType, getSelectedAction(), NeedsRoot, true);
}

// Chooses the settings wizard by the trigger the action has now; both kinds of timer share one.
void ZAV_CalculationEnginePluginGui::modifyTriggerSettingsActionHandler()
{
    CalculationEngineAction *action = getSelectedAction();
    int wizardType = TaskWizard::WizardType_None;
    // Without a single selected action the type is TriggerType_None, which ends in the default
    // branch, so action is not null after the switch.
    const int triggerType = action ? action->getTriggerType() : CfgTriggerInterface::TriggerType_None;
    switch (triggerType) {
    case CfgTriggerInterface::TriggerType_Item:
        wizardType = TaskWizard::WizardType_ItemTriggerSettings;
        break;
    case CfgTriggerInterface::TriggerType_ScheduleTimer:
    case CfgTriggerInterface::TriggerType_IntervalTimer:
        wizardType = TaskWizard::WizardType_TimerTriggerSettings;
        break;
    case CfgTriggerInterface::TriggerType_Variable:
        wizardType = TaskWizard::WizardType_VariableTriggerSettings;
        break;
    default:
        return;
    }
    if (!wizardAction(action, NeedsRoot))
        return;
    runTriggerWizard(wizardType, action, true);
    if (triggerType != CfgTriggerInterface::TriggerType_Item)
        notifyActionChanged();
    updateStatusText();
}

// Opens the expression page for the selected action. The check is made here too, so that the
// details are not reloaded when the wizard cannot run.
void ZAV_CalculationEnginePluginGui::processExpressionComposerHandler()
{
    CalculationEngineAction *action = getSelectedAction();
    if (!wizardAction(action, NeedsRoot))
        return;
    runNotifiedTriggerWizard(ActionWizard::WizardType_ActionExpression, action, NeedsRoot, true);
    handleTableSelectionChangedSlot();
}

void ZAV_CalculationEnginePluginGui::modifyExpressionHandler()
{
    processExpressionComposerHandler();
}

// Edits only the destination. Unlike modifyActionHandler, it tells the core solely about an
// accepted run that changed something.
void ZAV_CalculationEnginePluginGui::modifyDestinationItemHandler()
{
    const QPointer<CalculationEngineAction> action = wizardAction(getSelectedAction(), NeedsCondition | NeedsRoot);
    if (!action)
        return;
    if (runWizard(ActionWizard::WizardType_ActionDestination, action) && action && m_pActionWizard->getAnyChanges()) {
        repaintAction(action);
        updateDestinationFields(action);
        refreshPlaceholders(action);
        notifyActionChanged();
        emit configurationChanged();
    }
}

// A trigger run on the action, told to the core after the run whatever its end.
void ZAV_CalculationEnginePluginGui::runNotifiedTriggerWizard(int wizardType, CalculationEngineAction *action,
                                                              unsigned needs, bool askForChanges)
{
    if (!wizardAction(action, needs))
        return;
    runTriggerWizard(wizardType, action, askForChanges);
    notifyActionChanged();
}

// Second half of an in-cell change to an item trigger. It also requires that one row is selected
// when the timer fires, and a run without changes refreshes nothing.
void ZAV_CalculationEnginePluginGui::triggerTypeItemChangedHandler()
{
    runNotifiedTriggerWizard(TaskWizard::WizardType_ItemTriggerSettings, takeEditedAction(),
                             NeedsOneRow | NeedsRoot, true);
}

// Second half of an in-cell change to a timer trigger. Every accepted run counts as a change here,
// and the action needs a condition.
void ZAV_CalculationEnginePluginGui::triggerTypeTimerChangedHandler()
{
    runNotifiedTriggerWizard(TaskWizard::WizardType_TimerTriggerSettings, takeEditedAction(),
                             NeedsCondition | NeedsRoot, false);
}

void ZAV_CalculationEnginePluginGui::triggerTypeVariableChangedHandler()
{
    runNotifiedTriggerWizard(TaskWizard::WizardType_VariableTriggerSettings, takeEditedAction(),
                             NeedsCondition | NeedsRoot, false);
}

// Runs the wizard for a new timer. The configuration counts as changed only if the run was
// accepted, while the core is told in either case.
void ZAV_CalculationEnginePluginGui::triggerTypeAddTimerChangedHandler()
{
    CalculationEngineAction *action = wizardAction(takeEditedAction(), NeedsOneRow);
    if (!action)
        return;
    if (runWizard(TaskWizard::WizardType_AddTimerTrigger, action))
        emit configurationChanged();
    notifyActionChanged();
}

void ZAV_CalculationEnginePluginGui::triggerTypeAddVariableChangedHandler()
{
    // No further conditions are set, so the run starts even without a selected row or a
    // configuration root.
    const QPointer<CalculationEngineAction> action = wizardAction(takeEditedAction(), 0);
    if (!action)
        return;
    // Guarded: the run may delete the trigger it replaces.
    const QPointer<Trigger> previous = dynamic_cast<Trigger *>(action->getTriggerInterface());
    if (runWizard(TaskWizard::WizardType_AddVariableTrigger, action) && action) {
        // The new trigger's placeholders follow the action's state.
        refreshPlaceholders(action);
        notifyActionChanged();
        updateStatusText();
        emit configurationChanged();
    }
    // If the action has no trigger after the run and the former one still exists, it is put back,
    // whether the run was accepted or cancelled. A new trigger set by the wizard is left alone.
    if (action && previous && !action->getTriggerInterface()) {
        action->setTriggerInterface(previous);
        notifyActionChanged();
    }
}
