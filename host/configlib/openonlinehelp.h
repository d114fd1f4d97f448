#pragma once

#include <functional>

using OnlineHelpHandler = std::function<void(int topic)>;

// Opens the online help on a topic: reports it to the handler the configurator installed.
void OpenOnlineHelp(int topic);
// An empty handler makes OpenOnlineHelp do nothing. Answers the handler it replaces.
OnlineHelpHandler SetOnlineHelpHandler(OnlineHelpHandler handler);
