#include "PusherController+TextStyleEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<TextStyleEventKind> textStyleEventKind(std::string_view name)
{
    return lookUpEventName<TextStyleEventKind>(textStyleEventNames, name);
}

void handleTextStyleEvent(TextStyleEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
