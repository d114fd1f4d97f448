// Compares the expression checker with a bare Lua state: evaluation of a
// typical mathematical expression and construction of each checker.
#include "core/calculationengineconversionexpression.h"
#include "core/calculationenginelogicalexpression.h"
#include "core/calculationengineluaengineexpression.h"
#include "core/calculationenginemathematicalexpression.h"
#include "core/scriptfunctions.h"

#include <lua.hpp>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// Times the expression checkers against bare Lua states and turns the ratios into an exit code.
// main() evaluates the expression once untimed, so a text that fails ends the program with 2
// before anything is measured. It then gives a bare state the script functions the expression
// calls, and compare() runs both sides in turn. construction() repeats the comparison for building
// and destroying a checker. report() prints each ratio and counts the misses in failures, which
// decides between exit code 0 and 1.
const char Expression[] = "sqrt(placeholder(\"Plant.Tank1.Level\") * 2.5) + "
                          "mod(placeholder(\"Plant.Tank2.Level\"), 7) - "
                          "log(placeholder(\"Plant.Pump.Speed\") + 1) / 3";

using Clock = std::chrono::steady_clock;

// Reads the clock only around the whole batch, so its own cost is spread over the calls. The
// result is the mean of one batch and calls must be above zero, because it is the divisor.
double nanosecondsPerCall(int calls, const std::function<void()> &body)
{
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i)
        body();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / calls;
}

// Best of many rounds, the two sides taking turns so that the load of the
// machine hits both alike. Answers checker and bare time per call.
std::pair<double, double> compare(int calls, const std::function<void()> &checker,
                                  const std::function<void()> &bare)
{
    // Larger than any real time, so the first round always replaces it.
    double bestChecker = 1e300;
    double bestBare = 1e300;
    for (int round = 0; round < 15; ++round) {
        // The minimum is kept because interruptions can only add time to a batch.
        bestChecker = std::min(bestChecker, nanosecondsPerCall(calls, checker));
        bestBare = std::min(bestBare, nanosecondsPerCall(calls, bare));
    }
    return {bestChecker, bestBare};
}

// The caller owns the state and must pass it to lua_close().
lua_State *bareState()
{
    lua_State *state = luaL_newstate();
    luaL_openlibs(state);
    return state;
}

int failures = 0;

// A ratio equal to the target still passes: 3000 ns against 2000 ns gives 1.5, which is ok for a
// target of 1.5.
void report(const char *what, double checker, double bare, double target)
{
    const double ratio = checker / bare;
    std::printf("%-38s %10.0f ns  bare %10.0f ns  ratio %5.2f  (target %.1f) %s\n", what, checker, bare, ratio,
                target, ratio <= target ? "ok" : "MISSED");
    if (ratio > target)
        ++failures;
}

template<class Checker>
void construction(const char *name)
{
    // The checker dies at the end of each lambda call, so destruction is timed along with
    // construction. The bare side closes its state for the same reason.
    const auto times = compare(
        100, [] { Checker checker; }, [] { lua_close(bareState()); });
    report(name, times.first, times.second, 2.0);
}

} // namespace

int main()
{
    CalculationEngineMathematicalExpression checker;
    const QString text = QString::fromLatin1(Expression);
    if (!checker.evaluate(text)) {
        std::printf("expression failed: %s\n", qPrintable(checker.getLastError()));
        return 2;
    }

    lua_State *bare = bareState();
    // The expression calls these functions as globals, whereas the standard libraries keep their
    // sqrt and log inside the math table. Without the registration the bare chunk would fail
    // instead of doing the same work.
    for (const auto &function : {std::make_pair("placeholder", ScriptFunctions::mathematicalPlaceholder),
                                 std::make_pair("sqrt", ScriptFunctions::sqrt),
                                 std::make_pair("mod", ScriptFunctions::mod),
                                 std::make_pair("log", ScriptFunctions::log)})
        lua_register(bare, function.first, function.second);
    // The return turns the expression into a chunk that Lua can compile and that leaves its value
    // on the stack.
    const QByteArray chunk = "return " + QByteArray(Expression);

    const auto times = compare(
        2000, [&] { checker.evaluate(text); },
        [&] {
            // Each call starts from an empty stack and compiles the text anew, as the checker is
            // also handed text on each call. The second lua_settop() drops the results, or the
            // error message if loading or running failed, so the stack cannot grow over the calls.
            lua_settop(bare, 0);
            if (luaL_loadstring(bare, chunk.constData()) == LUA_OK)
                lua_pcall(bare, 0, LUA_MULTRET, 0);
            lua_settop(bare, 0);
        });
    lua_close(bare);
    report("evaluate (mathematical, 3 placeholders)", times.first, times.second, 1.5);

    construction<CalculationEngineMathematicalExpression>("construct mathematical");
    construction<CalculationEngineLogicalExpression>("construct logical");
    construction<CalculationEngineConversionExpression>("construct conversion");
    construction<CalculationEngineLuaEngineExpression>("construct lua engine");
    return failures == 0 ? 0 : 1;
}
