/*
 * Number codes shared by the configurator and its plug-ins to describe configuration nodes: data
 * type, object type, access, references and changes. The values are written out and partly have
 * gaps, so they can't serve as array indexes.
 */
#pragma once

// Simple data types of configuration nodes; 7 and 15 are unused.
enum tagEnumNodeSimpleDataType {
    EnumNodeSimpleDataType_Any = 0,
    EnumNodeSimpleDataType_UI1 = 1,
    EnumNodeSimpleDataType_I1 = 2,
    EnumNodeSimpleDataType_UI2 = 3,
    EnumNodeSimpleDataType_I2 = 4,
    EnumNodeSimpleDataType_UI4 = 5,
    EnumNodeSimpleDataType_I4 = 6,
    EnumNodeSimpleDataType_UI8 = 8,
    EnumNodeSimpleDataType_I8 = 9,
    EnumNodeSimpleDataType_R4 = 10,
    EnumNodeSimpleDataType_R8 = 11,
    EnumNodeSimpleDataType_Bool = 12,
    EnumNodeSimpleDataType_String = 13,
    EnumNodeSimpleDataType_Decimal = 14,
    EnumNodeSimpleDataType_DateTime = 16,
    EnumNodeSimpleDataType_None = 255
};

// A data-type code with its array flag, as the configuration tree reports it.
struct tagNodeDataType {
    // An int and not the enum, so a code outside the listed ones can be held too.
    int dataType = EnumNodeSimpleDataType_None;
    bool isArray = false;

    bool operator==(const tagNodeDataType &other) const
    {
        // The array flag counts: a String and an array of String are different types.
        return dataType == other.dataType && isArray == other.isArray;
    }
    bool operator!=(const tagNodeDataType &other) const { return !(*this == other); }
};

enum tagNodeObjectType {
    NodeObjectType_Node = 0,
    NodeObjectType_Tag = 1,
    NodeObjectType_Property = 2
};

// Write is 1 and read is 2, so ReadWrite is both bits, 3. NoAccess has these bits set as well (255
// & 3 is 3), so compare with it before testing bits.
enum tagNodeAccessRights {
    NodeAccessRights_WriteOnly = 1,
    NodeAccessRights_ReadOnly = 2,
    NodeAccessRights_ReadWrite = 3,
    NodeAccessRights_NoAccess = 255
};

// Reference kinds a configuration node can carry.
enum tagNodeReferenceType {
    NodeReferenceType_None = 0,
    NodeReferenceType_RemoveTriggerInterface = 3,
    NodeReferenceType_VariablePlaceholder = 24,
    NodeReferenceType_ItemTrigger = 28,
    NodeReferenceType_ExpressionPlaceholder = 29,
    NodeReferenceType_PreprocessingDestination = 30
};

enum NodeChangeType {
    NodeChangeType_Changed = 0,
    NodeChangeType_Added = 1,
    NodeChangeType_Removed = 2
};
