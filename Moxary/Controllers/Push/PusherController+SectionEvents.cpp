#include "PusherController+SectionEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<SectionEventKind> sectionEventKind(std::string_view name)
{
    return lookUpEventName<SectionEventKind>(sectionEventNames, name);
}

void handleSectionEvent(SectionEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
