#include "calculationengineexpression.h"

#include "boundedpatterns.h"
#include "luasandbox.h"

#include <QtGlobal>

#include <lua.hpp>

#include <fenv.h>
#include <cstdlib>

namespace {

const char ReturnKeyword[] = "return";
const char ReturnPrefix[] = "return ";
const char LocationSeparator = ':';
const char TimeoutMessage[] = "Evaluation timeout";
const char NoValueMessage[] = "No value returned";
constexpr int HookInstructionCount = 100;

int panic(lua_State *state)
{
    qCritical("Unprotected error in an expression checker: %s", lua_tostring(state, -1));
    return 0;
}

// Coroutines run in thread states of their own; the evaluation belongs to the main one.
lua_State *mainThread(lua_State *state)
{
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State *main = lua_tothread(state, -1);
    lua_pop(state, 1);
    return main;
}

// The error value as text, as tostring gives it for strings and numbers.
// Numbers are formatted here: converting them on the stack allocates, and
// outside a protected call a memory error would end the application.
QString errorText(lua_State *state)
{
    switch (lua_type(state, -1)) {
    case LUA_TSTRING: {
        size_t length = 0;
        const char *message = lua_tolstring(state, -1, &length);
        return QString::fromUtf8(message, static_cast<int>(length));
    }
    case LUA_TNUMBER: {
        if (lua_isinteger(state, -1))
            return QString::number(static_cast<qlonglong>(lua_tointeger(state, -1)));
        QString text = QString::number(lua_tonumber(state, -1), 'g', 14);
        const bool looksLikeInteger = !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))
                                      && !text.contains(QLatin1Char('n')) && !text.contains(QLatin1Char('i'));
        if (looksLikeInteger)
            text += QLatin1String(".0");
        return text;
    }
    default:
        return QString();
    }
}

} // namespace

CalculationEngineExpression::CalculationEngineExpression()
{
    // Division by zero and invalid operations give infinities and NaNs, never traps.
    fedisableexcept(FE_ALL_EXCEPT);
    createState();
}

CalculationEngineExpression::~CalculationEngineExpression()
{
    if (m_state)
        lua_close(m_state);
}

bool CalculationEngineExpression::createState()
{
    m_allocated = 0;
    m_state = lua_newstate(limitedAlloc, this);
    if (!m_state)
        return false;
    lua_atpanic(m_state, panic);
    luaL_openlibs(m_state);
    LuaSandbox::install(m_state);
    BoundedPatterns::install(m_state);
    // The call events catch loops in native code that call back into functions.
    lua_sethook(m_state, timeoutHook, LUA_MASKCOUNT | LUA_MASKCALL, HookInstructionCount);
    return true;
}

void CalculationEngineExpression::registerFunction(const char *name, ScriptFunction function)
{
    m_functions.append(qMakePair(name, function));
    if (!m_state)
        return;
    lua_pushcclosure(m_state, function, 0);
    lua_setglobal(m_state, name);
}

void *CalculationEngineExpression::limitedAlloc(void *userData, void *block, size_t oldSize, size_t newSize)
{
    auto *self = static_cast<CalculationEngineExpression *>(userData);
    // Without a block, oldSize tells the kind of object, not a size.
    const size_t held = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        self->m_allocated -= held;
        return nullptr;
    }
    if (newSize > held) {
        const size_t others = self->m_allocated - held;
        if (newSize > MemoryLimitBytes || others > MemoryLimitBytes - newSize)
            return nullptr;
    }
    void *resized = std::realloc(block, newSize);
    if (resized)
        self->m_allocated = self->m_allocated - held + newSize;
    return resized;
}

// Globals may hold what an earlier text allocated; when they keep the state
// near its cap, later texts could not run at all, so the state starts afresh.
void CalculationEngineExpression::recoverMemory()
{
    if (m_allocated <= MemoryLimitBytes / 2)
        return;
    lua_gc(m_state, LUA_GCCOLLECT, 0);
    if (m_allocated <= MemoryLimitBytes / 2)
        return;
    lua_close(m_state);
    m_state = nullptr;
    if (!createState())
        return;
    for (const auto &function : qAsConst(m_functions)) {
        lua_pushcclosure(m_state, function.second, 0);
        lua_setglobal(m_state, function.first);
    }
}

CalculationEngineExpression::StartTimes &CalculationEngineExpression::evaluationStartTimes()
{
    static StartTimes startTimes;
    return startTimes;
}

bool CalculationEngineExpression::evaluate(QString text)
{
    m_timedOut = false;
    if (text.isEmpty())
        return true;
    if (!m_state)
        return false;

    addReturnStatement(text);
    const QByteArray chunk = text.toLocal8Bit();
    lua_settop(m_state, 0);

    Evaluation &evaluation = evaluationStartTimes()[m_state];
    evaluation = Evaluation();
    evaluation.start = std::chrono::steady_clock::now();

    int status = luaL_loadstring(m_state, chunk.constData());
    if (status == LUA_OK)
        status = lua_pcallk(m_state, 0, LUA_MULTRET, 0, 0, nullptr);

    const bool timedOut = evaluation.timedOut;
    const QByteArray timeoutMessage = timedOut ? evaluation.timeoutMessage : QByteArray();
    eraseStartTime(m_state);
    m_timedOut = timedOut;

    const int results = lua_gettop(m_state);
    bool valid = false;
    if (timedOut) {
        // Also when the text caught the timeout and went on.
        m_lastError = QString::fromUtf8(timeoutMessage);
    } else if (status != LUA_OK) {
        m_lastError = errorText(m_state);
    } else if (results > 0) {
        handleResult();
        valid = true;
    } else {
        m_lastError = QString::fromLatin1(NoValueMessage);
    }
    lua_settop(m_state, 0);
    recoverMemory();
    return valid;
}

QString CalculationEngineExpression::getLastError() const
{
    return m_lastError;
}

QString CalculationEngineExpression::stripErrorLocation(QString message)
{
    const int separator = message.lastIndexOf(QLatin1Char(LocationSeparator));
    if (separator <= 0)
        return message;
    return message.mid(separator + 1);
}

bool CalculationEngineExpression::addReturnStatement(QString &text)
{
    if (text.contains(QLatin1String(ReturnKeyword)))
        return false;
    text.prepend(QLatin1String(ReturnPrefix));
    return true;
}

void CalculationEngineExpression::timeoutHook(lua_State *state, lua_Debug *debug)
{
    if (debug->event == LUA_HOOKCOUNT) {
        raiseWhenOverTime(state, 1);
        return;
    }
    // Call events only matter for native loops that call back: every 64th
    // call is often enough and keeps ordinary calls cheap.
    static unsigned calls = 0;
    if ((++calls & 63u) != 0)
        return;
    // luaL_error from a count hook names the caller of the code that ran; a
    // call event belongs to the calling code, one level further up.
    raiseWhenOverTime(state, 2);
}

void CalculationEngineExpression::checkTimeLimit(lua_State *state)
{
    raiseWhenOverTime(state, 1);
}

bool CalculationEngineExpression::timeLimitStruck(lua_State *state)
{
    const StartTimes &startTimes = evaluationStartTimes();
    if (startTimes.empty())
        return false;
    const auto entry = startTimes.find(mainThread(state));
    return entry != startTimes.end() && entry->second.timedOut;
}

void CalculationEngineExpression::raiseWhenOverTime(lua_State *state, int locationLevel)
{
    StartTimes &startTimes = evaluationStartTimes();
    if (startTimes.empty())
        return;
    const auto entry = startTimes.find(mainThread(state));
    if (entry == startTimes.end())
        return;
    Evaluation &evaluation = entry->second;
    if (!evaluation.timedOut) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now() - evaluation.start)
                                 .count();
        if (elapsed / 1000 <= TimeLimitMicroseconds)
            return;
        luaL_where(state, locationLevel);
        lua_pushstring(state, TimeoutMessage);
        lua_concat(state, 2);
        evaluation.timedOut = true;
        evaluation.timeoutMessage = QByteArray(lua_tostring(state, -1));
        lua_error(state);
    }
    lua_pushlstring(state, evaluation.timeoutMessage.constData(),
                    static_cast<size_t>(evaluation.timeoutMessage.size()));
    lua_error(state);
}

size_t CalculationEngineExpression::eraseStartTime(lua_State *state)
{
    return evaluationStartTimes().erase(state);
}
