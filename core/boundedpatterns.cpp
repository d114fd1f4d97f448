/*
 * Matches Lua patterns against a subject and serves string.find, match, gmatch and gsub with the
 * results. An entry function fills a MatchState with prepare, then calls reprepare before each
 * attempt of match at a start position. match walks subject and pattern together and calls itself
 * through the expand and capture helpers wherever it may have to backtrack. A null result means no
 * match, any other pointer is where the match ended. Captures lie in the shared MatchState, so a
 * helper that fails takes its change back before it returns.
 */
#include "boundedpatterns.h"

#include "calculationengineexpression.h"

#include <lua.hpp>

#include <cctype>
#include <cstring>

namespace BoundedPatterns {

namespace {

constexpr char Escape = '%';
const char Specials[] = "^$*+?.([%-";
constexpr int MaxCaptures = 32;
constexpr int MaxDepth = 200;
constexpr int StepsPerCheck = 1024;
constexpr ptrdiff_t CaptureUnfinished = -1;
constexpr ptrdiff_t CapturePosition = -2;

// One match in progress. The pointers reach into Lua strings that must stay alive meanwhile. level
// is the number of captures opened so far, and only the entries below it hold valid data; depth is
// the number of nested match calls still allowed, steps the work left until the next look at the
// clock.
struct MatchState {
    const char *sourceInit;
    const char *sourceEnd;
    const char *patternEnd;
    lua_State *state;
    int depth;
    int level;
    int steps;
    struct {
        const char *init;
        ptrdiff_t length;
    } capture[MaxCaptures];
};

inline int uchar(char c)
{
    return static_cast<unsigned char>(c);
}

// Counts work and looks at the clock now and then; raises "Evaluation timeout"
// once the evaluation's limit is over.
inline void step(MatchState *ms, int weight = 1)
{
    // The counter is refilled, not carried over: a weight of 3000 with 10 steps left gives one
    // check and a fresh 1024.
    ms->steps -= weight;
    if (ms->steps <= 0) {
        ms->steps = StepsPerCheck;
        CalculationEngineExpression::checkTimeLimit(ms->state);
    }
}

const char *match(MatchState *ms, const char *s, const char *p);

int checkCapture(MatchState *ms, int l)
{
    // The digit becomes a zero-based index: '1' gives 0, and '0' gives -1, which is refused. A
    // capture that is still open has no length yet and is refused too, as in "(a%1)" once the 'a'
    // has matched.
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].length == CaptureUnfinished)
        return luaL_error(ms->state, "invalid capture index %%%d", l + 1);
    return l;
}

int captureToClose(MatchState *ms)
{
    // Searching down from the newest capture closes the innermost open one: in "((a)b)" the first
    // ')' closes capture 1, the second capture 0.
    for (int level = ms->level - 1; level >= 0; --level) {
        if (ms->capture[level].length == CaptureUnfinished)
            return level;
    }
    return luaL_error(ms->state, "invalid pattern capture");
}

const char *classEnd(MatchState *ms, const char *p)
{
    switch (*p++) {
    case Escape:
        if (p == ms->patternEnd)
            luaL_error(ms->state, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^')
            ++p;
        // The first character is consumed before ']' is looked for, so "[]]" is a set that holds
        // ']'. The character after a '%' is skipped as well, which keeps "%]" from ending the set.
        do {
            if (p == ms->patternEnd)
                luaL_error(ms->state, "malformed pattern (missing ']')");
            if (*(p++) == Escape && p < ms->patternEnd)
                ++p;
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

bool matchClass(int c, int cl)
{
    bool result;
    switch (std::tolower(cl)) {
    case 'a': result = std::isalpha(c); break;
    case 'c': result = std::iscntrl(c); break;
    case 'd': result = std::isdigit(c); break;
    case 'g': result = std::isgraph(c); break;
    case 'l': result = std::islower(c); break;
    case 'p': result = std::ispunct(c); break;
    case 's': result = std::isspace(c); break;
    case 'u': result = std::isupper(c); break;
    case 'w': result = std::isalnum(c); break;
    case 'x': result = std::isxdigit(c); break;
    case 'z': result = c == 0; break;
    default: return cl == c;
    }
    return std::isupper(cl) ? !result : result;
}

bool matchBracketClass(int c, const char *p, const char *ec)
{
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        ++p;
    }
    while (++p < ec) {
        if (*p == Escape) {
            ++p;
            if (matchClass(c, uchar(*p)))
                return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            // A range needs a character on both sides: in "[a-]" p + 2 is already ec, so the '-'
            // is compared literally.
            p += 2;
            if (uchar(*(p - 2)) <= c && c <= uchar(*p))
                return sig;
        } else if (uchar(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

bool singleMatch(MatchState *ms, const char *s, const char *p, const char *ep)
{
    // At the end of the subject nothing matches, not even '.' or "[^a]"; this also keeps maxExpand
    // and minExpand from running past the end.
    if (s >= ms->sourceEnd)
        return false;
    const int c = uchar(*s);
    switch (*p) {
    case '.': return true;
    case Escape: return matchClass(c, uchar(*(p + 1)));
    case '[': return matchBracketClass(c, p, ep - 1);
    default: return uchar(*p) == c;
    }
}

// For "%b()" on "(a(b)c)d" depth goes 1, 2, 1, 0 and the result points at 'd'.
const char *matchBalance(MatchState *ms, const char *s, const char *p)
{
    if (p >= ms->patternEnd - 1)
        luaL_error(ms->state, "malformed pattern (missing arguments to '%%b')");
    if (s >= ms->sourceEnd || *s != *p)
        return nullptr;
    const char open = *p;
    const char close = *(p + 1);
    int depth = 1;
    while (++s < ms->sourceEnd) {
        step(ms);
        // The closing character is tested first, so with two equal ones, as in "%b||", the next
        // '|' ends the match instead of nesting deeper.
        if (*s == close) {
            if (--depth == 0)
                return s + 1;
        } else if (*s == open) {
            ++depth;
        }
    }
    return nullptr;
}

const char *maxExpand(MatchState *ms, const char *s, const char *p, const char *ep)
{
    // Takes as many characters as it can, then gives them back one by one until the rest of the
    // pattern fits. For "a*ab" on "aaab" i climbs to 3, where "ab" fails, and at i = 2 it matches.
    // i = 0 is tried as well.
    ptrdiff_t i = 0;
    while (singleMatch(ms, s + i, p, ep)) {
        step(ms);
        ++i;
    }
    while (i >= 0) {
        if (const char *result = match(ms, s + i, ep + 1))
            return result;
        --i;
    }
    return nullptr;
}

const char *minExpand(MatchState *ms, const char *s, const char *p, const char *ep)
{
    // Tries the rest first and takes one more character only when that fails: "a-b" on "aab" fails
    // at offsets 0 and 1 and succeeds at 2. It needs no step call, as each round goes through
    // match, which counts.
    for (;;) {
        if (const char *result = match(ms, s, ep + 1))
            return result;
        if (!singleMatch(ms, s, p, ep))
            return nullptr;
        ++s;
    }
}

const char *startCapture(MatchState *ms, const char *s, const char *p, ptrdiff_t what)
{
    const int level = ms->level;
    if (level >= MaxCaptures)
        luaL_error(ms->state, "too many captures");
    ms->capture[level].init = s;
    ms->capture[level].length = what;
    ms->level = level + 1;
    // The rest of the pattern is matched from inside this call so that a failure can still take
    // the capture back; otherwise the next alternative would start with a level too high.
    const char *result = match(ms, s, p);
    if (!result)
        --ms->level;
    return result;
}

const char *endCapture(MatchState *ms, const char *s, const char *p)
{
    const int l = captureToClose(ms);
    ms->capture[l].length = s - ms->capture[l].init;
    const char *result = match(ms, s, p);
    // Reopened on failure, because backtracking may reach the same ')' again with another length
    // and must find the capture open.
    if (!result)
        ms->capture[l].length = CaptureUnfinished;
    return result;
}

const char *matchCapture(MatchState *ms, const char *s, int l)
{
    l = checkCapture(ms, l);
    const size_t length = static_cast<size_t>(ms->capture[l].length);
    // A long comparison costs more than one character test: 640 bytes count as 11 steps.
    step(ms, 1 + static_cast<int>(length / 64));
    if (static_cast<size_t>(ms->sourceEnd - s) >= length && std::memcmp(ms->capture[l].init, s, length) == 0)
        return s + length;
    return nullptr;
}

const char *match(MatchState *ms, const char *s, const char *p)
{
    // Bounds the recursion: with 200 calls still open the next one raises an error. An error
    // leaves without restoring depth, which is why reprepare sets it anew.
    if (ms->depth-- == 0)
        luaL_error(ms->state, "pattern too complex");
// Items that leave no alternative jump back here instead of recursing, so a long literal pattern
// uses a single level of depth.
init:
    step(ms);
    if (p != ms->patternEnd) {
        switch (*p) {
        case '(':
            if (*(p + 1) == ')')
                s = startCapture(ms, s, p + 2, CapturePosition);
            else
                s = startCapture(ms, s, p + 1, CaptureUnfinished);
            break;
        case ')':
            s = endCapture(ms, s, p + 1);
            break;
        case '$':
            if (p + 1 != ms->patternEnd)
                goto dflt;
            s = s == ms->sourceEnd ? s : nullptr;
            break;
        case Escape:
            switch (*(p + 1)) {
            case 'b':
                s = matchBalance(ms, s, p + 2);
                if (s) {
                    p += 4;
                    goto init;
                }
                break;
            case 'f': {
                p += 2;
                if (*p != '[')
                    luaL_error(ms->state, "missing '[' after '%%f' in pattern");
                const char *ep = classEnd(ms, p);
                // A frontier consumes nothing: the character before s must lie outside the set and
                // the one at s inside it. "%f[%w]" on "hi" holds at the start, where '\0' stands
                // in for the missing character, and fails at 'i'.
                const char previous = s == ms->sourceInit ? '\0' : *(s - 1);
                // The subject is NUL-terminated, so *s at its end reads '\0'.
                if (!matchBracketClass(uchar(previous), p, ep - 1) && matchBracketClass(uchar(*s), p, ep - 1)) {
                    p = ep;
                    goto init;
                }
                s = nullptr;
                break;
            }
            case '0': case '1': case '2': case '3': case '4':
            case '5': case '6': case '7': case '8': case '9':
                s = matchCapture(ms, s, uchar(*(p + 1)));
                if (s) {
                    p += 2;
                    goto init;
                }
                break;
            // A '%' that ends the pattern also comes here, since the byte after it is the string's
            // '\0'; classEnd then raises the error.
            default:
                goto dflt;
            }
            break;
        default:
        dflt: {
            const char *ep = classEnd(ms, p);
            if (!singleMatch(ms, s, p, ep)) {
                if (*ep == '*' || *ep == '?' || *ep == '-') {
                    p = ep + 1;
                    goto init;
                }
                s = nullptr;
            } else {
                switch (*ep) {
                case '?': {
                    // Taking the character is tried first; if the rest fails after it, the item
                    // counts as absent and matching goes on from the same s.
                    const char *result = match(ms, s + 1, ep + 1);
                    if (result) {
                        s = result;
                    } else {
                        p = ep + 1;
                        goto init;
                    }
                    break;
                }
                case '+':
                    // singleMatch has already accepted the one character that '+' requires, so the
                    // expansion starts behind it.
                    s = maxExpand(ms, s + 1, p, ep);
                    break;
                case '*':
                    s = maxExpand(ms, s, p, ep);
                    break;
                case '-':
                    s = minExpand(ms, s, p, ep);
                    break;
                default:
                    ++s;
                    p = ep;
                    goto init;
                }
            }
            break;
        }
        }
    }
    ++ms->depth;
    return s;
}

void prepare(MatchState *ms, lua_State *state, const char *s, size_t ls, const char *p, size_t lp)
{
    ms->state = state;
    ms->sourceInit = s;
    ms->sourceEnd = s + ls;
    ms->patternEnd = p + lp;
    ms->steps = StepsPerCheck;
}

void reprepare(MatchState *ms)
{
    // steps is left alone here: refilled for each attempt, it would let a search of many short
    // attempts go on without a look at the clock.
    ms->level = 0;
    ms->depth = MaxDepth;
}

void pushOneCapture(MatchState *ms, int i, const char *s, const char *e)
{
    // Without captures, index 0 stands for the whole match from s to e, so "%1" works in a
    // replacement even then.
    if (i >= ms->level) {
        if (i == 0)
            lua_pushlstring(ms->state, s, static_cast<size_t>(e - s));
        else
            luaL_error(ms->state, "invalid capture index %%%d", i + 1);
        return;
    }
    const ptrdiff_t length = ms->capture[i].length;
    if (length == CaptureUnfinished)
        luaL_error(ms->state, "unfinished capture");
    if (length == CapturePosition)
        lua_pushinteger(ms->state, (ms->capture[i].init - ms->sourceInit) + 1);
    else
        lua_pushlstring(ms->state, ms->capture[i].init, static_cast<size_t>(length));
}

int pushCaptures(MatchState *ms, const char *s, const char *e)
{
    // find passes a null s, which keeps the whole match off the stack: its start and end have been
    // pushed already.
    const int levels = (ms->level == 0 && s) ? 1 : ms->level;
    luaL_checkstack(ms->state, levels, "too many captures");
    for (int i = 0; i < levels; ++i)
        pushOneCapture(ms, i, s, e);
    return levels;
}

bool noSpecials(const char *p, size_t length)
{
    // strpbrk and strlen stop at a '\0', so a pattern with embedded zeros is examined piece by
    // piece: "a\0b" of length 3 is read from offsets 0 and 2, and the loop ends at 4.
    size_t upto = 0;
    do {
        if (std::strpbrk(p + upto, Specials))
            return false;
        upto += std::strlen(p + upto) + 1;
    } while (upto <= length);
    return true;
}

// Plain search: memchr for the first byte, then a comparison of the rest;
// the comparisons are counted so that long near-misses are bounded too.
const char *plainFind(MatchState *ms, const char *s1, size_t l1, const char *s2, size_t l2)
{
    if (l2 == 0)
        return s1;
    if (l2 > l1)
        return nullptr;
    // memchr finds the first byte, so l2 now counts the bytes after it and l1 the possible starts.
    // Seeking 3 bytes in 10 leaves l2 = 2 and l1 = 8, and memcmp cannot read past the end.
    --l2;
    l1 -= l2;
    const int weight = 1 + static_cast<int>(l2 / 64 > 1 << 20 ? 1 << 20 : l2 / 64);
    const char *init;
    while (l1 > 0 && (init = static_cast<const char *>(std::memchr(s1, *s2, l1))) != nullptr) {
        ++init;
        if (std::memcmp(init, s2 + 1, l2) == 0)
            return init - 1;
        l1 -= static_cast<size_t>(init - s1);
        s1 = init;
        step(ms, weight);
    }
    return nullptr;
}

lua_Integer relativePosition(lua_Integer position, size_t length)
{
    if (position >= 0)
        return position;
    // Negative positions count from the end: -1 in a string of 5 gives 5. One before the start,
    // such as -7, gives 0, which findOrMatch raises to 1. The unsigned negation is defined even
    // for the smallest integer.
    if (0u - static_cast<size_t>(position) > length)
        return 0;
    return static_cast<lua_Integer>(length) + position + 1;
}

int findOrMatch(lua_State *state, bool find)
{
    size_t ls = 0;
    size_t lp = 0;
    const char *s = luaL_checklstring(state, 1, &ls);
    const char *p = luaL_checklstring(state, 2, &lp);
    lua_Integer init = relativePosition(luaL_optinteger(state, 3, 1), ls);
    if (init < 1) {
        init = 1;
    } else if (init > static_cast<lua_Integer>(ls) + 1) {
        lua_pushnil(state);
        return 1;
    }
    MatchState ms;
    if (find && (lua_toboolean(state, 4) || noSpecials(p, lp))) {
        prepare(&ms, state, s, ls, p, lp);
        const char *found = plainFind(&ms, s + init - 1, ls - static_cast<size_t>(init) + 1, p, lp);
        if (found) {
            lua_pushinteger(state, (found - s) + 1);
            lua_pushinteger(state, (found - s) + static_cast<lua_Integer>(lp));
            return 2;
        }
    } else {
        const char *s1 = s + init - 1;
        const bool anchor = *p == '^';
        if (anchor) {
            ++p;
            --lp;
        }
        prepare(&ms, state, s, ls, p, lp);
        // The position just after the last character is tried too, because patterns such as "a*"
        // or "$" can match there. An anchored pattern gets one attempt.
        do {
            reprepare(&ms);
            if (const char *result = match(&ms, s1, p)) {
                if (find) {
                    lua_pushinteger(state, (s1 - s) + 1);
                    // result points behind the match, so its zero-based offset is Lua's inclusive
                    // end: "l+" in "hello" gives 3 and 4.
                    lua_pushinteger(state, result - s);
                    return pushCaptures(&ms, nullptr, nullptr) + 2;
                }
                return pushCaptures(&ms, s1, result);
            }
        } while (s1++ < ms.sourceEnd && !anchor);
    }
    lua_pushnil(state);
    return 1;
}

int find(lua_State *state)
{
    return findOrMatch(state, true);
}

int matchFunction(lua_State *state)
{
    return findOrMatch(state, false);
}

struct GMatchState {
    const char *source;
    const char *pattern;
    const char *lastMatch;
    MatchState ms;
};

int gmatchIterator(lua_State *state)
{
    auto *gm = static_cast<GMatchState *>(lua_touserdata(state, lua_upvalueindex(3)));
    // The iterator may run in another coroutine than the one that made it; results and errors
    // belong on the present caller's stack.
    gm->ms.state = state;
    for (const char *source = gm->source; source <= gm->ms.sourceEnd; ++source) {
        reprepare(&gm->ms);
        const char *e = match(&gm->ms, source, gm->pattern);
        // An empty match where the last one ended is passed over, or it would be returned for
        // ever. "%d*" on "12a" gives "12", skips the empty match at 'a' and then returns the one
        // at the end.
        if (e && e != gm->lastMatch) {
            gm->source = gm->lastMatch = e;
            return pushCaptures(&gm->ms, source, e);
        }
    }
    return 0;
}

int gmatch(lua_State *state)
{
    size_t ls = 0;
    size_t lp = 0;
    const char *s = luaL_checklstring(state, 1, &ls);
    const char *p = luaL_checklstring(state, 2, &lp);
    // Subject and pattern stay on the closure so that they are not collected.
    lua_settop(state, 2);
    auto *gm = static_cast<GMatchState *>(lua_newuserdata(state, sizeof(GMatchState)));
    prepare(&gm->ms, state, s, ls, p, lp);
    gm->source = s;
    gm->pattern = p;
    gm->lastMatch = nullptr;
    // The closure takes the subject, the pattern and the userdata as upvalues 1 to 3;
    // gmatchIterator fetches its state from the third.
    lua_pushcclosure(state, gmatchIterator, 3);
    return 1;
}

void addReplacementText(MatchState *ms, luaL_Buffer *buffer, const char *s, const char *e)
{
    lua_State *state = ms->state;
    size_t length = 0;
    const char *replacement = lua_tolstring(state, 3, &length);
    for (size_t i = 0; i < length; ++i) {
        if (replacement[i] != Escape) {
            luaL_addchar(buffer, replacement[i]);
            continue;
        }
        // A '%' at the very end reads the string's closing '\0', which is neither a digit nor '%',
        // and so raises the error.
        ++i;
        if (!std::isdigit(uchar(replacement[i]))) {
            if (replacement[i] != Escape)
                luaL_error(state, "invalid use of '%c' in replacement string", Escape);
            luaL_addchar(buffer, replacement[i]);
        } else if (replacement[i] == '0') {
            luaL_addlstring(buffer, s, static_cast<size_t>(e - s));
        } else {
            pushOneCapture(ms, replacement[i] - '1', s, e);
            luaL_tolstring(state, -1, nullptr);
            lua_remove(state, -2);
            luaL_addvalue(buffer);
        }
    }
}

void addValue(MatchState *ms, luaL_Buffer *buffer, const char *s, const char *e, int replacementType)
{
    lua_State *state = ms->state;
    switch (replacementType) {
    case LUA_TFUNCTION: {
        lua_pushvalue(state, 3);
        const int count = pushCaptures(ms, s, e);
        lua_call(state, count, 1);
        break;
    }
    case LUA_TTABLE:
        pushOneCapture(ms, 0, s, e);
        lua_gettable(state, 3);
        break;
    default:
        addReplacementText(ms, buffer, s, e);
        return;
    }
    // nil or false from the function or table keeps the matched text as it was.
    if (!lua_toboolean(state, -1)) {
        lua_pop(state, 1);
        lua_pushlstring(state, s, static_cast<size_t>(e - s));
    } else if (!lua_isstring(state, -1)) {
        luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
    }
    luaL_addvalue(buffer);
}

int gsub(lua_State *state)
{
    size_t sourceLength = 0;
    size_t lp = 0;
    const char *source = luaL_checklstring(state, 1, &sourceLength);
    const char *p = luaL_checklstring(state, 2, &lp);
    const char *lastMatch = nullptr;
    const int replacementType = lua_type(state, 3);
    // One more than the length is enough for all matches, as an empty one can occur before each
    // character and at the end: gsub("abc", "", "-") makes 4.
    const lua_Integer maxReplacements = luaL_optinteger(state, 4, static_cast<lua_Integer>(sourceLength) + 1);
    const bool anchor = *p == '^';
    lua_Integer count = 0;
    luaL_argcheck(state,
                  replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING
                      || replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                  3, "string/function/table expected");
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    if (anchor) {
        ++p;
        --lp;
    }
    MatchState ms;
    prepare(&ms, state, source, sourceLength, p, lp);
    while (count < maxReplacements) {
        reprepare(&ms);
        const char *e = match(&ms, source, p);
        if (e && e != lastMatch) {
            ++count;
            addValue(&ms, &buffer, source, e, replacementType);
            source = lastMatch = e;
        } else if (source < ms.sourceEnd) {
            luaL_addchar(&buffer, *source++);
        } else {
            break;
        }
        if (anchor)
            break;
    }
    luaL_addlstring(&buffer, source, static_cast<size_t>(ms.sourceEnd - source));
    luaL_pushresult(&buffer);
    lua_pushinteger(state, count);
    return 2;
}

} // namespace

void install(lua_State *state)
{
    // Without a string table nothing is replaced; the pop is due in both cases, as lua_getglobal
    // pushes a value either way.
    if (lua_getglobal(state, "string") == LUA_TTABLE) {
        const luaL_Reg functions[] = {
            {"find", find}, {"match", matchFunction}, {"gmatch", gmatch}, {"gsub", gsub}, {nullptr, nullptr}};
        luaL_setfuncs(state, functions, 0);
    }
    lua_pop(state, 1);
}

} // namespace BoundedPatterns
