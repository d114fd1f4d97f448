/*
 * Expression checker that registers its script functions itself and ignores the resulting value.
 */
#pragma once

#include "calculationengineexpression.h"

class CalculationEngineLogicalExpression : public CalculationEngineExpression
{
public:
    CalculationEngineLogicalExpression();

    void registerFunctions();

protected:
    void handleResult() override {}
};
