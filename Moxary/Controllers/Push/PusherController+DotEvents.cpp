#include "PusherController+DotEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<DotEventKind> dotEventKind(std::string_view name)
{
    return lookUpEventName<DotEventKind>(dotEventNames, name);
}

void handleDotEvent(DotEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
