#pragma once

#include <QByteArray>
#include <QString>

#include <interfaces/enumstatuscode.h>

class CfgRoot;
class Error;

// Reads AddressSpace.json into a new address-space tree. The tree is handed over only when the
// whole file is valid; otherwise root stays untouched and the error names the file and line.
class AddressSpaceLoader
{
public:
    static tagEnumStatusCode loadFile(const QString &path, CfgRoot *&root, Error &error);
    // fileName only names the source in messages.
    static tagEnumStatusCode loadData(const QByteArray &data, const QString &fileName,
                                      CfgRoot *&root, Error &error);
};
