#pragma once

#include <functional>

#include "exampleconfiguration.h"

class ActionWizard;
class TaskWizard;
class TreeModel;
class TreeModelItemDelegate;
class ZAV_TreeViewWidget;

// One address-space tree as the main page builds it: view, model and delegate.
struct FixtureTree {
    ZAV_TreeViewWidget* view = nullptr;
    TreeModel* model = nullptr;
    TreeModelItemDelegate* delegate = nullptr;
};

// The action wizard on the example configuration, with the trees, the auxiliary task wizards,
// the task handler and the core interface that the main page's populate gives it; torn down in
// the order of the main page's clear.
class WizardFixture : public QObject, public ExampleConfiguration
{
    Q_OBJECT

public:
    WizardFixture();
    ~WizardFixture() override;

    // A run as the main page's commands make it; drive runs while the wizard is shown and
    // presses its buttons. exec's answer.
    int run(int wizardType, CalculationEngineAction* action, const std::function<void()>& drive);
    // The run of the add command.
    int runAdd(const std::function<void()>& drive);

    FixtureTree itemsTree;
    FixtureTree placeholdersTree;
    FixtureTree variablePlaceholdersTree;
    FixtureTree destinationTree;
    TaskWizard* placeholderItemWizard = nullptr;
    TaskWizard* variableTriggerWizard1 = nullptr;
    TaskWizard* variableTriggerWizard2 = nullptr;
    TaskWizard* variableTriggerWizard3 = nullptr;
    ActionWizard* wizard = nullptr;

private:
    FixtureTree createTree(int referenceType);
    static void deleteTree(FixtureTree& tree);
};
