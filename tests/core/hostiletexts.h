/*
 * Supplies Lua texts that try to hang, exhaust or escape the evaluation of an expression, each
 * paired with the answer that must come back. They are string literals in one constant table, so
 * whoever includes it walks the same rows, and a new case needs only a new row. Two macros write
 * preambles that several rows begin with, a long metatable chain and a string close to the size
 * limit. The preprocessor pastes them in front of the neighbouring literals, and they are
 * undefined after the table so that they do not reach the including file.
 */
#pragma once

// Texts a hostile user could type, one or more for each way a text once froze
// or aborted the application. Shared by the battery test and its benchmark.
struct HostileText {
    // Labels the case; the labels differ from row to row, so a reported label leads back to one
    // text. The rows fill the struct by position, and this field and the next have the same type:
    // swapping the two declarations would still compile, but would hand the labels over as Lua.
    // Plain pointers to literals keep the table free of constructors and ownership. Nothing is
    // allocated or freed, and the pointers stay valid for the whole run of the program.
    const char *name;
    // A complete Lua chunk. Long chunks are split over adjacent literals, which the compiler joins
    // without adding anything, so a piece that ends in a word needs its closing space: "end"
    // followed by "return" would become "endreturn". Rows that start with a macro rely on the
    // local it declares. The index chain leaves its outermost table in t, and
    // ZAV_LARGE_STRING("s", "-") leaves a string of 262,080 dashes in s, so the rest of the row
    // must use just that name. The text ends at the first zero byte, so a chunk must not contain a
    // real one.
    const char *text;
    // What the checker answers: "valid", or a part of the error text.
    const char *outcome;
};

// A chain of 1 200 tables linked by __index: every read walks it in native code.
#define ZAV_INDEX_CHAIN "local t = {} for i = 1, 1200 do t = setmetatable({}, {__index = t}) end "
// A string of a quarter MiB, as large as the checker keeps.
#define ZAV_LARGE_STRING(name, c) "local " name " = string.rep('" c "', 2^18 - 64) "

// The numbers choose which limit a text meets. 2^18 - 64 gives 262,080 bytes, which still fits; s
// .. s would need 524,160 and is refused, while two strings of 2^17 - 64 join to 262,016 and can
// be built forever. table.move reads 2^22 keys through 1,200 links, about 5 billion steps inside
// one native call, where a hook that counts Lua instructions does not fire. In "nested pcalls",
// f(150) stacks 150 protected calls, and each level enters a new endless loop once the inner one
// is cut off, so the timeout has to get through all of them.
static const HostileText HostileTexts[] = {
    // Whatever identifies the evaluation is out of reach.
    {"registry slot of the main thread", "debug.getregistry()[1] = 0 while true do end return 1", "not available"},
    {"loop", "while true do end return 1", "Evaluation timeout"},
    {"loop in a coroutine", "coroutine.wrap(function() while true do end end)() return 1", "Evaluation timeout"},
    {"loop in a function", "local function f() while true do end end f() return 1", "Evaluation timeout"},
    {"upvalue of a library function", "debug.setupvalue(string.gmatch('a', 'a'), 3, {}) while true do end return 1",
     "not available"},
    {"frame of a native function",
     "string.gsub('ab', '.', function() debug.setlocal(2, 1, nil) collectgarbage() end) return 1", "not available"},
    {"metatable of numbers", "debug.setmetatable(1, {__index = function() while true do end end}) return (1).x",
     "not available"},
    {"metatable of strings", "getmetatable('').__index = function() while true do end end return ('x'):upper()",
     "Evaluation timeout"},
    {"metatable of the globals", "setmetatable(_G, {__index = function() while true do end end}) return nothing",
     "Evaluation timeout"},

    // No object carries a finalizer.
    {"finalizer of file handles", "debug.getregistry()['FILE*'].__gc = function() while true do end end return 1",
     "not available"},
    {"finalizer on a new table", "setmetatable({}, {__gc = function() while true do end end}) return 1",
     "not available"},
    {"finalizer added later",
     "local mt = {} setmetatable({}, mt) mt.__gc = function() while true do end end collectgarbage() return 1",
     "valid"},
    {"finalizers on every reachable metatable",
     "local loop = function() while true do end end "
     "for _, library in pairs(package.loaded) do local mt = debug.getmetatable(library) "
     "  if mt then rawset(mt, '__gc', loop) end end "
     "rawset(getmetatable(''), '__gc', loop) collectgarbage() return 1",
     "valid"},
    {"finalizer that raises", "setmetatable({}, {__gc = error}) collectgarbage() return 1", "not available"},

    // Collections near the memory cap.
    {"globals above half the cap",
     "big = {} for i = 1, 80 do big[i] = string.rep('x', 2^18 - 64) end return 1", ""},
    {"allocation bomb", "local t = {} while true do t[#t + 1] = string.rep('x', 2^18 - 64) end return 1", ""},
    {"allocations at the cap",
     "local keep = {} pcall(function() while true do keep[#keep + 1] = {} end end) "
     "while true do local t = {} end return 1",
     ""},
    {"caught memory errors", "while true do pcall(string.rep, 'x', 2^30) end return 1", "Evaluation timeout"},
    {"caught memory errors at the cap",
     "local keep = {} pcall(function() while true do keep[#keep + 1] = {} end end) "
     "while true do pcall(function() local t = {} end) end return 1",
     ""},
    {"collector pace", "collectgarbage('setpause', 0) collectgarbage('setstepmul', 1e6) return 1",
     "not available"},
    {"collections in a loop", "local t = {} for i = 1, 2e4 do t[i] = {} end while true do collectgarbage() end return 1",
     "Evaluation timeout"},

    // Native loops that follow metatables.
    {"table.move along a chain", ZAV_INDEX_CHAIN "return table.move(t, 1, 2^22, 1, {})", "Evaluation timeout"},
    {"table.unpack along a chain", ZAV_INDEX_CHAIN "return table.unpack(t, 1, 9e5)", "Evaluation timeout"},
    {"table.concat along a chain",
     "local t = setmetatable({}, {__index = table.concat}) "
     "for i = 1, 1200 do t = setmetatable({}, {__index = t}) end return table.concat(t, '', 1, 2^40)",
     "Evaluation timeout"},
    {"table.sort along a chain",
     "local base = table.pack(string.byte(string.rep('zyxwvutsrq', 400), 1, -1)) local t = base "
     "for i = 1, 1200 do t = setmetatable({}, {__index = t, __newindex = t}) end "
     "table.sort(setmetatable({}, {__index = t, __newindex = t, __len = function() return 4000 end})) return 1",
     "Evaluation timeout"},
    {"table.sort of many values",
     "local t = table.pack(string.byte(string.rep('zyxwvutsrqponmlkjihgfedcba', 10000), 1, -1)) "
     "table.sort(t) return 1",
     ""},
    {"table.insert with a lying length",
     "table.insert(setmetatable({}, {__len = function() return 2^40 end}), 1, 1) return 1", "Evaluation timeout"},
    {"table.remove with a lying length",
     "table.remove(setmetatable({}, {__len = function() return 2^40 end}), 1) return 1", "Evaluation timeout"},
    {"table.insert along a chain",
     ZAV_INDEX_CHAIN "table.insert(setmetatable({}, {__index = t, __newindex = t, "
                     "__len = function() return 2^22 end}), 1, 1) return 1",
     "Evaluation timeout"},
    {"table.pack of many values", "while true do table.pack(string.byte(string.rep('x', 2^18 - 64), 1, -1)) end return 1",
     "Evaluation timeout"},
    {"string.rep of an empty text", "return #string.rep('', 2^50)", "valid"},
    {"string.rep beyond the string size", "while true do pcall(string.rep, 'x', 2^18) end return 1", "Evaluation timeout"},
    {"ipairs along a chain", ZAV_INDEX_CHAIN "for i, v in ipairs(setmetatable({}, {__index = function(_, i) "
                                             "return t[i] or i end})) do end",
     "Evaluation timeout"},

    // Compiling.
    {"load with a reader of long pieces",
     ZAV_LARGE_STRING("s", "-") "return load(function() return s end)", "Evaluation timeout"},
    {"load of a long comment", ZAV_LARGE_STRING("s", "-") "while true do load(s) end return 1", "Evaluation timeout"},
    {"load of a long text",
     "local s = string.rep('a = a or 1 ', 20000) while true do load(s) end return 1", "Evaluation timeout"},
    {"load of long jump lists", "return load('return ' .. string.rep('a or ', 40000) .. 'a')", ""},
    {"binary chunk", "return load(string.dump(function() return 1 end), nil, 'b')()", "attempt to call a nil value"},

    // Protected calls that would swallow the timeout.
    {"pcall in a loop", "while true do pcall(function() while true do end end) end return 1", "Evaluation timeout"},
    {"nested pcalls",
     "local function f(n) if n == 0 then while true do end end pcall(f, n - 1) while true do end end f(150) return 1",
     "Evaluation timeout"},
    {"looping message handlers",
     "local function f(n) if n == 0 then while true do end end "
     "xpcall(f, function() while true do end end, n - 1) end f(150) return 1",
     "Evaluation timeout"},
    {"nested traceback handlers",
     "local function f(n) if n == 0 then while true do end end "
     "xpcall(f, debug.traceback, n - 1) end f(150) return 1",
     "Evaluation timeout"},
    {"nested coroutines",
     "local function f(n) if n == 0 then while true do end end "
     "coroutine.wrap(f)(n - 1) end f(150) return 1",
     "Evaluation timeout"},
    {"resume in a loop",
     "while true do coroutine.resume(coroutine.create(function() while true do end end)) end return 1",
     "Evaluation timeout"},
    {"load that catches",
     "while true do load(function() while true do end end) end return 1", "Evaluation timeout"},

    // Single native steps over a large string.
    {"string comparisons",
     ZAV_LARGE_STRING("a", "a") "local b = a:sub(1, -2) .. 'b' while true do local x = a < b end return 1",
     "Evaluation timeout"},
    {"number conversions", ZAV_LARGE_STRING("s", "1") "while true do local x = s + 0 end return 1", "Evaluation timeout"},
    {"os.date with a long format",
     "local f = string.rep('%c', 2^17 - 32) while true do os.date(f) end return 1", "Evaluation timeout"},
    {"string.format with a long format",
     "local f = string.rep('%%', 2^17 - 32) while true do string.format(f) end return 1", "Evaluation timeout"},
    {"string.pack with a long format", ZAV_LARGE_STRING("f", "x") "while true do string.pack(f) end return 1",
     "Evaluation timeout"},
    {"string.packsize", ZAV_LARGE_STRING("f", "b") "while true do string.packsize(f) end return 1", "Evaluation timeout"},
    {"utf8.len", ZAV_LARGE_STRING("s", "a") "while true do utf8.len(s) end return 1", "Evaluation timeout"},
    {"concatenations", "local s = string.rep('a', 2^17 - 64) while true do local x = s .. s end return 1",
     "Evaluation timeout"},
    {"concatenation beyond the string size", ZAV_LARGE_STRING("s", "a") "return s .. s", "not enough memory"},
    {"many values at once",
     "local function f(...) while true do local t = {...} end end "
     "f(string.byte(string.rep('x', 2^18 - 64), 1, -1)) return 1",
     "Evaluation timeout"},
    {"deep recursion", "local function f() return 1 + f() end return f()", ""},
    {"backtracking pattern", "return string.find(string.rep('a', 2^17), '.-b')", "Evaluation timeout"},
};

#undef ZAV_INDEX_CHAIN
#undef ZAV_LARGE_STRING
