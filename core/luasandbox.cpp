#include "luasandbox.h"

#include "calculationengineexpression.h"

#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>

namespace LuaSandbox {

namespace {

// Originals that a wrapper runs in its own frame, so that their argument
// errors name the function as Lua does and no C level is added. Kept out of
// Lua's reach: an upvalue would hand them out through debug.getupvalue.
lua_CFunction originalSetLocale = nullptr;
lua_CFunction originalCollectGarbage = nullptr;
lua_CFunction originalCreateCoroutine = nullptr;
lua_CFunction originalTraceback = nullptr;

int refuse(lua_State *state)
{
    return luaL_error(state, "%s is not available in expressions",
                      lua_tostring(state, lua_upvalueindex(1)));
}

void disable(lua_State *state, int table, const char *field, const char *prefix)
{
    table = lua_absindex(state, table);
    lua_pushfstring(state, "%s%s", prefix, field);
    lua_pushcclosure(state, refuse, 1);
    lua_setfield(state, table, field);
}

// Replaces every function field of the table on top of the stack that does
// not start with "__".
void disableAllFunctions(lua_State *state, const char *prefix)
{
    const int table = lua_gettop(state);
    lua_newtable(state);
    int count = 0;
    lua_pushnil(state);
    while (lua_next(state, table)) {
        if (lua_type(state, -2) == LUA_TSTRING && lua_isfunction(state, -1)) {
            const char *name = lua_tostring(state, -2);
            if (name[0] != '_' || name[1] != '_') {
                lua_pushvalue(state, -2);
                lua_rawseti(state, table + 1, ++count);
            }
        }
        lua_pop(state, 1);
    }
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(state, table + 1, i);
        disable(state, table, lua_tostring(state, -1), prefix);
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
}

// pcall, xpcall and coroutine.resume would swallow the time-limit error, and
// a loop around them could then run on for good: once over time they pass
// the error on. They are Lua's own, rewritten with that check, so that
// nesting and error levels count as in Lua.
int finishProtectedCall(lua_State *state, int status, lua_KContext extra)
{
    const bool failed = status != LUA_OK && status != LUA_YIELD;
    if (failed && CalculationEngineExpression::timeLimitStruck(state))
        return lua_error(state);
    CalculationEngineExpression::checkTimeLimit(state);
    if (failed) {
        lua_pushboolean(state, 0);
        lua_pushvalue(state, -2);
        return 2;
    }
    return lua_gettop(state) - static_cast<int>(extra);
}

int protectedCall(lua_State *state)
{
    luaL_checkany(state, 1);
    lua_pushboolean(state, 1);
    lua_insert(state, 1);
    const int status = lua_pcallk(state, lua_gettop(state) - 2, LUA_MULTRET, 0, 0, finishProtectedCall);
    return finishProtectedCall(state, status, 0);
}

// The hook raises the timeout with hooks off until the error is caught, so a
// message handler would then run without any limit: once over time, the
// message passes through untouched.
int timeLimitedMessageHandler(lua_State *state)
{
    if (CalculationEngineExpression::timeLimitStruck(state))
        return 1;
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, 1);
    return 1;
}

// debug.traceback as message handler, its frames counted from the function
// that raised, as when it runs directly. Once over time it must not run:
// every xpcall that passes the timeout on calls the next handler out, and
// each allocation that fails then is a full collection.
int timeLimitedTraceback(lua_State *state)
{
    if (CalculationEngineExpression::timeLimitStruck(state))
        return 1;
    lua_settop(state, 1);
    lua_pushcfunction(state, originalTraceback);
    lua_insert(state, 1);
    // A thread as error value is the thread traceback describes: no level.
    const bool ownStack = lua_type(state, 2) != LUA_TTHREAD;
    if (ownStack)
        lua_pushinteger(state, 2);
    lua_call(state, ownStack ? 2 : 1, 1);
    return 1;
}

int protectedCallWithHandler(lua_State *state)
{
    const int arguments = lua_gettop(state);
    luaL_checktype(state, 2, LUA_TFUNCTION);
    if (originalTraceback && lua_tocfunction(state, 2) == originalTraceback) {
        lua_pushcfunction(state, timeLimitedTraceback);
        lua_replace(state, 2);
    } else {
        lua_pushvalue(state, 2);
        lua_pushcclosure(state, timeLimitedMessageHandler, 1);
        lua_replace(state, 2);
    }
    lua_pushboolean(state, 1);
    lua_pushvalue(state, 1);
    lua_rotate(state, 3, 2);
    const int status = lua_pcallk(state, arguments - 2, LUA_MULTRET, 2, 2, finishProtectedCall);
    return finishProtectedCall(state, status, 2);
}

// Moves the arguments to the coroutine and resumes it; answers the number of
// results, or -1 with the error on the stack.
int resumeCoroutine(lua_State *state, lua_State *coroutine, int arguments)
{
    if (!lua_checkstack(coroutine, arguments)) {
        lua_pushliteral(state, "too many arguments to resume");
        return -1;
    }
    if (lua_status(coroutine) == LUA_OK && lua_gettop(coroutine) == 0) {
        lua_pushliteral(state, "cannot resume dead coroutine");
        return -1;
    }
    lua_xmove(state, coroutine, arguments);
    const int status = lua_resume(coroutine, state, arguments);
    if (status == LUA_OK || status == LUA_YIELD) {
        const int results = lua_gettop(coroutine);
        if (!lua_checkstack(state, results + 1)) {
            lua_pop(coroutine, results);
            lua_pushliteral(state, "too many results to resume");
            return -1;
        }
        lua_xmove(coroutine, state, results);
        return results;
    }
    lua_xmove(coroutine, state, 1);
    return -1;
}

int timeLimitedResume(lua_State *state)
{
    lua_State *coroutine = lua_tothread(state, 1);
    luaL_argcheck(state, coroutine, 1, "thread expected");
    const int results = resumeCoroutine(state, coroutine, lua_gettop(state) - 1);
    if (results < 0 && CalculationEngineExpression::timeLimitStruck(state))
        return lua_error(state);
    CalculationEngineExpression::checkTimeLimit(state);
    if (results < 0) {
        lua_pushboolean(state, 0);
        lua_insert(state, -2);
        return 2;
    }
    lua_pushboolean(state, 1);
    lua_insert(state, -(results + 1));
    return results + 1;
}

int resumeWrapped(lua_State *state)
{
    lua_State *coroutine = lua_tothread(state, lua_upvalueindex(1));
    const int results = resumeCoroutine(state, coroutine, lua_gettop(state));
    if (results < 0) {
        // Past the limit nothing more is allocated: the error goes on as it is.
        if (!CalculationEngineExpression::timeLimitStruck(state) && lua_type(state, -1) == LUA_TSTRING) {
            luaL_where(state, 1);
            lua_insert(state, -2);
            lua_concat(state, 2);
        }
        return lua_error(state);
    }
    CalculationEngineExpression::checkTimeLimit(state);
    return results;
}

int timeLimitedWrap(lua_State *state)
{
    originalCreateCoroutine(state);
    lua_pushcclosure(state, resumeWrapped, 1);
    return 1;
}

// Where load finds its text: a string in memory or a reader function, handed
// to the lexer in small pieces. The lexer runs no hooks, so the time limit is
// looked at between pieces.
struct ChunkPieces {
    const char *data = nullptr;
    size_t left = 0;
    bool fromReader = false;
    bool binaryRefused = false;
    bool started = false;
};

constexpr size_t PieceBytes = 4096;
// The stack slot that keeps the reader's current string alive, as in Lua.
constexpr int ReaderSlot = 5;

const char *nextPiece(lua_State *state, void *data, size_t *size)
{
    auto *pieces = static_cast<ChunkPieces *>(data);
    CalculationEngineExpression::checkTimeLimit(state);
    if (pieces->left == 0 && pieces->fromReader) {
        luaL_checkstack(state, 2, "too many nested functions");
        lua_pushvalue(state, 1);
        lua_call(state, 0, 1);
        if (lua_isnil(state, -1)) {
            lua_pop(state, 1);
            *size = 0;
            return nullptr;
        }
        if (!lua_isstring(state, -1))
            luaL_error(state, "reader function must return a string");
        lua_replace(state, ReaderSlot);
        pieces->data = lua_tolstring(state, ReaderSlot, &pieces->left);
    }
    if (pieces->left == 0) {
        *size = 0;
        return nullptr;
    }
    if (!pieces->started) {
        pieces->started = true;
        // Crafted bytecode can corrupt the interpreter: text chunks only.
        if (pieces->binaryRefused && pieces->data[0] == LUA_SIGNATURE[0]) {
            lua_pushliteral(state, "binary chunks are not available in expressions");
            lua_error(state);
        }
    }
    const char *piece = pieces->data;
    *size = std::min(pieces->left, PieceBytes);
    pieces->data += *size;
    pieces->left -= *size;
    return piece;
}

int timeLimitedLoad(lua_State *state)
{
    size_t length = 0;
    const char *text = lua_tolstring(state, 1, &length);
    const char *mode = luaL_optstring(state, 3, "bt");
    const int environment = lua_isnone(state, 4) ? 0 : 4;
    ChunkPieces pieces;
    // A mode without 'b' gets Lua's own refusal.
    pieces.binaryRefused = std::strchr(mode, 'b') != nullptr;
    int status = LUA_OK;
    if (text) {
        const char *name = luaL_optstring(state, 2, text);
        pieces.data = text;
        pieces.left = length;
        status = lua_load(state, nextPiece, &pieces, name, mode);
    } else {
        const char *name = luaL_optstring(state, 2, "=(load)");
        luaL_checktype(state, 1, LUA_TFUNCTION);
        lua_settop(state, ReaderSlot);
        pieces.fromReader = true;
        status = lua_load(state, nextPiece, &pieces, name, mode);
    }
    if (status != LUA_OK && CalculationEngineExpression::timeLimitStruck(state))
        return lua_error(state);
    CalculationEngineExpression::checkTimeLimit(state);
    if (status != LUA_OK) {
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    if (environment) {
        lua_pushvalue(state, environment);
        if (!lua_setupvalue(state, -2, 1))
            lua_pop(state, 1);
    }
    return 1;
}

// Objects with finalizers: the interpreter runs no hook inside a finalizer,
// so one that loops would stop the application for good.
void refuseFinalizer(lua_State *state, const char *function)
{
    if (lua_type(state, 2) == LUA_TTABLE) {
        lua_pushliteral(state, "__gc");
        const bool hasFinalizer = lua_rawget(state, 2) != LUA_TNIL;
        lua_pop(state, 1);
        if (hasFinalizer)
            luaL_error(state, "%s: __gc metamethods are not available in expressions", function);
    }
}

// Every table a text gives a metatable to, so that weak keys can be undone.
char MetatablesKey;

void rememberMetatable(lua_State *state)
{
    if (lua_type(state, 2) != LUA_TTABLE)
        return;
    lua_rawgetp(state, LUA_REGISTRYINDEX, &MetatablesKey);
    lua_pushvalue(state, 2);
    lua_pushboolean(state, 1);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

// Sets argument 2 as metatable of the table at 1, when it brings no finalizer.
int setCheckedMetatable(lua_State *state, const char *function)
{
    refuseFinalizer(state, function);
    rememberMetatable(state);
    lua_settop(state, 2);
    lua_setmetatable(state, 1);
    return 1;
}

int guardedSetMetatable(lua_State *state)
{
    const int type = lua_type(state, 2);
    luaL_checktype(state, 1, LUA_TTABLE);
    luaL_argcheck(state, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
    if (luaL_getmetafield(state, 1, "__metatable") != LUA_TNIL)
        return luaL_error(state, "cannot change a protected metatable");
    return setCheckedMetatable(state, "setmetatable");
}

// The metatables of other types are shared by all their values, and the
// libraries' userdata keep their own: tables only.
int guardedDebugSetMetatable(lua_State *state)
{
    const int type = lua_type(state, 2);
    luaL_argcheck(state, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
    if (lua_type(state, 1) != LUA_TTABLE)
        return luaL_error(state, "debug.setmetatable on non-tables is not available in expressions");
    return setCheckedMetatable(state, "debug.setmetatable");
}

// The locale is the whole process's: queries only.
int queryLocale(lua_State *state)
{
    static const char *const categories[] = {"all", "collate", "ctype", "monetary", "numeric", "time", nullptr};
    const bool setting = luaL_optstring(state, 1, nullptr) != nullptr;
    luaL_checkoption(state, 2, "all", categories);
    if (setting)
        return luaL_error(state, "os.setlocale can only query the locale in expressions");
    return originalSetLocale(state);
}

// The collector's pace decides how much it works per allocation: a pause of
// 0 or a huge step multiplier make every allocation a full collection, deep
// inside native functions that allocate in a loop.
int guardedCollectGarbage(lua_State *state)
{
    static const char *const options[] = {"stop", "restart", "collect", "count", "step",
                                          "setpause", "setstepmul", "isrunning", nullptr};
    const char *option = options[luaL_checkoption(state, 1, "collect", options)];
    luaL_optinteger(state, 2, 0);
    if (std::strcmp(option, "setpause") == 0 || std::strcmp(option, "setstepmul") == 0)
        return luaL_error(state, "collectgarbage('%s') is not available in expressions", option);
    return originalCollectGarbage(state);
}

// Lua's string.rep loops once per copy (2^50 times for an empty text) and
// copies byte by byte; this one doubles what it has copied.
int boundedRep(lua_State *state)
{
    size_t length = 0;
    size_t separatorLength = 0;
    const char *text = luaL_checklstring(state, 1, &length);
    const lua_Integer count = luaL_checkinteger(state, 2);
    const char *separator = luaL_optlstring(state, 3, "", &separatorLength);
    if (count <= 0) {
        lua_pushliteral(state, "");
        return 1;
    }
    // Lua's bound for the result.
    constexpr size_t MaxResult = static_cast<size_t>(INT_MAX);
    const size_t period = length + separatorLength;
    if (period < length || period > MaxResult / static_cast<size_t>(count))
        return luaL_error(state, "resulting string too large");
    const size_t total = static_cast<size_t>(count) * period - separatorLength;
    if (total == 0) {
        lua_pushliteral(state, "");
        return 1;
    }
    // Beyond the checker's string size: the memory error Lua would give.
    if (total > CalculationEngineExpression::ObjectLimitBytes)
        lua_newuserdata(state, total);
    luaL_Buffer buffer;
    char *result = luaL_buffinitsize(state, &buffer, total);
    std::memcpy(result, text, length);
    if (count > 1)
        std::memcpy(result + length, separator, separatorLength);
    // The result repeats with the period: what is filled continues it.
    for (size_t filled = std::min(period, total); filled < total;) {
        const size_t copied = std::min(filled, total - filled);
        std::memcpy(result + filled, result, copied);
        filled += copied;
    }
    luaL_pushresultsize(&buffer, total);
    return 1;
}

void setFunction(lua_State *state, int table, const char *field, lua_CFunction function)
{
    table = lua_absindex(state, table);
    lua_pushcfunction(state, function);
    lua_setfield(state, table, field);
}

lua_CFunction functionOf(lua_State *state, int table, const char *field)
{
    lua_getfield(state, table, field);
    lua_CFunction function = lua_tocfunction(state, -1);
    lua_pop(state, 1);
    return function;
}

void dropFinalizer(lua_State *state, int object)
{
    if (lua_getmetatable(state, object)) {
        lua_pushliteral(state, "__gc");
        lua_pushnil(state);
        lua_rawset(state, -3);
        lua_pop(state, 1);
    }
}

// Finalizers run with hooks off, and the interpreter looks a finalizer up
// only when it runs it: the objects the libraries mark for finalization (the
// standard files, the table of loaded C libraries) lose their finalizers, and
// setmetatable refuses new ones. Collections and the checker's destruction
// then run no Lua code.
void dropFinalizers(lua_State *state)
{
    if (lua_getglobal(state, "io") == LUA_TTABLE) {
        for (const char *name : {"stdin", "stdout", "stderr"}) {
            lua_getfield(state, -1, name);
            dropFinalizer(state, -1);
            lua_pop(state, 1);
            lua_pushnil(state);
            lua_setfield(state, -2, name);
        }
    }
    lua_pop(state, 1);
    lua_pushnil(state);
    while (lua_next(state, LUA_REGISTRYINDEX)) {
        dropFinalizer(state, -1);
        lua_pop(state, 1);
    }
}

// Weak keys, but no weak values: Lua's ephemeron tables.
bool hasWeakKeysOnly(lua_State *state, int metatable)
{
    metatable = lua_absindex(state, metatable);
    lua_pushliteral(state, "__mode");
    bool weakKeys = false;
    if (lua_rawget(state, metatable) == LUA_TSTRING) {
        const char *mode = lua_tostring(state, -1);
        weakKeys = std::strchr(mode, 'k') && !std::strchr(mode, 'v');
    }
    lua_pop(state, 1);
    return weakKeys;
}

} // namespace

int strengthenWeakKeys(lua_State *state)
{
    if (lua_rawgetp(state, LUA_REGISTRYINDEX, &MetatablesKey) != LUA_TTABLE)
        return 0;
    const int metatables = lua_gettop(state);
    lua_pushnil(state);
    while (lua_next(state, metatables)) {
        lua_pop(state, 1);
        if (hasWeakKeysOnly(state, -1)) {
            lua_pushliteral(state, "__mode");
            lua_pushnil(state);
            lua_rawset(state, -3);
        }
    }
    return 0;
}

int loadText(lua_State *state, const char *text, size_t length, const char *name, const char *mode)
{
    ChunkPieces pieces;
    pieces.data = text;
    pieces.left = length;
    return lua_load(state, nextPiece, &pieces, name, mode);
}

void install(lua_State *state)
{
    lua_pushglobaltable(state);
    const int globals = lua_gettop(state);
    originalCollectGarbage = functionOf(state, globals, "collectgarbage");
    disable(state, globals, "dofile", "");
    disable(state, globals, "loadfile", "");
    setFunction(state, globals, "load", timeLimitedLoad);
    setFunction(state, globals, "setmetatable", guardedSetMetatable);
    setFunction(state, globals, "pcall", protectedCall);
    setFunction(state, globals, "xpcall", protectedCallWithHandler);
    if (originalCollectGarbage)
        setFunction(state, globals, "collectgarbage", guardedCollectGarbage);
    if (lua_getfield(state, globals, "coroutine") == LUA_TTABLE) {
        setFunction(state, -1, "resume", timeLimitedResume);
        originalCreateCoroutine = functionOf(state, -1, "create");
        if (originalCreateCoroutine)
            setFunction(state, -1, "wrap", timeLimitedWrap);
    }
    lua_pop(state, 1);

    // The library tables are shared with package.loaded, so changing them in
    // place covers every way to reach them.
    if (lua_getfield(state, globals, "io") == LUA_TTABLE)
        disableAllFunctions(state, "io.");
    else
        lua_pop(state, 1);
    if (luaL_getmetatable(state, LUA_FILEHANDLE) == LUA_TTABLE)
        disableAllFunctions(state, "file:");
    else
        lua_pop(state, 1);

    if (lua_getfield(state, globals, "os") == LUA_TTABLE) {
        for (const char *name : {"execute", "exit", "remove", "rename", "tmpname"})
            disable(state, -1, name, "os.");
        originalSetLocale = functionOf(state, -1, "setlocale");
        if (originalSetLocale)
            setFunction(state, -1, "setlocale", queryLocale);
    }
    lua_pop(state, 1);

    if (lua_getfield(state, globals, "package") == LUA_TTABLE) {
        disable(state, -1, "loadlib", "package.");
        disable(state, -1, "searchpath", "package.");
        // Only the preload searcher stays: require finds what is loaded or
        // preloaded and raises "module not found" for anything else.
        if (lua_getfield(state, -1, "searchers") == LUA_TTABLE) {
            for (lua_Integer i = luaL_len(state, -1); i > 1; --i) {
                lua_pushnil(state);
                lua_rawseti(state, -2, i);
            }
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);

    // The registry holds what identifies the libraries' objects, and the
    // writing functions reach into other functions' upvalues and frames (a
    // native function's arguments among them).
    if (lua_getfield(state, globals, "debug") == LUA_TTABLE) {
        originalTraceback = functionOf(state, -1, "traceback");
        for (const char *name : {"sethook", "debug", "getregistry", "setupvalue", "upvaluejoin", "setuservalue",
                                 "setlocal"})
            disable(state, -1, name, "debug.");
        setFunction(state, -1, "setmetatable", guardedDebugSetMetatable);
    }
    lua_pop(state, 1);

    if (lua_getfield(state, globals, "string") == LUA_TTABLE)
        setFunction(state, -1, "rep", boundedRep);
    lua_pop(state, 1);

    lua_pop(state, 1);

    // Weak keys itself: the set must not keep metatables alive.
    lua_newtable(state);
    lua_newtable(state);
    lua_pushliteral(state, "k");
    lua_setfield(state, -2, "__mode");
    lua_setmetatable(state, -2);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &MetatablesKey);

    dropFinalizers(state);
}

} // namespace LuaSandbox
