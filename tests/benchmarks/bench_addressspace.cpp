// Reading address spaces of 10 000 and 100 000 tags, as siblings and in a tree of depth 20,
// against a bare QJsonDocument::fromJson of the same file; and reading a common part with an
// ITEM line per tag against a bare read of its lines.
//   bench_addressspace [largest tag count]

#include <configlib/addressspaceloader.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>
#include <tasklib/taskhandler.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Counts the level of the tags too: tree() nests at most 19 nodes, and the tags in the innermost
// one are the 20th level below the data source.
const int Depth = 20;
const int TagsPerLevel = 5;

QString tag(int index)
{
    // Padded to six digits, so index 42 becomes T000042. The item ids built below must use the
    // same format to match these names.
    return QStringLiteral(R"({ "name": "T%1", "kind": "tag", "type": "R8", "access": 3 })").arg(index, 6, 10, QLatin1Char('0'));
}

QString wrap(const QString &children)
{
    return QStringLiteral(R"({ "dataSources": [ { "name": "Plant", "children": [ %1 ] } ] })").arg(children);
}

// Every tag a child of the data source.
QByteArray siblings(int tags, QStringList &itemIds)
{
    // Ids are appended in the order of the tags, so the caller passes an empty list.
    QStringList entries;
    for (int i = 0; i < tags; ++i) {
        entries << tag(i);
        itemIds << QStringLiteral("Plant.T%1").arg(i, 6, 10, QLatin1Char('0'));
    }
    return wrap(entries.join(QStringLiteral(",\n"))).toUtf8();
}

// Chains of nested nodes 20 levels deep, with a few tags on every level.
QByteArray tree(int tags, QStringList &itemIds)
{
    QStringList chains;
    // Runs on across all chains, so every tag number is used once. A full chain holds 19 * 5 = 95
    // tags; 10 000 tags take 105 full chains and a last one with 25.
    int next = 0;
    for (int chain = 0; next < tags; ++chain) {
        // Grows along with the nesting and must spell the node names given further down. In chain
        // 0 the third level starts with Plant.C0.N0.N1.T000010.
        QString path = QStringLiteral("Plant.C%1").arg(chain);
        QStringList levels;
        for (int level = 0; level < Depth - 1 && next < tags; ++level) {
            QStringList entries;
            for (int i = 0; i < TagsPerLevel && next < tags; ++i) {
                entries << tag(next);
                itemIds << path + QStringLiteral(".T%1").arg(next, 6, 10, QLatin1Char('0'));
                ++next;
            }
            levels << entries.join(QStringLiteral(",\n"));
            path += QStringLiteral(".N%1").arg(level);
        }
        // Innermost level first: each level's node holds the next one.
        QString text;
        for (int level = levels.size() - 1; level >= 0; --level) {
            // The comma is added only if there is an inner node. It always follows a tag, because
            // a level is begun only while tags are left.
            const QString inner = text.isEmpty() ? QString() : QStringLiteral(",\n") + text;
            // The outermost node carries the chain's number. The node at level 1 is N0, because
            // the path gained that part after level 0.
            const QString name = level == 0 ? QStringLiteral("C%1").arg(chain) : QStringLiteral("N%1").arg(level - 1);
            text = QStringLiteral(R"({ "name": "%1", "kind": "node", "children": [ %2%3 ] })").arg(name, levels.at(level), inner);
        }
        chains << text;
    }
    return wrap(chains.join(QStringLiteral(",\n"))).toUtf8();
}

QString commonPart(const QStringList &itemIds)
{
    // The ITEM lines name the subscription Default, which these first lines define.
    QString text = QStringLiteral("DEFAULTS\tDefault\tAlways\t1033\nSUBSCRIPTION\tDefault\t1000\nCONDITION\tAlways\tAlways\n");
    for (const QString &id : itemIds)
        text += QStringLiteral("ITEM\t") + id + QStringLiteral("\tDefault\n");
    return text;
}

// One run's time, -1 when it failed; after() runs untimed.
qint64 timed(const std::function<bool()> &run, const std::function<void()> &after = {})
{
    QElapsedTimer timer;
    timer.start();
    const bool ok = run();
    // Read before after() runs, so that cleaning up does not count.
    const qint64 elapsed = timer.nsecsElapsed();
    if (after)
        after();
    return ok ? elapsed : -1;
}

// The best of a few runs: the machine may be busy with other work.
qint64 best(int runs, const std::function<bool()> &run)
{
    // Zero means no run yet. The first failed run ends the series with -1, and no time is reported
    // for it.
    qint64 fastest = 0;
    for (int i = 0; i < runs; ++i) {
        const qint64 elapsed = timed(run);
        if (elapsed < 0)
            return -1;
        fastest = fastest ? std::min(fastest, elapsed) : elapsed;
    }
    return fastest;
}

// Times are the best ones in nanoseconds: bare and load for the JSON data, bareLines and items for
// the common part.
struct Figures {
    int tags = 0;
    qint64 bare = 0;
    qint64 load = 0;
    qint64 bareLines = 0;
    qint64 items = 0;
};

double ms(qint64 nanoseconds)
{
    return nanoseconds / 1e6;
}

bool measure(const QByteArray &json, const QStringList &itemIds, const QString &folder, Figures &figures)
{
    // The best of many runs, as many for each size: other work on the machine skews single runs.
    const int runs = 15;
    figures.tags = itemIds.size();
    // Bare read and loader take turns, so both see the machine in the same state.
    for (int i = 0; i < runs; ++i) {
        // Kept outside the timed function, so that freeing the parsed document falls into the
        // untimed part.
        QJsonDocument document;
        const qint64 bare = timed([&] { return !(document = QJsonDocument::fromJson(json)).isNull(); },
                                  [&] { document = QJsonDocument(); });
        // Reset for every run, so that the delete below does nothing if the loader left the
        // pointer alone.
        CfgRoot *loaded = nullptr;
        const qint64 load = timed(
            [&] {
                Error error;
                if (StatusCode_IsGood(AddressSpaceLoader::loadData(json, QStringLiteral("bench.json"), loaded, error)))
                    return true;
                std::fprintf(stderr, "address space: %s\n", qPrintable(error.getText()));
                return false;
            },
            [&] { delete loaded; });
        if (bare < 0 || load < 0)
            return false;
        figures.bare = figures.bare ? std::min(figures.bare, bare) : bare;
        figures.load = figures.load ? std::min(figures.load, load) : load;
    }
    // Loads once more, untimed, because the runs above deleted their results and the task handlers
    // below need a root. It lives until the end of this function.
    CfgRoot *loaded = nullptr;
    Error error;
    if (!StatusCode_IsGood(AddressSpaceLoader::loadData(json, QStringLiteral("bench.json"), loaded, error)))
        return false;
    std::unique_ptr<CfgRoot> root(loaded);

    const QString path = folder + QStringLiteral("/Subscriptions.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(commonPart(itemIds).toUtf8()) < 0)
        return false;
    // Closing writes out what is still buffered; both readers below open the file anew.
    file.close();
    const int lineRuns = 5;
    figures.bareLines = best(lineRuns, [&] {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream stream(&in);
        stream.setCodec("UTF-8");
        // The fields are split and counted so that the bare read does the least work a reader of
        // this format needs. A count of zero is a failure.
        int fields = 0;
        while (!stream.atEnd())
            fields += stream.readLine().split(QLatin1Char('\t')).size();
        return fields > 0;
    });
    figures.items = best(lineRuns, [&] {
        // A new handler for each run, so no items are left from the run before. Creating and
        // destroying it is part of the time.
        TaskHandler handler(root.get());
        Error error;
        if (!StatusCode_IsGood(handler.parseSubscription(path, error, false))) {
            std::fprintf(stderr, "common part: %s\n", qPrintable(error.getText()));
            return false;
        }
        return true;
    });
    return figures.bareLines >= 0 && figures.items >= 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int largest = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;

    // Collects both targets over all shapes and sizes. It decides only the last line printed, not
    // the exit code.
    bool met = true;
    for (int shape = 0; shape < 2; ++shape) {
        const char *name = shape == 0 ? "siblings" : "depth 20";
        QList<Figures> results;
        // Sizes grow tenfold up to the limit: 100000 gives two sizes, 50000 only the first.
        for (int tags = 10000; tags <= largest; tags *= 10) {
            QStringList itemIds;
            const QByteArray json = shape == 0 ? siblings(tags, itemIds) : tree(tags, itemIds);
            Figures figures;
            if (!measure(json, itemIds, dir.path(), figures))
                return 1;
            results.append(figures);
            const double ratio = double(figures.load) / figures.bare;
            // A loader time of 60 ms against 20 ms for fromJson is exactly 3 and still meets the
            // target.
            met = met && ratio <= 3.0;
            std::printf("%-8s %6d tags (%5.1f MB): fromJson %7.1f ms, loader %7.1f ms (%4.2fx, target 3x); "
                        "ITEM lines %7.1f ms (%4.2fx a bare read of them)\n",
                        name, tags, json.size() / 1e6, ms(figures.bare), ms(figures.load), ratio,
                        ms(figures.items), double(figures.items) / figures.bareLines);
            // Shows each result at once even when the output goes to a pipe, as the next size may
            // take long.
            std::fflush(stdout);
        }
        // Compares each size with the one before, so a single size prints nothing here. From 50 ms
        // to 520 ms is a growth of 10.4 for ten times the tags, within the limit of 11.
        for (int i = 1; i < results.size(); ++i) {
            const Figures &a = results.at(i - 1);
            const Figures &b = results.at(i);
            const double growth = double(b.load) / a.load;
            met = met && growth <= 11.0;
            std::printf("%-8s %6d -> %6d tags: loader %4.1fx the time (target at most 11x), fromJson %4.1fx, "
                        "ITEM lines %4.1fx\n",
                        name, a.tags, b.tags, growth, double(b.bare) / a.bare, double(b.items) / a.items);
        }
    }
    std::printf("targets: %s\n", met ? "met" : "missed");
    return 0;
}
