#pragma once

#include "core/calculationengineluaengineexpression.h"

#include <QByteArray>
#include <QString>

// Wraps an expression so that the chunk returns its results, or its error,
// rendered as one text: "type:value|type:value...".
QByteArray renderedResults(const QByteArray &expression);

// Runs a chunk on a plain Lua state with every standard library.
QByteArray runBare(const QByteArray &chunk);

// Texts that must pass: a timeout only means that a busy machine held the
// process up past the 1 ms wall-clock limit, so try again a few times.
bool evaluateUnhurried(CalculationEngineExpression &checker, const QString &text);

// Texts that must fail with another error: tried again while they time out.
// Answers the error, empty when the text was valid.
QString errorUnhurried(CalculationEngineExpression &checker, const QString &text);

// A Lua Engine checker that keeps the first result as text.
class LuaProbe : public CalculationEngineLuaEngineExpression
{
public:
    // The rendered first result, or "failed: " and the error.
    QByteArray run(const QByteArray &chunk);

protected:
    void handleResult() override;

private:
    QByteArray m_result;
};
