/*
 * Answers questions about data-type codes from constant tables: their names, which destinations
 * can take a value, and which types an expression may read or produce. Conversion calls are
 * handled as text: a search for known function names yields the destination or source type, and
 * the destination then goes into resultDataTypes to get the list of usable result types. Unknown
 * input gives an empty result or NoDataType, never an error.
 */
#include "datatypes.h"

#include <utility>

namespace DataTypes {

namespace {

// One row serves lookups in both directions. namedDataTypes returns the rows as they stand, so a
// new row must go in at its ascending place.
struct NamedType {
    int code;
    const char *name;
};

// Codes of tagEnumNodeSimpleDataType; 7 and 15 are unused.
const NamedType namedTypes[] = {
    {0, "Any"},
    {1, "UI1"},
    {2, "I1"},
    {3, "UI2"},
    {4, "I2"},
    {5, "UI4"},
    {6, "I4"},
    {8, "UI8"},
    {9, "I8"},
    {10, "R4"},
    {11, "R8"},
    {12, "Bool"},
    {13, "String"},
    {14, "Decimal"},
    {16, "DateTime"},
};

// Each list holds its own key and ends with 13, as every listed type can become a String. I4 (6)
// reaches 9, 11, 14 and 13, but not R4 (10). Codes 0 and 16 have no row.
QMap<int, QList<int>> buildCompatibility()
{
    QMap<int, QList<int>> table;
    table.insert(12, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 12, 13});
    table.insert(1, {1, 3, 4, 5, 6, 8, 9, 10, 11, 14, 13});
    table.insert(2, {2, 4, 6, 9, 10, 11, 14, 13});
    table.insert(3, {3, 5, 6, 8, 9, 10, 11, 14, 13});
    table.insert(4, {4, 6, 9, 10, 11, 14, 13});
    table.insert(5, {5, 8, 9, 11, 14, 13});
    table.insert(6, {6, 9, 11, 14, 13});
    table.insert(8, {8, 14, 13});
    table.insert(9, {9, 14, 13});
    table.insert(10, {10, 11, 14, 13});
    table.insert(11, {11, 14, 13});
    table.insert(14, {14, 13});
    table.insert(13, {13});
    return table;
}

// First name found decides, so the order matters.
const std::pair<const char *, int> destinationNames[] = {
    {"toString", 13}, {"toBool", 12}, {"toI1", 2},   {"toUI1", 1},      {"toI2", 4},
    {"toUI2", 3},     {"toI4", 6},    {"toUI4", 5},  {"toI8", 9},       {"toUI8", 8},
    {"toR4", 10},     {"toR8", 11},   {"toDecimal", 14}, {"stringToDateTime", 16},
};

// These names end in "To", so "boolToString" matches but "toBool" does not.
const std::pair<const char *, int> sourceNames[] = {
    {"boolTo", 12},
    {"dateTimeTo", 16},
};

// The table's order decides, not the position in the text: "toI4(toString(x))" gives 13, because
// toString is the earlier row.
template<size_t N>
int searchCallText(const QString &callText, const std::pair<const char *, int> (&names)[N])
{
    const QString upper = callText.toUpper();
    for (const auto &entry : names) {
        if (upper.contains(QString::fromLatin1(entry.first).toUpper()))
            return entry.second;
    }
    return NoDataType;
}

} // namespace

QString dataTypeName(int code)
{
    for (const NamedType &type : namedTypes) {
        if (type.code == code)
            return QString::fromLatin1(type.name);
    }
    return QString();
}

// Case counts here, unlike in the call text search: "ui1" gives 255.
int dataTypeCode(const QString &name)
{
    for (const NamedType &type : namedTypes) {
        if (name == QLatin1String(type.name))
            return type.code;
    }
    return NoDataType;
}

QList<int> namedDataTypes()
{
    QList<int> codes;
    for (const NamedType &type : namedTypes)
        codes.append(type.code);
    return codes;
}

// Built on the first call and then shared, so the returned reference stays valid after the call.
const QMap<int, QList<int>> &compatibleDataTypesTable()
{
    static const QMap<int, QList<int>> table = buildCompatibility();
    return table;
}

QList<int> compatibleDataTypes(int code)
{
    return compatibleDataTypesTable().value(code);
}

// String and DateTime sources are open only to conversions and Lua; logical functions also leave
// out 10, 11 and 14. Conversions lack 0 (Any).
QList<int> allowedSourceDataTypes(int operationType)
{
    switch (operationType) {
    case OperationType_MathematicalFunctions:
        return {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 0};
    case OperationType_LogicalFunctions:
        return {12, 1, 2, 3, 4, 5, 6, 8, 9, 0};
    case OperationType_DatatypeConversion:
        return {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 12, 13, 16};
    case OperationType_LuaEngine:
        return {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 16, 0};
    default:
        return {};
    }
}

QList<int> resultDataTypes(int operationType, int conversionDestinationType)
{
    switch (operationType) {
    case OperationType_MathematicalFunctions:
        return {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 13, 0};
    case OperationType_LogicalFunctions:
        return {12, 1, 2, 3, 4, 5, 6, 8, 9, 13, 0};
    case OperationType_DatatypeConversion:
        // The compatibility list repeats its key, so callers get duplicates: 9 gives 9, 9, 14, 13.
        // Without a row only the type itself remains: 16 gives just 16, and the default gives just
        // 255.
        return QList<int>{conversionDestinationType} + compatibleDataTypes(conversionDestinationType);
    case OperationType_LuaEngine:
        return {12, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 13, 0};
    default:
        return {NoDataType};
    }
}

int conversionDestinationDataType(const QString &callText)
{
    return searchCallText(callText, destinationNames);
}

// Independent of the destination search: "dateTimeToString" gives 16 here and 13 there.
int conversionSourceDataType(const QString &callText)
{
    return searchCallText(callText, sourceNames);
}

} // namespace DataTypes
