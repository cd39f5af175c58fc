#include "PusherController+ScreenVersionEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<ScreenVersionEventKind> screenVersionEventKind(std::string_view name)
{
    return lookUpEventName<ScreenVersionEventKind>(screenVersionEventNames, name);
}

void handleScreenVersionEvent(ScreenVersionEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
