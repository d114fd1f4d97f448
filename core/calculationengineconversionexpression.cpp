/*
 * Supplies a Lua expression checker with the placeholder and conversion functions that a text may
 * call. The constructor hands a fixed table of names and native functions to the base class, which
 * at first only lists them; the next evaluation of a non-empty text stores them as Lua globals
 * before running it. Because the list outlives the Lua state, a state rebuilt to recover memory
 * gets the same functions again without a new registration.
 */
#include "calculationengineconversionexpression.h"

#include "scriptfunctions.h"

CalculationEngineConversionExpression::CalculationEngineConversionExpression()
{
    // Only appends to a list, so this works even when the base constructor could not create a Lua
    // state; evaluate then returns false for any non-empty text.
    registerFunctions();
}

// A second call would append the whole table again: the globals would be set twice to the same
// functions, and only the list would grow.
void CalculationEngineConversionExpression::registerFunctions()
{
    // Lua names are case-sensitive, so toString does not replace the library's tostring. Functions
    // are stored without upvalues, so names that share one pass it no target type: toI1(300) and
    // toR8(300) both call toNumber with just 300. If a name is entered twice, the later entry
    // wins.
    static const struct {
        const char *name;
        ScriptFunction function;
    } functions[] = {
        {"placeholder", ScriptFunctions::placeholder},
        {"placeholder_str", ScriptFunctions::placeholderStr},
        {"placeholder_array", ScriptFunctions::placeholderArray},
        {"placeholder_array_str", ScriptFunctions::placeholderArrayStr},
        {"toString", ScriptFunctions::toString},
        {"toBool", ScriptFunctions::toBool},
        {"toI1", ScriptFunctions::toNumber},
        {"toUI1", ScriptFunctions::toNumber},
        {"toI2", ScriptFunctions::toNumber},
        {"toUI2", ScriptFunctions::toNumber},
        {"toI4", ScriptFunctions::toNumber},
        {"toUI4", ScriptFunctions::toNumber},
        {"toI8", ScriptFunctions::toNumber},
        {"toUI8", ScriptFunctions::toNumber},
        {"toR4", ScriptFunctions::toNumber},
        {"toR8", ScriptFunctions::toNumber},
        {"toDecimal", ScriptFunctions::toNumber},
        {"boolToString", ScriptFunctions::boolToString},
        {"boolToBool", ScriptFunctions::noResult},
        {"boolToI1", ScriptFunctions::boolToInteger},
        {"boolToUI1", ScriptFunctions::boolToInteger},
        {"boolToI2", ScriptFunctions::boolToInteger},
        {"boolToUI2", ScriptFunctions::boolToInteger},
        {"boolToI4", ScriptFunctions::boolToInteger},
        {"boolToUI4", ScriptFunctions::boolToInteger},
        {"boolToI8", ScriptFunctions::boolToInteger},
        {"boolToUI8", ScriptFunctions::boolToInteger},
        {"boolToR4", ScriptFunctions::boolToFloat},
        {"boolToR8", ScriptFunctions::boolToFloat},
        {"boolToDecimal", ScriptFunctions::boolToFloat},
        {"decimalToString", ScriptFunctions::toString},
        {"decimalToBool", ScriptFunctions::noResult},
        {"decimalToI1", ScriptFunctions::noResult},
        {"decimalToUI1", ScriptFunctions::noResult},
        {"decimalToI2", ScriptFunctions::noResult},
        {"decimalToUI2", ScriptFunctions::noResult},
        {"decimalToI4", ScriptFunctions::noResult},
        {"decimalToUI4", ScriptFunctions::noResult},
        {"decimalToI8", ScriptFunctions::noResult},
        {"decimalToUI8", ScriptFunctions::noResult},
        {"decimalToR4", ScriptFunctions::noResult},
        {"decimalToR8", ScriptFunctions::noResult},
        {"decimalToDecimal", ScriptFunctions::noResult},
        {"stringToString", ScriptFunctions::noResult},
        {"stringToBool", ScriptFunctions::stringToBool},
        {"stringToI1", ScriptFunctions::stringToNumber},
        {"stringToUI1", ScriptFunctions::stringToNumber},
        {"stringToI2", ScriptFunctions::stringToNumber},
        {"stringToUI2", ScriptFunctions::stringToNumber},
        {"stringToI4", ScriptFunctions::stringToNumber},
        {"stringToUI4", ScriptFunctions::stringToNumber},
        {"stringToI8", ScriptFunctions::stringToNumber},
        {"stringToUI8", ScriptFunctions::stringToNumber},
        {"stringToR4", ScriptFunctions::stringToNumber},
        {"stringToR8", ScriptFunctions::stringToNumber},
        {"stringToDecimal", ScriptFunctions::stringToNumber},
        {"stringToDateTime", ScriptFunctions::stringToDateTime},
        {"dateTimeToString", ScriptFunctions::dateTimeToString},
    };
    // The names are string literals, so they stay valid until evaluate stores them.
    for (const auto &entry : functions)
        registerFunction(entry.name, entry.function);
}
