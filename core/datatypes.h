#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Kind of an action's expression; 0 to 3 have a palette of their own.
enum OperationType {
    OperationType_MathematicalFunctions = 0,
    OperationType_LogicalFunctions = 1,
    OperationType_DatatypeConversion = 2,
    OperationType_LuaEngine = 3,
    OperationType_BinaryFunctions = 4,
    OperationType_StringFunctions = 5,
    OperationType_LimitFunctions = 6,
    OperationType_ComplexOrCombinedFunctions = 7
};

// Data-type codes (tagEnumNodeSimpleDataType values) with their names and the
// constant tables built on them. Plain data: nothing here holds state.
namespace DataTypes {

// The code that stands for "no type".
constexpr int NoDataType = 255;

// "UI1", "I1", ... "DateTime", "Any"; empty for a code without name (255 included).
QString dataTypeName(int code);
// Exact (case-sensitive) inverse of dataTypeName; 255 for an unknown name.
int dataTypeCode(const QString &name);
// Every code that has a name, in ascending order.
QList<int> namedDataTypes();

// Destination types that can take a value of the given type, key included;
// empty for a code without entry (0, 16, 255, ...).
QList<int> compatibleDataTypes(int code);
// The whole compatibility table.
const QMap<int, QList<int>> &compatibleDataTypesTable();

// Source item types an expression of the operation type may read; empty for
// operation types without palette.
QList<int> allowedSourceDataTypes(int operationType);

// Destination types that can receive the result of an expression of the
// operation type. For Data Type Conversion: t followed by the compatibility
// list of t, where t is the conversion's destination type. Any other: {255}.
QList<int> resultDataTypes(int operationType, int conversionDestinationType = NoDataType);

// Destination type named by a conversion call text (case-insensitive substring
// search: "toString" 13, "toBool" 12, "toI1" 2, ... "stringToDateTime" 16); 255 when none.
int conversionDestinationDataType(const QString &callText);
// Source type implied by a call's name: "boolTo" 12, "dateTimeTo" 16; else 255.
int conversionSourceDataType(const QString &callText);

} // namespace DataTypes
