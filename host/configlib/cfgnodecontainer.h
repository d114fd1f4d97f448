#pragma once

#include <QtGlobal>

#include <interfaces/zav_cfg_nodecontainer.h>

// The configurator's node container: owns the root of the loaded address space.
class CfgNodeContainer : public ZAV_CFG_NodeContainer
{
public:
    explicit CfgNodeContainer(CfgRoot *root = nullptr);
    ~CfgNodeContainer() override;

    CfgRoot *getCfgRoot() override;
    // Takes ownership of root and deletes the previous one.
    void setCfgRoot(CfgRoot *root);
    CfgRoot *takeCfgRoot();

private:
    Q_DISABLE_COPY(CfgNodeContainer)

    CfgRoot *m_root;
};
