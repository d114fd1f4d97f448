#pragma once

#include <QString>

#include <interfaces/enumstatuscode.h>

// Keeps the copy of an invalid configuration file: the file at path is made read-only so that
// no later save overwrites it. BadCannotOpenFile when there is no such file.
tagEnumStatusCode RenameInvalidFile(const QString &path);
