#include "PusherController+UserEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<UserEvent> userEvent(std::string_view name)
{
    return lookUpEventName<UserEvent>(userEventNames, name);
}

void handleUserEvent(UserEvent /*kind*/, const PusherEvent& /*event*/, bool /*isOwnChannel*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
