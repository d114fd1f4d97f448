#pragma once

#include <QString>

#include <chrono>
#include <cstddef>
#include <map>

struct lua_State;
struct lua_Debug;

// Checks an expression text by running it once in a private Lua state under a
// time limit. Subclasses register the script functions of one operation type.
class CalculationEngineExpression
{
public:
    using StartTimes = std::map<lua_State *, std::chrono::steady_clock::time_point>;

    CalculationEngineExpression();
    virtual ~CalculationEngineExpression();

    CalculationEngineExpression(const CalculationEngineExpression &) = delete;
    CalculationEngineExpression &operator=(const CalculationEngineExpression &) = delete;

    // True when the text compiles, runs within the time limit and yields a value.
    bool evaluate(QString text);
    QString getLastError() const;

    static QString stripErrorLocation(QString message);
    static bool addReturnStatement(QString &text);
    static void timeoutHook(lua_State *state, lua_Debug *debug);
    static size_t eraseStartTime(lua_State *state);

    // Start times of the evaluations that run now, keyed by main Lua state.
    static StartTimes &evaluationStartTimes();

    // Wall-clock limit of one evaluation, in microseconds.
    static constexpr long long TimeLimitMicroseconds = 1000;
    // Memory one checker's Lua state may hold.
    static constexpr size_t MemoryLimitBytes = 32 * 1024 * 1024;

protected:
    virtual void handleResult() = 0;

    // Registers a C function as global of that name.
    void registerFunction(const char *name, int (*function)(lua_State *));
    lua_State *state() const { return m_state; }

private:
    static void *limitedAlloc(void *userData, void *block, size_t oldSize, size_t newSize);
    void restrictLibraries();

    lua_State *m_state = nullptr;
    QString m_lastError;
    size_t m_allocated = 0;
};
