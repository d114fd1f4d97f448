/*
 * Offers six arithmetic functions and a placeholder function to the checked text. The global name
 * placeholder maps to mathematicalPlaceholder here, not to ScriptFunctions::placeholder as in the
 * other expression classes.
 */
#include "calculationenginemathematicalexpression.h"

#include "scriptfunctions.h"

CalculationEngineMathematicalExpression::CalculationEngineMathematicalExpression()
{
    registerFunctions();
}

void CalculationEngineMathematicalExpression::registerFunctions()
{
    registerFunction("fact", ScriptFunctions::fact);
    registerFunction("log", ScriptFunctions::log);
    registerFunction("sqrt", ScriptFunctions::sqrt);
    registerFunction("cuberoot", ScriptFunctions::cuberoot);
    registerFunction("nroot", ScriptFunctions::nroot);
    registerFunction("mod", ScriptFunctions::mod);
    registerFunction("placeholder", ScriptFunctions::mathematicalPlaceholder);
}
