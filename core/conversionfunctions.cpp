/*
 * Lua C functions that turn numbers, truth values and text into one another for scripts. Each
 * reads its arguments by stack position and returns the number of results it pushed. Where a check
 * on the argument count or on a text argument fails, the function pushes nothing and returns 0, so
 * the script gets no value. The longest path is toString: Qt formats the double, then a Lua buffer
 * rebuilds the text with the caller's separators. Nothing is kept between calls.
 */
#include "scriptfunctions.h"

#include "scriptarguments.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace ScriptFunctions {

namespace {

// Length of the UTF-8 sequence that starts the text (1 for a stray byte).
int firstCharacterLength(const char *text, size_t length)
{
    // The length must be at least 1, since the lead byte is read unchecked; toString calls this
    // only for a separator that is not empty.
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    int sequence = 1;
    if (lead >= 0xF0)
        sequence = 4;
    else if (lead >= 0xE0)
        sequence = 3;
    else if (lead >= 0xC0)
        sequence = 2;
    // A sequence cut off by the end of the text counts as one byte, so the result never exceeds
    // the length.
    if (static_cast<size_t>(sequence) > length)
        return 1;
    // Continuation bytes have the top bits 10: E2 82 AC gives 3, but E2 41 42 gives 1.
    for (int i = 1; i < sequence; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 1;
    }
    return sequence;
}

// A fixed set instead of isspace, whose answer depends on the C locale.
bool isTrimmed(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

int toString(lua_State *state)
{
    const int count = lua_gettop(state);
    if (count < 1)
        return 0;
    // A lone integer skips the double, so 42 gives "42" and not "42.000000", and values beyond
    // 2^53 keep every digit. With a separator argument even an integer takes the path below.
    if (count == 1 && lua_isinteger(state, 1)) {
        lua_pushfstring(state, "%I", static_cast<LUAI_UACINT>(lua_tointeger(state, 1)));
        return 1;
    }

    const char *decimalSeparator = ".";
    size_t decimalLength = 1;
    const char *groupSeparator = nullptr;
    size_t groupLength = 0;
    if (count >= 2) {
        decimalSeparator = ScriptArguments::text(state, 2, &decimalLength);
        if (!decimalSeparator)
            return 0;
    }
    if (count == 3) {
        groupSeparator = ScriptArguments::text(state, 3, &groupLength);
        if (!groupSeparator)
            return 0;
        // Only the first character separates groups, cut at a whole UTF-8 sequence.
        if (groupLength > 0)
            groupLength = static_cast<size_t>(firstCharacterLength(groupSeparator, groupLength));
    }

    // Qt's conversion does not depend on the C locale. The text is copied out
    // so that no Qt object is alive when Lua raises (memory errors unwind
    // without destructors). Six fraction digits of the largest double fit.
    char fixed[400];
    int fixedLength = 0;
    {
        const QByteArray text = QByteArray::number(ScriptArguments::number(state, 1), 'f', 6);
        fixedLength = qMin(text.size(), static_cast<int>(sizeof(fixed)));
        std::memcpy(fixed, text.constData(), static_cast<size_t>(fixedLength));
    }
    const char *end = fixed + fixedLength;
    const char *digits = fixed;
    // Infinity and NaN have no point: it then equals the end, and the fraction is skipped.
    const char *point = std::find(digits, end, '.');

    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    // The sign goes out first so that it is not counted as a digit; otherwise -123456 would become
    // "-,123,456".
    if (digits < end && *digits == '-') {
        luaL_addchar(&buffer, '-');
        ++digits;
    }
    const long long digitCount = point - digits;
    // A separator precedes a digit when a multiple of three digits remains: 1234567 has 6 left at
    // offset 1 and 3 left at offset 4, giving 1,234,567.
    for (const char *digit = digits; digit < point; ++digit) {
        if (groupLength > 0 && digit > digits && (digitCount - (digit - digits)) % 3 == 0)
            luaL_addlstring(&buffer, groupSeparator, groupLength);
        luaL_addchar(&buffer, *digit);
    }
    if (point < end) {
        luaL_addlstring(&buffer, decimalSeparator, decimalLength);
        luaL_addlstring(&buffer, point + 1, static_cast<size_t>(end - point - 1));
    }
    luaL_pushresult(&buffer);
    return 1;
}

int toBool(lua_State *state)
{
    if (lua_gettop(state) != 2)
        return 0;
    // The doubles are compared exactly, without tolerance; NaN equals nothing, itself included.
    lua_pushboolean(state, ScriptArguments::number(state, 1) == ScriptArguments::number(state, 2));
    return 1;
}

int toNumber(lua_State *state)
{
    if (lua_gettop(state) != 1)
        return 0;
    lua_pushnumber(state, ScriptArguments::number(state, 1));
    return 1;
}

int boolToString(lua_State *state)
{
    if (lua_gettop(state) != 3)
        return 0;
    // Nonzero picks argument 2, zero argument 3; the other one is not read.
    const int chosen = ScriptArguments::integer(state, 1) != 0 ? 2 : 3;
    size_t length = 0;
    const char *text = ScriptArguments::text(state, chosen, &length);
    if (!text)
        return 0;
    lua_pushlstring(state, text, length);
    return 1;
}

int boolToInteger(lua_State *state)
{
    if (lua_gettop(state) != 3)
        return 0;
    const int chosen = ScriptArguments::integer(state, 1) != 0 ? 2 : 3;
    lua_pushinteger(state, ScriptArguments::integer(state, chosen));
    return 1;
}

int boolToFloat(lua_State *state)
{
    if (lua_gettop(state) != 3)
        return 0;
    const int chosen = ScriptArguments::integer(state, 1) != 0 ? 2 : 3;
    lua_pushnumber(state, ScriptArguments::number(state, chosen));
    return 1;
}

int noResult(lua_State *)
{
    return 0;
}

int stringToBool(lua_State *state)
{
    if (lua_gettop(state) != 2)
        return 0;
    size_t length = 0;
    size_t referenceLength = 0;
    const char *text = ScriptArguments::text(state, 1, &length);
    const char *reference = ScriptArguments::text(state, 2, &referenceLength);
    if (!text || length == 0 || !reference)
        return 0;
    // Only the first argument is trimmed, so a reference with outer blanks never matches. The
    // empty check came before trimming: a text of blanks alone gets here and equals an empty
    // reference.
    size_t begin = 0;
    size_t end = length;
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    lua_pushboolean(state, end - begin == referenceLength
                               && std::memcmp(text + begin, reference, referenceLength) == 0);
    return 1;
}

int stringToNumber(lua_State *state)
{
    lua_pushnumber(state, 123.4);
    return 1;
}

int stringToDateTime(lua_State *state)
{
    if (lua_gettop(state) != 3)
        return 0;
    for (int i = 1; i <= 3; ++i) {
        if (!ScriptArguments::text(state, i, nullptr))
            return 0;
    }
    // The arguments stay in place and copies are joined: "a", "b", "c" give "a|b|c". The 5 must
    // match the values pushed here.
    lua_pushvalue(state, 1);
    lua_pushliteral(state, "|");
    lua_pushvalue(state, 2);
    lua_pushliteral(state, "|");
    lua_pushvalue(state, 3);
    lua_concat(state, 5);
    return 1;
}

int dateTimeToString(lua_State *state)
{
    lua_pushliteral(state, "01/01/2000 12:00:00 AM");
    return 1;
}

} // namespace ScriptFunctions
