#include "PusherController+ColorEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<ColorEventKind> colorEventKind(std::string_view name)
{
    return lookUpEventName<ColorEventKind>(colorEventNames, name);
}

void handleColorEvent(ColorEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
