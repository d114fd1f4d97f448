#pragma once

#include <QList>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

#include <configlib/cfgnodecontainer.h>
#include <interfaces/zav_cfg_coreinterface.h>

#include "core/calculationenginetasksettings.h"

class CalculationEngineAction;
class CfgItem;
class CfgNode;
class CfgRoot;
class TaskHandler;
class ZAV_TreeViewWidget;

// The configurator's side for the plug-in: the node container with the address space, the
// task handler, and what the plug-in told it.
class WizardCore : public ZAV_CFG_CoreInterface
{
public:
    void notifyConfigurationChanged() override { ++configurationChanges; }
    tagEnumStatusCode getConfigurationFolderName(QString& name) override;
    tagEnumStatusCode getNodeContainer(ZAV_CFG_NodeContainer*& container) override;
    tagEnumStatusCode registerTaskSettings(TaskSettings* settings) override;
    tagEnumStatusCode getTaskHandler(TaskHandler*& handler) override;
    void setStatusText(const QString& text) override { statusText = text; }
    void notifyActionChanged() override { ++actionChanges; }

    CfgNodeContainer container;
    TaskHandler* handler = nullptr;
    int configurationChanges = 0;
    int actionChanges = 0;
    QString statusText;
};

// The example configuration (examples/) loaded through the host stand-in: address space, task
// handler and the preprocessing actions. Message boxes and online help are answered and recorded.
class ExampleConfiguration
{
public:
    ExampleConfiguration();
    virtual ~ExampleConfiguration();

    QStringList actionNames() const;
    CalculationEngineAction* action(const QString& id) const;
    CfgItem* item(const QString& itemId) const;
    QStringList messageTexts() const;

    // Every node's references, counted by type ("PLC1.Line1.Temperature 29:2 30:1").
    QStringList referenceCounts() const;
    // The action's line of the subscription file.
    static QString lineOf(CalculationEngineAction* action);
    // Everything a cancelled run must leave alone: the actions' lines and the references.
    QStringList world() const;
    // Writes the subscription file through the task handler and reads it back into a fresh
    // address space and task settings; the lines those settings write.
    QStringList saveAndReload(QString* message = nullptr);

    QTemporaryDir dir;
    CfgRoot* root = nullptr;
    WizardCore core;
    TaskHandler* handler = nullptr;
    CalculationEngineTaskSettings settings;

    // What the message boxes asked (kind, text) and the help topics opened, in order.
    QList<QPair<int, QString>> messages;
    QList<int> helpTopics;
    // Answers of the questions and warnings, taken in turn; No when none is left.
    QList<int> answers;
};

// Clicks the item in the tree the way a user does: its ancestors opened, the row clicked.
void clickTreeItem(ZAV_TreeViewWidget* tree, CfgNode* node);
