/*
 * Loads the example address space and subscription file and shows the resulting actions through a
 * table model and a sort proxy. Lookups by action id go to the settings, then to the model's row,
 * then through the proxy, so tests work with the indexes a view would see.
 */
#include "actiontablefixture.h"

#include "core/calculationengineaction.h"

#include <configlib/addressspaceloader.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>
#include <tasklib/taskhandler.h>

#include <QtTest>

ActionTableFixture::ActionTableFixture()
{
    const QString folder = QStringLiteral(ZAV_SOURCE_DIR "/examples");
    const QString subscriptions = folder + QStringLiteral("/Tasks/Subscriptions.txt");
    Error error;
    CfgRoot *loaded = nullptr;
    AddressSpaceLoader::loadFile(folder + QStringLiteral("/AddressSpace.json"), loaded, error);
    root.reset(loaded);
    Q_ASSERT_X(root, "ActionTableFixture", qPrintable(error.getText()));
    handler.reset(new TaskHandler(root.get()));
    // The core needs its handler before loadActionFile below receives it.
    core.handler = handler.get();
    handler->parseSubscription(subscriptions, error, false);
    settings.loadActionFile(&core, subscriptions, error, false);
    Q_ASSERT_X(settings.getActions().size() == 10, "ActionTableFixture", qPrintable(error.getText()));
    change([this] {
        model.setActions(settings.getActions());
        model.setLoaded(true);
    });
}

ActionTableFixture::~ActionTableFixture()
{
    proxy.setSourceModel(nullptr);
}

QSharedPointer<CalculationEngineAction> ActionTableFixture::action(const QString &actionId) const
{
    return settings.getAction(actionId);
}

// With the proxy detached, the edit may rebuild the list freely. Reattaching makes the proxy map
// all rows anew, so indexes taken from it earlier are no longer valid.
void ActionTableFixture::change(const std::function<void()> &edit)
{
    proxy.setSourceModel(nullptr);
    edit();
    proxy.setSourceModel(&model);
}

QModelIndex ActionTableFixture::index(const QString &actionId, int column) const
{
    const QSharedPointer<CalculationEngineAction> found = action(actionId);
    // An unknown action gets row -1, which becomes an invalid index.
    const int row = found ? model.rowOfAction(found.data()) : -1;
    return row < 0 ? QModelIndex() : proxy.mapFromSource(model.index(row, column));
}

QStringList ActionTableFixture::column(int column, int role) const
{
    QStringList texts;
    for (int row = 0; row < proxy.rowCount(); ++row)
        texts << proxy.index(row, column).data(role).toString();
    return texts;
}
