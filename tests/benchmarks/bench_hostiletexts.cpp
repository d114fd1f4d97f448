// How long each hostile text holds the GUI thread, checker destruction
// included, in every checker kind; against the 1 ms limit and against a plain
// endless loop measured the same way.
#include "core/calculationengineconversionexpression.h"
#include "core/calculationenginelogicalexpression.h"
#include "core/calculationengineluaengineexpression.h"
#include "core/calculationenginemathematicalexpression.h"
#include "tests/core/hostiletexts.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Rounds = 5;
constexpr double Target = 50.0;

template<class Checker>
double holdMilliseconds(const char *text)
{
    auto checker = std::make_unique<Checker>();
    const auto start = Clock::now();
    checker->evaluate(QString::fromUtf8(text));
    checker.reset();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The median of a few rounds, so that one busy moment of the machine does not
// decide.
template<class Checker>
double typicalHold(const char *text)
{
    std::vector<double> times;
    for (int round = 0; round < Rounds; ++round)
        times.push_back(holdMilliseconds<Checker>(text));
    std::sort(times.begin(), times.end());
    return times[Rounds / 2];
}

struct Result {
    double milliseconds;
    const char *kind;
    const char *name;
};

template<class Checker>
void measure(const char *kind, std::vector<Result> &results)
{
    for (const HostileText &text : HostileTexts)
        results.push_back({typicalHold<Checker>(text.text), kind, text.name});
}

} // namespace

int main()
{
    const double limit = CalculationEngineExpression::TimeLimitMicroseconds / 1000.0;
    const double loop = typicalHold<CalculationEngineLuaEngineExpression>("while true do end return 1");

    std::vector<Result> results;
    measure<CalculationEngineMathematicalExpression>("mathematical", results);
    measure<CalculationEngineLogicalExpression>("logical", results);
    measure<CalculationEngineConversionExpression>("conversion", results);
    measure<CalculationEngineLuaEngineExpression>("lua engine", results);
    std::sort(results.begin(), results.end(),
              [](const Result &a, const Result &b) { return a.milliseconds > b.milliseconds; });

    std::printf("plain endless loop: %.2f ms, %.1f x the limit\n\n", loop, loop / limit);
    std::printf("%-12s %-40s %9s %9s %9s\n", "checker", "text", "ms", "x limit", "x loop");
    for (size_t i = 0; i < results.size() && i < 15; ++i) {
        const Result &r = results[i];
        std::printf("%-12s %-40s %9.2f %9.1f %9.1f\n", r.kind, r.name, r.milliseconds, r.milliseconds / limit,
                    r.milliseconds / loop);
    }
    const Result &worst = results.front();
    const double ratio = worst.milliseconds / limit;
    std::printf("\nworst hold over %zu texts: %.2f ms = %.1f x the limit (target %.0f x) %s\n", results.size(),
                worst.milliseconds, ratio, Target, ratio <= Target ? "ok" : "MISSED");
    return ratio <= Target ? 0 : 1;
}
