/*
 * Expression checker whose handleResult() does nothing with the value a script yields.
 */
#pragma once

#include "calculationengineexpression.h"

class CalculationEngineLuaEngineExpression : public CalculationEngineExpression
{
public:
    CalculationEngineLuaEngineExpression();

    void registerFunctions();

protected:
    void handleResult() override {}
};
