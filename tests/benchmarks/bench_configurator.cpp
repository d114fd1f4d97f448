// The configurator with the real plug-in module opening a configuration folder of 10 000 and
// 100 000 actions over an address space of 10 000 items and showing the page (timed until the
// table has painted), against a bare read of the folder's subscription file; then closing it.
// The trees' share is the time the page's four address-space trees (models and views, built as
// the page builds them) take over the same root, as a part of the opening.
//   bench_configurator [largest action count]
// Targets: open and show within 15x the bare read; 10 000 -> 100 000 actions at most 11x the
// time; closing within 0.5x the opening.

#include <configlib/cfgmessagebox.h>
#include <configlib/cfgnodecontainer.h>
#include <configlib/cfgroot.h>
#include <configlib/errorreportdialog.h>
#include <configlib/treemodel.h>
#include <configlib/treemodelitemdelegate.h>
#include <configurator/configurationfolder.h>
#include <configurator/configurator.h>
#include <configurator/configuratoroptions.h>
#include <configurator/configuratorwindow.h>
#include <interfaces/nodetypes.h>
#include <widgetlib/zav_tableview.h>
#include <widgetlib/zav_treeviewwidget.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "paintwatch.h"
#include "subscriptionfiles.h"

namespace {

// Generates a configuration folder, times a bare read of its subscription file, then opens the
// folder in a fresh configurator window, builds the address-space trees over the loaded root and
// closes the window. run() repeats this and keeps the fastest time of each part in a Figures, and
// main() calls it for action counts that grow tenfold. The trees have to be timed between opening
// and closing, while the loaded root exists. A missed target is only printed; exit code 1 means
// that a run failed.
const int UnitCount = 100;
const int TagsPerUnit = 100; // 10 000 items
const int TimerCount = 10;
const int TreeActionMask = 0x47C;

// Index 1234 gives unit 12 and tag 34, so Plant.Unit012.Tag034. Index 10000 wraps round to
// Plant.Unit000.Tag000, which keeps each non-negative index within the generated address space.
QString item(int index)
{
    return QStringLiteral("Plant.Unit%1.Tag%2")
        .arg(index / TagsPerUnit % UnitCount, 3, 10, QLatin1Char('0'))
        .arg(index % TagsPerUnit, 3, 10, QLatin1Char('0'));
}

// The names must be padded exactly as in item(), three digits with leading zeros, or the actions
// would refer to items that are not in the tree.
QByteArray addressSpace()
{
    QStringList units;
    for (int u = 0; u < UnitCount; ++u) {
        QStringList tags;
        for (int t = 0; t < TagsPerUnit; ++t)
            tags << QStringLiteral(R"({ "name": "Tag%1", "kind": "tag", "type": "R8", "access": 3 })")
                        .arg(t, 3, 10, QLatin1Char('0'));
        units << QStringLiteral(R"({ "name": "Unit%1", "kind": "node", "children": [ %2 ] })")
                     .arg(u, 3, 10, QLatin1Char('0'))
                     .arg(tags.join(QStringLiteral(", ")));
    }
    return QStringLiteral(R"({ "dataSources": [ { "name": "Plant", "children": [ %1 ] } ] })")
        .arg(units.join(QStringLiteral(",\n")))
        .toUtf8();
}

// Half the actions on item triggers of their own, half on timers; every tenth inactive.
QByteArray subscriptionFile(int actions)
{
    const int items = UnitCount * TagsPerUnit;
    QString text;
    // Reserves about 190 characters per action line, so that the text need not be moved again and
    // again while it grows.
    text.reserve(actions * 190 + 4096);
    text += SubscriptionFiles::commonPart(TimerCount);
    for (int i = 0; i < actions; ++i) {
        const QString subscription = i % 4 == 0 ? QStringLiteral("Fast") : QStringLiteral("Default");
        // Action 2 is triggered by item 14, Plant.Unit000.Tag014_Default, and action 1 by Timer_1.
        // Only odd actions use timers, so only the odd-numbered ones occur here. The item triggers
        // differ from each other for the first 10 000 actions and then repeat.
        const QString trigger = i % 2 == 0 ? item((i * 7) % items) + QLatin1Char('_') + subscription
                                           : QStringLiteral("Timer_%1").arg(i % TimerCount);
        // Actions 9, 19, 29 and so on are inactive. They have odd numbers, so they are all
        // triggered by timers.
        const bool active = i % 10 != 9;
        if (!active)
            text += QStringLiteral("#!");
        // Action 1 computes (@Plant.Unit000.Tag001@ + @Plant.Unit000.Tag002@) * 1 and writes to
        // item 13 + 5 = 18, Plant.Unit000.Tag018_Default. An inactive action carries both the #!
        // in front of its line and the word Inactive in its state column.
        text += QStringLiteral("PROCESSING\tAction_%1\t%2\tAlways\tMathematicalFunctions\t(@%3@ + @%4@) * %5\t"
                               "MediumResolution\t%6_%7\tR8\tDestinationSupportBad_On\t1033\tutc\t\t%8\t\n")
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .arg(active ? QStringLiteral("Active") : QStringLiteral("Inactive"))
                    .arg(item(i % items), item((i + 1) % items))
                    .arg(i % 97)
                    .arg(item((i * 13 + 5) % items), subscription, trigger);
    }
    return text.toUtf8();
}

// The parent folder is made first, because opening a file for writing does not create it. A
// partial write counts as a failure.
bool write(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The example's task document: the files in Tasks\, the engine switched on.
bool writeFolder(const QString &folder, int actions)
{
    QFile tasksXml(QStringLiteral(ZAV_SOURCE_DIR "/examples/Tasks.xml"));
    // The chain stops at the first file that cannot be read or written, so a true result means
    // that the folder is complete.
    return tasksXml.open(QIODevice::ReadOnly) && write(folder + QStringLiteral("/Tasks.xml"), tasksXml.readAll())
        && write(folder + QStringLiteral("/AddressSpace.json"), addressSpace())
        && write(folder + QStringLiteral("/Tasks/Tasks.txt"), "# Task file\n")
        && write(folder + QStringLiteral("/Tasks/Subscriptions.txt"), subscriptionFile(actions));
}

// The four trees the page builds for a loaded configuration, over its root.
qint64 buildTrees(CfgRoot *root)
{
    // The clock runs from before the first model is made until all trees are destroyed, so the
    // figure includes their teardown.
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QObject>> owned;
    const tagNodeReferenceType types[] = {NodeReferenceType_ItemTrigger, NodeReferenceType_ExpressionPlaceholder,
                                          NodeReferenceType_PreprocessingDestination,
                                          NodeReferenceType_VariablePlaceholder};
    for (tagNodeReferenceType type : types) {
        // Neither model nor delegate gets a parent. The owned list alone deletes them, together
        // with the view.
        auto *model = new TreeModel(QStringLiteral("ZAV Namespace"), type, false, nullptr);
        model->setMaskActionTypes(TreeActionMask);
        auto *delegate = new TreeModelItemDelegate(nullptr);
        auto *view = new ZAV_TreeViewWidget;
        view->showButtons(TreeActionMask);
        view->init(model, delegate);
        // The root is added only after the view is connected to its model, so the time includes
        // what the view does when the root arrives.
        model->addRootItem(root);
        owned.emplace_back(view);
        owned.emplace_back(delegate);
        owned.emplace_back(model);
    }
    // Destroys the trees before the clock is read; left to the end of the function, their
    // destruction would not be counted.
    owned.clear();
    return timer.nsecsElapsed();
}

struct Figures {
    int actions = 0;
    // The times are in nanoseconds, and 0 means not measured yet.
    qint64 bare = 0;
    qint64 open = 0;
    qint64 trees = 0;
    qint64 close = 0;
};

// Zero stands for no value so far: keeping 50 over 0 gives 50, then 40 gives 40, and a later 60
// leaves 40.
void keepBest(qint64 &kept, qint64 value)
{
    kept = kept ? std::min(kept, value) : value;
}

// Each call uses a new window, so no round profits from what an earlier window had loaded.
// Creating, starting and showing the window stay outside the timed part.
bool runOnce(const QString &folder, int actions, Figures &figures)
{
    auto *window = new ConfiguratorWindow;
    ConfiguratorOptions options;
    options.configurationFolder = QStringLiteral(ZAV_SOURCE_DIR "/examples");
    options.pluginsFolder = QStringLiteral(ZAV_PLUGINS_OUTPUT_DIR);
    window->start(options);
    window->resize(1200, 900);
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "the window does not show\n");
        return false;
    }
    Configurator *configurator = window->configurator();
    QWidget *page = configurator->page(0);
    // A missing page and a page without this table are handled alike, as a plug-in module that did
    // not load.
    auto *table = page ? page->findChild<ZAV_TableView *>(QStringLiteral("m_pZAV_CalculationEngineActionsTable")) : nullptr;
    if (!table) {
        std::fprintf(stderr, "the plug-in module did not load from %s\n", ZAV_PLUGINS_OUTPUT_DIR);
        return false;
    }

    PaintWatch watch(table->viewport());
    bool opened = false;
    // The result of openFolder() leaves the lambda through opened, since time() hands back the
    // duration. The time is stored before it is checked, but a failed check ends the program
    // before the figures are printed.
    keepBest(figures.open, watch.time([&] { opened = window->openFolder(folder); }));
    // The row count must match exactly, so the inactive actions have to appear in the table too. A
    // faster opening that lost rows would otherwise pass as a good figure.
    if (!opened || table->model()->rowCount() != actions) {
        std::fprintf(stderr, "%d of %d actions shown\n", table->model() ? table->model()->rowCount() : 0, actions);
        return false;
    }
    // Uses the root of the folder just opened, so it has to run before the window is deleted.
    keepBest(figures.trees, buildTrees(configurator->folder()->nodeContainer()->getCfgRoot()));

    QElapsedTimer timer;
    timer.start();
    // Closing and deleting are timed together, so the work of the destructors belongs to the
    // closing figure.
    window->close();
    delete window;
    keepBest(figures.close, timer.nsecsElapsed());
    return true;
}

bool run(int actions, Figures &figures)
{
    // The folder is removed when this object goes out of scope, on the early returns as well.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("configuration"));
    if (!writeFolder(folder, actions))
        return false;
    figures.actions = actions;
    // With 10 000 actions there are three openings and four bare reads, with 100 000 two openings
    // and three reads.
    const int runs = actions >= 100000 ? 2 : 3;
    qint64 fields = 0;
    // The bare reads come before the openings and the fastest one counts, so a slow first read of
    // the new file does not set the baseline.
    for (int i = 0; i < runs + 1; ++i)
        keepBest(figures.bare, SubscriptionFiles::bareRead(folder + QStringLiteral("/Tasks/Subscriptions.txt"), fields));
    for (int i = 0; i < runs; ++i) {
        if (!runOnce(folder, actions, figures))
            return false;
    }
    return true;
}

double ms(qint64 nanoseconds)
{
    return nanoseconds / 1e6;
}

const char *verdict(bool met)
{
    return met ? "met" : "missed";
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A text that is not a number becomes 0, the loop below does not run and the program ends with
    // 0. An argument of 50000 measures 10 000 actions only, as the next step would be 100 000.
    const int largest = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // Nothing may wait for a user: every message is printed and answered.
    CfgMessageBox::SetAnswerHandler([](const CfgMessageBox::Request &request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return QMessageBox::No;
    });
    ErrorReportDialog::SetAnswerHandler([](const QString &message, const QString &details, int) {
        std::fprintf(stderr, "error report: %s\n%s\n", qPrintable(message), qPrintable(details));
        return 0;
    });

    QList<Figures> results;
    for (int actions = 10000; actions <= largest; actions *= 10) {
        Figures figures;
        if (!run(actions, figures))
            return 1;
        results.append(figures);
        std::printf("%7d actions: bare read %8.1f ms, open and show %9.1f ms (%5.1fx bare; trees %7.1f ms, "
                    "%4.1f%% of it), close %8.1f ms (%4.2fx the opening)\n",
                    actions, ms(figures.bare), ms(figures.open), double(figures.open) / figures.bare,
                    ms(figures.trees), 100.0 * figures.trees / figures.open, ms(figures.close),
                    double(figures.close) / figures.open);
        // Shows the line at once even when the output goes to a pipe, because the next size can
        // take much longer.
        std::fflush(stdout);
    }
    // last() needs at least one entry.
    if (results.isEmpty())
        return 0;
    const Figures &last = results.last();
    // One pair above the factor makes this false for good. With a single size there is no pair to
    // compare and it stays true.
    bool grows = true;
    for (int i = 1; i < results.size(); ++i) {
        const Figures &a = results.at(i - 1);
        const Figures &b = results.at(i);
        const double factor = double(b.open) / a.open;
        grows = grows && factor <= 11.0;
        std::printf("%7d -> %7d actions: open and show %5.1fx, close %5.1fx, bare read %5.1fx the time\n", a.actions,
                    b.actions, factor, double(b.close) / a.close, double(b.bare) / a.bare);
    }
    // The first and the last target are judged at the largest count only. A bare read of 40 ms and
    // an opening of 500 ms give 12.5x, which is met.
    std::printf("targets: open and show within 15x the bare read (%s at %d actions); 10x the actions at most 11x "
                "the time (%s); close within 0.5x the opening (%s at %d actions)\n",
                verdict(double(last.open) / last.bare <= 15.0), last.actions, verdict(grows),
                verdict(double(last.close) / last.open <= 0.5), last.actions);
    return 0;
}
