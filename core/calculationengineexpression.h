#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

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
    struct Evaluation {
        std::chrono::steady_clock::time_point start;
        // Set once the limit has struck, so a text cannot catch the timeout
        // (pcall, coroutine.resume) and finish as valid.
        bool timedOut = false;
        QByteArray timeoutMessage;
    };
    using StartTimes = std::map<lua_State *, Evaluation>;
    using ScriptFunction = int (*)(lua_State *);

    CalculationEngineExpression();
    virtual ~CalculationEngineExpression();

    CalculationEngineExpression(const CalculationEngineExpression &) = delete;
    CalculationEngineExpression &operator=(const CalculationEngineExpression &) = delete;

    // True when the text compiles, runs within the time limit and yields a value.
    bool evaluate(QString text);
    QString getLastError() const;
    // True when the last evaluation was stopped by the time limit; a text that raises an
    // error of the same wording did not time out.
    bool hasTimedOut() const { return m_timedOut; }
    // For callers that may answer without evaluating: no stale timeout survives.
    void clearTimedOut() { m_timedOut = false; }

    static QString stripErrorLocation(QString message);
    static bool addReturnStatement(QString &text);
    static void timeoutHook(lua_State *state, lua_Debug *debug);
    static size_t eraseStartTime(lua_State *state);
    // For long native work: raises "Evaluation timeout" (located at the
    // calling Lua code) when the running evaluation is over its limit.
    static void checkTimeLimit(lua_State *state);
    // True once the running evaluation of the state has struck its limit.
    static bool timeLimitStruck(lua_State *state);

    // Evaluations that run now, keyed by the main thread of their Lua state.
    static StartTimes &evaluationStartTimes();

    // Wall-clock limit of one evaluation, in microseconds.
    static constexpr long long TimeLimitMicroseconds = 1000;
    // Memory one checker's Lua state may hold.
    static constexpr size_t MemoryLimitBytes = 32 * 1024 * 1024;

    // Bytes the checker's Lua state holds now.
    size_t allocatedBytes() const { return m_allocated; }

protected:
    virtual void handleResult() = 0;

    // Stores a C function without upvalues as global of that name.
    void registerFunction(const char *name, ScriptFunction function);
    // Null when creating the state failed.
    lua_State *luaState() const { return m_state; }

private:
    static void raiseWhenOverTime(lua_State *state, int locationLevel);
    static void *limitedAlloc(void *userData, void *block, size_t oldSize, size_t newSize);
    bool createState();
    void recoverMemory();

    lua_State *m_state = nullptr;
    QString m_lastError;
    bool m_timedOut = false;
    size_t m_allocated = 0;
    // Replayed when the state has to be rebuilt.
    QVector<QPair<const char *, ScriptFunction>> m_functions;
};
