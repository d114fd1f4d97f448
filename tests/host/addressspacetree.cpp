/*
 * Builds the whole tree in the constructor and keeps a pointer to each notable node, so that tests
 * reach it without a lookup. Nodes are created with new and attached to their parent through
 * addChild, branch by branch, and both data sources go under root last. marksOf works on the other
 * side: it reads the font that a model returns for an index.
 */
#include "addressspacetree.h"

#include <QFont>

#include <configlib/cfgdatasource.h>
#include <configlib/cfgitem.h>

AddressSpaceTree::AddressSpaceTree(int depth)
{
    plc1 = new CfgDataSource("PLC1");
    plc2 = new CfgDataSource("PLC2");
    line = plainNode("Line1");
    temperature = tag("Temperature", EnumNodeSimpleDataType_R8);
    counts = tag("Counts", EnumNodeSimpleDataType_UI4, true);
    counts->setAccessRights(NodeAccessRights_ReadOnly);
    free = tag("Free", EnumNodeSimpleDataType_None);
    free->setAcceptsAnyType(true);
    noType = tag("NoType", EnumNodeSimpleDataType_None);
    unit = new CfgItem("Unit", NodeObjectType_Property, {EnumNodeSimpleDataType_String, false},
                       NodeAccessRights_ReadOnly);
    for (CfgItem *item : {temperature, counts, free, noType, unit})
        line->addChild(item);
    plc1->addChild(line);

    deep = plainNode("Deep");
    CfgNode *parent = deep;
    // With depth 0 the loop is skipped and Leaf sits directly under Deep; with 12 its parent is
    // Level12.
    for (int level = 1; level <= depth; ++level) {
        CfgItem *next = plainNode(QString("Level%1").arg(level));
        parent->addChild(next);
        parent = next;
    }
    leaf = tag("Leaf", EnumNodeSimpleDataType_I4);
    parent->addChild(leaf);
    plc1->addChild(deep);

    pressure = tag("Pressure", EnumNodeSimpleDataType_R4);
    plc2->addChild(pressure);
    root.addChild(plc1);
    root.addChild(plc2);
}

CfgItem *AddressSpaceTree::plainNode(const QString &name)
{
    return new CfgItem(name, NodeObjectType_Node, {}, NodeAccessRights_NoAccess);
}

CfgItem *AddressSpaceTree::tag(const QString &name, int dataType, bool isArray)
{
    return new CfgItem(name, NodeObjectType_Tag, {dataType, isArray}, NodeAccessRights_ReadWrite);
}

QString marksOf(const QModelIndex &index)
{
    const QVariant font = index.data(Qt::FontRole);
    // No font at all reads the same as a font that is neither bold nor italic.
    if (!font.isValid())
        return QString();
    const QFont shown = font.value<QFont>();
    return QString(shown.bold() ? "B" : "") + (shown.italic() ? "I" : "");
}
