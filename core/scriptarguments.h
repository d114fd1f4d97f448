#pragma once

#include <lua.hpp>

// Argument readings shared by the script functions.
namespace ScriptArguments {

// The number, a numeric string's value, else 0.
inline lua_Number number(lua_State *state, int index)
{
    return lua_tonumberx(state, index, nullptr);
}

// An integral value that fits 64 bits (also from a numeric string), else 0;
// Lua's own conversion range-checks floats.
inline lua_Integer integer(lua_State *state, int index)
{
    return lua_tointegerx(state, index, nullptr);
}

// The string or a number's text; null for any other value.
inline const char *text(lua_State *state, int index, size_t *length)
{
    const int type = lua_type(state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return nullptr;
    return lua_tolstring(state, index, length);
}

} // namespace ScriptArguments
