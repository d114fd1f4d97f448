#pragma once

#include <QModelIndex>
#include <QString>

#include <configlib/cfgroot.h>

class BaseTreeModel;
class CfgDataSource;
class CfgItem;

// A small address space for the tree tests:
//   PLC1 / Line1 (plain node) / Temperature (R8, rw), Counts (UI4[], ro), Free (any type),
//                               NoType (tag without type), Unit (property, String)
//        / Deep (plain node) / Level1 / ... / Level<depth> (plain nodes) / Leaf (I4 tag)
//   PLC2 / Pressure (R4, rw)
struct AddressSpaceTree
{
    explicit AddressSpaceTree(int depth = 12);

    CfgRoot root;
    CfgDataSource *plc1 = nullptr;
    CfgDataSource *plc2 = nullptr;
    CfgItem *line = nullptr;
    CfgItem *temperature = nullptr;
    CfgItem *counts = nullptr;
    CfgItem *free = nullptr;
    CfgItem *noType = nullptr;
    CfgItem *unit = nullptr;
    CfgItem *deep = nullptr;
    CfgItem *leaf = nullptr;
    CfgItem *pressure = nullptr;

    static CfgItem *plainNode(const QString &name);
    static CfgItem *tag(const QString &name, int dataType, bool isArray = false);
};

// "B" when the index is shown bold (it holds a reference of the model's type), "I" italic
// (one is below it), both, or "".
QString marksOf(const QModelIndex &index);
