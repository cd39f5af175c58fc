#include "PusherController+REMPreferencesEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<REMPreferencesEventKind> remPreferencesEventKind(std::string_view name)
{
    return lookUpEventName<REMPreferencesEventKind>(rEMPreferencesEventNames, name);
}

void handleREMPreferencesEvent(REMPreferencesEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
