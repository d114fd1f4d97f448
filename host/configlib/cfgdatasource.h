#pragma once

#include "cfgnode.h"

// A data source: a top-level node of the address space, named by the first part of item ids.
class CfgDataSource : public CfgNode
{
    Q_OBJECT
public:
    explicit CfgDataSource(const QString &name);

    QString getItemId(bool withDataSource = true) const override;
};
