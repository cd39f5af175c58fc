#include "PusherController+SpacingSectionEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<SpacingSectionEventKind> spacingSectionEventKind(std::string_view name)
{
    return lookUpEventName<SpacingSectionEventKind>(spacingSectionEventNames, name);
}

void handleSpacingSectionEvent(SpacingSectionEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
