#pragma once

class CfgRoot;

// Gives the plug-ins the root of the configurator's address space.
class ZAV_CFG_NodeContainer
{
public:
    virtual ~ZAV_CFG_NodeContainer() = default;

    virtual CfgRoot *getCfgRoot() = 0;
};
