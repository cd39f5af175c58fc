#include "PusherController+ExtensionEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<ExtensionEventKind> extensionEventKind(std::string_view name)
{
    return lookUpEventName<ExtensionEventKind>(extensionEventNames, name);
}

void handleExtensionEvent(ExtensionEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
