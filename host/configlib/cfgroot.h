#pragma once

#include <QMetaType>

#include "cfgnode.h"

class CfgItem;

// The root of the address space; its children are the data sources.
class CfgRoot : public CfgNode
{
    Q_OBJECT
public:
    CfgRoot();
    // Tells its observers (as Removed) while the tree is still whole.
    ~CfgRoot() override;

    // The node of an item id such as "PLC1.Line1.Temperature"; null when there is none.
    CfgNode *findNode(const QString &itemId) const;
    CfgItem *findItem(const QString &itemId) const;

signals:
    void hierarchyChangedSignal(CfgNode *node, NodeChangeType change);
};

Q_DECLARE_METATYPE(NodeChangeType)
