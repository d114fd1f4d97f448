#pragma once

struct lua_State;

// string.find, string.match, string.gmatch and string.gsub with Lua's own
// pattern rules, but with a matcher that watches the evaluation's time limit:
// the count hook cannot stop one native call, and patterns such as
// ".-b" or "a*a*a*b" backtrack for hours on a modest subject.
namespace BoundedPatterns {

// Replaces the four functions in the string table (also the strings' __index).
void install(lua_State *state);

} // namespace BoundedPatterns
