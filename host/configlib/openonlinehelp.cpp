/*
 * Passes a help topic to one process-wide handler, kept in a function-local static that is empty
 * until SetOnlineHelpHandler() fills it.
 */
#include "openonlinehelp.h"

#include <utility>

namespace {

OnlineHelpHandler &helpHandler()
{
    static OnlineHelpHandler handler;
    return handler;
}

} // namespace

void OpenOnlineHelp(int topic)
{
    if (helpHandler())
        helpHandler()(topic);
}

OnlineHelpHandler SetOnlineHelpHandler(OnlineHelpHandler handler)
{
    OnlineHelpHandler previous = std::move(helpHandler());
    helpHandler() = std::move(handler);
    return previous;
}
