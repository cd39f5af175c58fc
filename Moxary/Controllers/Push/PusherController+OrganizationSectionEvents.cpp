#include "PusherController+OrganizationSectionEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<OrganizationSectionEventKind> organizationSectionEventKind(std::string_view name)
{
    return lookUpEventName<OrganizationSectionEventKind>(organizationSectionEventNames, name);
}

void handleOrganizationSectionEvent(OrganizationSectionEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
