#pragma once

// Status codes of the framework; operations answer one and fill an Error on failure.
enum tagEnumStatusCode : unsigned int {
    EnumStatusCode_Good = 0x00000000u,
    EnumStatusCode_Bad = 0x80000000u,
    EnumStatusCode_BadNotImplemented = 0x80400000u,
    EnumStatusCode_BadInvalidArgument = 0x80AB0000u,
    EnumStatusCode_BadCannotOpenFile = 0x81090000u
};

typedef tagEnumStatusCode EnumStatusCode;

inline bool StatusCode_IsGood(tagEnumStatusCode status)
{
    return status == EnumStatusCode_Good;
}

inline bool StatusCode_IsBad(tagEnumStatusCode status)
{
    return (status & 0x80000000u) != 0;
}
