/*
 * Registers placeholder, during construction, as the one script function this class adds itself.
 */
#include "calculationenginelogicalexpression.h"

#include "scriptfunctions.h"

CalculationEngineLogicalExpression::CalculationEngineLogicalExpression()
{
    registerFunctions();
}

void CalculationEngineLogicalExpression::registerFunctions()
{
    registerFunction("placeholder", ScriptFunctions::placeholder);
}
