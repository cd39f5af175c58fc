#include "PusherController+ComponentEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<ComponentEventKind> componentEventKind(std::string_view name)
{
    return lookUpEventName<ComponentEventKind>(componentEventNames, name);
}

void handleComponentEvent(ComponentEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
