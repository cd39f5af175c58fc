#include "PusherController+TagEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<TagEventKind> tagEventKind(std::string_view name)
{
    return lookUpEventName<TagEventKind>(tagEventNames, name);
}

void handleTagEvent(TagEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
