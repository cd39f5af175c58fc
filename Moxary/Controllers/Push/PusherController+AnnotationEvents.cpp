#include "PusherController+AnnotationEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<AnnotationEventKind> annotationEventKind(std::string_view name)
{
    return lookUpEventName<AnnotationEventKind>(annotationEventNames, name);
}

void handleAnnotationEvent(AnnotationEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
