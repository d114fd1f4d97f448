#pragma once

struct lua_State;

// Closes the ways a checked text could reach files, processes or native code,
// block the application or lift the checker's limits. The rest of the standard
// libraries stays as it is.
namespace LuaSandbox {

// Call once, right after luaL_openlibs.
void install(lua_State *state);

// Element count above which the table functions refuse to work: no table
// that fits the checker's memory comes close.
constexpr long long MaxTableElements = 1 << 22;

} // namespace LuaSandbox
