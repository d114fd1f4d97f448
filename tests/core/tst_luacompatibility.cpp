/*
 * Runs Lua snippets through LuaProbe and requires the results and error messages of the plain
 * lua5.3 interpreter, and the same depth of nested calls. sameAsLua wraps a snippet in a chunk
 * that loads it, calls it under pcall and renders the results as one string to compare with the
 * recorded answer. nestingAsDeepAsLua has no recorded number: it measures how deep metamethod
 * calls go in the probe's own state and requires the same of the call under test. Each row gets
 * its own LuaProbe, while globals carry over between the run calls within a row.
 */
#include "luaprobe.h"

#include <QtTest>

// Lua snippets and what the lua5.3 interpreter answers for them: each snippet
// loaded with the name "=snippet", called under pcall, and the results
// rendered as type:value, separated by '|'. The checker runs the same in its
// own state, through its wrappers of load, pcall, xpcall, the coroutine and
// table functions, setmetatable and the others, and must answer the same.
class TestLuaCompatibility : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs these by name: it calls sameAsLua_data first and then sameAsLua once per row,
    // so renaming one without the other cuts the test off from its rows.
    void sameAsLua_data();
    void sameAsLua();
    void nestingAsDeepAsLua_data();
    void nestingAsDeepAsLua();
};

// Many rows expect a failure, and there the text after boolean:false is the whole message:
// argument number, function name and position all have to agree. Order of checks counts too.
// table.sort({}, 1) under pcall succeeds, since with fewer than two elements the comparator isn't
// looked at, while {3, 1, 2} with the same comparator fails.
void TestLuaCompatibility::sameAsLua_data()
{
    // Tables, functions and threads would render with an address that changes from run to run,
    // hence snippets that return type(e) or type(load(...)) in their place.
    QTest::addColumn<QByteArray>("snippet");
    // How a function is called changes the message. Called straight from the snippet, string.rep
    // is 'rep' and the text starts with snippet:1:. Called by pcall there is no Lua line to name,
    // so the position is missing and Lua finds the name 'string.rep' among the loaded libraries. A
    // method call doesn't count the object: ('x'):rep({}) complains about argument #1,
    // string.rep('x', 'a') about #2.
    QTest::addColumn<QByteArray>("lua");

    // Some values sit just past a limit: table.move from -2^62 to 2^62 covers 2^63 + 1 elements,
    // more than the largest integer, 2^63 - 1. The sort by k = i % 7 has many equal keys and
    // table.sort isn't stable, so the id order 70,56,35,... shows whether elements are compared
    // and swapped in the same sequence as in Lua. In the next sort 37 and 91 share no factor, so
    // (i * 37) % 91 gives 1 to 90 once each.
    const struct {
        // The rows with error levels notice an extra frame on the stack. error('x', 2) blames the
        // caller of the function that raised it: directly under pcall that is pcall, which has no
        // line, so the message is plain x. With f in between, the blame falls on the line calling
        // f, giving snippet:1: deep.
        const char *snippet;
        // A traceback lists the frames of one coroutine, so most rows that compare it in full take
        // it inside coroutine.create, which keeps the frames of render and the probe out. With
        // coroutine.create(print) as the error value, debug.traceback takes that thread as the one
        // to trace; it hasn't started, so nothing follows the heading.
        const char *lua;
    } rows[] = {
        {"return setmetatable(1, {})",
         "boolean:false|string:snippet:1: bad argument #1 to 'setmetatable' (table expected, got number)"},
        {"return setmetatable({}, 1)",
         "boolean:false|string:snippet:1: bad argument #2 to 'setmetatable' (nil or table expected)"},
        {"return setmetatable(setmetatable({}, {__metatable = 1}), {})",
         "boolean:false|string:snippet:1: cannot change a protected metatable"},
        {"return pcall()",
         "boolean:false|string:snippet:1: bad argument #1 to 'pcall' (value expected)"},
        {"return xpcall(print)",
         "boolean:false|string:snippet:1: bad argument #2 to 'xpcall' (function expected, got no value)"},
        {"return xpcall(error, 1)",
         "boolean:false|string:snippet:1: bad argument #2 to 'xpcall' (function expected, got number)"},
        {"return coroutine.resume(1)",
         "boolean:false|string:snippet:1: bad argument #1 to 'resume' (thread expected)"},
        {"return coroutine.resume(coroutine.running())",
         "boolean:true|boolean:false|string:cannot resume non-suspended coroutine"},
        {"local co = coroutine.create(function() end) coroutine.resume(co) return coroutine.resume(co)",
         "boolean:true|boolean:false|string:cannot resume dead coroutine"},
        {"return coroutine.wrap(1)",
         "boolean:false|string:snippet:1: bad argument #1 to 'wrap' (function expected, got number)"},
        {"local f = coroutine.wrap(function() error('x') end) return f()",
         "boolean:false|string:snippet:1: snippet:1: x"},
        {"local f = coroutine.wrap(function() error({}) end) local ok, e = pcall(f) return ok, type(e)",
         "boolean:true|boolean:false|string:table"},
        {"local f = coroutine.wrap(function() end) f() return f()",
         "boolean:false|string:snippet:1: cannot resume dead coroutine"},
        {"local f = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 2 end) return f(1), f(5)",
         "boolean:true|number:2|number:10"},
        {"return load()",
         "boolean:false|string:snippet:1: bad argument #1 to 'load' (function expected, got no value)"},
        {"return load(nil)",
         "boolean:false|string:snippet:1: bad argument #1 to 'load' (function expected, got nil)"},
        {"return load(123)",
         "boolean:true|nil:nil|string:[string \"123\"]:1: unexpected symbol near '123'"},
        {"return load('return 1', 'n', 'b')",
         "boolean:true|nil:nil|string:attempt to load a text chunk (mode is 'b')"},
        {"return load('return 1', 'n', 'x')",
         "boolean:true|nil:nil|string:attempt to load a text chunk (mode is 'x')"},
        {"return load('x =', '=name')",
         "boolean:true|nil:nil|string:name:1: unexpected symbol near <eof>"},
        {"return load(string.rep('x', 10))",
         "boolean:true|nil:nil|string:[string \"xxxxxxxxxx\"]:1: syntax error near <eof>"},
        {"return load(function() return {} end)",
         "boolean:true|nil:nil|string:snippet:1: reader function must return a string"},
        {"local n = 0 return load(function() n = n + 1 if n == 1 then return 'return ' elseif n == 2 then return '42' end end)()",
         "boolean:true|number:42"},
        {"local n = 0 return load(function() n = n + 1 if n == 1 then return 'return 1' elseif n == 2 then return '' end return '+ 1' end)()",
         "boolean:true|number:1"},
        {"return load('return x', 'c', 't', {x = 5})()",
         "boolean:true|number:5"},
        {"return type(load('return x', 'c', 't', nil))",
         "boolean:true|string:function"},
        {"return pcall(load('return x', 'c', 't', nil))",
         "boolean:true|boolean:false|string:[string \"c\"]:1: attempt to index a nil value (upvalue '_ENV')"},
        {"return load('return ...', 'c')(7, 8)",
         "boolean:true|number:7|number:8"},
        {"return table.move(1, 1, 1 << 23, 1)",
         "boolean:false|string:snippet:1: bad argument #1 to 'move' (table expected, got number)"},
        {"return table.move({}, -2^62, 2^62, 1)",
         "boolean:false|string:snippet:1: bad argument #3 to 'move' (too many elements to move)"},
        {"return table.move({}, 1, 2, math.maxinteger)",
         "boolean:false|string:snippet:1: bad argument #4 to 'move' (destination wrap around)"},
        {"return table.move({}, 1, 2, 3, 4)",
         "boolean:false|string:snippet:1: bad argument #5 to 'move' (table expected, got number)"},
        {"return table.concat(table.move({1, 2, 3}, 1, 3, 3), ',')",
         "boolean:true|string:1,2,1,2,3"},
        {"return table.concat(table.move({1, 2, 3}, 2, 3, 1), ',')",
         "boolean:true|string:2,3,3"},
        {"return table.concat(table.move({1, 2, 3}, 1, 3, 1, {}), ',')",
         "boolean:true|string:1,2,3"},
        {"return table.concat({1, {}, 3})",
         "boolean:false|string:snippet:1: invalid value (table) at index 2 in table for 'concat'"},
        {"return table.concat({}, '', 1, 2)",
         "boolean:false|string:snippet:1: invalid value (nil) at index 1 in table for 'concat'"},
        {"return table.concat({1, 2.5, 'x'}, '-')",
         "boolean:true|string:1-2.5-x"},
        {"return table.concat({1, 2, 3}, ', ', 2, 3)",
         "boolean:true|string:2, 3"},
        {"return table.concat(1)",
         "boolean:false|string:snippet:1: bad argument #1 to 'concat' (table expected, got number)"},
        {"return table.insert({}, 1, 2, 3)",
         "boolean:false|string:snippet:1: wrong number of arguments to 'insert'"},
        {"return table.insert(1, 2)",
         "boolean:false|string:snippet:1: bad argument #1 to 'insert' (table expected, got number)"},
        {"return table.remove({}, 5)",
         "boolean:false|string:snippet:1: bad argument #1 to 'remove' (position out of bounds)"},
        {"return table.unpack({1, 2, 3}, 2)",
         "boolean:true|number:2|number:3"},
        {"return table.unpack({1, 2, 3}, -1, 1)",
         "boolean:true|nil:nil|nil:nil|number:1"},
        {"return table.unpack({}, 1, 1e8)",
         "boolean:false|string:snippet:1: too many results to unpack"},
        {"return table.unpack(nil)",
         "boolean:false|string:attempt to get length of a nil value"},
        {"return table.unpack(setmetatable({}, {__index = function(_, i) return i * 2 end}), 1, 3)",
         "boolean:true|number:2|number:4|number:6"},
        {"local t = {3, 1, 2} table.sort(t) return table.concat(t)",
         "boolean:true|string:123"},
        {"return table.sort({3, 1, 2}, 1)",
         "boolean:false|string:snippet:1: bad argument #2 to 'sort' (function expected, got number)"},
        {"return table.sort(1)",
         "boolean:false|string:snippet:1: bad argument #1 to 'sort' (table expected, got number)"},
        {"return table.sort({1, 2, 3, 4, 5}, function() return true end)",
         "boolean:false|string:snippet:1: invalid order function for sorting"},
        {"local t = {5, 3, 4, 1, 2} table.sort(t, function(a, b) return a > b end) return table.concat(t)",
         "boolean:true|string:54321"},
        {"return table.sort(setmetatable({}, {__len = function() return 2^31 end}))",
         "boolean:false|string:snippet:1: bad argument #1 to 'sort' (array too big)"},
        {"return table.sort({1, 'x'})",
         "boolean:false|string:attempt to compare string with number"},
        {"local t = {} for i = 1, 90 do t[i] = {k = i % 7, id = i} end table.sort(t, function(a, b) return a.k < b.k end) local r = {} for i = 1, 90 do r[i] = t[i].id end return table.concat(r, ',')",
         "boolean:true|string:70,56,35,21,28,63,77,7,14,42,84,49,43,64,57,36,29,50,1,22,71,78,8,15,85,9,2,37,86,51,72,58,44,65,79,16,30,23,87,73,52,59,66,80,45,17,10,38,24,31,3,60,74,46,67,25,32,11,81,18,4,88,53,39,5,75,82,12,19,68,54,33,40,47,61,26,89,6,41,48,83,69,34,20,27,55,62,13,76,90"},
        {"local t = {} for i = 1, 90 do t[i] = (i * 37) % 91 end table.sort(t) return table.concat(t, ',')",
         "boolean:true|string:1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64,65,66,67,68,69,70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85,86,87,88,89,90"},
        {"return os.setlocale({})",
         "boolean:false|string:snippet:1: bad argument #1 to 'setlocale' (string expected, got table)"},
        {"return os.setlocale(nil, 'x')",
         "boolean:false|string:snippet:1: bad argument #2 to 'setlocale' (invalid option 'x')"},
        {"return debug.setmetatable({}, 1)",
         "boolean:false|string:snippet:1: bad argument #2 to 'setmetatable' (nil or table expected)"},
        {"return getmetatable(debug.setmetatable({}, {__index = {a = 1}})).__index.a",
         "boolean:true|number:1"},
        {"return string.rep('x', -1)",
         "boolean:true|string:"},
        {"return string.rep()",
         "boolean:false|string:snippet:1: bad argument #1 to 'rep' (string expected, got no value)"},
        {"return string.rep('x', 2^31)",
         "boolean:false|string:snippet:1: resulting string too large"},
        {"return string.rep('x', 'a')",
         "boolean:false|string:snippet:1: bad argument #2 to 'rep' (number expected, got string)"},
        {"return ('ab'):rep(3, ',')",
         "boolean:true|string:ab,ab,ab"},
        {"return ('x'):rep({})",
         "boolean:false|string:snippet:1: bad argument #1 to 'rep' (number expected, got table)"},
        {"return string.rep('ab', 4), string.rep('', 3, ''), string.rep('a', 1, 'b')",
         "boolean:true|string:abababab|string:|string:a"},
        {"return collectgarbage('x')",
         "boolean:false|string:snippet:1: bad argument #1 to 'collectgarbage' (invalid option 'x')"},
        {"return collectgarbage('step', {})",
         "boolean:false|string:snippet:1: bad argument #2 to 'collectgarbage' (number expected, got table)"},
        {"return collectgarbage('count') > 0, collectgarbage('isrunning')",
         "boolean:true|boolean:true|boolean:true"},
        {"local ok, e = pcall(string.rep) return e",
         "boolean:true|string:bad argument #1 to 'string.rep' (string expected, got no value)"},
        {"local ok, e = pcall(table.insert) return e",
         "boolean:true|string:bad argument #1 to 'table.insert' (table expected, got no value)"},
        {"local ok, e = pcall(setmetatable) return e",
         "boolean:true|string:bad argument #1 to 'setmetatable' (table expected, got no value)"},
        {"local ok, e = pcall(load) return e",
         "boolean:true|string:bad argument #1 to 'load' (function expected, got no value)"},
        {"local ok, e = pcall(pcall) return e",
         "boolean:true|string:bad argument #1 to 'pcall' (value expected)"},
        {"local ok, e = pcall(xpcall) return e",
         "boolean:true|string:bad argument #2 to 'xpcall' (function expected, got no value)"},
        {"local ok, e = pcall(coroutine.resume) return e",
         "boolean:true|string:bad argument #1 to 'coroutine.resume' (thread expected)"},
        {"local ok, e = pcall(coroutine.wrap) return e",
         "boolean:true|string:bad argument #1 to 'coroutine.wrap' (function expected, got no value)"},
        {"local ok, e = pcall(os.setlocale, {}) return e",
         "boolean:true|string:bad argument #1 to 'os.setlocale' (string expected, got table)"},
        {"local ok, e = pcall(debug.setmetatable, {}, 1) return e",
         "boolean:true|string:bad argument #2 to 'debug.setmetatable' (nil or table expected)"},
        {"local ok, e = pcall(table.move) return e",
         "boolean:true|string:bad argument #2 to 'table.move' (number expected, got no value)"},
        {"local ok, e = pcall(table.sort, {}, 1) return e",
         "boolean:true|nil:nil"},
        {"local ok, e = pcall(table.concat, {{}}) return e",
         "boolean:true|string:invalid value (table) at index 1 in table for 'concat'"},
        {"local ok, e = pcall(table.unpack) return e",
         "boolean:true|string:attempt to get length of a nil value"},
        {"local ok, e = pcall(collectgarbage, 'x') return e",
         "boolean:true|string:bad argument #1 to 'collectgarbage' (invalid option 'x')"},
        {"return pcall(error)",
         "boolean:true|boolean:false|nil:nil"},
        {"return pcall(error, 'm', 2)",
         "boolean:true|boolean:false|string:snippet:1: m"},
        {"return select(2, pcall(function() error('x', 2) end))",
         "boolean:true|string:x"},
        {"return select(2, pcall(function() local function g() error('x', 3) end g() end))",
         "boolean:true|string:x"},
        {"local function f() error('deep', 2) end return select(2, pcall(function() f() end))",
         "boolean:true|string:snippet:1: deep"},
        {"return select(2, xpcall(function() error('x', 2) end, function(m) return m end))",
         "boolean:true|string:x"},
        {"local function f() error('deep', 2) end return select(2, xpcall(function() f() end, function(m) return m end))",
         "boolean:true|string:snippet:1: deep"},
        {"return select(2, coroutine.resume(coroutine.create(function() error('x', 2) end)))",
         "boolean:true|string:x"},
        {"local function f() error('deep', 2) end return select(2, coroutine.resume(coroutine.create(function() f() end)))",
         "boolean:true|string:snippet:1: deep"},
        {"return select(2, pcall(coroutine.wrap(function() error('x', 1) end)))",
         "boolean:true|string:snippet:1: x"},
        {"return xpcall(function(...) return select('#', ...), ... end, print, 1, nil, 3)",
         "boolean:true|boolean:true|number:3|number:1|nil:nil|number:3"},
        {"return pcall(function(...) return select('#', ...) end, nil, nil)",
         "boolean:true|boolean:true|number:2"},
        {"local co = coroutine.create(function() pcall(function() coroutine.yield(debug.traceback('t')) end) end) return select(2, coroutine.resume(co))",
         "boolean:true|string:t\nstack traceback:\n\tsnippet:1: in function <snippet:1>\n\t[C]: in function 'pcall'\n\tsnippet:1: in function <snippet:1>"},
        {"local co = coroutine.create(function() return xpcall(function() error('e') end, debug.traceback) end) return coroutine.resume(co)",
         "boolean:true|boolean:true|boolean:false|string:snippet:1: e\nstack traceback:\n\t[C]: in function 'error'\n\tsnippet:1: in function <snippet:1>\n\t[C]: in function 'xpcall'\n\tsnippet:1: in function <snippet:1>"},
        {"local co = coroutine.create(function() return xpcall(function() local x = nil + 1 end, debug.traceback) end) return coroutine.resume(co)",
         "boolean:true|boolean:true|boolean:false|string:snippet:1: attempt to perform arithmetic on a nil value\nstack traceback:\n\tsnippet:1: in function <snippet:1>\n\t[C]: in function 'xpcall'\n\tsnippet:1: in function <snippet:1>"},
        {"local co = coroutine.create(function() return xpcall(error, debug.traceback) end) return coroutine.resume(co)",
         "boolean:true|boolean:true|boolean:false|string:stack traceback:\n\t[C]: in function 'error'\n\t[C]: in function 'xpcall'\n\tsnippet:1: in function <snippet:1>"},
        {"local ok, e = xpcall(error, debug.traceback, {}) return ok, type(e)",
         "boolean:true|boolean:false|string:table"},
        {"local ok, e = xpcall(error, debug.traceback, coroutine.create(print)) return ok, e",
         "boolean:true|boolean:false|string:stack traceback:"},
        {"local co = coroutine.create(function() return pcall(function() return coroutine.yield(1) + 1 end) end) coroutine.resume(co) return coroutine.resume(co, 41)",
         "boolean:true|boolean:true|boolean:true|number:42"},
        {"local co = coroutine.create(function() local ok, e = pcall(function() coroutine.yield() error('after') end) return ok, e end) coroutine.resume(co) return coroutine.resume(co)",
         "boolean:true|boolean:true|boolean:false|string:snippet:1: after"},
        {"local co = coroutine.create(function(...) return xpcall(function(a) return coroutine.yield(a) end, debug.traceback, ...) end) coroutine.resume(co, 1) return coroutine.resume(co, 2)",
         "boolean:true|boolean:true|boolean:true|number:2"},
    };
    // newRow takes the name as it is, while addRow would read it as a format and trip over percent
    // signs such as the one in i % 7.
    for (const auto &row : rows)
        QTest::newRow(row.snippet) << QByteArray(row.snippet) << QByteArray(row.lua);
}

// For load('return ...', 'c')(7, 8) the pcall gives true, 7, 8, and render turns that into
// boolean:true|number:7|number:8.
void TestLuaCompatibility::sameAsLua()
{
    QFETCH(QByteArray, snippet);
    QFETCH(QByteArray, lua);
    // Between [==[ and ]==] Lua reads quotes and backslashes as they are, so a snippet goes in
    // unchanged but must not contain ]==] itself. The name =snippet makes positions read
    // snippet:1: without a quoted piece of source. assert stops the chunk when a snippet doesn't
    // compile. table.pack keeps the count in n, so nil results are rendered too: pcall(error)
    // gives boolean:true|boolean:false|nil:nil.
    const QByteArray chunk = "local function render(...) local r = table.pack(...) for i = 1, r.n do "
                             "r[i] = type(r[i]) .. ':' .. tostring(r[i]) end return table.concat(r, '|') end "
                             "return render(pcall(assert(load([==["
                             + snippet + "]==], '=snippet'))))";
    LuaProbe checker;
    QCOMPARE(checker.run(chunk), lua);
}

// In Lua each of these calls nests as deep as a metamethod call, one native
// level each (197 levels in the lua5.3 interpreter for all of them), until
// "C stack overflow". Each count takes a good part of the time limit, so it
// has an evaluation of its own, and what it needs is made beforehand.
void TestLuaCompatibility::nestingAsDeepAsLua_data()
{
    QTest::addColumn<QByteArray>("call");
    // Makes the globals that call uses and returns 'true' once they are complete; empty when there
    // is nothing to make.
    QTest::addColumn<QByteArray>("prepare");

    QTest::newRow("pcall") << QByteArray("pcall(F)") << QByteArray();
    // The handler is a global made once; written inside the call, it would be created anew at each
    // level and cost time in the measured run.
    QTest::newRow("xpcall") << QByteArray("xpcall(F, handler)")
                            << QByteArray("handler = function(m) return m end return 'true'");
    // Each level needs a coroutine that hasn't run yet, as a running or finished one can't be
    // resumed. F raises d before the call, so level 1 takes threads[1], level 2 threads[2] and so
    // on. A run appends 25, so ten runs reach 250, above the 197 levels expected; a shorter list
    // would end the nesting by itself.
    QTest::newRow("coroutine.resume")
        << QByteArray("coroutine.resume(threads[d])")
        << QByteArray("threads = threads or {} for i = 1, 25 do threads[#threads + 1] = coroutine.create(F) end "
                      "return tostring(#threads >= 250)");
    // Two elements take one comparison, so each sort calls compare, and through it F, once.
    // compare returns nothing, which counts as false: the pair isn't swapped and can serve all
    // levels.
    QTest::newRow("table.sort") << QByteArray("table.sort(pair, compare)")
                                << QByteArray("pair = {1, 2} compare = function() F() end return 'true'");
}

void TestLuaCompatibility::nestingAsDeepAsLua()
{
    QFETCH(QByteArray, call);
    QFETCH(QByteArray, prepare);
    // F, d, handler, threads and pair are globals of this one state, and later runs depend on
    // them.
    LuaProbe checker;
    // Defines F in one run and counts in the next. d goes up before the nested call, so the level
    // whose call fails is counted as well. Being a global, d keeps its value when the error
    // unwinds to the outer pcall or is caught further in.
    const auto depth = [&checker](const QByteArray &nested) {
        checker.run("function F() d = d + 1 " + nested + " end return 1");
        return checker.run("d = 0 pcall(F) return tostring(d)");
    };
    // The table has no x, so reading it calls F through __index. A bare index isn't a statement in
    // Lua, hence the local.
    const QByteArray metamethod = depth("local _ = setmetatable({}, {__index = F}).x");
    // A failed run returns a message, which toInt turns into 0. Without this check two equal
    // failures would pass the comparison at the end.
    QVERIFY2(metamethod.toInt() > 150, metamethod.constData());
    if (!prepare.isEmpty()) {
        // coroutine.create keeps the function it is given, not the name F. Until this line F has
        // the metamethod body, and threads made from that would nest metamethod calls from the
        // second level on. When depth later defines F anew with the same body, the threads made
        // here stay as they are.
        checker.run("function F() d = d + 1 " + call + " end return 1");
        // Repeats prepare until it answers true. The coroutines take ten successful runs; the
        // limit of 50 leaves room for failed ones and ends the loop in any case.
        for (int step = 0; step < 50 && checker.run(prepare) != "true"; ++step) {
        }
    }
    QCOMPARE(depth(call), metamethod);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// the class because a Q_OBJECT class defined in a source file has no header for moc to serve.
QTEST_GUILESS_MAIN(TestLuaCompatibility)
#include "tst_luacompatibility.moc"
