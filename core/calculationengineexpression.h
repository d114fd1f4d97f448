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
    using StartTimes = std::map<lua_State *, std::chrono::steady_clock::time_point>;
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
    bool hasTimedOut() const { return m_lastTimedOut; }
    // For callers that may answer without evaluating: no stale timeout survives.
    void clearTimedOut() { m_lastTimedOut = false; }

    static QString stripErrorLocation(QString message);
    static bool addReturnStatement(QString &text);
    static void timeoutHook(lua_State *state, lua_Debug *debug);
    static size_t eraseStartTime(lua_State *state);
    // For long native work: raises "Evaluation timeout" (located at the
    // calling Lua code) when the running evaluation is over its limit, and
    // again on every later call once the limit has struck.
    static void checkTimeLimit(lua_State *state);
    // True once the running evaluation of the state has struck its limit: a
    // native function that caught an error then passes it on untouched.
    static bool timeLimitStruck(lua_State *state);

    // Evaluations that run now, keyed by the main thread of their Lua state.
    static StartTimes &evaluationStartTimes();

    // Wall-clock limit of one evaluation, in microseconds.
    static constexpr long long TimeLimitMicroseconds = 1000;
    // Memory one checker's Lua state may hold.
    static constexpr size_t MemoryLimitBytes = 32 * 1024 * 1024;
    // Largest string (or userdata) one object may be. Comparing, converting
    // or formatting a string is one native step that no hook interrupts.
    static constexpr size_t ObjectLimitBytes = 256 * 1024;

    // Bytes the checker's Lua state holds now.
    size_t allocatedBytes() const { return m_allocated; }

protected:
    virtual void handleResult() = 0;

    // Stores a C function without upvalues as global of that name, before
    // the next evaluation.
    void registerFunction(const char *name, ScriptFunction function);
    // Null when creating the state failed.
    lua_State *luaState() const { return m_state; }

private:
    // The checker a Lua thread belongs to; found through the allocator, which
    // every thread of a state shares and no text can change.
    static CalculationEngineExpression *owner(lua_State *state);
    static void raiseWhenOverTime(lua_State *state, int locationLevel);
    static void *limitedAlloc(void *userData, void *block, size_t oldSize, size_t newSize);
    bool mayGrow(size_t kind, size_t held, size_t newSize);
    bool overTime() const;
    void strike(const QByteArray &message);
    bool createState();
    static int storeFunctions(lua_State *state);
    void recoverMemory();

    lua_State *m_state = nullptr;
    QString m_lastError;
    bool m_lastTimedOut = false;
    size_t m_allocated = 0;
    // The running evaluation's end, kept here for the hook, which runs at
    // every call: the start times record which evaluations run.
    bool m_running = false;
    std::chrono::steady_clock::time_point m_deadline;
    // Set once the running evaluation has struck its limit, so that a text
    // cannot catch the timeout (pcall, coroutine.resume) and finish as valid.
    bool m_timedOut = false;
    QByteArray m_timeoutMessage;
    // Stored as globals before the next evaluation, in one protected call;
    // replayed when the state has to be rebuilt.
    QVector<QPair<const char *, ScriptFunction>> m_functions;
    int m_storedFunctions = 0;
};
