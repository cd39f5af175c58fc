#include "PusherController+BarrelMemberEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<BarrelMemberEventKind> barrelMemberEventKind(std::string_view name)
{
    return lookUpEventName<BarrelMemberEventKind>(barrelMemberEventNames, name);
}

void handleBarrelMemberEvent(BarrelMemberEventKind /*kind*/, const PusherEvent& /*event*/, bool /*isOwnChannel*/, PusherController* /*controller*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
