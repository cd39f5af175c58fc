#include "PusherController+TagGroupEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<TagGroupEventKind> tagGroupEventKind(std::string_view name)
{
    return lookUpEventName<TagGroupEventKind>(tagGroupEventNames, name);
}

void handleTagGroupEvent(TagGroupEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
