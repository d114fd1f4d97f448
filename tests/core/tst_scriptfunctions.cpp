/*
 * Runs short Lua texts through the calculation engine's checkers and compares the first result,
 * written as tagged text, with an expected string. Probe derives from a checker, so its
 * handleResult reads the Lua stack during evaluate and run turns the outcome into one string: a
 * tagged value, "none" or an error. Data slots supply rows of text and expectation to the slot of
 * the same name. The mathematical and conversion tests share one probe each, built in
 * initTestCase, while the placeholder and registration tests build a fresh checker for each row.
 */
#include "core/calculationengineconversionexpression.h"
#include "core/calculationenginelogicalexpression.h"
#include "core/calculationengineluaengineexpression.h"
#include "core/calculationenginemathematicalexpression.h"

#include <QElapsedTimer>
#include <QtTest>

#include <lua.hpp>

#include <memory>

namespace {

// Tags a value with its Lua type, so that an integer 42 ("i:42"), a float 42 ("f:42") and a string
// ("s:42") stay distinct in a comparison. The index must be absolute: the table branch pushes
// elements, which would shift the meaning of a negative index.
QByteArray describe(lua_State *state, int index)
{
    // lua_type gives the stored type without conversion, so a numeric string such as '5' is
    // reported as text and not as a number.
    switch (lua_type(state, index)) {
    case LUA_TNUMBER:
        if (lua_isinteger(state, index))
            return "i:" + QByteArray::number(static_cast<qlonglong>(lua_tointeger(state, index)));
        // The shortest form that reads back as the same double is used: 2.5 gives "f:2.5", and a
        // whole float loses its fraction, so the prefix alone marks it as a float.
        return "f:" + QByteArray::number(lua_tonumber(state, index), 'g', QLocale::FloatingPointShortest);
    case LUA_TSTRING:
        // This branch is reached for real strings only, so lua_tostring does not convert the value
        // on the stack. The bytes are copied up to the first zero byte and outlive the Lua value.
        return "s:" + QByteArray(lua_tostring(state, index));
    case LUA_TBOOLEAN:
        return lua_toboolean(state, index) ? "b:true" : "b:false";
    case LUA_TTABLE: {
        QByteArrayList items;
        // The raw length ignores metamethods. Just the elements 1 to length are listed, so named
        // keys do not appear in the text.
        const lua_Integer length = static_cast<lua_Integer>(lua_rawlen(state, index));
        for (lua_Integer i = 1; i <= length; ++i) {
            // Each round pushes one element, describes it at the top of the stack and pops it
            // again, which leaves the stack as it was found. Nested tables work the same way
            // through the recursive call.
            lua_rawgeti(state, index, i);
            items.append(describe(state, lua_gettop(state)));
            lua_pop(state, 1);
        }
        return "t:[" + items.join(",") + "]";
    }
    default:
        // Other types are shown by name alone, for instance "nil" or "function", without a prefix.
        return lua_typename(state, lua_type(state, index));
    }
}

// Keeps the first result of a successful evaluation as text, "none" when the
// text yields no value.
template<class Checker>
class Probe : public Checker
{
public:
    // No text here runs long: a timeout only means that a busy machine held
    // the process up past the 1 ms wall-clock limit, so try again.
    QByteArray run(const QString &text)
    {
        // Attempts count from 0 to 4, so a text is evaluated five times at most. Errors other than
        // the timeout end the loop at once, since repeating them would change nothing.
        for (int attempt = 0;; ++attempt) {
            // The probe may be shared between rows, so the value of an earlier text is dropped
            // before each evaluation.
            m_result.clear();
            if (Checker::evaluate(text))
                return m_result;
            if (attempt == 4 || !Checker::getLastError().endsWith(QLatin1String("Evaluation timeout")))
                break;
        }
        // A text that runs but yields nothing counts as a failed evaluation with this exact
        // message. It gets its own short word because many rows expect it.
        if (Checker::getLastError() == QLatin1String("No value returned"))
            return "none";
        // The engine's message is kept whole, so a row can compare it and a fifth timeout shows up
        // in the failure output.
        return "error: " + Checker::getLastError().toUtf8();
    }

protected:
    // The value is turned into text while it still lies on the Lua stack. Index 1 is the first
    // result; further ones are ignored.
    void handleResult() override { m_result = describe(Checker::luaState(), 1); }

private:
    QByteArray m_result;
};

// Held by pointer so that the checkers are created after the application object and destroyed
// before it, instead of during static initialisation and teardown.
std::unique_ptr<Probe<CalculationEngineMathematicalExpression>> mathematical;
std::unique_ptr<Probe<CalculationEngineConversionExpression>> conversion;

} // namespace

class TestScriptFunctions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        mathematical.reset(new Probe<CalculationEngineMathematicalExpression>);
        conversion.reset(new Probe<CalculationEngineConversionExpression>);
    }
    void cleanupTestCase()
    {
        mathematical.reset();
        conversion.reset();
    }

    void placeholders_data();
    void placeholders();
    void mathematicalFunctions_data();
    void mathematicalFunctions();
    void factorialStopsAtOnce();
    void toStringFamily_data();
    void toStringFamily();
    void conversions_data();
    void conversions();
    void registrationPerChecker_data();
    void registrationPerChecker();
};

void TestScriptFunctions::placeholders_data()
{
    // Selects the checker in the test's switch: 0 mathematical, 1 logical, 2 conversion, 3 Lua
    // engine. The same numbers are used in registrationPerChecker_data.
    QTest::addColumn<int>("operationType");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    // The mathematical checker answers 42 where the other three give 61680. Extra arguments of
    // different types, here a number and a table, do no harm.
    QTest::newRow("mathematical") << 0 << "placeholder(\"a\", 1, {})" << QByteArray("f:42");
    QTest::newRow("logical") << 1 << "placeholder(\"a\")" << QByteArray("f:61680");
    QTest::newRow("conversion") << 2 << "placeholder()" << QByteArray("f:61680");
    QTest::newRow("lua engine") << 3 << "placeholder(\"x\")" << QByteArray("f:61680");
    QTest::newRow("str") << 3 << "placeholder_str(\"x\", 2)" << QByteArray("s:dummy_string");
    QTest::newRow("array") << 3 << "placeholder_array(\"x\")" << QByteArray("t:[f:2,f:4,f:6,f:8,f:10]");
    // The first table is changed before the second call. If both calls returned the same table,
    // the list would begin with i:0 instead of f:2. The text also shows that several statements
    // with their own return are accepted.
    QTest::newRow("array fresh each call")
        << 3 << "a = placeholder_array() a[1] = 0 return placeholder_array()"
        << QByteArray("t:[f:2,f:4,f:6,f:8,f:10]");
    QTest::newRow("array str") << 2 << "placeholder_array_str()"
                               << QByteArray("t:[s:dummy_string,s:dummy_string,s:dummy_string,"
                                             "s:dummy_string,s:dummy_string]");
}

void TestScriptFunctions::placeholders()
{
    QFETCH(int, operationType);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QByteArray result;
    // Each row gets a temporary checker that lives until the end of its statement; the result is a
    // byte array of its own and stays valid afterwards.
    switch (operationType) {
    case 0: result = Probe<CalculationEngineMathematicalExpression>().run(text); break;
    case 1: result = Probe<CalculationEngineLogicalExpression>().run(text); break;
    case 2: result = Probe<CalculationEngineConversionExpression>().run(text); break;
    default: result = Probe<CalculationEngineLuaEngineExpression>().run(text); break;
    }
    QCOMPARE(result, expected);
}

void TestScriptFunctions::mathematicalFunctions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("fact 5") << "fact(5)" << QByteArray("f:120");
    // The fraction is cut off, not rounded: 5.9 counts as 5 and gives 120, where 6 would give 720.
    QTest::newRow("fact 5.9") << "fact(5.9)" << QByteArray("f:120");
    QTest::newRow("fact 0") << "fact(0)" << QByteArray("f:1");
    // 0/0 is a float NaN in Lua, not an error. It yields 1, like the factorial of 0.
    QTest::newRow("fact nan") << "fact(0/0)" << QByteArray("f:1");
    QTest::newRow("fact numeric string") << "fact('4')" << QByteArray("f:24");
    // The product wraps at 64 bits without a sign: 21! is 51090942171709440000, and taking away
    // 2^64 twice leaves 14197454024290336768.
    QTest::newRow("fact 21 wraps") << "fact(21) == 14197454024290336768.0" << QByteArray("b:true");
    // 65! contains the factor 2 exactly 63 times, so its low 64 bits are not yet zero. 66 adds one
    // more factor, which makes the product a multiple of 2^64; from there on the wrapped result
    // stays 0.
    QTest::newRow("fact 65") << "fact(65) ~= 0" << QByteArray("b:true");
    QTest::newRow("fact 66") << "fact(66)" << QByteArray("f:0");
    QTest::newRow("fact 1e300") << "fact(1e300)" << QByteArray("f:0");
    QTest::newRow("fact huge") << "fact(math.huge)" << QByteArray("f:0");
    // Negative input leaves the empty product 1, even when it is infinite.
    QTest::newRow("fact -huge") << "fact(-math.huge)" << QByteArray("f:1");
    QTest::newRow("fact no argument") << "fact()" << QByteArray("none");
    QTest::newRow("log 0") << "log(0)" << QByteArray("none");
    QTest::newRow("log missing argument") << "log()" << QByteArray("none");
    QTest::newRow("log 1") << "log(1)" << QByteArray("f:0");
    // NaN differs from itself, so this is true when the function returns NaN. If it returned no
    // value, nil would be compared with nil and the answer would be false.
    QTest::newRow("log negative") << "log(-1) ~= log(-1)" << QByteArray("b:true");
    QTest::newRow("sqrt") << "sqrt(16)" << QByteArray("f:4");
    QTest::newRow("sqrt negative") << "sqrt(-4) ~= sqrt(-4)" << QByteArray("b:true");
    QTest::newRow("sqrt no argument") << "sqrt()" << QByteArray("none");
    // A cube root computed in floating point may miss 3 in its last bits, hence the tolerance
    // instead of an exact text.
    QTest::newRow("cuberoot") << "math.abs(cuberoot(27) - 3) < 1e-12" << QByteArray("b:true");
    QTest::newRow("cuberoot negative") << "cuberoot(-8)" << QByteArray("f:-2");
    // The degree comes first and the radicand second: the third root of 27.
    QTest::newRow("nroot") << "math.abs(nroot(3, 27) - 3) < 1e-12" << QByteArray("b:true");
    QTest::newRow("nroot negative") << "nroot(2, -4) ~= nroot(2, -4)" << QByteArray("b:true");
    // The result agrees with 2^(1/0): the exponent is infinite, and so is the power.
    QTest::newRow("nroot n 0") << "nroot(0, 2)" << QByteArray("f:inf");
    QTest::newRow("nroot one argument") << "nroot(2)" << QByteArray("none");
    QTest::newRow("mod") << "mod(7, 3)" << QByteArray("f:1");
    // Both operands lose their fraction first, so this is 7 mod 3 = 1. A floating-point remainder
    // would be about 1.5.
    QTest::newRow("mod truncates") << "mod(7.9, 3.2)" << QByteArray("f:1");
    QTest::newRow("mod divisor 0") << "mod(5, 0)" << QByteArray("none");
    // The divisor is judged after truncation: 0.5 becomes 0 and has no remainder, just as a
    // literal 0.
    QTest::newRow("mod divisor truncates to 0") << "mod(5, 0.5)" << QByteArray("none");
    // The operands are taken as unsigned 64-bit numbers, so -1 stands for 18446744073709551615,
    // whose remainder by 10 is 5.
    QTest::newRow("mod unsigned") << "mod(-1, 10)" << QByteArray("f:5");
    // 9223372036854775807 ends in 7. A detour through a double would round it to 2^63, which ends
    // in 8, so the integer must be read directly; the next row asks the same of a numeric string.
    QTest::newRow("mod large integer") << "mod(math.maxinteger, 10)" << QByteArray("f:7");
    QTest::newRow("mod large integer string") << "mod('9223372036854775807', 10)" << QByteArray("f:7");
    QTest::newRow("mod fraction string") << "mod('7.9', '3.2')" << QByteArray("f:1");
    QTest::newRow("mod three arguments") << "mod(7, 3, 1)" << QByteArray("none");
    // Numbers without a 64-bit integer have no remainder.
    QTest::newRow("mod nan") << "mod(0/0, 3)" << QByteArray("none");
    QTest::newRow("mod huge") << "mod(math.huge, 3)" << QByteArray("none");
    QTest::newRow("mod 1e300") << "mod(1e300, 3)" << QByteArray("none");
    QTest::newRow("mod -1e300") << "mod(-1e300, 3)" << QByteArray("none");
    // 2^63 is a float in Lua and lies one past the largest signed 64-bit integer, so it is refused
    // although it would fit without a sign.
    QTest::newRow("mod divisor 2^63") << "mod(3, 2^63)" << QByteArray("none");
    // The lowest signed value still fits. Read without a sign it is 9223372036854775808, which
    // leaves 8.
    QTest::newRow("mod -2^63") << "mod(-2^63, 10)" << QByteArray("f:8");
}

void TestScriptFunctions::mathematicalFunctions()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(mathematical->run(text), expected);
}

// Counting up to 1e300 step by step would never end, so the result 0 must be recognised early. The
// 200 ms cover both calls together with any retries inside run.
void TestScriptFunctions::factorialStopsAtOnce()
{
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(mathematical->run("local a, b = fact(1e300), fact(math.huge) return a + b"), QByteArray("f:0"));
    QVERIFY2(timer.elapsed() < 200, qPrintable(QString::number(timer.elapsed())));
}

void TestScriptFunctions::toStringFamily_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    // Both names must behave alike, so each row is added once per function. The name in front
    // keeps the row titles distinct and tells which function failed.
    for (const char *name : {"toString", "decimalToString"}) {
        const QString f = QString::fromLatin1(name);
        const QByteArray n(name);
        // With one argument the Lua subtype decides the form: the integer 42 stays "42", while the
        // float 42.0 gets six decimals.
        QTest::newRow(n + " integer") << f + "(42)" << QByteArray("s:42");
        QTest::newRow(n + " negative integer") << f + "(-42)" << QByteArray("s:-42");
        QTest::newRow(n + " float") << f + "(42.0)" << QByteArray("s:42.000000");
        QTest::newRow(n + " placeholder") << f + "(placeholder(\"x\"))" << QByteArray("s:61680.000000");
        QTest::newRow(n + " non-numeric string") << f + "('abc')" << QByteArray("s:0.000000");
        // The second argument is the decimal separator and the third the group separator: groups
        // of three are split by a point here and the decimals follow a comma.
        QTest::newRow(n + " comma point") << f + "(1234567.891, ',', '.')" << QByteArray("s:1.234.567,891000");
        // Given separators, an integer is printed with six decimals too. The minus sign does not
        // count as a digit, otherwise -123 would become "-,123".
        QTest::newRow(n + " -123") << f + "(-123, '.', ',')" << QByteArray("s:-123.000000");
        QTest::newRow(n + " -1234") << f + "(-1234, '.', ',')" << QByteArray("s:-1,234.000000");
        QTest::newRow(n + " -123456") << f + "(-123456, '.', ',')" << QByteArray("s:-123,456.000000");
        // The whole part is 0 and carries no sign of its own, so the minus must be kept separately
        // from it.
        QTest::newRow(n + " -0.5") << f + "(-0.5, '.', ',')" << QByteArray("s:-0.500000");
        // Rounding to six decimals carries into the whole part: 0.9999996 becomes 1.000000, not 0
        // followed by rounded decimals.
        QTest::newRow(n + " rounds") << f + "(0.9999996, '.', ',')" << QByteArray("s:1.000000");
        QTest::newRow(n + " empty group") << f + "(1234567, '.', '')" << QByteArray("s:1234567.000000");
        QTest::newRow(n + " two arguments") << f + "(1234567, ',')" << QByteArray("s:1234567,000000");
        // The decimal separator is used in full, whereas just the first character of the group
        // separator counts, as the next row shows with ';:'.
        QTest::newRow(n + " long decimal") << f + "(1.5, '<>')" << QByteArray("s:1<>500000");
        QTest::newRow(n + " first group char") << f + "(1234, '.', ';:')" << QByteArray("s:1;234.000000");
        // The first character, a no-break space, takes two bytes in UTF-8 and must not be split.
        // The expected literal is broken in two because a hex escape would otherwise swallow the
        // digits 234.
        QTest::newRow(n + " multibyte group char")
            << f + "(1234, '.', '\u00a0x')" << QByteArray("s:1\xc2\xa0" "234.000000");
        // Grouping needs exactly three arguments. With a fourth one the decimal separator still
        // applies but the group separator is ignored.
        QTest::newRow(n + " four arguments") << f + "(1234, ',', '.', 'x')" << QByteArray("s:1234,000000");
        QTest::newRow(n + " no argument") << f + "()" << QByteArray("none");
        QTest::newRow(n + " separator not text") << f + "(1, {}, ',')" << QByteArray("none");
        QTest::newRow(n + " group not text") << f + "(1, '.', {})" << QByteArray("none");
        QTest::newRow(n + " infinity") << f + "(math.huge, '.', ',')" << QByteArray("s:inf");
        // 1e20 exceeds the 64-bit integer range, so grouping must not depend on converting the
        // whole part to such an integer.
        QTest::newRow(n + " 1e20") << f + "(1e20, '.', ',')"
                                   << QByteArray("s:100,000,000,000,000,000,000.000000");
    }
}

void TestScriptFunctions::toStringFamily()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(conversion->run(text), expected);
}

void TestScriptFunctions::conversions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("toBool equal") << "toBool(1, 1)" << QByteArray("b:true");
    QTest::newRow("toBool different") << "toBool(1, 2)" << QByteArray("b:false");
    // The two arguments are compared as numbers, and NaN equals nothing, itself included.
    QTest::newRow("toBool nan") << "toBool(0/0, 0/0)" << QByteArray("b:false");
    QTest::newRow("toBool one argument") << "toBool(1)" << QByteArray("none");
    // The type in the name does not narrow the value: toI1 and toUI1 return 300 as well, and the
    // result is a float even for the integer names. Text that is no number reads as 0.
    for (const char *name : {"toI1", "toUI1", "toI2", "toUI2", "toI4", "toUI4", "toI8", "toUI8", "toR4",
                             "toR8", "toDecimal"}) {
        const QString f = QString::fromLatin1(name);
        QTest::newRow(name) << f + "(300)" << QByteArray("f:300");
        QTest::newRow(QByteArray(name) + " string") << f + "('abc')" << QByteArray("f:0");
        QTest::newRow(QByteArray(name) + " two arguments") << f + "(1, 2)" << QByteArray("none");
    }
    QTest::newRow("boolToString true") << "boolToString(1, 'yes', 'no')" << QByteArray("s:yes");
    QTest::newRow("boolToString false") << "boolToString(0, 'yes', 'no')" << QByteArray("s:no");
    QTest::newRow("boolToString number text") << "boolToString(1, 5, 'no')" << QByteArray("s:5");
    QTest::newRow("boolToString two arguments") << "boolToString(1, 'yes')" << QByteArray("none");
    // A flag of 1 picks the second argument and 0 the third, returned as a Lua integer. The
    // boolean true is not a number to Lua, so it reads as 0 and picks 7.
    for (const char *name : {"boolToI1", "boolToUI1", "boolToI2", "boolToUI2", "boolToI4", "boolToUI4",
                             "boolToI8", "boolToUI8"}) {
        const QString f = QString::fromLatin1(name);
        const QByteArray n(name);
        QTest::newRow(n + " 1") << f + "(1, 5, 7)" << QByteArray("i:5");
        QTest::newRow(n + " 0") << f + "(0, 5, 7)" << QByteArray("i:7");
        QTest::newRow(n + " boolean") << f + "(true, 5, 7)" << QByteArray("i:7");
        QTest::newRow(n + " two arguments") << f + "(1, 5)" << QByteArray("none");
    }
    // Values without a 64-bit integer read as 0, also as the flag.
    QTest::newRow("boolToI8 1e300") << "boolToI8(1, 1e300, 7)" << QByteArray("i:0");
    QTest::newRow("boolToI8 nan") << "boolToI8(1, 0/0, 7)" << QByteArray("i:0");
    QTest::newRow("boolToI8 -huge") << "boolToI8(1, -math.huge, 7)" << QByteArray("i:0");
    QTest::newRow("boolToI8 2^63") << "boolToI8(1, 2^63, 7)" << QByteArray("i:0");
    // A fraction is not cut off here, unlike in mod: 2.5 has no exact integer and gives 0, while
    // 2.0 in the next row gives 2.
    QTest::newRow("boolToI8 fraction") << "boolToI8(1, 2.5, 7)" << QByteArray("i:0");
    QTest::newRow("boolToI8 integral float") << "boolToI8(1, 2.0, 7)" << QByteArray("i:2");
    // An unreadable flag becomes 0, so the third argument is chosen. The same holds for boolToR8
    // below.
    QTest::newRow("boolToI8 flag 1e300") << "boolToI8(1e300, 5, 7)" << QByteArray("i:7");
    QTest::newRow("boolToI8 flag nan") << "boolToI8(0/0, 5, 7)" << QByteArray("i:7");
    QTest::newRow("boolToR8 flag huge") << "boolToR8(math.huge, 5, 7)" << QByteArray("f:7");
    // These keep fractions and return floats, so the integer literal 7 comes back as "f:7".
    for (const char *name : {"boolToR4", "boolToR8", "boolToDecimal"}) {
        const QString f = QString::fromLatin1(name);
        const QByteArray n(name);
        QTest::newRow(n + " 1") << f + "(1, 2.5, 7)" << QByteArray("f:2.5");
        QTest::newRow(n + " 0") << f + "(0, 2.5, 7)" << QByteArray("f:7");
        QTest::newRow(n + " four arguments") << f + "(0, 2.5, 7, 1)" << QByteArray("none");
    }
    // These functions exist but return nothing. A missing function would give an error about
    // calling a nil value instead of "none".
    for (const char *name : {"boolToBool", "decimalToBool", "decimalToI1", "decimalToUI1", "decimalToI2",
                             "decimalToUI2", "decimalToI4", "decimalToUI4", "decimalToI8", "decimalToUI8",
                             "decimalToR4", "decimalToR8", "decimalToDecimal", "stringToString"}) {
        QTest::newRow(name) << QString::fromLatin1(name) + "(1)" << QByteArray("none");
    }
    // Inside an expression the absent result becomes nil, so the addition fails. The chunk name in
    // the message shows that the text was run with "return " in front of it.
    QTest::newRow("no result inside a larger expression")
        << "decimalToI4(1) + 1" << QByteArray("error: [string \"return decimalToI4(1) + 1\"]:1: "
                                              "attempt to perform arithmetic on a nil value");
    // The doubled backslash reaches Lua as \t. Blanks and tabs around the first argument are
    // removed before an exact, case-sensitive comparison; the second argument is compared as it
    // stands.
    QTest::newRow("stringToBool trimmed") << "stringToBool(' \\t true\\t ', 'true')" << QByteArray("b:true");
    QTest::newRow("stringToBool case") << "stringToBool('True', 'true')" << QByteArray("b:false");
    QTest::newRow("stringToBool reference not trimmed") << "stringToBool('true', ' true')" << QByteArray("b:false");
    QTest::newRow("stringToBool all white space")
        << "stringToBool('\\n\\r\\f\\v', '')" << QByteArray("b:true");
    QTest::newRow("stringToBool blanks") << "stringToBool('   ', '')" << QByteArray("b:true");
    QTest::newRow("stringToBool empty") << "stringToBool('', '')" << QByteArray("none");
    QTest::newRow("stringToBool number") << "stringToBool(1, '1')" << QByteArray("b:true");
    QTest::newRow("stringToBool one argument") << "stringToBool('true')" << QByteArray("none");
    QTest::newRow("stringToBool not text") << "stringToBool('true', nil)" << QByteArray("none");
    // The answer is 123.4 although 'x' is not a number.
    for (const char *name : {"stringToI1", "stringToUI1", "stringToI2", "stringToUI2", "stringToI4", "stringToUI4",
                             "stringToI8", "stringToUI8", "stringToR4", "stringToR8", "stringToDecimal"}) {
        QTest::newRow(name) << QString::fromLatin1(name) + "('x', 1, 2, 3)" << QByteArray("f:123.4");
    }
    // The three arguments are joined with bars. Numbers are accepted as text, but a table makes
    // the call yield nothing.
    QTest::newRow("stringToDateTime") << "stringToDateTime('a', 'b', 'c')" << QByteArray("s:a|b|c");
    QTest::newRow("stringToDateTime numbers") << "stringToDateTime(1, 'b', 2.5)" << QByteArray("s:1|b|2.5");
    QTest::newRow("stringToDateTime two arguments") << "stringToDateTime('a', 'b')" << QByteArray("none");
    QTest::newRow("stringToDateTime not text") << "stringToDateTime('a', {}, 'c')" << QByteArray("none");
    QTest::newRow("dateTimeToString") << "dateTimeToString(1, 2)" << QByteArray("s:01/01/2000 12:00:00 AM");
}

void TestScriptFunctions::conversions()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(conversion->run(text), expected);
}

void TestScriptFunctions::registrationPerChecker_data()
{
    QTest::addColumn<int>("operationType");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    // Each checker knows its own vocabulary only.
    QTest::newRow("logical has no fact") << 1 << "type(fact)" << QByteArray("s:nil");
    QTest::newRow("logical has no placeholder_str") << 1 << "type(placeholder_str)" << QByteArray("s:nil");
    QTest::newRow("lua engine has no toString") << 3 << "type(toString)" << QByteArray("s:nil");
    QTest::newRow("lua engine has no mod") << 3 << "type(mod)" << QByteArray("s:nil");
    QTest::newRow("conversion has no sqrt") << 2 << "type(sqrt)" << QByteArray("s:nil");
    QTest::newRow("mathematical has no placeholder_array") << 0 << "type(placeholder_array)" << QByteArray("s:nil");
    // The six type names are joined without a separator, so a single missing function would put
    // "nil" into the text.
    QTest::newRow("mathematical has all")
        << 0 << "type(fact)..type(log)..type(sqrt)..type(cuberoot)..type(nroot)..type(mod)"
        << QByteArray("s:functionfunctionfunctionfunctionfunctionfunction");
}

void TestScriptFunctions::registrationPerChecker()
{
    QFETCH(int, operationType);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QByteArray result;
    switch (operationType) {
    case 0: result = Probe<CalculationEngineMathematicalExpression>().run(text); break;
    case 1: result = Probe<CalculationEngineLogicalExpression>().run(text); break;
    case 2: result = Probe<CalculationEngineConversionExpression>().run(text); break;
    default: result = Probe<CalculationEngineLuaEngineExpression>().run(text); break;
    }
    QCOMPARE(result, expected);
}

// Creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestScriptFunctions)
#include "tst_scriptfunctions.moc"
