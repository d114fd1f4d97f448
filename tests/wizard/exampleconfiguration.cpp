/*
 * Loads the example address space and subscription file into real configuration objects and plays
 * the host for them. The constructor builds in a fixed order: nodes, task handler, registration of
 * the settings, then the actions, which are read through the core. Message boxes and help calls go
 * to handlers that write into this object, so the destructor has to remove them. The text forms of
 * actions and references let a test compare the state before and after a run, or with what a saved
 * file gives when read back.
 */
#include "exampleconfiguration.h"

#include <QTreeView>
#include <QtTest>

#include <configlib/addressspaceloader.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgmessagebox.h>
#include <configlib/cfgnodereference.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>
#include <configlib/openonlinehelp.h>
#include <configlib/treemodel.h>
#include <tasklib/taskhandler.h>
#include <widgetlib/zav_treeviewwidget.h>

#include "core/calculationengineaction.h"

namespace {

QString examplePath(const QString& name)
{
    return QStringLiteral(ZAV_SOURCE_DIR "/examples/") + name;
}

// Walks the tree from the node down, parents before children. A node without references adds no
// line, so the result holds only nodes in use.
void countReferences(CfgNode* node, QStringList& lines)
{
    // The map sorts by type, so the text does not depend on the order in which references were
    // added: types 30, 29, 29 give "29:2 30:1".
    QMap<int, int> counts;
    for (CfgNodeReference* reference : node->getReferences())
        ++counts[reference->getType()];
    if (!counts.isEmpty()) {
        QStringList parts;
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            parts << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
        lines << node->getItemId(true) + QLatin1Char(' ') + parts.join(QLatin1Char(' '));
    }
    for (CfgNode* child : node->getChildren())
        countReferences(child, lines);
}

QStringList linesOf(const CalculationEngineTaskSettings& settings)
{
    QStringList lines;
    for (Action* action : settings.getSerializableActions()) {
        QString line;
        action->serialize(line);
        lines << line;
    }
    return lines;
}

} // namespace

tagEnumStatusCode WizardCore::getConfigurationFolderName(QString& name)
{
    name = QStringLiteral("Tasks");
    return EnumStatusCode_Good;
}

tagEnumStatusCode WizardCore::getNodeContainer(ZAV_CFG_NodeContainer*& nodeContainer)
{
    nodeContainer = &container;
    return EnumStatusCode_Good;
}

tagEnumStatusCode WizardCore::registerTaskSettings(TaskSettings* settings)
{
    // There is no handler until ExampleConfiguration sets one, and until then registration is
    // refused.
    if (!handler)
        return EnumStatusCode_Bad;
    handler->registerTaskSettings(settings);
    return EnumStatusCode_Good;
}

tagEnumStatusCode WizardCore::getTaskHandler(TaskHandler*& taskHandler)
{
    // The output is written in both cases, so a caller that gets Bad also gets a null pointer.
    taskHandler = handler;
    return handler ? EnumStatusCode_Good : EnumStatusCode_Bad;
}

ExampleConfiguration::ExampleConfiguration()
{
    Error error;
    AddressSpaceLoader::loadFile(examplePath(QStringLiteral("AddressSpace.json")), root, error);
    Q_ASSERT_X(root, "ExampleConfiguration", qPrintable(error.getText()));
    core.container.setCfgRoot(root);
    handler = new TaskHandler(root);
    // This must come before registerTaskSettings below, which returns Bad while the core has no
    // handler.
    core.handler = handler;

    const QString path = examplePath(QStringLiteral("Tasks/Subscriptions.txt"));
    // The same file is read twice: here by the task handler, then by the settings for their
    // actions.
    handler->parseSubscription(path, error, false);
    core.registerTaskSettings(&settings);
    settings.loadActionFile(&core, path, error, true);
    Q_ASSERT_X(!settings.getActions().isEmpty(), "ExampleConfiguration", qPrintable(error.getText()));

    // The handler captures this and stays installed beyond the constructor, which is why the
    // destructor replaces it.
    CfgMessageBox::SetAnswerHandler([this](const CfgMessageBox::Request& request) {
        messages.append(qMakePair(int(request.kind), request.text));
        // Errors leave only one way out and use up no answer. With answers {Yes}, an error
        // followed by two questions gets Ok, Yes, No.
        if (request.kind == CfgMessageBox::Kind::Error)
            return QMessageBox::Ok;
        return answers.isEmpty() ? QMessageBox::No : QMessageBox::StandardButton(answers.takeFirst());
    });
    SetOnlineHelpHandler([this](int topic) { helpTopics.append(topic); });
}

ExampleConfiguration::~ExampleConfiguration()
{
    // The actions' references go before their nodes.
    settings.clearActions();
    delete handler;
    // Both handlers hold a pointer to this object, so they are emptied before it is gone.
    SetOnlineHelpHandler({});
    CfgMessageBox::SetAnswerHandler({});
}

QStringList ExampleConfiguration::actionNames() const
{
    QStringList names;
    for (const QSharedPointer<CalculationEngineAction>& action : settings.getActions())
        names << action->getActionId();
    return names;
}

// The plain pointer does not keep the action alive; use it only while the settings still hold that
// action.
CalculationEngineAction* ExampleConfiguration::action(const QString& id) const
{
    return settings.getAction(id).data();
}

CfgItem* ExampleConfiguration::item(const QString& itemId) const
{
    return root->findItem(itemId);
}

QStringList ExampleConfiguration::messageTexts() const
{
    QStringList texts;
    for (const auto& message : messages)
        texts << message.second;
    return texts;
}

QStringList ExampleConfiguration::referenceCounts() const
{
    QStringList lines;
    countReferences(root, lines);
    return lines;
}

// A null action gives an empty line, so the result of action(id) can be passed in unchecked.
QString ExampleConfiguration::lineOf(CalculationEngineAction* action)
{
    QString line;
    if (action)
        action->serialize(line);
    return line;
}

QStringList ExampleConfiguration::world() const
{
    return linesOf(settings) + referenceCounts();
}

// Returns an empty list when saving or reading fails, with the reason in message if one was given.
// On success message is left untouched.
QStringList ExampleConfiguration::saveAndReload(QString* message)
{
    Error error;
    const QString path = dir.filePath(QStringLiteral("Subscriptions.txt"));
    if (handler->saveSubscription(path, error) != EnumStatusCode_Good) {
        if (message)
            *message = error.getText();
        return QStringList();
    }
    // Reading back uses its own root, core and handler, so the lines come from the file alone and
    // not from objects already loaded here.
    CfgRoot* freshRoot = nullptr;
    AddressSpaceLoader::loadFile(examplePath(QStringLiteral("AddressSpace.json")), freshRoot, error);
    WizardCore freshCore;
    freshCore.container.setCfgRoot(freshRoot);
    TaskHandler freshHandler(freshRoot);
    freshCore.handler = &freshHandler;
    CalculationEngineTaskSettings reread;
    QStringList lines;
    // The actions are loaded only if the handler could parse the file, in the same order as in the
    // constructor.
    if (freshHandler.parseSubscription(path, error, false) == EnumStatusCode_Good
        && reread.loadActionFile(&freshCore, path, error, true) == EnumStatusCode_Good)
        lines = linesOf(reread);
    else if (message)
        *message = error.getText();
    // The actions are cleared while the fresh handler and nodes still exist, as in the destructor.
    reread.clearActions();
    return lines;
}

// A node missing from the tree is recorded as a test failure, but only this function returns; the
// caller runs on.
void clickTreeItem(ZAV_TreeViewWidget* tree, CfgNode* node)
{
    auto* model = qobject_cast<TreeModel*>(tree->model());
    const QModelIndex index = model ? model->getIndexOfNode(node) : QModelIndex();
    if (!index.isValid()) {
        QTest::qFail("no such item in the tree", __FILE__, __LINE__);
        return;
    }
    QTreeView* view = tree->treeView();
    // A row below a collapsed parent has no visible rectangle, so there would be nothing to click.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        view->expand(parent);
    // Scrolling comes before visualRect, which gives the position in the viewport as it is
    // scrolled at that moment.
    view->scrollTo(index);
    // Item views take mouse events on their viewport, and visualRect uses the same coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}
