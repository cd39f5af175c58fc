#include "PusherController+FlowEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<FlowEventKind> flowEventKind(std::string_view name)
{
    return lookUpEventName<FlowEventKind>(flowEventNames, name);
}

void handleFlowEvent(FlowEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
