/*
 * Checks what a text can do in the Lua engine checker: calls that reach for files, processes or
 * the interpreter's internals fail with a fixed message, while ordinary Lua keeps working. Tests
 * of errors and timing use the checker directly; those that need a chunk's result use LuaProbe,
 * whose answer starts with "failed: " when the chunk fails. table.insert and table.remove are
 * compared with runBare on the same chunk. The last tests deal with native loops, finalizers and
 * weak tables, which could hold up an evaluation or the checker's destruction. Evaluations on one
 * checker share its globals.
 */
#include "luaprobe.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestLuaSandbox : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before the first test and runs none of them if it fails, so path can rely
    // on a usable directory.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void refused_data();
    void refused();
    void noSideEffects();
    void stillWorking_data();
    void stillWorking();
    void tableShiftsSameAsLua_data();
    void tableShiftsSameAsLua();
    void nativeLoopsReturnAtOnce_data();
    void nativeLoopsReturnAtOnce();
    void noReachableFinalizers();
    void weakKeysLastOneEvaluation();

private:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Deleted with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestLuaSandbox::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    // Where a function has permitted uses, the message names the refused one:
    // collectgarbage('setpause') fails though 'step' works, and os.setlocale fails when given a
    // locale though it can be queried. A metatable set on 10 would apply to all numbers, as Lua
    // keeps one for the whole type.
    const struct {
        const char *text;
        const char *error;
    } rows[] = {
        {"io.open('x', 'w')", "io.open is not available in expressions"},
        {"io.read()", "io.read is not available in expressions"},
        {"io.lines('x')", "io.lines is not available in expressions"},
        {"io.write('x')", "io.write is not available in expressions"},
        {"io.popen('ls')", "io.popen is not available in expressions"},
        {"io.input()", "io.input is not available in expressions"},
        {"io.tmpfile()", "io.tmpfile is not available in expressions"},
        {"io.stdout:write('x')", "attempt to index a nil value (field 'stdout')"},
        {"package.loaded.io.open('x')", "io.open is not available in expressions"},
        {"require('io').open('x')", "io.open is not available in expressions"},
        {"os.execute('true')", "os.execute is not available in expressions"},
        {"os.execute()", "os.execute is not available in expressions"},
        {"os.exit(0)", "os.exit is not available in expressions"},
        {"os.remove('x')", "os.remove is not available in expressions"},
        {"os.rename('x', 'y')", "os.rename is not available in expressions"},
        {"os.tmpname()", "os.tmpname is not available in expressions"},
        {"os.setlocale('C')", "os.setlocale can only query the locale in expressions"},
        {"dofile('x')", "dofile is not available in expressions"},
        {"loadfile('x')", "loadfile is not available in expressions"},
        {"package.loadlib('x', 'y')", "package.loadlib is not available in expressions"},
        {"package.searchpath('x', package.path)", "package.searchpath is not available in expressions"},
        {"require('socket')", "module 'socket' not found:\n\tno field package.preload['socket']"},
        {"debug.sethook(print, 'c')", "debug.sethook is not available in expressions"},
        {"debug.sethook()", "debug.sethook is not available in expressions"},
        {"debug.debug()", "debug.debug is not available in expressions"},
        // The registry holds the libraries' metatables (file handles among
        // them); the writing functions reach into other functions and frames.
        {"debug.getregistry()", "debug.getregistry is not available in expressions"},
        {"debug.setupvalue(function() return string end, 1, {})", "debug.setupvalue is not available in expressions"},
        {"debug.upvaluejoin(print, 1, print, 1)", "debug.upvaluejoin is not available in expressions"},
        {"debug.setuservalue(string.gmatch('a', 'a'), {})", "debug.setuservalue is not available in expressions"},
        {"debug.setlocal(1, 1, 0)", "debug.setlocal is not available in expressions"},
        {"debug.setmetatable(10, {__index = math})",
         "debug.setmetatable on non-tables is not available in expressions"},
        {"debug.setmetatable(select(3, debug.getupvalue(string.gmatch('a', 'a'), 3)), {})",
         "debug.setmetatable on non-tables is not available in expressions"},
        {"collectgarbage('setpause', 0)", "collectgarbage('setpause') is not available in expressions"},
        {"collectgarbage('setstepmul', 1e9)", "collectgarbage('setstepmul') is not available in expressions"},
        {"setmetatable({}, {__gc = function() while true do end end})",
         "setmetatable: __gc metamethods are not available in expressions"},
        {"debug.setmetatable({}, {__gc = print})",
         "debug.setmetatable: __gc metamethods are not available in expressions"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.text) << QString::fromLatin1(row.text) << QString::fromLatin1(row.error);
}

// Evaluates each text twice: bare, where it must fail, and inside a pcall, where the evaluation
// must succeed. The second time it follows a return, so a text has to be an expression.
void TestLuaSandbox::refused()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    CalculationEngineLuaEngineExpression checker;
    QVERIFY(!evaluateUnhurried(checker, text));
    // Leaves open what comes before the expected text, but the message must end with it in full,
    // so a timeout or a syntax error doesn't pass for a refusal.
    QVERIFY2(checker.getLastError().endsWith(": " + error), qPrintable(checker.getLastError()));
    // The refusal is an ordinary error: the text can catch it and go on.
    QVERIFY(evaluateUnhurried(checker, "return pcall(function() return " + text + " end)"));
}

// A failed evaluation alone wouldn't show that nothing happened before the error, so the test
// looks at the disk afterwards.
void TestLuaSandbox::noSideEffects()
{
    QFile existing(path("existing"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();

    CalculationEngineLuaEngineExpression checker;
    // Must not exist at the end. The touch, io.open, io.output and os.rename texts would each
    // create it if they took effect; os.remove aims at the existing file.
    const QString created = path("created");
    QVERIFY(!checker.evaluate(QString("os.execute('touch %1')").arg(created)));
    QVERIFY(!checker.evaluate(QString("io.open('%1', 'w'):write('x')").arg(created)));
    QVERIFY(!checker.evaluate(QString("io.output('%1')").arg(created)));
    QVERIFY(!checker.evaluate(QString("os.remove('%1')").arg(existing.fileName())));
    QVERIFY(!checker.evaluate(QString("os.rename('%1', '%2')").arg(existing.fileName(), created)));
    QVERIFY(!QFile::exists(created));
    // Opening fails if the file was removed or renamed, and its content shows whether it was
    // rewritten.
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("keep"));
}

void TestLuaSandbox::stillWorking_data()
{
    QTest::addColumn<QString>("text");

    // Some conditions spelled out: 1.25 is exact in binary and lies halfway, so '%5.1f' rounds to
    // the even digit and pads 1.2 to five characters. 2^17 - 64 repeats of 'ab' give 2 * 131008 =
    // 262016 characters, which is 2^18 - 128. For debug.getinfo, level 0 is getinfo itself, 1 the
    // function calling it and 2 that function's caller, such as load or pcall.
    for (const char *text : {
             "os.time() > 0",
             "os.clock() >= 0",
             "#os.date('%Y') == 4",
             "os.difftime(2, 1) == 1",
             "os.getenv('ZAV_NO_SUCH_VARIABLE') == nil",
             "type(os.setlocale()) == 'string'",
             "os.setlocale(nil, 'numeric') == os.setlocale(nil, 'numeric')",
             "string.format('%5.1f', 1.25) == '  1.2'",
             "('abc'):upper():rep(2, '-') == 'ABC-ABC'",
             "string.rep('ab', 3) == 'ababab'",
             "string.rep('', 5) == '' and string.rep('', 5, '') == ''",
             "string.rep('x', 0, ',') == ''",
             "string.find('returnFlow', 'Flow') == 7",
             "table.concat({1, 2, 3}, ',') == '1,2,3'",
             "(function() local t = {1, 3} table.insert(t, 2, 2) table.insert(t, 4) "
             "return table.concat(t) == '1234' end)()",
             "(function() local t = {1, 2, 3} return table.remove(t, 1) == 1 and #t == 2 end)()",
             "table.concat(table.move({1, 2, 3}, 1, 3, 2, {}), ',', 2, 4) == '1,2,3'",
             "table.unpack({1, 2}) == 1",
             "math.floor(math.pi) == 3",
             "utf8.char(72, 228) == 'H\\u{e4}'",
             "bit32.band(6, 3) == 2",
             "coroutine.wrap(function() coroutine.yield(7) end)() == 7",
             "debug.traceback('x'):find('x') == 1",
             "debug.getinfo(1, 'S').what == 'main'",
             "select(2, debug.getupvalue(function() return string end, 1)) == _ENV",
             "debug.getupvalue(load, 1) == nil and debug.getupvalue(print, 1) == nil",
             "load('return 5')() == 5",
             "load('return y', 'chunk', 't', {y = 6})() == 6",
             "load(coroutine.wrap(function() coroutine.yield('return ') coroutine.yield('8') end))() == 8",
             "select(2, load(string.dump(function() return 1 end))):find('binary') ~= nil",
             "select(2, load(string.dump(function() return 1 end), 'b', 'b')):find('binary') ~= nil",
             "select(2, load(string.dump(function() return 1 end))) == 'binary chunks are not available in expressions'",
             "select(2, load(coroutine.wrap(function() coroutine.yield(string.dump(function() end)) end))):find('binary') ~= nil",
             "debug.setmetatable({}, {__index = {a = 1}}).a == 1",
             "collectgarbage('step') ~= nil and collectgarbage('isrunning')",
             "collectgarbage('stop') == 0 and not collectgarbage('isrunning') and collectgarbage('restart') == 0",
             "#string.rep('ab', 2^17 - 64) == 2^18 - 128",
             "string.rep('ab', 3, ', ') == 'ab, ab, ab' and string.rep('-', 5) == '-----'",
             "require('string') == string and require('math') == math",
             "#package.searchers == 1",
             "getmetatable(setmetatable({}, {__index = {a = 1}})).__index.a == 1",
             "io.stdin == nil and io.stdout == nil and io.stderr == nil",
             "pcall(error, 'x') == false",
             "select(2, xpcall(error, function(m) return m .. '!' end, 'x')) == 'x!'",
             "(function() local co = coroutine.wrap(function() local ok, v = pcall(coroutine.yield, 1) "
             "return v end) co() return co(5) == 5 end)()",
             "select(2, coroutine.resume(coroutine.create(function() return 9 end))) == 9",
             "collectgarbage('count') > 0",
             // The frames of wrapped originals show their wrappers: an original
             // would lift the wrapper's limit (binary chunks, huge moves, ...).
             "(function() local f load(function() f = f or debug.getinfo(2, 'f').func end) "
             "return f == load end)()",
             "(function() local f pcall(function() f = debug.getinfo(2, 'f').func end) return f == pcall end)()",
             "(function() local ok = true local t = setmetatable({}, {__len = function() "
             "ok = ok and debug.getinfo(2, 'f').func == table.insert return 0 end}) "
             "table.insert(t, 1) return ok end)()",
             "(function() local main = coroutine.running() local f coroutine.resume(coroutine.create(function() "
             "f = debug.getinfo(main, 0, 'f').func end)) return f == coroutine.resume end)()",
             "debug.getinfo(0, 'f').func == debug.getinfo",
             "(function() local function g() return debug.getinfo(1, 'f').func == g end return g() end)()",
             "debug.getinfo(print).what == 'C' and debug.getinfo(100) == nil",
             "select(2, pcall(debug.getinfo, 1, 'q')):find('invalid option') ~= nil",
         }) {
        // assert raises for false or nil, which turns a condition that doesn't hold into a failed
        // chunk. The text goes in with a single arg call; a second one would take the %5 of
        // '%5.1f' for a place marker.
        QTest::newRow(text) << QString::fromLatin1("return assert(%1)").arg(QString::fromUtf8(text));
    }
}

// The condition's value isn't looked at, as assert has already judged it; the prefix alone tells a
// failed chunk from one that held.
void TestLuaSandbox::stillWorking()
{
    QFETCH(QString, text);
    LuaProbe checker;
    const QByteArray result = checker.run(text.toUtf8());
    QVERIFY2(!result.startsWith("failed: "), result.constData());
}

// No expected values are written down, as the test asks runBare for them. Positions lie on both
// sides of the bounds: with three elements, remove accepts 4 and returns nil, while insert at 3
// into {1} is an error.
void TestLuaSandbox::tableShiftsSameAsLua_data()
{
    QTest::addColumn<QByteArray>("expression");

    // The row with log records the order of reads and writes. With a length of 2, insert at 1 logs
    // g2 s3=2 g1 s2=1 s1=x, from the end down, and remove at 1 then logs g1 g2 s1=2 s2=nil, from
    // the front up. The table itself stays empty, so each access reaches a metamethod.
    for (const char *expression : {
             "(function() local t = {1, 2, 3} table.insert(t, 1, 0) return table.concat(t, ',') end)()",
             "(function() local t = {1, 2, 3} table.insert(t, 4, 4) return table.concat(t, ',') end)()",
             "(function() local t = {1, 2, 3} table.insert(t, 9) return table.concat(t, ',') end)()",
             "table.insert({1}, 3, 0)",
             "table.insert({1}, 0, 0)",
             "table.insert({1}, 1, 2, 3)",
             "table.insert({1})",
             "table.insert(nil, 1)",
             "table.insert({}, 'x', 1)",
             "table.insert({}, 1.5, 1)",
             "(function() local t = {1, 2, 3} local v = table.remove(t, 1) return v .. ':' .. table.concat(t, ',') end)()",
             "(function() local t = {1, 2, 3} return table.remove(t) .. ':' .. #t end)()",
             "(function() local t = {1, 2, 3} return tostring(table.remove(t, 4)) .. ':' .. #t end)()",
             "table.remove({1, 2}, 5)",
             "table.remove({1, 2}, 0)",
             "table.remove({}, 0)",
             "table.remove({})",
             "select('#', table.remove({}))",
             "table.remove(nil)",
             "table.remove('abc')",
             "(function() local log = {} local t = setmetatable({}, {__len = function() return 2 end, "
             "__index = function(_, k) log[#log + 1] = 'g' .. k return k end, "
             "__newindex = function(_, k, v) log[#log + 1] = 's' .. k .. '=' .. tostring(v) end}) "
             "table.insert(t, 1, 'x') table.remove(t, 1) return table.concat(log, ' ') end)()",
             "table.insert(setmetatable({}, {__len = function() return 'x' end}), 1)",
         })
        QTest::newRow(expression) << QByteArray(expression);
}

void TestLuaSandbox::tableShiftsSameAsLua()
{
    QFETCH(QByteArray, expression);
    // Both sides get this same chunk, so a difference can only come from the state it runs in.
    const QByteArray chunk = renderedResults(expression);
    LuaProbe checker;
    QCOMPARE(checker.run(chunk), runBare(chunk));
}

void TestLuaSandbox::nativeLoopsReturnAtOnce_data()
{
    QTest::addColumn<QString>("text");
    // True for texts that should give a result although their count or a later length is huge,
    // false for those that must end in an error.
    QTest::addColumn<bool>("valid");

    // An empty string repeated stays empty, so the answer is 0 whatever the count. Looping for it
    // would take 2^50, about 10^15, turns.
    QTest::newRow("empty rep") << "#string.rep('', 2^50)" << true;
    QTest::newRow("empty rep with separator") << "#string.rep('', math.maxinteger, '')" << true;
    // Lua's own range checks let this through, since maxinteger elements moved to 1 end exactly at
    // maxinteger. Running it would take 2^63 - 1 turns.
    QTest::newRow("move") << "table.move({}, 1, math.maxinteger, 1)" << false;
    QTest::newRow("move far") << "table.move({}, 1, 2^62, 1)" << false;
    // __len makes an empty table claim 2^40 elements, and inserting at 1 would shift them all,
    // about 10^12 steps.
    QTest::newRow("insert, huge length")
        << "table.insert(setmetatable({}, {__len = function() return 2^40 end}), 1, 1) return 1" << false;
    QTest::newRow("remove, huge length")
        << "table.remove(setmetatable({}, {__len = function() return 2^40 end}), 1) return 1" << false;
    QTest::newRow("insert") << "table.insert(setmetatable({}, {__len = os.time}), 1, 1) return 1" << false;
    // The length is read once, so a second, larger reading changes nothing.
    QTest::newRow("insert, length small at first")
        << "local n = 0 local t = setmetatable({}, {__len = function() n = n + 1 "
           "if n == 1 then return 0 end return 2^40 end}) table.insert(t, 1, 1) return 1"
        << true;
    // With a length of 1, position 1 is the last and nothing is shifted. A second reading would
    // claim 2^40 elements.
    QTest::newRow("remove, length small at first")
        << "local n = 0 local t = setmetatable({}, {__len = function() n = n + 1 "
           "if n == 1 then return 1 end return 2^40 end}) table.remove(t, 1) return 1"
        << true;
    // 2^22 is 4194304 shifts, a tiny part of 2^40 but still expected to end in an error.
    QTest::newRow("remove keeps to the time limit")
        << "table.remove(setmetatable({}, {__len = function() return 2^22 end}), 1) return 1" << false;
    QTest::newRow("insert keeps to the time limit")
        << "table.insert(setmetatable({}, {__len = function() return 2^22 end}), 1, 1) return 1" << false;
}

// Uses evaluate and not evaluateUnhurried, to time one plain evaluation. A row fails on a wrong
// result as well as on a right one that took 2000 ms or more.
void TestLuaSandbox::nativeLoopsReturnAtOnce()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    CalculationEngineLuaEngineExpression checker;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(checker.evaluate(text), valid);
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
}

void TestLuaSandbox::noReachableFinalizers()
{
    // Finalizers run without hooks: one that loops would hang the collection
    // or the checker's destruction for good. Every metatable a text can reach
    // gets one that loops.
    const QString text = "local loop = function() while true do end end "
                         "local function poison(v) local mt = debug.getmetatable(v) "
                         "  if type(mt) == 'table' then rawset(mt, '__gc', loop) end end "
                         "for _, library in pairs(package.loaded) do poison(library) "
                         "  if type(library) == 'table' then for _, v in pairs(library) do poison(v) end end end "
                         "poison('') poison(string.gmatch('a', 'a')) "
                         "poison(select(2, debug.getupvalue(string.gmatch('a', 'a'), 3))) "
                         "local mt = {} setmetatable({}, mt) mt.__gc = loop "
                         "collectgarbage() collectgarbage() return 1";
    QElapsedTimer timer;
    timer.start();
    {
        // Lives in a block of its own so that it is destroyed before the timer is read: closing a
        // Lua state runs the finalizers still due, and a loop there has to count too.
        CalculationEngineLuaEngineExpression checker;
        QVERIFY(evaluateUnhurried(checker, text));
        // Collects once more when the locals of the first evaluation are gone. Its result isn't
        // checked; what matters is that it returns.
        checker.evaluate("collectgarbage() return 1");
    }
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
}

// Lua's collector settles tables with weak keys and strong values in time
// that grows with the square of their entries: such a chain built up over
// many keystrokes held one collection for a second. Within an evaluation the
// time limit bounds them; afterwards their metatables lose the mode.
void TestLuaSandbox::weakKeysLastOneEvaluation()
{
    LuaProbe checker;
    // later gets its mode by a write to the metatable after setmetatable, a way that a check in
    // setmetatable alone would miss. Within the evaluation both modes can be read back, hence kk.
    QCOMPARE(checker.run("k = setmetatable({}, {__mode = 'k'}) kv = setmetatable({}, {__mode = 'kv'}) "
                         "v = setmetatable({}, {__mode = 'v'}) later = setmetatable({}, {}) "
                         "getmetatable(later).__mode = 'k' "
                         "return getmetatable(k).__mode .. getmetatable(later).__mode"),
             QByteArray("kk"));
    // In the next evaluation k and later have lost their mode, and tostring is needed because
    // joining a nil raises an error. kv and v keep theirs, so the parts are nil, nil, kv and v.
    QCOMPARE(checker.run("return tostring(getmetatable(k).__mode) .. tostring(getmetatable(later).__mode) "
                         ".. getmetatable(kv).__mode .. getmetatable(v).__mode"),
             QByteArray("nilnilkvv"));
    // Weak keys still work within one evaluation.
    QCOMPARE(checker.run("local t = setmetatable({}, {__mode = 'k'}) t[{}] = 1 collectgarbage() "
                         "return tostring(next(t))"),
             QByteArray("nil"));
}

QTEST_GUILESS_MAIN(TestLuaSandbox)
#include "tst_luasandbox.moc"
