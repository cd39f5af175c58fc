#include "PusherController+VariantGroupEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<VariantGroupEventKind> variantGroupEventKind(std::string_view name)
{
    return lookUpEventName<VariantGroupEventKind>(variantGroupEventNames, name);
}

void handleVariantGroupEvent(VariantGroupEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
