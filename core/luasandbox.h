#pragma once

#include <cstddef>

struct lua_State;

// Closes the ways a checked text could reach files, processes or native code,
// block the application or lift the checker's limits. The rest of the standard
// libraries stays as it is, and what is wrapped answers as Lua does.
namespace LuaSandbox {

// Call once, right after luaL_openlibs.
void install(lua_State *state);

// lua_load of a text in memory, which looks at the evaluation's time limit
// while it compiles: the lexer runs no hooks.
int loadText(lua_State *state, const char *text, size_t length, const char *name, const char *mode);

// Run protected after every evaluation (a lua_CFunction): metatables with
// weak keys and strong values lose their mode. Lua's collector settles such
// tables in time that grows with the square of their entries, in one step no
// hook interrupts; the time limit bounds what one evaluation adds, but
// globals would carry the entries from keystroke to keystroke.
int strengthenWeakKeys(lua_State *state);

} // namespace LuaSandbox
