#include "PusherController+IntegrationEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<IntegrationEventKind> integrationEventKind(std::string_view name)
{
    return lookUpEventName<IntegrationEventKind>(integrationEventNames, name);
}

void handleIntegrationEvent(IntegrationEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
