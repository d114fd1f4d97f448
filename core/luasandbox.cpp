#include "luasandbox.h"

#include "calculationengineexpression.h"

#include <lua.hpp>

#include <initializer_list>

namespace LuaSandbox {

namespace {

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

// Calls the wrapped original (upvalue 1) with the arguments as they are.
int callOriginal(lua_State *state)
{
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

int afterProtectedCall(lua_State *state, int, lua_KContext)
{
    CalculationEngineExpression::checkTimeLimit(state);
    return lua_gettop(state);
}

// pcall, xpcall and coroutine.resume would swallow the time-limit error, and a
// loop around them could then run on for good: once over time, re-raise.
int timeLimitedProtectedCall(lua_State *state)
{
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_callk(state, lua_gettop(state) - 1, LUA_MULTRET, 0, afterProtectedCall);
    return afterProtectedCall(state, LUA_OK, 0);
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

int timeLimitedXpcall(lua_State *state)
{
    if (lua_type(state, 2) == LUA_TFUNCTION) {
        lua_pushvalue(state, 2);
        lua_pushcclosure(state, timeLimitedMessageHandler, 1);
        lua_replace(state, 2);
    }
    // Same upvalue, the original xpcall.
    return timeLimitedProtectedCall(state);
}

// Crafted bytecode can corrupt the interpreter: text chunks only.
int textOnlyLoad(lua_State *state)
{
    if (lua_gettop(state) < 3)
        lua_settop(state, 3);
    lua_pushliteral(state, "t");
    lua_replace(state, 3);
    return callOriginal(state);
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

int guardedSetMetatable(lua_State *state)
{
    refuseFinalizer(state, "setmetatable");
    return callOriginal(state);
}

int guardedDebugSetMetatable(lua_State *state)
{
    refuseFinalizer(state, "debug.setmetatable");
    return callOriginal(state);
}

// The wrappers keep their originals as upvalues: do not hand those out.
int hiddenGetUpvalue(lua_State *state)
{
    luaL_checktype(state, 1, LUA_TFUNCTION);
    const int index = static_cast<int>(luaL_checkinteger(state, 2));
    if (lua_iscfunction(state, 1))
        return 0;
    const char *name = lua_getupvalue(state, 1, index);
    if (!name)
        return 0;
    lua_pushstring(state, name);
    lua_insert(state, -2);
    return 2;
}

int hiddenSetUpvalue(lua_State *state)
{
    luaL_checkany(state, 3);
    luaL_checktype(state, 1, LUA_TFUNCTION);
    const int index = static_cast<int>(luaL_checkinteger(state, 2));
    if (lua_iscfunction(state, 1))
        return 0;
    lua_settop(state, 3);
    const char *name = lua_setupvalue(state, 1, index);
    if (!name)
        return 0;
    lua_pushstring(state, name);
    return 1;
}

// The locale is the whole process's: queries only.
int queryLocale(lua_State *state)
{
    if (!lua_isnoneornil(state, 1))
        return luaL_error(state, "os.setlocale can only query the locale in expressions");
    return callOriginal(state);
}

// string.rep of an empty text and separator loops n times without allocating.
int boundedRep(lua_State *state)
{
    size_t length = 0;
    size_t separatorLength = 0;
    luaL_checklstring(state, 1, &length);
    luaL_checkinteger(state, 2);
    luaL_optlstring(state, 3, "", &separatorLength);
    if (length == 0 && separatorLength == 0) {
        lua_pushliteral(state, "");
        return 1;
    }
    return callOriginal(state);
}

// table.insert and table.remove shift up to #t elements without calling back
// into Lua when the table is plain; __len can report any size, and a second
// reading could differ from the first: the length is read once, here.
lua_Integer checkedLength(lua_State *state, const char *function)
{
    const lua_Integer length = luaL_len(state, 1);
    if (length > MaxTableElements)
        luaL_error(state, "table too large for '%s'", function);
    return length;
}

constexpr lua_Integer ShiftsPerCheck = 1024;

// The original, run in this frame: it raises its own argument errors, named
// as Lua names them.
int callOriginalHere(lua_State *state)
{
    return lua_tocfunction(state, lua_upvalueindex(1))(state);
}

int boundedInsert(lua_State *state)
{
    if (lua_type(state, 1) != LUA_TTABLE)
        return callOriginalHere(state);
    const lua_Integer firstEmpty = checkedLength(state, "insert") + 1;
    lua_Integer position = firstEmpty;
    switch (lua_gettop(state)) {
    case 2:
        break;
    case 3:
        position = luaL_checkinteger(state, 2);
        luaL_argcheck(state, 1 <= position && position <= firstEmpty, 2, "position out of bounds");
        for (lua_Integer i = firstEmpty; i > position; --i) {
            lua_geti(state, 1, i - 1);
            lua_seti(state, 1, i);
            if (i % ShiftsPerCheck == 0)
                CalculationEngineExpression::checkTimeLimit(state);
        }
        break;
    default:
        return luaL_error(state, "wrong number of arguments to 'insert'");
    }
    lua_seti(state, 1, position);
    return 0;
}

int boundedRemove(lua_State *state)
{
    if (lua_type(state, 1) != LUA_TTABLE)
        return callOriginalHere(state);
    const lua_Integer size = checkedLength(state, "remove");
    lua_Integer position = luaL_optinteger(state, 2, size);
    if (position != size)
        luaL_argcheck(state, 1 <= position && position <= size + 1, 1, "position out of bounds");
    lua_geti(state, 1, position);
    for (; position < size; ++position) {
        lua_geti(state, 1, position + 1);
        lua_seti(state, 1, position);
        if (position % ShiftsPerCheck == 0)
            CalculationEngineExpression::checkTimeLimit(state);
    }
    lua_pushnil(state);
    lua_seti(state, 1, position);
    return 1;
}

int boundedMove(lua_State *state)
{
    const lua_Integer first = luaL_checkinteger(state, 2);
    const lua_Integer last = luaL_checkinteger(state, 3);
    // Compared without subtraction so that no range can overflow.
    if (last >= first && (first < 0 ? last > first + MaxTableElements : last - first > MaxTableElements))
        return luaL_error(state, "too many elements to move");
    return callOriginal(state);
}

// Finalizers run with hooks off, and the interpreter looks a finalizer up
// only when it runs it: a text that reached an object marked for finalization
// (the standard files, the table of loaded C libraries) could give its
// metatable a __gc that loops and stop the application when the object is
// collected or the state is closed. Those objects lose their metatables and
// every reference that Lua code could reach.
void dropFinalizableObjects(lua_State *state)
{
    if (lua_getglobal(state, "io") == LUA_TTABLE) {
        for (const char *name : {"stdin", "stdout", "stderr"}) {
            lua_pushnil(state);
            lua_setfield(state, -2, name);
        }
    }
    lua_pop(state, 1);

    lua_newtable(state);
    const int doomed = lua_gettop(state);
    int count = 0;
    lua_pushnil(state);
    while (lua_next(state, LUA_REGISTRYINDEX)) {
        if (lua_getmetatable(state, -1)) {
            lua_pushliteral(state, "__gc");
            const bool finalizable = lua_rawget(state, -2) != LUA_TNIL;
            lua_pop(state, 2);
            if (finalizable) {
                lua_pushvalue(state, -2);
                lua_rawseti(state, doomed, ++count);
                lua_pushnil(state);
                lua_setmetatable(state, -2);
            }
        }
        lua_pop(state, 1);
    }
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(state, doomed, i);
        lua_pushnil(state);
        lua_rawset(state, LUA_REGISTRYINDEX);
    }
    lua_pop(state, 1);
}

// Also maps the original to its wrapper in the table at index originals.
void wrap(lua_State *state, int table, const char *field, lua_CFunction wrapper, int originals)
{
    table = lua_absindex(state, table);
    lua_getfield(state, table, field);
    lua_pushvalue(state, -1);
    lua_pushcclosure(state, wrapper, 1);
    lua_pushvalue(state, -1);
    lua_setfield(state, table, field);
    lua_rawset(state, originals);
}

// An original runs in a frame of its own while it calls back into Lua (the
// reader of load, the metamethods table.insert meets, the body of pcall), and
// debug.getinfo would hand it out as that frame's function: it names the
// wrapper instead. The original getinfo is called in this frame, so that the
// levels stay as the text counts them.
int wrapperHidingGetInfo(lua_State *state)
{
    const int results = lua_tocfunction(state, lua_upvalueindex(1))(state);
    if (results == 1 && lua_type(state, -1) == LUA_TTABLE) {
        if (lua_getfield(state, -1, "func") == LUA_TFUNCTION && lua_rawget(state, lua_upvalueindex(2)) != LUA_TNIL)
            lua_setfield(state, -2, "func");
        else
            lua_pop(state, 1);
    }
    return results;
}

} // namespace

void install(lua_State *state)
{
    // Original to wrapper: kept only as an upvalue of debug.getinfo.
    lua_newtable(state);
    const int originals = lua_gettop(state);
    lua_pushglobaltable(state);
    const int globals = lua_gettop(state);
    disable(state, globals, "dofile", "");
    disable(state, globals, "loadfile", "");
    wrap(state, globals, "load", textOnlyLoad, originals);
    wrap(state, globals, "setmetatable", guardedSetMetatable, originals);
    wrap(state, globals, "pcall", timeLimitedProtectedCall, originals);
    wrap(state, globals, "xpcall", timeLimitedXpcall, originals);
    if (lua_getfield(state, globals, "coroutine") == LUA_TTABLE)
        wrap(state, -1, "resume", timeLimitedProtectedCall, originals);
    lua_pop(state, 1);

    // The library tables are shared with package.loaded and the registry, so
    // changing them in place covers every way to reach them.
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
        wrap(state, -1, "setlocale", queryLocale, originals);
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

    if (lua_getfield(state, globals, "debug") == LUA_TTABLE) {
        disable(state, -1, "sethook", "debug.");
        disable(state, -1, "debug", "debug.");
        lua_pushcfunction(state, hiddenGetUpvalue);
        lua_setfield(state, -2, "getupvalue");
        lua_pushcfunction(state, hiddenSetUpvalue);
        lua_setfield(state, -2, "setupvalue");
        wrap(state, -1, "setmetatable", guardedDebugSetMetatable, originals);
    }
    lua_pop(state, 1);

    if (lua_getfield(state, globals, "string") == LUA_TTABLE)
        wrap(state, -1, "rep", boundedRep, originals);
    lua_pop(state, 1);

    if (lua_getfield(state, globals, "table") == LUA_TTABLE) {
        wrap(state, -1, "insert", boundedInsert, originals);
        wrap(state, -1, "remove", boundedRemove, originals);
        wrap(state, -1, "move", boundedMove, originals);
    }
    lua_pop(state, 1);

    // Last, once every original is known.
    if (lua_getfield(state, globals, "debug") == LUA_TTABLE) {
        if (lua_getfield(state, -1, "getinfo") == LUA_TFUNCTION && lua_iscfunction(state, -1)) {
            lua_pushvalue(state, originals);
            lua_pushcclosure(state, wrapperHidingGetInfo, 2);
            lua_setfield(state, -2, "getinfo");
        } else {
            lua_pop(state, 1);
        }
    }
    lua_pop(state, 1);

    lua_pop(state, 2);

    dropFinalizableObjects(state);
}

} // namespace LuaSandbox
