#include "PusherController+OrganizationEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<OrganizationEventName> organizationEventName(std::string_view name)
{
    return lookUpEventName<OrganizationEventName>(organizationEventNames, name);
}

void handleOrganizationEvent(OrganizationEventName /*kind*/, const PusherEvent& /*event*/, bool /*isOwnChannel*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
