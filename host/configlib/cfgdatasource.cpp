/*
 * A data source's item id is its own name, or empty without it.
 */
#include "cfgdatasource.h"

CfgDataSource::CfgDataSource(const QString &name)
    : CfgNode(name)
{
}

QString CfgDataSource::getItemId(bool withDataSource) const
{
    return withDataSource ? getName() : QString();
}
