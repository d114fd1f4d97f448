// 100 000 actions in the action table (model, sort proxy, delegate, shown table view) against
// a bare QStandardItemModel of the same texts behind the same proxy and view: the first paint,
// a sort by each column and select all.
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <configlib/addressspaceloader.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>
#include <configlib/subscriptioninfo.h>
#include <tasklib/taskhandler.h>
#include <tasklib/trigger.h>
#include <widgetlib/zav_tableview.h>

#include "core/calculationengineaction.h"
#include "plugin/calculationengineitemdelegate.h"
#include "plugin/calculationenginetablemodel.h"

#include "paintwatch.h"

namespace {

using ActionPointer = QSharedPointer<CalculationEngineAction>;

constexpr int ActionCount = 100000;

// The page form's table.
std::unique_ptr<ZAV_TableView> makeView(QAbstractItemModel *model)
{
    // The view has no parent. The caller owns it, and measure() gets a new one on each call.
    std::unique_ptr<ZAV_TableView> view(new ZAV_TableView);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                          | QAbstractItemView::EditKeyPressed);
    view->setTabKeyNavigation(false);
    view->setDropIndicatorShown(false);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setSortingEnabled(true);
    view->horizontalHeader()->setHighlightSections(false);
    view->verticalHeader()->hide();
    // At 28 pixels a row, a view 600 pixels high shows about 21 rows, so painting touches only a
    // small part of the actions.
    view->verticalHeader()->setDefaultSectionSize(28);
    view->setModel(model);
    view->resize(1000, 600);
    view->show();
    return view;
}

// Each vector gets one entry per round, and sort is indexed by column. One object collects the
// action table's times, another the bare model's, and report() compares their medians.
struct Timings {
    std::vector<qint64> firstPaint;
    std::vector<qint64> sort[CalculationEngineTableModel::ColumnCount];
    std::vector<qint64> selectAll;
};

// One round on a fresh, shown view: attach (sorted by name), then sort by each column in
// descending order, then select all.
void measure(QSortFilterProxyModel &proxy, QStyledItemDelegate *delegate, const std::function<void()> &attach,
             Timings &timings)
{
    // The view has to come up empty, because putting the rows in is part of the first timed step.
    proxy.setSourceModel(nullptr);
    std::unique_ptr<ZAV_TableView> view = makeView(&proxy);
    // Without a delegate the view keeps its default one, as the bare model's runs do. The view
    // does not take ownership of a delegate set here.
    if (delegate)
        view->setItemDelegate(delegate);
    // An unexposed view is only reported; the round goes on and its times are still recorded.
    if (!QTest::qWaitForWindowExposed(view.get()))
        std::printf("the view was not exposed\n");
    // Every first paint shows the table sorted by name, as the header indicates.
    view->sortByColumn(0, Qt::AscendingOrder);
    // Item views paint their cells on the viewport, not on the view widget itself.
    PaintWatch watch(view->viewport());
    timings.firstPaint.push_back(watch.time(attach));
    // Action_1 is the start of names such as Action_10 and so sorts ahead of them, by text as well
    // as by number. Row 0 is read through the proxy, since the source keeps its own order.
    if (proxy.index(0, 0).data().toString() != QLatin1String("Action_1"))
        std::printf("the first paint was not sorted by name\n");
    // Descending, because the rows already stand in ascending order of column 0, and sorting that
    // column should have to move them.
    for (int column = 0; column < CalculationEngineTableModel::ColumnCount; ++column)
        timings.sort[column].push_back(watch.time([&] { view->sortByColumn(column, Qt::DescendingOrder); }));
    timings.selectAll.push_back(watch.time([&] { view->selectAll(); }));
    view->setItemDelegate(nullptr);
    // Detached before the caller empties its model, so the proxy and the view do not have to
    // follow that change.
    proxy.setSourceModel(nullptr);
}

// A median of 30 ms against 20 ms prints a ratio of 1.50. The target is only printed: missing it
// does not change the exit code.
void report(const char *what, const std::vector<qint64> &ours, const std::vector<qint64> &bare)
{
    const double oursMs = medianMs(ours);
    const double bareMs = medianMs(bare);
    std::printf("%-28s %9.1f ms %9.1f ms   ratio %.2f (target <= 2)\n", what, oursMs, bareMs, oursMs / bareMs);
}

} // namespace

int main(int argc, char **argv)
{
    // A platform set in the environment is kept, otherwise no display is needed. This has to
    // precede QApplication, which loads the platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // An argument that is not a number makes atoi return 0, which is raised to one round.
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 5;

    // The example configuration with more timers, so that the actions spread over many triggers.
    const QString folder = QStringLiteral(ZAV_SOURCE_DIR "/examples");
    Error error;
    CfgRoot *loaded = nullptr;
    if (!StatusCode_IsGood(AddressSpaceLoader::loadFile(folder + QStringLiteral("/AddressSpace.json"), loaded, error)))
        return 1;
    // Declared before the handler, which works on the bare pointer, so that the root is destroyed
    // after it.
    std::unique_ptr<CfgRoot> root(loaded);
    std::unique_ptr<TaskHandler> handler(new TaskHandler(root.get()));
    if (!StatusCode_IsGood(handler->parseSubscription(folder + QStringLiteral("/Tasks/Subscriptions.txt"), error, false)))
        return 1;
    // Adds Timer_000 to Timer_199 with intervals from 100 to 20000 in steps of 100.
    for (int i = 0; i < 200; ++i) {
        auto *timer = new Trigger(QStringLiteral("Timer_%1").arg(i, 3, 10, QLatin1Char('0')));
        timer->setInterval(100 * (i + 1));
        handler->addTrigger(timer, error);
    }
    // Pool of triggers that nine of ten actions pick from by (i * 7919) % size, so it must not be
    // empty. The large factor scatters neighbours: with 200 entries, actions 1 and 2 would get
    // entries 119 and 38.
    QList<CfgTriggerInterface *> triggers;
    for (Trigger *trigger : handler->getTimers())
        triggers << trigger;
    for (const QString &id : handler->getVariableTriggerIds(false))
        triggers << handler->getTimerOrCreateItemTrigger(id, NodeReferenceType_ItemTrigger);
    // Every tenth action takes one of these in turn: i = 0 the first, i = 10 the second, i = 20
    // the first again.
    const QStringList itemKeys{QStringLiteral("PLC1.Line1.Temperature_Fast"), QStringLiteral("PLC1.Line1.Pressure_Default")};
    const unsigned int rates[] = {250, 500, 1000, 1500, 2500};

    ConditionInfo *condition = handler->getConditionInfoById(QString());
    QList<ActionPointer> actions;
    actions.reserve(ActionCount);
    for (int i = 0; i < ActionCount; ++i) {
        ActionPointer action(new CalculationEngineAction(condition));
        action->setActionId(QStringLiteral("Action_%1").arg(i + 1));
        // Operation type, active flag and rate cycle with lengths 8, 7 and 5. These share no
        // factor, so a combination of the three comes back only after 280 actions.
        action->setOperationType(i % 8);
        action->setActive(i % 7 != 0);
        action->setSubscriptionInfo(handler->getSubscriptionInfo(rates[i % 5]));
        // Every tenth action has an item trigger of its own, the others share timers.
        action->setTriggerInterface(i % 10 == 0
                                        ? handler->getTimerOrCreateItemTrigger(itemKeys[i / 10 % 2], NodeReferenceType_ItemTrigger)
                                        : triggers[(i * 7919) % triggers.size()]);
        actions << action;
    }

    // These come after the handler and therefore go before it, which matters for the delegate that
    // was given a pointer to it.
    CalculationEngineTableModel model;
    QSortFilterProxyModel proxy;
    CalculationEngineItemDelegate delegate(handler.get());
    delegate.setTriggerTypes({Action::getStringTriggerType(1), Action::getStringTriggerType(4),
                              Action::getStringTriggerType(5)});
    delegate.updateTimerTriggerIds(handler->getTimerIds());
    delegate.updateVariableTriggerIds(handler->getVariableTriggerIds());

    // The same texts in a bare model, built from the table model's cells.
    model.setActions(actions);
    model.setLoaded(true);
    // Created at full size, so that setItem() fills existing cells instead of adding rows one at a
    // time. The model owns the items.
    QStandardItemModel bare(ActionCount, CalculationEngineTableModel::ColumnCount);
    for (int row = 0; row < ActionCount; ++row)
        for (int column = 0; column < CalculationEngineTableModel::ColumnCount; ++column)
            bare.setItem(row, column, new QStandardItem(model.index(row, column).data().toString()));
    for (int column = 0; column < CalculationEngineTableModel::ColumnCount; ++column)
        bare.setHeaderData(column, Qt::Horizontal, model.headerData(column, Qt::Horizontal));
    // Back to the empty, unloaded state from which every round starts. The texts copied into the
    // bare model are not affected.
    model.clearActions();
    model.setLoaded(false);

    Timings ours;
    Timings plain;
    // Both models are measured in each round, so a slow spell of the machine tends to hit both.
    for (int round = 0; round < rounds; ++round) {
        // As the page loads: proxy off, the list and the loaded flag set, proxy back.
        measure(proxy, &delegate, [&] {
            model.setActions(actions);
            model.setLoaded(true);
            proxy.setSourceModel(&model);
        }, ours);
        model.clearActions();
        model.setLoaded(false);
        // The bare model stays filled throughout, so its first paint covers attaching, sorting and
        // painting, but not building the items.
        measure(proxy, nullptr, [&] { proxy.setSourceModel(&bare); }, plain);
    }

    std::printf("%d actions, %d rounds (medians)    action table   bare model\n", ActionCount, rounds);
    report("first paint", ours.firstPaint, plain.firstPaint);
    // One name per column, in the order of the model's columns, because the loop below indexes
    // this array by column.
    const char *names[] = {"sort by Action Name", "sort by Operation Type", "sort by Trigger Type",
                           "sort by Trigger Settings", "sort by Update Rate"};
    for (int column = 0; column < CalculationEngineTableModel::ColumnCount; ++column)
        report(names[column], ours.sort[column], plain.sort[column]);
    report("select all", ours.selectAll, plain.selectAll);

    // Drops the list's references while the handler that supplied the triggers and subscriptions
    // still exists.
    actions.clear();
    return 0;
}
