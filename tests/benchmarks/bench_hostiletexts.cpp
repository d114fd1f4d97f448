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

// Odd, so that there is one middle sample: 5 / 2 gives index 2 of the five sorted times.
constexpr int Rounds = 5;
// A multiple of the checker's time limit, not a number of milliseconds.
constexpr double Target = 50.0;

template<class Checker>
double holdMilliseconds(const char *text)
{
    // Each hold gets a new checker, built before the clock starts, so nothing an earlier text left
    // in the Lua state can change the result.
    auto checker = std::make_unique<Checker>();
    const auto start = Clock::now();
    // The answer is ignored, since only the time counts and a hostile text may well fail.
    checker->evaluate(QString::fromUtf8(text));
    // Destruction belongs to the hold: closing a Lua state frees all its objects and runs pending
    // finalizers, which can take long after the evaluation itself has ended.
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

// Globals built up keystroke by keystroke, then a hostile text: the worst
// hold of any of these evaluations, the last one with the destruction.
struct PreparedText {
    const char *name;
    // Run steps times in the same checker before text is run once.
    const char *step;
    int steps;
    const char *text;
};

// Each step begins with a form such as g = g or {}, so it extends what the previous step left in
// the globals. If no step is cut short, 60 steps of 10 000 make 600 000 tables, and 16 steps of 4
// make 64 strings of 262 080 bytes, close to 16 MiB.
const PreparedText PreparedTexts[] = {
    {"weak-keyed chain over keystrokes",
     "e = e or setmetatable({}, {__mode = 'k'}) last = last or {} first = first or last "
     "for i = 1, 3000 do local k = {} e[last] = k last = k end return 1",
     20, "collectgarbage() return 1"},
    {"many tables over keystrokes, then collections",
     "g = g or {} for i = 1, 10000 do g[#g + 1] = {} end return #g", 60,
     "while true do collectgarbage() end return 1"},
    {"many tables over keystrokes, then nested traceback handlers",
     "g = g or {} for i = 1, 10000 do g[#g + 1] = {} end return #g", 60,
     "local function f(n) if n == 0 then while true do end end xpcall(f, debug.traceback, n - 1) end "
     "f(150) return 1"},
    {"large strings over keystrokes, then comparisons",
     "s = s or {} for i = 1, 4 do s[#s + 1] = string.rep('a', 2^18 - 64) end return #s", 16,
     "local a, b = s[1], s[2] .. '' while true do local x = a < b, a == b end return 1"},
    {"large strings over keystrokes, then conversions",
     "s = s or {} for i = 1, 4 do s[#s + 1] = string.rep('1', 2^18 - 64) end return #s", 16,
     "while true do for i = 1, #s do local x = s[i] + 0 end end return 1"},
};

double preparedHold(const PreparedText &prepared)
{
    // One checker serves all steps, because the globals have to survive from one evaluation to the
    // next.
    auto checker = std::make_unique<CalculationEngineLuaEngineExpression>();
    double worst = 0;
    for (int step = 0; step < prepared.steps; ++step) {
        // Each step is timed by itself and only the longest is kept. Steps of 2, 5 and 3 ms give 5
        // and not 10, as the GUI thread is free between keystrokes.
        const auto start = Clock::now();
        checker->evaluate(QString::fromUtf8(prepared.step));
        worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // The last text is timed together with the destruction of everything the steps piled up, and
    // it can still be shorter than the worst step.
    const auto start = Clock::now();
    checker->evaluate(QString::fromUtf8(prepared.text));
    checker.reset();
    return std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}

// Each round builds its globals from nothing in a checker of its own, and the median is taken over
// the worst hold of each round.
double typicalPreparedHold(const PreparedText &prepared)
{
    std::vector<double> times;
    for (int round = 0; round < Rounds; ++round)
        times.push_back(preparedHold(prepared));
    std::sort(times.begin(), times.end());
    return times[Rounds / 2];
}

struct Result {
    double milliseconds;
    // The pointers are stored without a copy, so the names must outlive the list of results.
    // String literals do.
    const char *kind;
    const char *name;
};

// Adds one result per hostile text for the given kind of checker, so the kinds can be sorted
// together later.
template<class Checker>
void measure(const char *kind, std::vector<Result> &results)
{
    for (const HostileText &text : HostileTexts)
        results.push_back({typicalHold<Checker>(text.text), kind, text.name});
}

} // namespace

int main()
{
    // The divisor is a floating-point number, so a limit that is not a whole number of
    // milliseconds keeps its fraction.
    const double limit = CalculationEngineExpression::TimeLimitMicroseconds / 1000.0;
    // Measured by the same function as the hostile texts, so the ratio to it compares like with
    // like, including the destruction.
    const double loop = typicalHold<CalculationEngineLuaEngineExpression>("while true do end return 1");

    std::vector<Result> results;
    measure<CalculationEngineMathematicalExpression>("mathematical", results);
    measure<CalculationEngineLogicalExpression>("logical", results);
    measure<CalculationEngineConversionExpression>("conversion", results);
    measure<CalculationEngineLuaEngineExpression>("lua engine", results);
    // These texts run in the Lua engine checker only, as preparedHold() creates no other kind.
    for (const PreparedText &prepared : PreparedTexts)
        results.push_back({typicalPreparedHold(prepared), "prepared", prepared.name});
    // Longest first: the table shows the top of this order and the verdict takes the front. The
    // prepared texts alone already keep the list from being empty, which front() needs.
    std::sort(results.begin(), results.end(),
              [](const Result &a, const Result &b) { return a.milliseconds > b.milliseconds; });

    std::printf("plain endless loop: %.2f ms, %.1f x the limit\n\n", loop, loop / limit);
    std::printf("%-12s %-48s %9s %9s %9s\n", "checker", "text", "ms", "x limit", "x loop");
    // Prints at most 15 rows; the verdict below still covers all results, because the worst is
    // among the rows shown.
    for (size_t i = 0; i < results.size() && i < 15; ++i) {
        const Result &r = results[i];
        std::printf("%-12s %-48s %9.2f %9.1f %9.1f\n", r.kind, r.name, r.milliseconds, r.milliseconds / limit,
                    r.milliseconds / loop);
    }
    const Result &worst = results.front();
    // With a limit of 1 ms, a worst hold of 42 ms gives 42 and passes, while 60 ms gives 60 and is
    // missed.
    const double ratio = worst.milliseconds / limit;
    std::printf("\nworst hold over %zu runs: %.2f ms = %.1f x the limit (target %.0f x) %s\n", results.size(),
                worst.milliseconds, ratio, Target, ratio <= Target ? "ok" : "MISSED");
    // The exit code depends on the worst hold alone; the plain loop serves for comparison and has
    // no target.
    return ratio <= Target ? 0 : 1;
}
