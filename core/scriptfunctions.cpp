#include "scriptfunctions.h"

#include "scriptarguments.h"

#include <cmath>
#include <cstdint>

namespace ScriptFunctions {

namespace {

const char DummyString[] = "dummy_string";

int pushNumber(lua_State *state, lua_Number value)
{
    lua_pushnumber(state, value);
    return 1;
}

// A float as a 64-bit integer, truncated toward zero; false when it does not fit.
bool truncateToInteger(lua_Number value, int64_t *result)
{
    const lua_Number truncated = std::trunc(value);
    // -2^63 is exact as a double; 2^63 is the first value that does not fit.
    if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0))
        return false;
    *result = static_cast<int64_t>(truncated);
    return true;
}

bool integerArgument(lua_State *state, int index, int64_t *result)
{
    // Integers, also numeric strings such as "9223372036854775807", exactly;
    // a float reading would round them.
    int isInteger = 0;
    const lua_Integer exact = lua_tointegerx(state, index, &isInteger);
    if (isInteger) {
        *result = exact;
        return true;
    }
    return truncateToInteger(ScriptArguments::number(state, index), result);
}

} // namespace

int placeholder(lua_State *state)
{
    return pushNumber(state, 61680.0);
}

int mathematicalPlaceholder(lua_State *state)
{
    return pushNumber(state, 42.0);
}

int placeholderStr(lua_State *state)
{
    lua_pushstring(state, DummyString);
    return 1;
}

int placeholderArray(lua_State *state)
{
    lua_createtable(state, 5, 0);
    for (int i = 1; i <= 5; ++i) {
        lua_pushnumber(state, 2.0 * i);
        lua_rawseti(state, -2, i);
    }
    return 1;
}

int placeholderArrayStr(lua_State *state)
{
    lua_createtable(state, 5, 0);
    for (int i = 1; i <= 5; ++i) {
        lua_pushstring(state, DummyString);
        lua_rawseti(state, -2, i);
    }
    return 1;
}

int fact(lua_State *state)
{
    if (lua_gettop(state) < 1)
        return 0;
    const lua_Number x = ScriptArguments::number(state, 1);
    uint64_t product = 1;
    // The wrapped product is 0 from 66 on (2 occurs 64 times as a factor), so
    // the loop ends there for any larger x, infinity included.
    for (uint64_t n = 2; product != 0 && static_cast<lua_Number>(n) <= x; ++n)
        product *= n;
    return pushNumber(state, static_cast<lua_Number>(product));
}

int log(lua_State *state)
{
    const lua_Number x = ScriptArguments::number(state, 1);
    if (x == 0)
        return 0;
    return pushNumber(state, std::log(x));
}

int sqrt(lua_State *state)
{
    if (lua_gettop(state) < 1)
        return 0;
    return pushNumber(state, std::sqrt(ScriptArguments::number(state, 1)));
}

int cuberoot(lua_State *state)
{
    if (lua_gettop(state) < 1)
        return 0;
    return pushNumber(state, std::cbrt(ScriptArguments::number(state, 1)));
}

int nroot(lua_State *state)
{
    if (lua_gettop(state) != 2)
        return 0;
    const lua_Number n = ScriptArguments::number(state, 1);
    const lua_Number x = ScriptArguments::number(state, 2);
    // n = 0 raises to an infinite power.
    const lua_Number exponent = n == 0 ? std::copysign(HUGE_VAL, n) : 1.0 / n;
    return pushNumber(state, std::pow(x, exponent));
}

int mod(lua_State *state)
{
    if (lua_gettop(state) != 2)
        return 0;
    int64_t a = 0;
    int64_t b = 0;
    // NaN, infinities and values beyond 64 bits have no remainder: no result.
    if (!integerArgument(state, 1, &a) || !integerArgument(state, 2, &b))
        return 0;
    const uint64_t divisor = static_cast<uint64_t>(b);
    if (divisor == 0)
        return 0;
    return pushNumber(state, static_cast<lua_Number>(static_cast<uint64_t>(a) % divisor));
}

} // namespace ScriptFunctions
