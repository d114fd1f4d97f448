/*
 * Runs Lua chunks for the tests, either on a bare state or through the checker, and turns the
 * outcome into text that can be compared. The checker's side repeats a run that timed out, up to
 * five times in all, and takes any other outcome at once.
 */
#include "luaprobe.h"

#include <lua.hpp>

QByteArray renderedResults(const QByteArray &expression)
{
    // table.pack keeps the count in r.n, so nil results survive: "1, nil" renders as
    // "boolean:true|number:1|nil:nil", pcall's status first.
    return "local function render(...) local r = table.pack(...) for i = 1, r.n do "
           "r[i] = type(r[i]) .. ':' .. tostring(r[i]) end return table.concat(r, '|') end "
           "return render(pcall(function() return "
           + expression + " end))";
}

QByteArray runBare(const QByteArray &chunk)
{
    lua_State *state = luaL_newstate();
    luaL_openlibs(state);
    QByteArray result;
    if (luaL_loadstring(state, chunk.constData()) == LUA_OK && lua_pcall(state, 0, 1, 0) == LUA_OK)
        result = lua_tostring(state, -1);
    else
        result = "failed: " + QByteArray(lua_tostring(state, -1));
    // Lua owns the string behind lua_tostring, so result takes its copy before the state closes.
    lua_close(state);
    return result;
}

bool evaluateUnhurried(CalculationEngineExpression &checker, const QString &text)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (checker.evaluate(text))
            return true;
        if (!checker.getLastError().endsWith(QLatin1String("Evaluation timeout")))
            return false;
    }
    return false;
}

QString errorUnhurried(CalculationEngineExpression &checker, const QString &text)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (checker.evaluate(text))
            return QString();
        if (!checker.getLastError().endsWith(QLatin1String("Evaluation timeout")))
            break;
    }
    return checker.getLastError();
}

QByteArray LuaProbe::run(const QByteArray &chunk)
{
    for (int attempt = 0;; ++attempt) {
        // Keeps the text of an earlier attempt or run from being returned again.
        m_result.clear();
        if (evaluate(QString::fromUtf8(chunk)))
            return m_result;
        if (attempt == 4 || !getLastError().endsWith(QLatin1String("Evaluation timeout")))
            return "failed: " + getLastError().toUtf8();
    }
}

void LuaProbe::handleResult()
{
    m_result = lua_tostring(luaState(), 1);
}
