/*
 * Checks conversion expressions by running them, keeping success or the error text.
 */
#pragma once

#include "calculationengineexpression.h"

class CalculationEngineConversionExpression : public CalculationEngineExpression
{
public:
    CalculationEngineConversionExpression();

    void registerFunctions();

protected:
    /* Returned values are dropped; evaluate only needs at least one. */
    void handleResult() override {}
};
