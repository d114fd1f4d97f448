#include "cfgroot.h"

#include <QStringList>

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
    const QStringList names = itemId.split(QLatin1Char('.'));
    for (const QString &name : names) {
        node = node->getChildByName(name);
        if (!node)
            return nullptr;
    }
    return const_cast<CfgNode *>(node);
}

CfgItem *CfgRoot::findItem(const QString &itemId) const
{
    return qobject_cast<CfgItem *>(findNode(itemId));
}
