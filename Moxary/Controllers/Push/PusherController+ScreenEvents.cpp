#include "PusherController+ScreenEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<ScreenEventKind> screenEventKind(std::string_view name)
{
    return lookUpEventName<ScreenEventKind>(screenEventNames, name);
}

void handleScreenEvent(ScreenEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
