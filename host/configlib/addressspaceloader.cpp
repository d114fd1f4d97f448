#include "addressspaceloader.h"

#include "cfgroot.h"
#include "error.h"

tagEnumStatusCode AddressSpaceLoader::loadFile(const QString &path, CfgRoot *&root, Error &error)
{
    Q_UNUSED(path)
    Q_UNUSED(root)
    Q_UNUSED(error)
    return EnumStatusCode_BadNotImplemented;
}

tagEnumStatusCode AddressSpaceLoader::loadData(const QByteArray &data, const QString &fileName,
                                               CfgRoot *&root, Error &error)
{
    Q_UNUSED(data)
    Q_UNUSED(fileName)
    Q_UNUSED(root)
    Q_UNUSED(error)
    return EnumStatusCode_BadNotImplemented;
}
