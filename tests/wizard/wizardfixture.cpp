/*
 * Sets up a complete action wizard for tests, runs it and takes it down again. The constructor
 * builds four trees and four task wizards, adds the same root to all the tree models and hands the
 * lot to the action wizard. A run then prepares that one wizard for a command and shows it through
 * exec, where a temporary exec handler calls the test's own drive function. The wizard object is
 * reused from run to run, so each run sets the type and the data and restarts it anew.
 */
#include "wizardfixture.h"

#include <configlib/cfgroot.h>
#include <configlib/treemodel.h>
#include <configlib/treemodelitemdelegate.h>
#include <tasklib/taskhandler.h>
#include <tasklib/taskwizard.h>
#include <widgetlib/zav_treeviewwidget.h>

#include "core/calculationengineaction.h"
#include "wizard/actionexpressioncomposerwizpg.h"
#include "wizard/actionwizard.h"

namespace {

// One mask serves both the model's action types and the view's buttons, so the two cannot drift
// apart.
constexpr int TreeActionMask = 0x47C;

} // namespace

WizardFixture::WizardFixture()
{
    // What the main page's populate does for the wizard.
    wizard = new ActionWizard(nullptr);
    wizard->setTaskHandler(handler);
    wizard->setCoreInterface(&core);
    wizard->hideTriggerType(2);

    itemsTree = createTree(NodeReferenceType_ItemTrigger);
    placeholdersTree = createTree(NodeReferenceType_ExpressionPlaceholder);
    destinationTree = createTree(NodeReferenceType_PreprocessingDestination);

    placeholderItemWizard = new TaskWizard;
    placeholderItemWizard->setPluginUser(8);
    placeholderItemWizard->setWizardType(TaskWizard::WizardType_PlaceholderItem);
    placeholderItemWizard->setTaskHandler(handler);
    placeholderItemWizard->setCoreInterface(&core);
    placeholderItemWizard->initializePlaceholdersTree(placeholdersTree.view);

    variablePlaceholdersTree = createTree(NodeReferenceType_VariablePlaceholder);
    variableTriggerWizard1 = new TaskWizard;
    variableTriggerWizard1->setPluginUser(8);
    variableTriggerWizard1->setIsUsedInVariable(true);
    variableTriggerWizard1->setWizardType(TaskWizard::WizardType_PlaceholderItem);
    variableTriggerWizard1->initializePlaceholdersTree(variablePlaceholdersTree.view);
    variableTriggerWizard1->setCoreInterface(&core);
    variableTriggerWizard2 = new TaskWizard;
    variableTriggerWizard2->setPluginUser(8);
    variableTriggerWizard2->setWizardType(TaskWizard::WizardType_VariableTriggerSelection);
    variableTriggerWizard2->setTaskHandler(handler);
    variableTriggerWizard2->setCoreInterface(&core);
    variableTriggerWizard3 = new TaskWizard;
    variableTriggerWizard3->setPluginUser(8);
    variableTriggerWizard3->setWizardType(TaskWizard::WizardType_PlaceholderItem);
    variableTriggerWizard3->setTaskHandler(handler);
    variableTriggerWizard3->setCoreInterface(&core);

    for (TreeModel* model : {itemsTree.model, placeholdersTree.model, destinationTree.model,
                             variablePlaceholdersTree.model})
        model->addRootItem(root);
    variableTriggerWizard2->addRootNode(root);
    variableTriggerWizard3->addRootNode(root);
    wizard->getExpressionPage()->addRootItem(root);
    wizard->initializeItemsTree(itemsTree.view);
    wizard->initializeDestinationItemsTree(destinationTree.view);
    wizard->initializePlaceholdersWizards(variableTriggerWizard1, variableTriggerWizard2, variableTriggerWizard3,
                                          placeholderItemWizard);
    // Passes the root's signal on as the wizard's own. The string-based form is matched at run
    // time, so a changed signature still compiles but no longer connects.
    connect(root, SIGNAL(hierarchyChangedSignal(CfgNode*, NodeChangeType)), wizard,
            SIGNAL(hierarchyChangedSignal(CfgNode*, NodeChangeType)), Qt::UniqueConnection);
}

WizardFixture::~WizardFixture()
{
    // As the main page's clear: the actions, then the trees, then the wizards.
    settings.clearActions();
    deleteTree(itemsTree);
    deleteTree(destinationTree);
    deleteTree(placeholdersTree);
    deleteTree(variablePlaceholdersTree);
    delete wizard;
    delete placeholderItemWizard;
    delete variableTriggerWizard1;
    delete variableTriggerWizard2;
    delete variableTriggerWizard3;
}

FixtureTree WizardFixture::createTree(int referenceType)
{
    FixtureTree tree;
    // The model and the delegate are children of the fixture, but the view has no parent and lives
    // until deleteTree.
    tree.model = new TreeModel(QStringLiteral("ZAV Namespace"), tagNodeReferenceType(referenceType), false, this);
    tree.model->setMaskActionTypes(TreeActionMask);
    tree.delegate = new TreeModelItemDelegate(this);
    tree.view = new ZAV_TreeViewWidget;
    tree.view->showButtons(TreeActionMask);
    tree.view->init(tree.model, tree.delegate);
    return tree;
}

void WizardFixture::deleteTree(FixtureTree& tree)
{
    // The view goes first because it was initialized with the model and the delegate.
    delete tree.view;
    delete tree.model;
    delete tree.delegate;
    // With the pointers null again, a second call would delete nothing.
    tree = FixtureTree();
}

int WizardFixture::run(int wizardType, CalculationEngineAction* action, const std::function<void()>& drive)
{
    wizard->setWizardType(wizardType);
    // The destination command restarts before it loads the action.
    if (wizardType == ActionWizard::WizardType_ActionDestination)
        wizard->restart();
    wizard->initializeWizardData(action, actionNames());
    // Without an action there is no stored one to edit, so the wizard works on the fixture's
    // settings.
    if (!action)
        wizard->setTaskSettings(&settings);
    if (wizardType != ActionWizard::WizardType_ActionDestination)
        wizard->restart();
    // Other task wizards shown during the run reach this handler too; they return their own result
    // without calling drive.
    const TaskWizard::ExecHandler previous = TaskWizard::SetExecHandler([this, &drive](TaskWizard* shown) {
        if (shown == wizard)
            drive();
        return shown->result();
    });
    const int result = wizard->exec();
    // The handler refers to drive, which is only borrowed for this call, so the previous handler
    // must be back before returning.
    TaskWizard::SetExecHandler(previous);
    return result;
}

int WizardFixture::runAdd(const std::function<void()>& drive)
{
    return run(ActionWizard::WizardType_ActionProperties, nullptr, drive);
}

