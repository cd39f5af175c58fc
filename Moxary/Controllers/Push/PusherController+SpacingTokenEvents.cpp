#include "PusherController+SpacingTokenEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<SpacingTokenEventKind> spacingTokenEventKind(std::string_view name)
{
    return lookUpEventName<SpacingTokenEventKind>(spacingTokenEventNames, name);
}

void handleSpacingTokenEvent(SpacingTokenEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
