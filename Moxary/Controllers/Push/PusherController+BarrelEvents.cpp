#include "PusherController+BarrelEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<BarrelEventName> barrelEventName(std::string_view name)
{
    return lookUpEventName<BarrelEventName>(barrelEventNames, name);
}

void handleBarrelEvent(BarrelEventName /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
