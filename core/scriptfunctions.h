#pragma once

struct lua_State;

// Substitutes for the runtime's script vocabulary: each reads its arguments
// from the stack and answers the number of results it pushed (0: no result).
namespace ScriptFunctions {

// Placeholders; all arguments are ignored.
int placeholder(lua_State *state);
int mathematicalPlaceholder(lua_State *state);
int placeholderStr(lua_State *state);
int placeholderArray(lua_State *state);
int placeholderArrayStr(lua_State *state);

// Mathematical functions.
int fact(lua_State *state);
int log(lua_State *state);
int sqrt(lua_State *state);
int cuberoot(lua_State *state);
int nroot(lua_State *state);
int mod(lua_State *state);

// Conversions.
int toString(lua_State *state);
int toBool(lua_State *state);
int toNumber(lua_State *state);
int boolToString(lua_State *state);
int boolToInteger(lua_State *state);
int boolToFloat(lua_State *state);
int noResult(lua_State *state);
int stringToBool(lua_State *state);
int stringToNumber(lua_State *state);
int stringToDateTime(lua_State *state);
int dateTimeToString(lua_State *state);

} // namespace ScriptFunctions
