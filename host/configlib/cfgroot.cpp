#include "cfgroot.h"

#include "cfgitem.h"

CfgRoot::CfgRoot()
    : CfgNode(QString())
{
    qRegisterMetaType<NodeChangeType>("NodeChangeType");
    // Every change below the root climbs up to here (CfgNode passes nodeChanged on).
    connect(this, &CfgNode::nodeChanged, this, [this](CfgNode *node, int change) {
        emit hierarchyChangedSignal(node, static_cast<NodeChangeType>(change));
    });
}

CfgRoot::~CfgRoot()
{
    emit nodeChanged(this, NodeChangeType_Removed);
}

CfgNode *CfgRoot::findNode(const QString &itemId) const
{
    if (itemId.isEmpty())
        return nullptr;
    const CfgNode *node = this;
    // Each name is looked up where it stands in the id, without a copy of it.
    for (int start = 0;;) {
        const int dot = itemId.indexOf(QLatin1Char('.'), start);
        const int end = dot < 0 ? itemId.size() : dot;
        node = node->getChildByName(QString::fromRawData(itemId.constData() + start, end - start));
        if (!node)
            return nullptr;
        if (dot < 0)
            return const_cast<CfgNode *>(node);
        start = dot + 1;
    }
}

CfgItem *CfgRoot::findItem(const QString &itemId) const
{
    return qobject_cast<CfgItem *>(findNode(itemId));
}
