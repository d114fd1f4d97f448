#pragma once

#include "core/calculationenginetasksettings.h"
#include "plugin/calculationenginetablemodel.h"

#include <interfaces/enumstatuscode.h>
#include <interfaces/nodetypes.h>

#include <QList>
#include <QModelIndexList>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QString>
#include <QWidget>

class ActionWizard;
class CalculationEngineAction;
class CalculationEngineItemDelegate;
class CfgRoot;
class CfgTriggerInterface;
class Error;
class ExpressionHighlighter;
class QAction;
class QHeaderView;
class TaskHandler;
class TaskWizard;
class TreeModel;
class TreeModelItemDelegate;
class ZAV_CFG_CoreInterface;
class ZAV_TableView;
class ZAV_TreeViewWidget;

namespace Ui {
class ZAV_CalculationEnginePluginUIClass;
}

// The plug-in's page: the engine switch, the table of preprocessing actions with its
// commands, and the expression and destination of the one selected action.
class ZAV_CalculationEnginePluginGui : public QWidget
{
    Q_OBJECT

public:
    // The page is always created without a parent; the host embeds it.
    explicit ZAV_CalculationEnginePluginGui(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZAV_CalculationEnginePluginGui() override;

    // Before the configuration is read; the path is not used.
    void init(ZAV_CFG_CoreInterface *core, QString path);
    // After the configuration was read: wizards, trees, delegate, the table shown.
    void populate();
    // At unload: actions, wizards and trees go, the switch is off and disabled.
    void clear();
    void retranslate();
    void resizeColumns();

    // Reads the common part through the task handler, then the preprocessing section.
    tagEnumStatusCode loadSubscription(const QString &path, Error &error);
    // The engine switch as the task document gives it; runs no command.
    void setEngineActive(bool on);
    // Sends the selected action's trigger, update rate and condition to the status bar.
    void updateStatusText();

    // What the plug-in object reads and writes.
    CalculationEngineTaskSettings *getTaskSettings();
    CalculationEngineTableModel *getTableModel();
    ZAV_TableView *getTableView() const;
    ZAV_CFG_CoreInterface *getCoreInterface() const;
    bool isEngineActive() const;
    // The activation box's check state, which save writes into the task document.
    bool isEngineSwitchChecked() const;
    bool isPageVisible() const;
    void setPageVisible(bool visible);

signals:
    void configurationChanged();
    void activateCalculationEngine(bool isActive);

public slots:
    void activateCalculationEngineToggledHandler(bool on);
    void addActionHandler();
    void modifyActionHandler();
    void deleteActionHandler();
    void modifyTriggerTypeActionHandler();
    void modifyTriggerSettingsActionHandler();
    void toggleActivateStateHandler();
    void processExpressionComposerHandler();
    void modifyExpressionHandler();
    void changeDefaultsHandler();
    void standardConditionTypeChangedHandler(const QString &conditionType);
    void standardUpdateRateChangedHandler(int updateRate);
    void handleTableSelectionChangedSlot();
    void doubleClickedHandler(const QModelIndex &index);
    void contextMenuHandler(const QModelIndexList &indexList);
    void triggerTypeChangedHandler(const QString &text);
    void triggerIdChangedHandler(const QString &text);
    void updateRateChangedHandler(const QString &text);
    void conditionChangedHandler(const QString &text);
    void triggerTypeItemChangedHandler();
    void triggerTypeAddTimerChangedHandler();
    void triggerTypeTimerChangedHandler();
    void triggerTypeVariableChangedHandler();
    void triggerTypeAddVariableChangedHandler();
    void modifyDestinationItemHandler();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void connectSignals();
    void createActions();
    void retranslateActions();
    void createPlaceholdersWizard();
    void createVariableTriggerWizards();
    void connectDelegateSignals();
    void fillDelegateLists();
    void deleteTreesAndWizards();
    void deleteTree(QPointer<ZAV_TreeViewWidget> &view, QPointer<TreeModel> &model,
                    QPointer<TreeModelItemDelegate> &delegate);
    void createTree(QPointer<ZAV_TreeViewWidget> &view, QPointer<TreeModel> &model,
                    QPointer<TreeModelItemDelegate> &delegate, const QString &caption,
                    tagNodeReferenceType referenceType);
    TaskWizard *createTaskWizard(QPointer<TaskWizard> &wizard, int wizardType, bool withTaskHandler,
                                 bool usedInVariable = false);

    CalculationEngineAction *getSelectedAction() const;
    void selectAction(CalculationEngineAction *action);
    void updateDestinationFields(CalculationEngineAction *action);
    void setVariableTriggersActive(bool on);
    void clearDetails();

    // The action of a view (proxy) index; null for none.
    CalculationEngineAction *actionOfIndex(const QModelIndex &index) const;
    // The view's index of the action's row in column 0; invalid when it has no row.
    QModelIndex indexOfAction(CalculationEngineAction *action) const;
    // The action whose cell an in-cell editor has just committed: the view's current index.
    CalculationEngineAction *getEditedAction() const;
    // The action a deferred edit slot works on: the one remembered when it was scheduled.
    CalculationEngineAction *takeEditedAction();
    void scheduleEdit(CalculationEngineAction *action, const char *slot);
    // The core's configuration root; null without one.
    CfgRoot *configurationRoot() const;
    bool hasConfigurationRoot() const;
    bool hasOneSelectedRow() const;
    void repaintAction(CalculationEngineAction *action);
    // Steps 2 to 4 of refreshing an action after a change: trigger and own placeholders.
    void refreshPlaceholders(CalculationEngineAction *action);
    void refreshAction(CalculationEngineAction *action);
    void setTriggerPlaceholdersStatus(CalculationEngineAction *action, bool status);
    // The placeholders of a variable trigger that an action left follow its other actions.
    void refreshLeftTrigger(CfgTriggerInterface *trigger);
    void notifyActionChanged();
    void detachProxy();
    void attachProxy();

    // What a wizard command needs besides its action.
    enum WizardNeed : unsigned { NeedsCondition = 1, NeedsRoot = 2, NeedsOneRow = 4 };
    CalculationEngineAction *wizardAction(CalculationEngineAction *action, unsigned needs) const;
    // One run on the action: type, data, restart, exec; true when accepted.
    bool runWizard(int wizardType, CalculationEngineAction *action);
    bool execWizard(int wizardType, CalculationEngineAction *action);
    void runTriggerWizard(int wizardType, CalculationEngineAction *action, bool askForChanges);
    void runNotifiedTriggerWizard(int wizardType, CalculationEngineAction *action, unsigned needs,
                                  bool askForChanges);
    // The wizard forgets its action when it is one of these.
    void forgetInWizard(const QVector<QSharedPointer<CalculationEngineAction>> &actions);

    Ui::ZAV_CalculationEnginePluginUIClass *m_pUi;
    QHeaderView *m_pHorizontalHeader;
    QHeaderView *m_pVerticalHeader;
    CalculationEngineTaskSettings m_taskSettings;
    ZAV_CFG_CoreInterface *m_pCoreInterface;
    TaskHandler *m_pTaskHandler;
    CalculationEngineTableModel m_tableModel;
    QSortFilterProxyModel m_proxyModel;
    QPointer<CalculationEngineItemDelegate> m_pItemDelegate;
    QPointer<TaskWizard> m_pPlaceholderItemWizard;
    QPointer<TaskWizard> m_pVariableTriggerWizard1;
    QPointer<TaskWizard> m_pVariableTriggerWizard2;
    QPointer<TaskWizard> m_pVariableTriggerWizard3;
    QAction *m_pAddAction;
    QAction *m_pPropertiesAction;
    QAction *m_pDeleteAction;
    QAction *m_pToggleStateAction;
    QAction *m_pProcessingConfigurationAction;
    QAction *m_pModifyTriggerTypeAction;
    QAction *m_pModifyTriggerSettingsAction;
    QPointer<ActionWizard> m_pActionWizard;
    QPointer<ZAV_TreeViewWidget> m_pItemsTreeView;
    QPointer<TreeModelItemDelegate> m_pItemsTreeDelegate;
    QPointer<TreeModel> m_pItemsTreeModel;
    QPointer<ZAV_TreeViewWidget> m_pPlaceholdersTreeView;
    QPointer<TreeModelItemDelegate> m_pPlaceholdersTreeDelegate;
    QPointer<TreeModel> m_pPlaceholdersTreeModel;
    QPointer<ZAV_TreeViewWidget> m_pVariablePlaceholdersTreeView;
    QPointer<TreeModelItemDelegate> m_pVariablePlaceholdersTreeDelegate;
    QPointer<TreeModel> m_pVariablePlaceholdersTreeModel;
    QPointer<ZAV_TreeViewWidget> m_pDestinationTreeView;
    QPointer<TreeModelItemDelegate> m_pDestinationTreeDelegate;
    QPointer<TreeModel> m_pDestinationTreeModel;
    ExpressionHighlighter *m_pHighlighter;
    bool m_isPageVisible;
    bool m_isEngineActive;

    // The action of the cell whose edit scheduled a wizard run, until that run starts.
    QPointer<CalculationEngineAction> m_pEditedAction;
    bool m_hasEditedAction = false;
};
