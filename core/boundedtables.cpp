/*
 * Runs the loops of insert, remove, move, concat, unpack and sort over the value at stack index 1
 * and puts them into the table library. Elements are read and written through lua_geti and
 * lua_seti, so __index and __newindex apply. Except in unpack, checkTable first admits a table or
 * a value whose metatable has the needed fields. Each function counts its rounds with a
 * TimeLimitedSteps; Sorter shares one across its whole recursion.
 */
#include "boundedtables.h"

#include "calculationengineexpression.h"

#include <lua.hpp>

#include <climits>
#include <ctime>

namespace BoundedTables {

namespace {

// One step may walk a 2000-link __index chain; the clock is cheap next to that.
constexpr int StepsPerCheck = 16;

class TimeLimitedSteps
{
public:
    explicit TimeLimitedSteps(lua_State *state)
        : m_state(state)
    {
    }

    void next()
    {
        // With 16 steps per check, calls 1 to 15 only count, and call 16 refills the counter and
        // looks at the clock.
        if (--m_left > 0)
            return;
        m_left = StepsPerCheck;
        CalculationEngineExpression::checkTimeLimit(m_state);
    }

private:
    lua_State *m_state;
    int m_left = StepsPerCheck;
};

enum Access { Read = 1, Write = 2, Length = 4 };

// Expects the metatable on top of the stack and leaves the stack as it was. The read is raw, so a
// metatable's own metatable cannot supply the field.
bool hasRawField(lua_State *state, const char *field)
{
    lua_pushstring(state, field);
    const bool found = lua_rawget(state, -2) != LUA_TNIL;
    lua_pop(state, 1);
    return found;
}

// A table, or a value whose metatable offers what the function needs.
void checkTable(lua_State *state, int argument, int access)
{
    if (lua_type(state, argument) == LUA_TTABLE)
        return;
    bool usable = lua_getmetatable(state, argument);
    // lua_getmetatable pushes nothing when there is no metatable, so the pop belongs inside this
    // branch.
    if (usable) {
        usable = (!(access & Read) || hasRawField(state, "__index"))
                 && (!(access & Write) || hasRawField(state, "__newindex"))
                 && (!(access & Length) || hasRawField(state, "__len"));
        lua_pop(state, 1);
    }
    if (!usable)
        luaL_checktype(state, argument, LUA_TTABLE);
}

lua_Integer lengthOf(lua_State *state, int argument, int access)
{
    checkTable(state, argument, access | Length);
    return luaL_len(state, argument);
}

// Integer arithmetic that wraps around as Lua's does.
lua_Integer plusOne(lua_Integer value)
{
    // LUA_MAXINTEGER, which a __len may return, becomes LUA_MININTEGER; the signed sum would be
    // undefined behaviour.
    return static_cast<lua_Integer>(static_cast<lua_Unsigned>(value) + 1u);
}

int insert(lua_State *state)
{
    const lua_Integer firstEmpty = plusOne(lengthOf(state, 1, Read | Write));
    lua_Integer position = firstEmpty;
    switch (lua_gettop(state)) {
    case 2:
        break;
    case 3: {
        position = luaL_checkinteger(state, 2);
        luaL_argcheck(state, 1 <= position && position <= firstEmpty, 2, "position out of bounds");
        TimeLimitedSteps steps(state);
        // Runs from the top down so that each element is read before it is overwritten: inserting
        // at 2 of 3 elements copies 3 to 4, then 2 to 3. The new value waits on top of the stack.
        for (lua_Integer i = firstEmpty; i > position; --i) {
            lua_geti(state, 1, i - 1);
            lua_seti(state, 1, i);
            steps.next();
        }
        break;
    }
    default:
        return luaL_error(state, "wrong number of arguments to 'insert'");
    }
    lua_seti(state, 1, position);
    return 0;
}

int remove(lua_State *state)
{
    const lua_Integer size = lengthOf(state, 1, Read | Write);
    lua_Integer position = luaL_optinteger(state, 2, size);
    // An empty table has size 0 and default position 0, which the range test would refuse.
    // Position size + 1 is allowed: the loop does not run and that slot is cleared.
    if (position != size)
        luaL_argcheck(state, 1 <= position && position <= plusOne(size), 1, "position out of bounds");
    // The removed value stays on the stack beneath the loop's work and becomes the result.
    lua_geti(state, 1, position);
    TimeLimitedSteps steps(state);
    for (; position < size; ++position) {
        lua_geti(state, 1, position + 1);
        lua_seti(state, 1, position);
        steps.next();
    }
    lua_pushnil(state);
    lua_seti(state, 1, position);
    return 1;
}

int move(lua_State *state)
{
    const lua_Integer first = luaL_checkinteger(state, 2);
    const lua_Integer last = luaL_checkinteger(state, 3);
    const lua_Integer target = luaL_checkinteger(state, 4);
    const int destination = lua_isnoneornil(state, 5) ? 1 : 5;
    checkTable(state, 1, Read);
    checkTable(state, destination, Write);
    if (last >= first) {
        // Keeps count from overflowing, as a range that starts at 0 or below can hold more than
        // LUA_MAXINTEGER elements. The next test does the same for the last target index.
        luaL_argcheck(state, first > 0 || last < LUA_MAXINTEGER + first, 3, "too many elements to move");
        const lua_Integer count = last - first + 1;
        luaL_argcheck(state, target <= LUA_MAXINTEGER - count + 1, 4, "destination wrap around");
        TimeLimitedSteps steps(state);
        // Upwards where the ranges allow it, which suits rehashing better.
        if (target > last || target <= first || (destination != 1 && !lua_compare(state, 1, destination, LUA_OPEQ))) {
            for (lua_Integer i = 0; i < count; ++i) {
                lua_geti(state, 1, first + i);
                lua_seti(state, destination, target + i);
                steps.next();
            }
        } else {
            // The target starts inside the source range of the same table, so the end goes first:
            // moving 1..3 to 2 writes 4, 3, 2. Going upwards would put element 1 into all three.
            for (lua_Integer i = count - 1; i >= 0; --i) {
                lua_geti(state, 1, first + i);
                lua_seti(state, destination, target + i);
                steps.next();
            }
        }
    }
    lua_pushvalue(state, destination);
    return 1;
}

void addField(lua_State *state, luaL_Buffer *buffer, lua_Integer index)
{
    // The buffer may keep a value of its own on the stack, so the table is addressed by its
    // absolute index.
    lua_geti(state, 1, index);
    // Lua formats the index as an int.
    if (!lua_isstring(state, -1))
        luaL_error(state, "invalid value (%s) at index %d in table for 'concat'", luaL_typename(state, -1),
                   static_cast<int>(index));
    luaL_addvalue(buffer);
}

int concat(lua_State *state)
{
    lua_Integer last = lengthOf(state, 1, Read);
    size_t separatorLength = 0;
    const char *separator = luaL_optlstring(state, 2, "", &separatorLength);
    lua_Integer i = luaL_optinteger(state, 3, 1);
    last = luaL_optinteger(state, 4, last);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    TimeLimitedSteps steps(state);
    for (; i < last; ++i) {
        addField(state, &buffer, i);
        luaL_addlstring(&buffer, separator, separatorLength);
        steps.next();
    }
    // The last element takes no separator, and staying outside the loop keeps i from passing
    // LUA_MAXINTEGER. An empty range gives an empty string.
    if (i == last)
        addField(state, &buffer, i);
    luaL_pushresult(&buffer);
    return 1;
}

int unpack(lua_State *state)
{
    lua_Integer i = luaL_optinteger(state, 2, 1);
    const lua_Integer last = lua_isnoneornil(state, 3) ? luaL_len(state, 1) : luaL_checkinteger(state, 3);
    if (i > last)
        return 0;
    // Unsigned, since last - i can exceed the signed range. count is one short until ++count: 1 to
    // 3 gives 2, then 3. The size test comes first so that the cast to int fits.
    lua_Unsigned count = static_cast<lua_Unsigned>(last) - static_cast<lua_Unsigned>(i);
    if (count >= static_cast<unsigned int>(INT_MAX) || !lua_checkstack(state, static_cast<int>(++count)))
        return luaL_error(state, "too many results to unpack");
    TimeLimitedSteps steps(state);
    for (; i < last; ++i) {
        lua_geti(state, 1, i);
        steps.next();
    }
    lua_geti(state, 1, last);
    return static_cast<int>(count);
}

// Lua's quicksort, step for step (so that a comparison that is no order
// fails where it fails in Lua), with the time limit in its loops.
using Index = unsigned int;

// Arrays longer than this may get randomized pivots.
constexpr Index RandomizeAbove = 100u;

unsigned int randomPivotSeed()
{
    const std::clock_t c = std::clock();
    const std::time_t t = std::time(nullptr);
    return static_cast<unsigned int>(c) + static_cast<unsigned int>(t);
}

// Sorts in place between two inclusive indexes, with the table at stack index 1 and the order
// function or nil at index 2.
class Sorter
{
public:
    explicit Sorter(lua_State *state)
        : m_state(state)
        , m_steps(state)
    {
    }

    void sort(Index low, Index high, unsigned int seed)
    {
        while (low < high) {
            m_steps.next();
            lua_geti(m_state, 1, low);
            lua_geti(m_state, 1, high);
            // The element from high is on top, so set2 writes it to low and the other one to high,
            // which swaps them.
            if (less(-1, -2))
                set2(low, high);
            else
                lua_pop(m_state, 2);
            if (high - low == 1)
                return;
            Index pivot = high - low < RandomizeAbove || seed == 0 ? (low + high) / 2 : choosePivot(low, high, seed);
            // With the swap above, this puts the elements at low, pivot and high in order, so both
            // ends stop the scans in partition. Three elements are then sorted already.
            lua_geti(m_state, 1, pivot);
            lua_geti(m_state, 1, low);
            if (less(-2, -1)) {
                set2(pivot, low);
            } else {
                lua_pop(m_state, 1);
                lua_geti(m_state, 1, high);
                if (less(-1, -2))
                    set2(pivot, high);
                else
                    lua_pop(m_state, 2);
            }
            if (high - low == 2)
                return;
            // One copy of the pivot value stays on the stack for partition; the other changes
            // places with the element at high - 1.
            lua_geti(m_state, 1, pivot);
            lua_pushvalue(m_state, -1);
            lua_geti(m_state, 1, high - 1);
            set2(pivot, high - 1);
            pivot = partition(low, high);
            Index smaller;
            // The smaller side recursively, the larger one in this loop.
            if (pivot - low < high - pivot) {
                // The smaller side is at most half the range, so the recursion depth stays near
                // log2 of the length.
                sort(low, pivot - 1, seed);
                smaller = pivot - low;
                low = pivot + 1;
            } else {
                sort(pivot + 1, high, seed);
                smaller = high - pivot;
                high = pivot - 1;
            }
            // A remainder over about 128 times the smaller side marks a bad split; from then on
            // long ranges take a seeded pivot.
            if ((high - low) / 128 > smaller)
                seed = randomPivotSeed();
        }
    }

private:
    bool less(int a, int b)
    {
        if (lua_isnil(m_state, 2))
            return lua_compare(m_state, a, b, LUA_OPLT);
        lua_pushvalue(m_state, 2);
        // Each push moves the operands one deeper, hence a - 1 and then b - 2. Both must be
        // negative indexes.
        lua_pushvalue(m_state, a - 1);
        lua_pushvalue(m_state, b - 2);
        lua_call(m_state, 2, 1);
        const bool result = lua_toboolean(m_state, -1);
        lua_pop(m_state, 1);
        return result;
    }

    void set2(Index i, Index j)
    {
        lua_seti(m_state, 1, i);
        lua_seti(m_state, 1, j);
    }

    static Index choosePivot(Index low, Index high, unsigned int seed)
    {
        // Stays in the middle half: low 1, high 201 and seed 7 give quarter 50 and 7 % 100 + 51 =
        // 58. The caller's minimum distance of 100 keeps the divisor above zero.
        const Index quarter = (high - low) / 4;
        return seed % (quarter * 2) + (low + quarter);
    }

    // The pivot is on top of the stack and at high - 1.
    Index partition(Index low, Index high)
    {
        Index i = low;
        Index j = high - 1;
        for (;;) {
            // The stack holds the pivot value, then a[i], then a[j]. A consistent order stops this
            // scan at high - 1 at the latest, where the pivot itself lies.
            while (lua_geti(m_state, 1, ++i), less(-1, -2)) {
                if (i == high - 1)
                    luaL_error(m_state, "invalid order function for sorting");
                lua_pop(m_state, 1);
                m_steps.next();
            }
            while (lua_geti(m_state, 1, --j), less(-3, -1)) {
                if (j < i)
                    luaL_error(m_state, "invalid order function for sorting");
                lua_pop(m_state, 1);
                m_steps.next();
            }
            if (j < i) {
                lua_pop(m_state, 1);
                // The pivot goes to its final place i, and the element from there moves to high -
                // 1.
                set2(high - 1, i);
                return i;
            }
            set2(i, j);
            m_steps.next();
        }
    }

    lua_State *m_state;
    TimeLimitedSteps m_steps;
};

int sort(lua_State *state)
{
    const lua_Integer length = lengthOf(state, 1, Read | Write);
    if (length > 1) {
        luaL_argcheck(state, length < INT_MAX, 1, "array too big");
        if (!lua_isnoneornil(state, 2))
            luaL_checktype(state, 2, LUA_TFUNCTION);
        // A missing order function becomes nil, which less takes as Lua's own '<'.
        lua_settop(state, 2);
        Sorter(state).sort(1, static_cast<Index>(length), 0);
    }
    return 0;
}

} // namespace

void install(lua_State *state)
{
    if (lua_getglobal(state, "table") == LUA_TTABLE) {
        const luaL_Reg functions[] = {{"insert", insert}, {"remove", remove}, {"move", move},     {"concat", concat},
                                      {"unpack", unpack}, {"sort", sort},     {nullptr, nullptr}};
        luaL_setfuncs(state, functions, 0);
    }
    lua_pop(state, 1);
}

} // namespace BoundedTables
