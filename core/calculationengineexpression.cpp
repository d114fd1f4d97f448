#include "calculationengineexpression.h"

#include "boundedpatterns.h"
#include "boundedtables.h"
#include "luasandbox.h"

#include <QtGlobal>

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fenv.h>
#include <locale.h>
#include <string>

namespace {

const char ReturnKeyword[] = "return";
const char ReturnPrefix[] = "return ";
const char LocationSeparator = ':';
const char TimeoutMessage[] = "Evaluation timeout";
const char NoValueMessage[] = "No value returned";
constexpr int HookInstructionCount = 100;
// Growth of at least this size looks at the clock: copying that much is one
// native step (a table built from a million values, say).
constexpr size_t LargeGrowthBytes = 1024 * 1024;

int panic(lua_State *state)
{
    qCritical("Unprotected error in an expression checker: %s", lua_tostring(state, -1));
    return 0;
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

// Lua's "chunk:line: " prefix and the timeout message, built without
// allocating: Lua raises errors with longjmp, which runs no destructors.
void timeoutMessage(lua_State *state, int level, char (&message)[LUA_IDSIZE + 64])
{
    lua_Debug record;
    if (lua_getstack(state, level, &record) && lua_getinfo(state, "Sl", &record) && record.currentline > 0)
        std::snprintf(message, sizeof message, "%s:%d: %s", record.short_src, record.currentline, TimeoutMessage);
    else
        std::snprintf(message, sizeof message, "%s", TimeoutMessage);
}

// Lua orders strings with strcoll in one instruction that no hook
// interrupts, and a locale's collation costs up to 30 ns a byte. Checks
// compare bytes, which also keeps them independent of the desktop's locale.
class ByteOrderCollation
{
public:
    ByteOrderCollation()
        : m_previous(uselocale(locale()))
    {
    }
    ~ByteOrderCollation() { uselocale(m_previous); }

    ByteOrderCollation(const ByteOrderCollation &) = delete;
    ByteOrderCollation &operator=(const ByteOrderCollation &) = delete;

private:
    // The global locale with byte-order collation, rebuilt when the global
    // locale changes.
    static locale_t locale()
    {
        static locale_t cached = static_cast<locale_t>(nullptr);
        static std::string cachedFor;
        const char *global = setlocale(LC_ALL, nullptr);
        if (!cached || !global || cachedFor != global) {
            locale_t base = duplocale(LC_GLOBAL_LOCALE);
            locale_t collation = base ? newlocale(LC_COLLATE_MASK, "C", base) : static_cast<locale_t>(nullptr);
            if (!collation && base)
                freelocale(base);
            if (cached)
                freelocale(cached);
            cached = collation;
            cachedFor = global ? global : "";
        }
        return cached ? cached : LC_GLOBAL_LOCALE;
    }

    locale_t m_previous;
};

// Library setup and the state's first globals run protected: a memory error
// outside a protected call would reach the panic function and end the application.
int setUpLibraries(lua_State *state)
{
    luaL_openlibs(state);
    LuaSandbox::install(state);
    BoundedPatterns::install(state);
    BoundedTables::install(state);
    return 0;
}

int collectAll(lua_State *state)
{
    lua_gc(state, LUA_GCCOLLECT, 0);
    return 0;
}

bool callProtected(lua_State *state, int arguments)
{
    if (lua_pcall(state, arguments, 0, 0) == LUA_OK)
        return true;
    lua_pop(state, 1);
    return false;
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
    m_storedFunctions = 0;
    m_state = lua_newstate(limitedAlloc, this);
    if (!m_state)
        return false;
    lua_atpanic(m_state, panic);
    lua_pushcfunction(m_state, setUpLibraries);
    if (!callProtected(m_state, 0)) {
        lua_close(m_state);
        m_state = nullptr;
        return false;
    }
    // The call events catch native functions that take long, one call at a time.
    lua_sethook(m_state, timeoutHook, LUA_MASKCOUNT | LUA_MASKCALL, HookInstructionCount);
    return true;
}

void CalculationEngineExpression::registerFunction(const char *name, ScriptFunction function)
{
    m_functions.append(qMakePair(name, function));
}

int CalculationEngineExpression::storeFunctions(lua_State *state)
{
    CalculationEngineExpression *self = owner(state);
    for (; self->m_storedFunctions < self->m_functions.size(); ++self->m_storedFunctions) {
        const auto &function = self->m_functions.at(self->m_storedFunctions);
        lua_pushcclosure(state, function.second, 0);
        lua_setglobal(state, function.first);
    }
    return 0;
}

CalculationEngineExpression *CalculationEngineExpression::owner(lua_State *state)
{
    void *userData = nullptr;
    lua_getallocf(state, &userData);
    return static_cast<CalculationEngineExpression *>(userData);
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
    if (newSize > held && !self->mayGrow(block ? 0 : oldSize, held, newSize))
        return nullptr;
    void *resized = std::realloc(block, newSize);
    if (resized)
        self->m_allocated = self->m_allocated - held + newSize;
    return resized;
}

bool CalculationEngineExpression::mayGrow(size_t kind, size_t held, size_t newSize)
{
    // Past the limit nothing grows: Lua collects all garbage before it gives
    // up on an allocation, and a text near the memory cap could otherwise
    // make every allocation a full collection until the next hook.
    if (m_timedOut)
        return false;
    // Kind 0 is memory that is no object. Strings come in two kinds,
    // LUA_TSTRING and a variant of it.
    const bool bounded = (kind & 0x0F) == LUA_TSTRING || kind == LUA_TUSERDATA;
    if (bounded && newSize > ObjectLimitBytes)
        return false;
    const size_t others = m_allocated - held;
    const bool withinCap = newSize <= MemoryLimitBytes && others <= MemoryLimitBytes - newSize;
    if ((!withinCap || newSize - held >= LargeGrowthBytes) && overTime()) {
        strike(TimeoutMessage);
        return false;
    }
    return withinCap;
}

// Globals may hold what an earlier text allocated; when they keep the state
// near its cap, later texts could not run at all, so the state starts afresh.
void CalculationEngineExpression::recoverMemory()
{
    if (m_allocated <= MemoryLimitBytes / 2)
        return;
    lua_pushcfunction(m_state, collectAll);
    callProtected(m_state, 0);
    if (m_allocated <= MemoryLimitBytes / 2)
        return;
    lua_close(m_state);
    m_state = nullptr;
    createState();
}

CalculationEngineExpression::StartTimes &CalculationEngineExpression::evaluationStartTimes()
{
    static StartTimes startTimes;
    return startTimes;
}

bool CalculationEngineExpression::evaluate(QString text)
{
    m_lastTimedOut = false;
    if (text.isEmpty())
        return true;
    if (!m_state)
        return false;

    addReturnStatement(text);
    const QByteArray chunk = text.toLocal8Bit();
    lua_settop(m_state, 0);
    // Functions registered since the last evaluation, in one protected call.
    if (m_storedFunctions < m_functions.size()) {
        lua_pushcfunction(m_state, storeFunctions);
        callProtected(m_state, 0);
    }

    m_timedOut = false;
    m_timeoutMessage.clear();
    const auto start = std::chrono::steady_clock::now();
    evaluationStartTimes()[m_state] = start;
    // Elapsed microseconds, truncated, above the limit.
    m_deadline = start + std::chrono::microseconds(TimeLimitMicroseconds + 1);
    m_running = true;

    int status = LUA_OK;
    {
        const ByteOrderCollation collation;
        // Text chunks only: crafted bytecode can corrupt the interpreter.
        status = LuaSandbox::loadText(m_state, chunk.constData(), std::strlen(chunk.constData()),
                                      chunk.constData(), "t");
        if (status == LUA_OK)
            status = lua_pcallk(m_state, 0, LUA_MULTRET, 0, 0, nullptr);
    }

    const bool timedOut = m_timedOut;
    eraseStartTime(m_state);
    m_running = false;
    m_timedOut = false;
    m_lastTimedOut = timedOut;

    const int results = lua_gettop(m_state);
    lua_pushcfunction(m_state, LuaSandbox::strengthenWeakKeys);
    callProtected(m_state, 0);
    bool valid = false;
    if (timedOut) {
        // Also when the text caught the timeout and went on.
        m_lastError = QString::fromUtf8(m_timeoutMessage);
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
    // luaL_error from a count hook names the caller of the code that ran; a
    // call event belongs to the calling code, one level further up.
    raiseWhenOverTime(state, debug->event == LUA_HOOKCOUNT ? 1 : 2);
}

void CalculationEngineExpression::checkTimeLimit(lua_State *state)
{
    raiseWhenOverTime(state, 1);
}

bool CalculationEngineExpression::timeLimitStruck(lua_State *state)
{
    return owner(state)->m_timedOut;
}

bool CalculationEngineExpression::overTime() const
{
    return m_running && std::chrono::steady_clock::now() >= m_deadline;
}

void CalculationEngineExpression::strike(const QByteArray &message)
{
    if (m_timedOut)
        return;
    m_timedOut = true;
    m_timeoutMessage = message;
}

void CalculationEngineExpression::raiseWhenOverTime(lua_State *state, int locationLevel)
{
    CalculationEngineExpression *self = owner(state);
    if (!self->m_running)
        return;
    if (!self->m_timedOut) {
        if (!self->overTime())
            return;
        lua_checkstack(state, 1);
        // Nothing with a destructor may live here: lua_error jumps out.
        char message[LUA_IDSIZE + 64];
        timeoutMessage(state, locationLevel, message);
        // Pushed before the strike, while the state may still allocate.
        lua_pushstring(state, message);
        self->strike(message);
        lua_error(state);
    }
    // Allocation fails from here on, which raises a memory error instead:
    // either way the run unwinds, and evaluate reports the timeout.
    lua_checkstack(state, 1);
    lua_pushlstring(state, self->m_timeoutMessage.constData(), static_cast<size_t>(self->m_timeoutMessage.size()));
    lua_error(state);
}

size_t CalculationEngineExpression::eraseStartTime(lua_State *state)
{
    return evaluationStartTimes().erase(state);
}
