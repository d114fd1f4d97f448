#pragma once

#include <QMetaType>

// Notation of an integer literal in an expression; also the kind of a found literal.
enum EditorNumberFormat {
    Dec = 0,
    Hex = 1, // "0x" with upper-case digits
    Bin = 2  // "0b"
};

Q_DECLARE_METATYPE(EditorNumberFormat)
