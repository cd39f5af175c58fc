#include "PusherController+ComponentVersionEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<ComponentVersionEventKind> componentVersionEventKind(std::string_view name)
{
    return lookUpEventName<ComponentVersionEventKind>(componentVersionEventNames, name);
}

void handleComponentVersionEvent(ComponentVersionEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
