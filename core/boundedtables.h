#pragma once

struct lua_State;

// table.insert, remove, move, concat, unpack and sort as Lua has them, but
// looking at the evaluation's time limit while they loop: each step may
// follow a chain of __index tables in native code, where no hook runs, and
// a lying __len can ask for any number of steps.
namespace BoundedTables {

// Replaces the six functions in the table library.
void install(lua_State *state);

} // namespace BoundedTables
