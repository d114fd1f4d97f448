/*
 * Checks the checker's string pattern functions from two sides: they must answer as plain Lua
 * does, and they must stop when a search would take too long. For the first, sameAsLua() sends one
 * wrapped expression through LuaProbe and through a bare state and compares the two texts. For the
 * second, backtrackingStops() gives the checker itself a search that cannot finish in time and
 * expects a timeout soon after. Qt Test feeds each of them from the slot of the same name ending
 * in _data.
 */
#include "luaprobe.h"

#include <QElapsedTimer>
#include <QtTest>

class TestBoundedPatterns : public QObject
{
    Q_OBJECT

private slots:
    void sameAsLua_data();
    void sameAsLua();
    void backtrackingStops_data();
    void backtrackingStops();
};

void TestBoundedPatterns::sameAsLua_data()
{
    QTest::addColumn<QByteArray>("expression");

    // The backslashes are doubled so that Lua, not C++, reads the escape: '\\0' reaches Lua as \0,
    // and the C string is not cut short. Several rows sit on both sides of a limit. In 'hello',
    // position 6 is just past the end and still matches the empty pattern, giving 6 and 5, while
    // position 7 gives nil. The pattern with 33 captures goes one beyond Lua's usual 32.
    const char *expressions[] = {
        // find, plain and with patterns
        "('hello world'):find('o w')",
        "('hello world'):find('o', 6)",
        "('hello world'):find('l', -3)",
        "('hello world'):find('l', -100)",
        "('hello world'):find('l', 100)",
        "('hello'):find('', 6)",
        "('hello'):find('', 7)",
        "('a.b'):find('.', 1, true)",
        "('a.b'):find('%.')",
        "('a+b'):find('+', 1, true)",
        "('abc'):find('b', 1, false)",
        "('a\\0b'):find('\\0b')",
        "('a\\0b'):find('%z')",
        "('key = value'):find('(%w+)%s*=%s*(%w+)')",
        "('key = value'):find('^(%w+)')",
        "('key = value'):find('^value')",
        "('abc'):find('()b()')",
        "('THE (quick) fox'):find('%((%a+)%)')",
        "('f(a(b)c)d'):find('%b()')",
        "('[[x]]'):find('%b[]')",
        "('THE (quick) fox'):find('%f[%a]%a+', 5)",
        "('hello'):find('l+')",
        "('hello'):find('l-o')",
        "('hello'):find('x?h')",
        "('aaa'):find('a-$')",
        "('a$b'):find('$b')",
        "('abc'):find('[a-b]+')",
        "('a-c'):find('[a%-]+')",
        "('a]c'):find('[]]')",
        "('a^c'):find('[%^]')",
        "('abc'):find('[^a]+')",
        "('x1y2'):find('[%d]')",
        "('ABCdef'):find('%u+')",
        "('  x'):find('%S')",
        "('a,b;c'):find('%p')",
        "('tab\\tx'):find('%c')",
        "('0x1F'):find('%x+', 3)",
        "('hello hello'):find('(l+)o %w*%1')",
        // match
        "('2024-05-17'):match('(%d+)-(%d+)-(%d+)')",
        "('  trim  '):match('^%s*(.-)%s*$')",
        "('abc'):match('()')",
        "('abc'):match('.-')",
        "('abc'):match('a(.)c')",
        "('abc'):match('x')",
        "('abc'):match('b', 3)",
        "string.match('v=1', '(%w)=(%d)')",
        "('aaab'):match('a*ab')",
        "('one two'):match('%w+$')",
        // gsub
        "('hello world'):gsub('o', '0')",
        "('hello world'):gsub('o', '0', 1)",
        "('hello world'):gsub('(%w+)', '<%1>')",
        "('hello world'):gsub('%w+', '%0 %0')",
        "('abc'):gsub('', '-')",
        "('abc'):gsub('b*', '-')",
        "('hello'):gsub('l', {l = 'L'})",
        "('hello'):gsub('(h)(e)', function(a, b) return b .. a end)",
        "('hello'):gsub('.', function(c) if c == 'l' then return false end return c:upper() end)",
        "('$x and $y'):gsub('%$(%w+)', {x = 1, y = 2.5})",
        "('abc'):gsub('^a', 'A')",
        "('aaa'):gsub('^a', 'A')",
        "('a.b'):gsub('%.', '%%')",
        "('x'):gsub('x', 5)",
        "('abc'):gsub('()', '%1')",
        "('abc'):gsub('b', '%2')",
        "('abc'):gsub('b', '%x')",
        "('abc'):gsub('b', {})",
        "('abc'):gsub('b', function() return {} end)",
        "('abc'):gsub('b')",
        "('abc'):gsub('b', '', -1)",
        // gmatch
        "(function() local r = {} for w in ('one two  three'):gmatch('%a+') do r[#r + 1] = w end "
        "return table.concat(r, ',') end)()",
        "(function() local r = {} for k, v in ('a=1, b=2'):gmatch('(%w+)=(%w+)') do r[#r + 1] = k .. v end "
        "return table.concat(r, ',') end)()",
        "(function() local r = {} for p in ('abc'):gmatch('()') do r[#r + 1] = p end "
        "return table.concat(r, ',') end)()",
        "(function() local r = {} for w in ('abc'):gmatch('b*') do r[#r + 1] = '[' .. w .. ']' end "
        "return table.concat(r, ',') end)()",
        // malformed patterns and argument errors
        "('abc'):find('%')",
        "('abc'):find('[a')",
        "('abc'):find('(a')",
        "('abc'):find('a)')",
        "('abc'):find('%1')",
        "('abc'):find('%b')",
        "('abc'):find('%fa')",
        "('abc'):find(nil)",
        "string.find()",
        "('abc'):gsub('a', true)",
        "('a'):rep(40):find(('(a)'):rep(33))",
        "('a'):rep(300):match(('a?'):rep(300) .. ('a'):rep(300))",
        "('x'):find('x', 1.5)",
        "(5):find ~= nil and string.find(12345, 34)",
        "string.gsub(12345, 3, 'x')",
    };
    // The expression is also the row's name, so a failure shows which one differed.
    for (const char *expression : expressions)
        QTest::newRow(expression) << QByteArray(expression);
}

void TestBoundedPatterns::sameAsLua()
{
    QFETCH(QByteArray, expression);
    const QByteArray chunk = renderedResults(expression);
    LuaProbe checker;
    // The chunk catches errors with pcall and renders them, so messages have to agree as well as
    // values. No expected results are written down: the bare state supplies them.
    QCOMPARE(checker.run(chunk), runBare(chunk));
}

void TestBoundedPatterns::backtrackingStops_data()
{
    QTest::addColumn<QString>("text");

    // Forty stars can share out up to 40 letters in about 10^23 ways, and each is tried before the
    // missing 'b' rules out even the first starting point.
    QTest::newRow("exponential") << "string.find(string.rep('a', 40), string.rep('a*', 40) .. 'b')";
    // Each of the 131,072 starting points scans to the end of the text, about 2^33 steps in all.
    QTest::newRow("quadratic lazy") << "string.find(string.rep('a', 2^17), '.-b')";
    QTest::newRow("match") << "string.match(string.rep('a', 2^17), 'a*a*a*b')";
    QTest::newRow("gsub") << "string.gsub(string.rep('a', 2^17), '.-b', '')";
    QTest::newRow("gmatch") << "string.gmatch(string.rep('a', 2^17), '.-b')()";
    // Each bracket opens a balance that never closes, so every start again counts to the end.
    QTest::newRow("balance") << "string.find(string.rep('(', 2^17), '%b()')";
    // The group and its repetition match 2,048 letters before 'b' fails, at about 129,000 starting
    // points.
    QTest::newRow("back reference")
        << "string.find(string.rep('a', 2^17), '(' .. string.rep('a', 2^10) .. ')%1b')";
    // A plain search skips the pattern matcher, so it needs a bound of its own: 65,536 letters
    // agree at each start before the last one differs.
    QTest::newRow("plain near misses")
        << "string.find(string.rep('a', 2^17), string.rep('a', 2^16) .. 'b', 1, true)";
    // A coroutine has its own lua_State, so a stop tied to the main one would miss this search.
    QTest::newRow("in a coroutine")
        << "coroutine.wrap(function() return string.find(string.rep('a', 2^17), '.-b') end)()";
    // If pcall could swallow the timeout, the chunk would go on to "return 1" and pass as valid.
    QTest::newRow("caught") << "pcall(string.find, string.rep('a', 2^17), '.-b') return 1";
}

void TestBoundedPatterns::backtrackingStops()
{
    QFETCH(QString, text);
    // Not a LuaProbe, because its run() would repeat the timeout that is expected here.
    CalculationEngineLuaEngineExpression checker;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!checker.evaluate(text));
    // Far above the checker's own limit, so a busy machine passes while a search that runs to its
    // end does not.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(CalculationEngineExpression::stripErrorLocation(checker.getLastError()).trimmed(),
             QString("Evaluation timeout"));
    // The same checker must still work after a timeout, with nothing left over from the stopped
    // search.
    QVERIFY(checker.evaluate("('abc'):find('b')"));
}

QTEST_GUILESS_MAIN(TestBoundedPatterns)
#include "tst_boundedpatterns.moc"
