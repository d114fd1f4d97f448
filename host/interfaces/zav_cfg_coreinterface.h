#pragma once

#include <QString>

#include "enumstatuscode.h"

class TaskHandler;
class TaskSettings;
class ZAV_CFG_NodeContainer;

// What the configurator offers its plug-ins; handed over by ZAV_CFG_PluginInterface::init.
class ZAV_CFG_CoreInterface
{
public:
    virtual ~ZAV_CFG_CoreInterface() = default;

    // The configuration was modified (the configurator marks it for saving).
    virtual void notifyConfigurationChanged() = 0;
    // Good gives the name of the folder that is appended to the configuration path.
    virtual tagEnumStatusCode getConfigurationFolderName(QString &name) = 0;
    // Good gives a container whose root is the address space.
    virtual tagEnumStatusCode getNodeContainer(ZAV_CFG_NodeContainer *&container) = 0;
    virtual tagEnumStatusCode registerTaskSettings(TaskSettings *settings) = 0;
    // Good gives the task handler of the loaded configuration; anything else means none.
    virtual tagEnumStatusCode getTaskHandler(TaskHandler *&handler) = 0;
    // Shows the text in the status bar; an empty text clears it.
    virtual void setStatusText(const QString &text) = 0;
    virtual void notifyActionChanged() = 0;
};
