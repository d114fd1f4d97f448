/*
 * Clears the four write permission bits of an existing regular file and leaves its name, its
 * content and its other permissions as they are.
 */
#include "renameinvalidfile.h"

#include <QFile>
#include <QFileInfo>

tagEnumStatusCode RenameInvalidFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return EnumStatusCode_BadCannotOpenFile;
    const QFileDevice::Permissions writable =
        QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
        | QFileDevice::WriteOther;
    if (!QFile::setPermissions(path, QFile::permissions(path) & ~writable))
        return EnumStatusCode_Bad;
    return EnumStatusCode_Good;
}
