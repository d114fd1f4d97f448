/*
 * Gives the checked script four placeholder functions. They are registered during construction, so
 * the base class has them at hand before the first evaluation starts.
 */
#include "calculationengineluaengineexpression.h"

#include "scriptfunctions.h"

CalculationEngineLuaEngineExpression::CalculationEngineLuaEngineExpression()
{
    registerFunctions();
}

void CalculationEngineLuaEngineExpression::registerFunctions()
{
    registerFunction("placeholder", ScriptFunctions::placeholder);
    registerFunction("placeholder_str", ScriptFunctions::placeholderStr);
    registerFunction("placeholder_array", ScriptFunctions::placeholderArray);
    registerFunction("placeholder_array_str", ScriptFunctions::placeholderArrayStr);
}
