#include "PusherController+FlowDotEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<FlowDotEventKind> flowDotEventKind(std::string_view name)
{
    return lookUpEventName<FlowDotEventKind>(flowDotEventNames, name);
}

void handleFlowDotEvent(FlowDotEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
