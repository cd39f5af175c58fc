#include "PusherController+ComponentSectionEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<ComponentSectionEventKind> componentSectionEventKind(std::string_view name)
{
    return lookUpEventName<ComponentSectionEventKind>(componentSectionEventNames, name);
}

void handleComponentSectionEvent(ComponentSectionEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
