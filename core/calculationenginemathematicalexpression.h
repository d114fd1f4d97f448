/*
 * Expression checker for arithmetic texts; its handleResult() adds no check of the value.
 */
#pragma once

#include "calculationengineexpression.h"

class CalculationEngineMathematicalExpression : public CalculationEngineExpression
{
public:
    CalculationEngineMathematicalExpression();

    void registerFunctions();

protected:
    void handleResult() override {}
};
