/*
 * Supplies the fixed words of a processing line as two strings and seven keyword tables. Each
 * table is a function-local static, built on the first call and handed out by const reference, so
 * callers share one map. The tables run from keyword to value; the way back goes through keyOf,
 * which scans in key order, so a second keyword for an existing value could change the word it
 * returns.
 */
#include "processingkeywords.h"

namespace ProcessingKeywords {

QString recordKind()
{
    return QStringLiteral("PROCESSING");
}

QString inactiveMarker()
{
    return QStringLiteral("#!");
}

const QMap<QString, int> &stateMap()
{
    static const QMap<QString, int> map{
        {QStringLiteral("Active"), 0},
        {QStringLiteral("Inactive"), 1},
    };
    return map;
}

const QMap<QString, int> &operationTypeMap()
{
    static const QMap<QString, int> map{
        {QStringLiteral("MathematicalFunctions"), 0},
        {QStringLiteral("LogicalFunctions"), 1},
        {QStringLiteral("DatatypeConversions"), 2},
        {QStringLiteral("LuaEngine"), 3},
        {QStringLiteral("BinaryFunctions"), 4},
        {QStringLiteral("StringFunctions"), 5},
        {QStringLiteral("LimitFunctions"), 6},
        {QStringLiteral("ComplexOrCombinedFunctions"), 7},
    };
    return map;
}

const QMap<QString, int> &resolutionMap()
{
    static const QMap<QString, int> map{
        {QStringLiteral("MediumResolution"), 0},
        {QStringLiteral("HighResolution"), 1},
    };
    return map;
}

const QMap<QString, bool> &supportBadMap()
{
    static const QMap<QString, bool> map{
        {QStringLiteral("DestinationSupportBad_On"), true},
        {QStringLiteral("DestinationSupportBad_Off"), false},
    };
    return map;
}

const QMap<QString, bool> &conversionMap()
{
    static const QMap<QString, bool> map{
        {QStringLiteral("ConvertToDestinationDatatype"), true},
        {QStringLiteral("DoNotConvertToDestinationDatatype"), false},
    };
    return map;
}

// The key is the decimal text of the value itself. For a number not listed here, keyOf answers an
// empty string.
const QMap<QString, int> &localeMap()
{
    static const QMap<QString, int> map{
        {QStringLiteral("1031"), 1031},
        {QStringLiteral("1033"), 1033},
    };
    return map;
}

const QMap<QString, int> &timeFormatMap()
{
    static const QMap<QString, int> map{
        {QStringLiteral("utc"), 0},
        {QStringLiteral("local"), 1},
    };
    return map;
}

} // namespace ProcessingKeywords
