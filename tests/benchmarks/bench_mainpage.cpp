// The main page's commands on the whole table, with 10 000 and with 100 000 actions loaded and
// shown: select all and toggle, the engine switch off and on, select all and delete. Each is
// timed until the table has painted again, and set against loading and showing the same
// actions (the bare baseline: reading the file, the table model, the first paint). Target: 10x
// the actions take at most 11x the time.
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <widgetlib/zav_tableview.h>

#include "core/calculationengineaction.h"
#include "pagefixture.h"
#include "plugin/zav_calculationengineplugingui.h"

#include "paintwatch.h"

namespace {

// Action lines spread over the example's triggers: timers, the variable trigger and item
// triggers of their own; every seventh action is inactive.
QStringList actionLines(int count)
{
    const QString triggers[] = {QStringLiteral("Timer_1s"), QStringLiteral("Timer_Shift"),
                                QStringLiteral("HighTemperature"), QStringLiteral("PLC1.Line1.Pressure_Default")};
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        lines << QStringLiteral("PROCESSING\tAction_%1\t%2\tAlways\tMathematicalFunctions\t"
                                "(@PLC1.Line1.Temperature@ + @PLC1.Line1.Pressure@) / 2\tMediumResolution\t"
                                "Server1.Result_Default\tR8\tDestinationSupportBad_On\t1033\tutc\t\t%3\t")
                     .arg(i + 1)
                     .arg(i % 7 ? QStringLiteral("Active") : QStringLiteral("Inactive"))
                     .arg(triggers[i % 4]);
    }
    return lines;
}

enum Step { Load, Toggle, SwitchOff, SwitchOn, Delete, StepCount };
const char *const StepNames[] = {"load and show (baseline)", "select all, toggle", "engine switch off",
                                 "engine switch on", "select all, delete"};

// One round on a fresh page: every step once, in order.
bool measure(int count, std::vector<qint64> (&samples)[StepCount])
{
    PageFixture fixture;
    fixture.setActionLines(actionLines(count));
    QElapsedTimer timer;
    timer.start();
    if (!fixture.load())
        return false;
    QCoreApplication::processEvents();
    samples[Load].push_back(timer.nsecsElapsed());
    if (fixture.page->getTableModel()->rowCount() != count) {
        std::printf("%d of %d actions loaded\n", fixture.page->getTableModel()->rowCount(), count);
        return false;
    }

    ZAV_TableView *table = fixture.table();
    ZAV_CalculationEnginePluginGui *page = fixture.page;
    auto *engineSwitch = page->findChild<QGroupBox *>(QStringLiteral("m_pActivateCalculationEngineGroupBox"));
    MessageAnswers yes(QMessageBox::Yes);
    PaintWatch watch(table->viewport());

    samples[Toggle].push_back(watch.time([&] {
        table->selectAll();
        page->toggleActivateStateHandler();
    }));
    samples[SwitchOff].push_back(watch.time([&] { QTest::keyClick(engineSwitch, Qt::Key_Space); }));
    samples[SwitchOn].push_back(watch.time([&] { QTest::keyClick(engineSwitch, Qt::Key_Space); }));
    if (!page->isEngineActive()) {
        std::printf("the engine switch did not come back on\n");
        return false;
    }
    samples[Delete].push_back(watch.time([&] {
        table->selectAll();
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("m_pDeletePushButton")), Qt::LeftButton);
    }));
    if (page->getTableModel()->rowCount() != 0 || !page->getTaskSettings()->getActions().isEmpty()) {
        std::printf("delete left actions behind\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    const int small = 10000;
    const int large = 100000;

    std::vector<qint64> smallSamples[StepCount];
    std::vector<qint64> largeSamples[StepCount];
    for (int round = 0; round < rounds; ++round) {
        if (!measure(small, smallSamples) || !measure(large, largeSamples))
            return 1;
    }

    std::printf("main page commands, %d rounds (medians)\n", rounds);
    std::printf("%-26s %11s %11s %8s %14s %14s\n", "", "10 000", "100 000", "ratio", "of load 10k", "of load 100k");
    const double smallLoad = medianMs(smallSamples[Load]);
    const double largeLoad = medianMs(largeSamples[Load]);
    for (int step = 0; step < StepCount; ++step) {
        const double smallMs = medianMs(smallSamples[step]);
        const double largeMs = medianMs(largeSamples[step]);
        std::printf("%-26s %8.1f ms %8.1f ms %8.2f %14.2f %14.2f%s\n", StepNames[step], smallMs, largeMs,
                    largeMs / smallMs, smallMs / smallLoad, largeMs / largeLoad,
                    step == Load ? "" : "   (target ratio <= 11)");
    }
    return 0;
}
