// Loading, writing and releasing the preprocessing section of subscription files with
// 1 000, 10 000 and 100 000 actions, against a bare read of the same file (releasing against
// the load).
//   bench_tasksettings [largest action count]

#include "core/calculationengineaction.h"
#include "core/calculationenginetasksettings.h"

#include <configlib/addressspaceloader.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>
#include <interfaces/zav_cfg_coreinterface.h>
#include <tasklib/taskhandler.h>

#include "subscriptionfiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The address space and the action lines are both built from these counts: indexes are taken
// modulo them, so an action can only name a tag or timer that was generated.
const int SourceCount = 200;
const int DestinationCount = 200;
const int TimerCount = 10;

class BenchCore : public ZAV_CFG_CoreInterface
{
public:
    void notifyConfigurationChanged() override {}
    tagEnumStatusCode getConfigurationFolderName(QString &) override { return EnumStatusCode_Bad; }
    tagEnumStatusCode getNodeContainer(ZAV_CFG_NodeContainer *&) override { return EnumStatusCode_Bad; }
    tagEnumStatusCode registerTaskSettings(TaskSettings *) override { return EnumStatusCode_Good; }
    tagEnumStatusCode getTaskHandler(TaskHandler *&handler) override
    {
        handler = m_handler;
        return handler ? EnumStatusCode_Good : EnumStatusCode_Bad;
    }
    void setStatusText(const QString &) override {}
    void notifyActionChanged() override {}

    // Not owned. It must be set before loading, since getTaskHandler answers Bad while it is null.
    TaskHandler *m_handler = nullptr;
};

// Three-digit padding has to match the names in addressSpace: index 7 gives Plant.Sources.S007,
// the path of tag S007 under Plant and Sources.
QString source(int index)
{
    return QStringLiteral("Plant.Sources.S%1").arg(index, 3, 10, QLatin1Char('0'));
}

QString destination(int index)
{
    return QStringLiteral("Plant.Results.D%1").arg(index, 3, 10, QLatin1Char('0'));
}

QByteArray addressSpace()
{
    QStringList sources;
    for (int i = 0; i < SourceCount; ++i)
        sources << QStringLiteral(R"({ "name": "S%1", "kind": "tag", "type": "R8", "access": 3 })").arg(i, 3, 10, QLatin1Char('0'));
    QStringList destinations;
    // Destinations whose index divides by 3 are strings, the others R8: D003 is String, D004 is
    // R8. subscriptionFile applies the same test to its target, so the type in an action line
    // agrees with the tag.
    for (int i = 0; i < DestinationCount; ++i)
        destinations << QStringLiteral(R"({ "name": "D%1", "kind": "tag", "type": "%2", "access": 3 })")
                            .arg(i, 3, 10, QLatin1Char('0'))
                            .arg(i % 3 == 0 ? QStringLiteral("String") : QStringLiteral("R8"));
    return QStringLiteral(R"({ "dataSources": [ { "name": "Plant", "children": [
        { "name": "Sources", "kind": "node", "access": 255, "children": [ %1 ] },
        { "name": "Results", "kind": "node", "access": 255, "children": [ %2 ] } ] } ] })")
        .arg(sources.join(QStringLiteral(", ")), destinations.join(QStringLiteral(", ")))
        .toUtf8();
}

// Builds the file text in memory: the common part, then one line of 15 tab-separated fields per
// action. Everything derives from the index, so equal counts give identical files and the runs
// stay comparable.
QString subscriptionFile(int actions)
{
    static const char *const operations[] = {"MathematicalFunctions", "LogicalFunctions", "DatatypeConversions",
                                             "LuaEngine", "BinaryFunctions", "StringFunctions", "LimitFunctions",
                                             "ComplexOrCombinedFunctions"};
    QString text;
    text.reserve(actions * 200 + 4096);
    text += SubscriptionFiles::commonPart(TimerCount);
    for (int i = 0; i < actions; ++i) {
        // Even actions are triggered by an item, odd ones by a timer, and each fourth uses the
        // Fast subscription. Action 30 gets Plant.Sources.S010_Default, as 210 % 200 is 10; action
        // 3 gets Timer_3.
        const QString subscription = i % 4 == 0 ? QStringLiteral("Fast") : QStringLiteral("Default");
        const bool itemTrigger = i % 2 == 0;
        const QString trigger = itemTrigger ? source((i * 7) % SourceCount) + QLatin1Char('_') + subscription
                                            : QStringLiteral("Timer_%1").arg(i % TimerCount);
        // 13 shares no factor with 200, so any 200 consecutive actions write to 200 different
        // destinations. Action 16 goes to D008, as 208 % 200 is 8.
        const int target = (i * 13) % DestinationCount;
        // The second source wraps round: action 199 reads S199 and S000 and multiplies by 5, the
        // remainder of 199 by 97.
        const QString expression = QStringLiteral("(@%1@ + @%2@) * %3")
                                       .arg(source(i % SourceCount), source((i + 1) % SourceCount))
                                       .arg(i % 97);
        // The order of the fields is the file format. The differing divisors mix the options
        // across the lines, and the empty last field leaves a tab at the end of the line.
        QStringList fields{QStringLiteral("PROCESSING"),
                           QStringLiteral("Action_%1").arg(i, 6, 10, QLatin1Char('0')),
                           i % 10 == 9 ? QStringLiteral("Inactive") : QStringLiteral("Active"),
                           QStringLiteral("Always"),
                           QLatin1String(operations[i % 8]),
                           expression,
                           i % 3 ? QStringLiteral("MediumResolution") : QStringLiteral("HighResolution"),
                           destination(target) + QLatin1Char('_') + subscription,
                           target % 3 == 0 ? QStringLiteral("String") : QStringLiteral("R8"),
                           i % 5 ? QStringLiteral("DestinationSupportBad_On") : QStringLiteral("DestinationSupportBad_Off"),
                           i % 2 ? QStringLiteral("1033") : QStringLiteral("1031"),
                           i % 7 ? QStringLiteral("utc") : QStringLiteral("local"),
                           i % 11 ? QString() : QStringLiteral("YYYY-mm-dd HH:MM:SS"),
                           trigger,
                           QString()};
        // Inactive actions carry this prefix. They still count as actions: runOnce expects the
        // loaded number to equal the full count, these included.
        if (i % 10 == 9)
            text += QStringLiteral("#!");
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

// Times are in nanoseconds. Zero means not measured yet, so the first sample replaces it instead
// of winning as the minimum.
struct Figures {
    int actions = 0;
    qint64 bare = 0;
    qint64 load = 0;
    qint64 write = 0;
    qint64 clear = 0;
};

double ms(qint64 nanoseconds)
{
    return nanoseconds / 1e6;
}

// Loads, writes and releases once; the figures keep the best times seen.
bool runOnce(const QString &path, int actions, Figures &figures)
{
    CfgRoot *root = nullptr;
    Error error;
    if (!StatusCode_IsGood(AddressSpaceLoader::loadData(addressSpace(), QStringLiteral("bench.json"), root, error))) {
        std::fprintf(stderr, "address space: %s\n", qPrintable(error.getText()));
        return false;
    }
    // Declared before the handler and the settings, so the tree is destroyed after both of them on
    // every return path.
    std::unique_ptr<CfgRoot> rootOwner(root);
    TaskHandler handler(root);
    BenchCore core;
    core.m_handler = &handler;
    // Held on the heap so that the release can be timed by itself with reset().
    auto settings = std::make_unique<CalculationEngineTaskSettings>();

    QElapsedTimer timer;
    timer.start();
    // The load figure covers both passes over the file: the handler's parse, then the settings'
    // own load, which runs only if the parse succeeded.
    tagEnumStatusCode status = handler.parseSubscription(path, error, false);
    if (StatusCode_IsGood(status))
        status = settings->loadActionFile(&core, path, error, false);
    const qint64 load = timer.nsecsElapsed();
    // Comparing the count keeps a load that reports success but drops actions from passing as a
    // fast one.
    if (!StatusCode_IsGood(status) || settings->getActions().size() != actions) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(error.getText()));
        return false;
    }

    timer.restart();
    QString section;
    // The section is only assembled in a string, so the write figure holds serialization and
    // appending but no disk access.
    settings->getFileHeader(section);
    for (Action *action : settings->getSerializableActions()) {
        QString line;
        if (!StatusCode_IsGood(action->serialize(line))) {
            std::fprintf(stderr, "serialize failed\n");
            return false;
        }
        section += line;
    }
    const qint64 write = timer.nsecsElapsed();

    timer.restart();
    settings.reset();
    const qint64 clear = timer.nsecsElapsed();

    // With samples 40, 35 and 50 the kept value goes 40, 35, 35.
    auto best = [](qint64 &kept, qint64 value) { kept = kept ? std::min(kept, value) : value; };
    best(figures.load, load);
    best(figures.write, write);
    best(figures.clear, clear);
    return true;
}

// Best of a few runs for each figure: the machine may be busy with other work.
bool run(int actions, Figures &figures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Subscriptions.txt"));
    {
        // The inner block closes the file, which flushes its buffer, before anything reads it
        // back.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(subscriptionFile(actions).toUtf8());
    }

    figures.actions = actions;
    // From 100 000 actions on there are 2 timed loads, below that 3. The bare read gets one more
    // round than the loads.
    const int runs = actions >= 100000 ? 2 : 3;
    qint64 fields = 0;
    for (int i = 0; i < runs + 1; ++i) {
        const qint64 bare = SubscriptionFiles::bareRead(path, fields);
        figures.bare = figures.bare ? std::min(figures.bare, bare) : bare;
    }
    for (int i = 0; i < runs; ++i) {
        if (!runOnce(path, actions, figures))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is no number becomes 0; like any value below 1000, it runs no size and prints
    // nothing.
    const int largest = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    QList<Figures> results;
    // Sizes go up tenfold from 1000, so an argument of 50000 measures 1000 and 10 000.
    for (int actions = 1000; actions <= largest; actions *= 10) {
        Figures figures;
        if (!run(actions, figures))
            return 1;
        results.append(figures);
        std::printf("%7d actions: bare read %9.1f ms, load %9.1f ms (%5.1fx bare), write section %8.1f ms, "
                    "release %8.1f ms (%4.2fx the load)\n",
                    actions, ms(figures.bare), ms(figures.load), double(figures.load) / figures.bare,
                    ms(figures.write), ms(figures.clear), double(figures.clear) / figures.load);
        // Shows each size as soon as it is done, even when the output goes to a pipe and would be
        // buffered.
        std::fflush(stdout);
    }
    for (int i = 1; i < results.size(); ++i) {
        const Figures &a = results.at(i - 1);
        const Figures &b = results.at(i);
        std::printf("%7d -> %7d actions: load %5.1fx, write %5.1fx, release %5.1fx, bare read %5.1fx the time\n",
                    a.actions, b.actions, double(b.load) / a.load, double(b.write) / a.write,
                    double(b.clear) / a.clear, double(b.bare) / a.bare);
    }
    if (!results.isEmpty()) {
        const Figures &last = results.last();
        // Compares one figure between neighbouring sizes, skipping pairs whose smaller size is
        // below from. A load going from 40 to 500 ms is 12.5x and misses a limit of 12. With no
        // pair to compare, as after a single size, the answer is "met".
        auto grows = [&](qint64 Figures::*figure, double limit, int from) {
            for (int i = 1; i < results.size(); ++i) {
                const Figures &a = results.at(i - 1);
                if (a.actions >= from && double(results.at(i).*figure) / a.*figure > limit)
                    return "missed";
            }
            return "met";
        };
        std::printf("targets: load within 20x the bare read (%s at %d actions); 10x the actions at most 12x the "
                    "load time (%s)\n",
                    double(last.load) / last.bare <= 20.0 ? "met" : "missed", last.actions, grows(&Figures::load, 12.0, 0));
        std::printf("targets: release within 0.5x the load (%s at %d actions); 10 000 -> 100 000 actions at most "
                    "11x the release time (%s)\n",
                    double(last.clear) / last.load <= 0.5 ? "met" : "missed", last.actions,
                    grows(&Figures::clear, 11.0, 10000));
    }
    // Missed targets are only printed; the exit code is 1 just when a run fails.
    return 0;
}
