#include "core/calculationengineconversionexpression.h"
#include "core/calculationenginelogicalexpression.h"
#include "core/calculationengineluaengineexpression.h"
#include "core/calculationenginemathematicalexpression.h"
#include "hostiletexts.h"
#include "luaprobe.h"

#include <QtTest>

#include <csignal>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// Turns a hang into a failure: the checker runs on this thread, so only a
// signal can end the wait.
const char *watchedText = nullptr;

void reportHang(int)
{
    static const char prefix[] = "Checker did not return from: ";
    ssize_t written = write(STDERR_FILENO, prefix, sizeof prefix - 1);
    if (watchedText)
        written = write(STDERR_FILENO, watchedText, std::strlen(watchedText));
    written = write(STDERR_FILENO, "\n", 1);
    (void)written;
    _exit(3);
}

class Watchdog
{
public:
    Watchdog(const char *text, unsigned seconds)
    {
        watchedText = text;
        std::signal(SIGALRM, reportHang);
        alarm(seconds);
    }
    ~Watchdog()
    {
        alarm(0);
        watchedText = nullptr;
    }
};

// Generous: the sanitizer build runs several times slower.
constexpr unsigned WatchdogSeconds = 30;

const char *const Kinds[] = {"mathematical", "logical", "conversion", "lua engine"};

std::unique_ptr<CalculationEngineExpression> makeChecker(int kind)
{
    switch (kind) {
    case 0:
        return std::make_unique<CalculationEngineMathematicalExpression>();
    case 1:
        return std::make_unique<CalculationEngineLogicalExpression>();
    case 2:
        return std::make_unique<CalculationEngineConversionExpression>();
    default:
        return std::make_unique<CalculationEngineLuaEngineExpression>();
    }
}

} // namespace

class TestHostileTexts : public QObject
{
    Q_OBJECT

private slots:
    void battery_data();
    void battery();
};

void TestHostileTexts::battery_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");

    for (int kind = 0; kind < 4; ++kind) {
        for (int index = 0; index < int(sizeof HostileTexts / sizeof HostileTexts[0]); ++index) {
            QTest::addRow("%s: %s", Kinds[kind], HostileTexts[index].name) << kind << index;
        }
    }
}

// Each text ends, the application goes on, the checker still checks, its
// destruction ends, and the next checker checks too.
void TestHostileTexts::battery()
{
    QFETCH(int, kind);
    QFETCH(int, index);
    const HostileText &hostile = HostileTexts[index];
    const QString outcome = QString::fromLatin1(hostile.outcome);
    const Watchdog watchdog(hostile.text, WatchdogSeconds);
    {
        auto checker = makeChecker(kind);
        const QString text = QString::fromLatin1(hostile.text);
        // A busy machine can make a text time out before it shows what it does.
        if (outcome == QLatin1String("valid")) {
            QVERIFY2(evaluateUnhurried(*checker, text), qPrintable(checker->getLastError()));
        } else if (outcome.contains(QLatin1String("timeout"))) {
            QVERIFY(!checker->evaluate(text));
            QVERIFY2(checker->getLastError().contains(outcome), qPrintable(checker->getLastError()));
        } else {
            const QString error = errorUnhurried(*checker, text);
            QVERIFY2(outcome.isEmpty() || error.contains(outcome), qPrintable(error));
        }
        QVERIFY(evaluateUnhurried(*checker, "1 + 1"));
    }
    auto next = makeChecker(kind);
    QVERIFY(evaluateUnhurried(*next, "1 + 1"));
}

QTEST_GUILESS_MAIN(TestHostileTexts)
#include "tst_hostiletexts.moc"
