/*
 * Runs short Lua texts through the checker classes and compares the verdict of evaluate with the
 * text from getLastError, in places also with elapsed time or memory held. A checker carries its
 * Lua globals and last error from one evaluate to the next, so tests build their own checkers and
 * evaluate twice where that carry-over matters. Row-driven tests come in pairs: a _data slot fills
 * named columns, and the slot of the same name reads them with QFETCH. Messages are compared
 * literally, so they depend on Lua's wording and on the chunk name, which shows the text as
 * compiled, with an added return.
 */
#include "core/calculationengineconversionexpression.h"
#include "core/calculationenginelogicalexpression.h"
#include "core/calculationengineluaengineexpression.h"
#include "core/calculationenginemathematicalexpression.h"
#include "luaprobe.h"

#include <QElapsedTimer>
#include <QtTest>

#include <lua.hpp>

#include <cfloat>
#include <cmath>
#include <fenv.h>

namespace {

// Sees whether an evaluation is registered while the chunk runs.
bool startTimeRecorded = false;

// Called from Lua while a text runs. Start times are keyed by Lua state, and Lua passes in the
// state of the running thread, so the lookup finds an entry in the main chunk but none inside a
// coroutine.
int recordStartTime(lua_State *state)
{
    startTimeRecorded = CalculationEngineExpression::evaluationStartTimes().count(state) == 1;
    // The flag is also returned to Lua because a text that yields no value counts as failed. The 1
    // below tells Lua how many pushed values to take.
    lua_pushboolean(state, startTimeRecorded);
    return 1;
}

// Makes two inner steps of an evaluation visible: the registered start time, through the native
// function, and the number of returned values, through handleResult.
class ProbeExpression : public CalculationEngineLuaEngineExpression
{
public:
    ProbeExpression() { registerFunction("recordStartTime", recordStartTime); }
    // Starts at -1 so that a handleResult that was not reached cannot be mistaken for one that saw
    // no values.
    int results = -1;

protected:
    // The stack height equals the number of returned values only as long as nothing older lies
    // beneath them.
    void handleResult() override { results = lua_gettop(luaState()); }
};


} // namespace

class TestCalculationEngineExpression : public QObject
{
    Q_OBJECT

private slots:
    void emptyTextIsValid();
    void returnRule_data();
    void returnRule();
    void callerTextUnchanged();
    void addReturnStatement_data();
    void addReturnStatement();
    void handleResultSeesAllValues();
    void compileErrors();
    void runtimeErrorKeepsLocation();
    void nonTextErrorValue();
    void successKeepsLastError();
    void stripErrorLocation_data();
    void stripErrorLocation();
    void timeoutInChunk();
    void timeoutInCalledFunction();
    void timeoutCannotBeCaught_data();
    void timeoutCannotBeCaught();
    void timeoutInNativeLoopWithCallbacks();
    void checkerUsableAfterTimeout();
    void startTimeOnlyWhileRunning();
    void checkersDoNotShareStartTimes();
    void globalsPersist();
    void floatingPointTrapsMasked();
    void allocationBomb_data();
    void allocationBomb();
    void heldMemoryIsRecovered();
    void stringSizeIsBounded_data();
    void stringSizeIsBounded();
    void timeoutWhileCompiling();
    void binaryTextRefused();
    void nonAsciiText();
};

// A null and an empty string both pass and leave no error, although a text that runs without
// returning a value is otherwise refused.
void TestCalculationEngineExpression::emptyTextIsValid()
{
    CalculationEngineLogicalExpression checker;
    QVERIFY(checker.evaluate(QString()));
    QVERIFY(checker.evaluate(""));
    QCOMPARE(checker.getLastError(), QString());
}

// The rule under test: a text without the letters "return" gets "return " put in front, other
// texts run as they are, and the run must then yield at least one value.
void TestCalculationEngineExpression::returnRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("error");

    QTest::newRow("bare expression") << "1 + 2" << true << "";
    // After the prefix Lua reads "return x" as a whole statement and expects the chunk to end, so
    // it stops at the equals sign.
    QTest::newRow("assignment becomes return x = 1")
        << "x = 1" << false << "[string \"return x = 1\"]:1: <eof> expected near '='";
    QTest::newRow("statement then return") << "x = 1 return x" << true << "";
    // A return without an expression gives zero values and fails; the nil in the next row is one
    // value and passes.
    QTest::newRow("bare return") << "x = 1 return" << false << "No value returned";
    QTest::newRow("return nil is a value") << "return nil" << true << "";
    // The letters "return" inside the name suffice to suppress the prefix. Lua then sees a bare
    // name where a statement is needed and stops at the plus sign; the chunk name in the error
    // shows the unprefixed text.
    QTest::newRow("return inside a name")
        << "returnFlow + 1" << false << "[string \"returnFlow + 1\"]:1: syntax error near '+'";
    // The search respects case, so this runs as "return Return": an unset global, which yields one
    // nil value.
    QTest::newRow("Return is a name") << "Return" << true << "";
}

// A fresh checker per row matters for the valid rows, which expect an empty error: a success does
// not clear an earlier message.
void TestCalculationEngineExpression::returnRule()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, error);
    CalculationEngineLuaEngineExpression checker;
    QCOMPARE(checker.evaluate(text), valid);
    QCOMPARE(checker.getLastError(), error);
}

// addReturnStatement edits the string it is given, so evaluate has to work on a copy of its own
// for the caller's text to stay as it was.
void TestCalculationEngineExpression::callerTextUnchanged()
{
    CalculationEngineLogicalExpression checker;
    const QString text = "1 + 2";
    QVERIFY(checker.evaluate(text));
    QCOMPARE(text, QString("1 + 2"));
}

void TestCalculationEngineExpression::addReturnStatement_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("result");

    QTest::newRow("no return") << "1 + 2" << true << "return 1 + 2";
    QTest::newRow("return") << "return 1" << false << "return 1";
    // The letters are found even inside a Lua string literal. Such a text stays a plain call
    // statement.
    QTest::newRow("inside a word") << "placeholder(\"returnFlow\")" << false << "placeholder(\"returnFlow\")";
    QTest::newRow("case-sensitive") << "RETURN" << true << "return RETURN";
}

// The method changes its argument in place and reports whether it did, so both the flag and the
// text are checked.
void TestCalculationEngineExpression::addReturnStatement()
{
    QFETCH(QString, text);
    QFETCH(bool, added);
    QFETCH(QString, result);
    QCOMPARE(CalculationEngineExpression::addReturnStatement(text), added);
    QCOMPARE(text, result);
}

void TestCalculationEngineExpression::handleResultSeesAllValues()
{
    ProbeExpression checker;
    QVERIFY(checker.evaluate("return 1, 'a', nil"));
    // The trailing nil counts as a value: 1, 'a' and nil make 3.
    QCOMPARE(checker.results, 3);
    // The stack is emptied after each evaluation.
    QVERIFY(checker.evaluate("2"));
    // Values left over from the first text would make this 4 instead of 1.
    QCOMPARE(checker.results, 1);
}

// Texts that do not compile fail in evaluate like those that fail at run time, with Lua's message
// stored as the last error.
void TestCalculationEngineExpression::compileErrors()
{
    CalculationEngineMathematicalExpression checker;
    QVERIFY(!checker.evaluate("1 +"));
    QCOMPARE(checker.getLastError(), QString("[string \"return 1 +\"]:1: unexpected symbol near <eof>"));
    // Stripping cuts through the last colon, the one after the line number, and keeps the blank
    // that follows it. That is why the expected text starts with a space.
    const QString stripped = CalculationEngineExpression::stripErrorLocation(checker.getLastError());
    QCOMPARE(stripped, QString(" unexpected symbol near <eof>"));

    QVERIFY(!checker.evaluate("sqrt(4"));
    QVERIFY(CalculationEngineExpression::stripErrorLocation(checker.getLastError()).startsWith(' '));
}

// Errors raised while a text runs keep the location Lua put in front; stripping it is left to the
// caller.
void TestCalculationEngineExpression::runtimeErrorKeepsLocation()
{
    CalculationEngineMathematicalExpression checker;
    QVERIFY(!checker.evaluate("1 + nothing"));
    QCOMPARE(checker.getLastError(),
             QString("[string \"return 1 + nothing\"]:1: attempt to perform arithmetic on a nil value "
                     "(global 'nothing')"));
    // Level 0 asks Lua's error function to add no location, so the message arrives bare.
    QVERIFY(!checker.evaluate("error('plain', 0)"));
    QCOMPARE(checker.getLastError(), QString("plain"));
    // Numbers thrown as errors become text as Lua writes them: the integer 12 has no point, while
    // the float 2.0 below keeps its ".0".
    QVERIFY(!checker.evaluate("error(12, 0)"));
    QCOMPARE(checker.getLastError(), QString("12"));
    QVERIFY(!checker.evaluate("error(2.0, 0)"));
    QCOMPARE(checker.getLastError(), QString("2.0"));
    QVERIFY(!checker.evaluate("error(-1.5e300, 0)"));
    QCOMPARE(checker.getLastError(), QString("-1.5e+300"));
}

// A plain table has no text form, so the message is empty although the evaluation failed. Callers
// must go by the result of evaluate, not by whether there is a message.
void TestCalculationEngineExpression::nonTextErrorValue()
{
    CalculationEngineLuaEngineExpression checker;
    QVERIFY(!checker.evaluate("error({})"));
    QCOMPARE(checker.getLastError(), QString());
}

// getLastError describes the latest failure, not the latest evaluation, so it says something about
// a text only after evaluate returned false for it.
void TestCalculationEngineExpression::successKeepsLastError()
{
    CalculationEngineLuaEngineExpression checker;
    QVERIFY(!checker.evaluate("x = 1 return"));
    QVERIFY(checker.evaluate("1"));
    QCOMPARE(checker.getLastError(), QString("No value returned"));
}

void TestCalculationEngineExpression::stripErrorLocation_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stripped");

    QTest::newRow("no colon") << "Evaluation timeout" << "Evaluation timeout";
    // A colon at position 0 has no location before it and is not cut.
    QTest::newRow("only colon first") << ":message" << ":message";
    QTest::newRow("location") << "[string \"f()\"]:1: Evaluation timeout" << " Evaluation timeout";
    // The last of several colons decides: those at positions 1, 3 and 5 are all removed with the
    // text before them.
    QTest::newRow("several colons") << "a:b:c: last" << " last";
    QTest::newRow("colon last") << "abc:" << "";
    QTest::newRow("empty") << "" << "";
}

void TestCalculationEngineExpression::stripErrorLocation()
{
    QFETCH(QString, message);
    QFETCH(QString, stripped);
    QCOMPARE(CalculationEngineExpression::stripErrorLocation(message), stripped);
}

// A loop in the main chunk itself gives the bare timeout message, unlike a loop in a called
// function, which gives one with a location.
void TestCalculationEngineExpression::timeoutInChunk()
{
    CalculationEngineLuaEngineExpression checker;
    QElapsedTimer timer;
    timer.start();
    // The closing "return 1" is never reached, but it keeps the prefix away; "return while" would
    // be a syntax error and no timeout.
    QVERIFY(!checker.evaluate("while true do end return 1"));
    QCOMPARE(checker.getLastError(), QString("Evaluation timeout"));
    QVERIFY(timer.elapsed() < 2000);
    // Native calls in the loop do not move the location.
    QVERIFY(!checker.evaluate("while true do local y = math.abs(-1) end return 1"));
    QCOMPARE(checker.getLastError(), QString("Evaluation timeout"));
    QCOMPARE(CalculationEngineExpression::stripErrorLocation(checker.getLastError()),
             QString("Evaluation timeout"));
}

// Here the loop runs inside a function the chunk calls, and the message carries a location. Lua
// shortens a long text in the chunk name and marks the cut with dots.
void TestCalculationEngineExpression::timeoutInCalledFunction()
{
    CalculationEngineLuaEngineExpression checker;
    const QString text = "local function f() while true do end end f() return 1";
    QVERIFY(!checker.evaluate(text));
    QCOMPARE(checker.getLastError(),
             QString("[string \"local function f() while true do end end f() ...\"]:1: Evaluation timeout"));
    QCOMPARE(CalculationEngineExpression::stripErrorLocation(checker.getLastError()),
             QString(" Evaluation timeout"));

    QVERIFY(!checker.evaluate("local function f() while true do local y = math.abs(-1) end end\n\nf() return 1"));
    QVERIFY(checker.getLastError().endsWith("]:3: Evaluation timeout"));
}

void TestCalculationEngineExpression::timeoutCannotBeCaught_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    // resume normally turns an error into return values, false and a message, which would make
    // this a valid text. The timeout has to get past that.
    QTest::newRow("coroutine resume")
        << "local co = coroutine.create(function() while true do end end) return coroutine.resume(co)"
        << "Evaluation timeout";
    QTest::newRow("coroutine wrap")
        << "return coroutine.wrap(function() while true do end end)()" << "Evaluation timeout";
    QTest::newRow("nested coroutine")
        << "return coroutine.resume(coroutine.create(function() "
           "return coroutine.resume(coroutine.create(function() while true do end end)) end))"
        << "Evaluation timeout";
    QTest::newRow("pcall") << "return pcall(function() while true do end end)" << "Evaluation timeout";
    // If pcall could swallow the timeout, the loop would simply start the next endless call, up to
    // a thousand million times.
    QTest::newRow("pcall in a loop")
        << "for i = 1, 1e9 do pcall(function() while true do end end) end return 1" << "Evaluation timeout";
    QTest::newRow("xpcall in a loop")
        << "for i = 1, 1e9 do xpcall(function() while true do end end, tostring) end return 1"
        << "Evaluation timeout";
    QTest::newRow("resume in a loop")
        << "for i = 1, 1e9 do coroutine.resume(coroutine.create(function() while true do end end)) end "
           "return 1"
        << "Evaluation timeout";
    // The handler's return value would normally replace the message; the timeout text must survive
    // it.
    QTest::newRow("error handler") << "return xpcall(function() while true do end end, function() return 1 end)"
                                   << "Evaluation timeout";
    // The timeout unwinds from the hook with hooks off: a handler that loops
    // would never be stopped.
    QTest::newRow("looping error handler")
        << "return xpcall(function() while true do end end, function() while true do end end)"
        << "Evaluation timeout";
    QTest::newRow("looping error handler in a coroutine")
        << "return coroutine.wrap(function() "
           "return xpcall(function() while true do end end, function() while true do end end) end)()"
        << "Evaluation timeout";
    // The first error is not the timeout here: error called without arguments raises nil, and the
    // handler then loops while time is still being counted.
    QTest::newRow("error handler that loops on its own")
        << "return xpcall(error, function() while true do end end)" << "Evaluation timeout";
}

void TestCalculationEngineExpression::timeoutCannotBeCaught()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    CalculationEngineLuaEngineExpression checker;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!checker.evaluate(text));
    // A few milliseconds normally; generous for loaded test machines.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    // Some rows give a message with a location and some without. Stripping leaves a leading blank
    // in the first case, so trimming makes both comparable.
    QCOMPARE(CalculationEngineExpression::stripErrorLocation(checker.getLastError()).trimmed(), error);
}

// Each lookup calls table.concat with the empty table and the index as separator, which gives an
// empty string. The result therefore does not grow over the 2^50 steps, and the time limit, not
// the memory limit, has to end the loop.
void TestCalculationEngineExpression::timeoutInNativeLoopWithCallbacks()
{
    CalculationEngineLuaEngineExpression checker;
    QElapsedTimer timer;
    timer.start();
    // table.concat calls a native __index for every index, running no Lua instruction.
    QVERIFY(!checker.evaluate("return table.concat(setmetatable({}, {__index = table.concat}), '', 1, 2^50)"));
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(CalculationEngineExpression::stripErrorLocation(checker.getLastError()).trimmed(),
             QString("Evaluation timeout"));
}

// Texts that must pass stay short: a 1 ms wall-clock limit is only reached
// by a busy machine when a text runs many hook intervals.
void TestCalculationEngineExpression::checkerUsableAfterTimeout()
{
    // The same checker is used for all three texts, so a timeout inside a coroutine must leave a
    // state that can run again, with time counted afresh.
    CalculationEngineLuaEngineExpression checker;
    QVERIFY(!checker.evaluate("return coroutine.resume(coroutine.create(function() while true do end end))"));
    QVERIFY(checker.evaluate("1 + 1"));
    QVERIFY(checker.evaluate("local s = 0 for i = 1, 30 do s = s + i end return s"));
}

void TestCalculationEngineExpression::startTimeOnlyWhileRunning()
{
    ProbeExpression checker;
    // The flag is set to the opposite of what is expected before each run, so a probe that was not
    // called makes the test fail.
    startTimeRecorded = false;
    QVERIFY(checker.evaluate("recordStartTime()"));
    QVERIFY(startTimeRecorded);
    QVERIFY(CalculationEngineExpression::evaluationStartTimes().empty());

    // Coroutines find the evaluation through their main thread.
    startTimeRecorded = true;
    // The coroutine has its own Lua state, which is not a key in the map, so the probe reports
    // false. The evaluation still passes, since false is a value.
    QVERIFY(checker.evaluate("coroutine.wrap(recordStartTime)()"));
    QVERIFY(!startTimeRecorded);

    // Four ways to fail: no compile, a runtime error, no value, a timeout. Each must remove the
    // start time again.
    for (const char *text : {"1 +", "error('x')", "x = 1 return", "while true do end return 1"}) {
        QVERIFY(!checker.evaluate(text));
        QVERIFY2(CalculationEngineExpression::evaluationStartTimes().empty(), text);
    }
    // Erasing a state that is not registered removes nothing and reports 0.
    QCOMPARE(CalculationEngineExpression::eraseStartTime(nullptr), size_t(0));
}

// The first checker's expired start time must not count against the second, which has a Lua state
// and hence a key of its own.
void TestCalculationEngineExpression::checkersDoNotShareStartTimes()
{
    CalculationEngineLuaEngineExpression first;
    CalculationEngineLuaEngineExpression second;
    QVERIFY(!first.evaluate("while true do end return 1"));
    QVERIFY(second.evaluate("local s = 0 for i = 1, 30 do s = s + i end return s"));
}

// Globals belong to the checker's Lua state: they outlast an evaluation but are not seen by
// another checker.
void TestCalculationEngineExpression::globalsPersist()
{
    CalculationEngineMathematicalExpression checker;
    QVERIFY(checker.evaluate("x = 41 return x"));
    QVERIFY(checker.evaluate("x + 1"));
    // Also when a text replaces a script function.
    QVERIFY(!checker.evaluate("fact = nil return"));
    // The text before this failed for want of a value, yet its assignment took effect: a failed
    // text is not rolled back.
    QVERIFY(!checker.evaluate("fact(3)"));
    QVERIFY(checker.getLastError().contains("attempt to call a nil value"));

    CalculationEngineMathematicalExpression other;
    QVERIFY(other.evaluate("fact(3)"));
    // x is unset in this checker, so the addition fails on nil.
    QVERIFY(!other.evaluate("x + 1"));
}

// With these traps on, a division by zero would end the process with a signal instead of giving
// infinity. Building a checker has to switch them off.
void TestCalculationEngineExpression::floatingPointTrapsMasked()
{
    feenableexcept(FE_DIVBYZERO | FE_INVALID);
    CalculationEngineMathematicalExpression checker;
    QCOMPARE(fegetexcept(), 0);
    QVERIFY(checker.evaluate("1 / 0"));
    QVERIFY(checker.evaluate("nroot(0, 2)"));
    QVERIFY(checker.evaluate("sqrt(-1)"));
    // volatile keeps the compiler from working out the division beforehand, so it really runs, in
    // C++ code after the evaluations.
    volatile double zero = 0.0;
    QVERIFY(std::isinf(1.0 / zero));
}

void TestCalculationEngineExpression::allocationBomb_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("one huge string") << "return #string.rep('x', 2^30)";
    // The string doubles from 1 character: after 17 rounds it holds 2^17, and the 18th would need
    // 2^18, which is beyond the string bound.
    QTest::newRow("string doubling") << "local s = 'x' while true do s = s .. s end return 1";
    QTest::newRow("huge table") << "return #table.pack(table.unpack({}, 1, 2^30))";
    QTest::newRow("in a coroutine")
        << "return coroutine.wrap(function() return string.rep('ab', 2^29) end)()";
}

void TestCalculationEngineExpression::allocationBomb()
{
    QFETCH(QString, text);
    CalculationEngineLuaEngineExpression checker;
    QVERIFY(!checker.evaluate(text));
    // Which limit is met first depends on the text and the machine, so a memory, a count or a time
    // message will do.
    QVERIFY2(checker.getLastError().contains("not enough memory") || checker.getLastError().contains("too many")
                 || checker.getLastError().contains("Evaluation timeout"),
             qPrintable(checker.getLastError()));
    QVERIFY(checker.allocatedBytes() <= CalculationEngineExpression::MemoryLimitBytes);
    // After the refusal the same checker must still have room for modest strings and tables.
    QVERIFY(checker.evaluate("#string.rep('x', 1000)"));
    QVERIFY(checker.evaluate("local t = {} for i = 1, 30 do t[i] = i end return #t"));
}

void TestCalculationEngineExpression::heldMemoryIsRecovered()
{
    CalculationEngineLuaEngineExpression checker;
    // A global of 6 MiB in strings of a quarter MiB, in steps that keep to the time limit.
    const auto fill = [&checker](const char *name) {
        // arg replaces each %1, so the name serves as both the global and the repeated letter. "or
        // {}" creates the table on the first step, and again if the state was started afresh
        // between steps.
        const QString step = QString("%1 = %1 or {} for i = 1, 2 do %1[#%1 + 1] = string.rep('%1', 2^18 - 64) end "
                                     "return #%1")
                                 .arg(name);
        // 12 steps of 2 strings make 24 strings of 2^18 - 64 characters, just under 6 MiB.
        for (int i = 0; i < 12; ++i) {
            if (!evaluateUnhurried(checker, step))
                return false;
        }
        return true;
    };
    QVERIFY(fill("a"));
    QVERIFY(fill("b"));
    // The 48 strings alone are 3072 bytes short of 12 MiB; the rest of the state takes the figure
    // above it.
    QVERIFY(checker.allocatedBytes() > 12 * 1024 * 1024);
    // Globals that keep the state above half its cap would make later texts
    // fail: the state starts afresh, with its script functions.
    QVERIFY(fill("c"));
    QVERIFY(checker.allocatedBytes() < CalculationEngineExpression::MemoryLimitBytes / 2);
    // Gives true if both globals are gone and raises an error otherwise, so the verdict of
    // evaluate tells which.
    QVERIFY(checker.evaluate("a == nil and b == nil or error('kept')"));
    QVERIFY(checker.evaluate("placeholder_array_str()"));
    QVERIFY(fill("d"));
    // The fresh state must refuse what the checker refuses, not just offer its script functions
    // again.
    QVERIFY(!checker.evaluate("io.read()"));
    QVERIFY(checker.getLastError().endsWith("io.read is not available in expressions"));
}

// Comparing, converting or formatting a string is one native step, so the
// checker keeps strings to a quarter MiB.
void TestCalculationEngineExpression::stringSizeIsBounded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    // 262080 characters pass and 262144 in the next row fail, so the bound lies between them.
    QTest::newRow("largest string") << "#string.rep('x', 2^18 - 64)" << true;
    QTest::newRow("rep beyond") << "#string.rep('x', 2^18)" << false;
    // 2^17 letters with 2^17 - 1 commas between them make 262143 characters, which is also too
    // long.
    QTest::newRow("rep with separator beyond") << "#string.rep('x', 2^17, ',')" << false;
    QTest::newRow("concatenation beyond") << "local s = string.rep('x', 2^17) return #(s .. s)" << false;
    QTest::newRow("table.concat beyond") << "#table.concat({string.rep('x', 2^17), string.rep('y', 2^17)})" << false;
    // The anchor matches once, at the start, and puts a second copy of s there: 2^17 + 2^17
    // characters.
    QTest::newRow("gsub beyond") << "local s = string.rep('x', 2^17) return #s:gsub('^', function() return s end)" << false;
}

void TestCalculationEngineExpression::stringSizeIsBounded()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    CalculationEngineLuaEngineExpression checker;
    if (valid) {
        QVERIFY2(evaluateUnhurried(checker, text), qPrintable(checker.getLastError()));
    } else {
        const QString error = errorUnhurried(checker, text);
        QVERIFY2(error.endsWith("not enough memory"), qPrintable(error));
    }
    // Runs after both outcomes: a refused string must not leave the checker unusable.
    QVERIFY(evaluateUnhurried(checker, "#string.rep('x', 1000)"));
}

// The lexer runs no hooks: the text is compiled in pieces, with the time
// limit looked at in between.
void TestCalculationEngineExpression::timeoutWhileCompiling()
{
    // 20000 additions of 10 characters give a text of about 200000. It has no loop; its sheer
    // length makes compiling slow.
    CalculationEngineLuaEngineExpression checker;
    QString text = "x = 0 ";
    for (int i = 0; i < 20000; ++i)
        text += "x = x + 1 ";
    QVERIFY(!checker.evaluate(text + "return x"));
    QCOMPARE(checker.getLastError(), QString("Evaluation timeout"));
}

void TestCalculationEngineExpression::binaryTextRefused()
{
    CalculationEngineLuaEngineExpression checker;
    // The escape character followed by "Lua" marks a precompiled chunk. The word "return" in the
    // text keeps the prefix away, which would push that mark off the first position.
    QVERIFY(!checker.evaluate(QString::fromLatin1("\x1bLua return 1")));
    QCOMPARE(checker.getLastError(), QString("attempt to load a binary chunk (mode is 't')"));
}

// The text goes to Lua as UTF-8 and the error message comes back the same way. The bytes are
// written as escapes so that the test does not depend on the encoding of the source file.
void TestCalculationEngineExpression::nonAsciiText()
{
    CalculationEngineLuaEngineExpression checker;
    QVERIFY(checker.evaluate(QString::fromUtf8("'Gr\xc3\xbc\xc3\x9f' .. 1")));
    QVERIFY(!checker.evaluate(QString::fromUtf8("error('\xc3\xbc', 0)")));
    QCOMPARE(checker.getLastError(), QString::fromUtf8("\xc3\xbc"));
}

// Supplies a main with a QCoreApplication, so the tests need no display. The include below brings
// in the moc output, needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCalculationEngineExpression)
#include "tst_calculationengineexpression.moc"
