#include "PusherController+ComponentAnnotationEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<ComponentAnnotationEventKind> componentAnnotationEventKind(std::string_view name)
{
    return lookUpEventName<ComponentAnnotationEventKind>(componentAnnotationEventNames, name);
}

void handleComponentAnnotationEvent(ComponentAnnotationEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
