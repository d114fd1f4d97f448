// Starting the action wizard for a new action with 10 000 and with 100 000 actions:
// initializeWizardData, restart and showing page 23, against a bare set of the same names.
//   bench_actionwizard [rounds]

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdio>

#include "wizard/actionoverviewwizpg.h"
#include "wizard/actionwizard.h"
#include "wizardfixture.h"

namespace {

// Every name from Action_1 on is taken: the proposal has to pass all of them.
QStringList names(int count)
{
    // The names run from the highest number down: names(3) gives Action_3, Action_2, Action_1.
    QStringList list;
    list.reserve(count);
    for (int i = count; i >= 1; --i)
        list << QStringLiteral("Action_%1").arg(i);
    return list;
}

// Best times in nanoseconds for one list size. Zero stands for not measured yet, which keepBest()
// relies on.
struct Figures {
    qint64 bare = 0;
    qint64 start = 0;
};

void keepBest(qint64& kept, qint64 value)
{
    // The first value replaces the zero, later ones only if smaller: 900, then 700, then 800
    // leaves 700.
    kept = kept ? std::min(kept, value) : value;
}

bool measure(WizardFixture& fixture, const QStringList& actionNames, Figures& figures)
{
    QElapsedTimer timer;
    timer.start();
    QSet<QString> set;
    set.reserve(actionNames.size());
    for (const QString& name : actionNames)
        set.insert(name);
    // Looks up the first free name, which must be missing. The result goes into the return value,
    // so a wrong list fails the run.
    const bool found = set.contains(QStringLiteral("Action_%1").arg(actionNames.size() + 1));
    keepBest(figures.bare, timer.nsecsElapsed());

    ActionWizard* wizard = fixture.wizard;
    wizard->setWizardType(ActionWizard::WizardType_ActionProperties);
    // Restarted here so that choosing the wizard type is not part of the time.
    timer.restart();
    wizard->initializeWizardData(nullptr, actionNames);
    wizard->setTaskSettings(&fixture.settings);
    wizard->restart();
    wizard->show();
    // Handles the events that show() has queued, so their cost counts as well.
    QCoreApplication::processEvents();
    // Read before the checks below, which are not part of starting the wizard.
    const qint64 start = timer.nsecsElapsed();
    keepBest(figures.start, start);

    // With 10 000 names the wizard must stand on the settings page and propose Action_10001;
    // otherwise the time is worthless and main() stops.
    const bool proposed = wizard->currentId() == ActionWizard::ActionSettingsPage
        && wizard->getOverviewPage()->getActionName() == QStringLiteral("Action_%1").arg(actionNames.size() + 1);
    // Hidden again, so that show() has its full work to do in the next round.
    wizard->hide();
    return proposed && !found;
}

double ms(qint64 nanoseconds)
{
    return nanoseconds / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    // One wizard serves all rounds and sizes, so the times are those of starting it again. It
    // needs the QApplication above.
    WizardFixture fixture;
    const QList<int> sizes = {10000, 100000};
    QList<Figures> figures;
    QList<QStringList> lists;
    for (int size : sizes) {
        figures << Figures();
        lists << names(size);
    }
    // Sizes take turns, so a busy moment of the machine hits both.
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < sizes.size(); ++i) {
            if (!measure(fixture, lists.at(i), figures[i])) {
                std::fprintf(stderr, "the wizard did not propose Action_%d on page 23\n", sizes.at(i) + 1);
                return 1;
            }
        }
    }

    std::printf("%10s %12s %12s %10s\n", "actions", "bare ms", "wizard ms", "vs bare");
    for (int i = 0; i < sizes.size(); ++i)
        std::printf("%10d %12.3f %12.3f %10.1f\n", sizes.at(i), ms(figures.at(i).bare), ms(figures.at(i).start),
                    double(figures.at(i).start) / double(figures.at(i).bare));
    // Index 0 is the smaller list and index 1 the larger. Starts of 2 ms and 21 ms give 10.5,
    // within the target, which is printed but does not affect the exit code.
    const double ratio = double(figures.at(1).start) / double(figures.at(0).start);
    const double bareRatio = double(figures.at(1).bare) / double(figures.at(0).bare);
    std::printf("10x the actions: wizard %.1fx the time (target at most 11x), bare set %.1fx\n", ratio, bareRatio);
    return 0;
}
