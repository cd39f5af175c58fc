#include "PusherController+AssetContentsEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<AssetContentsEventKind> assetContentsEventKind(std::string_view name)
{
    return lookUpEventName<AssetContentsEventKind>(assetContentsEventNames, name);
}

void handleAssetContentsEvent(AssetContentsEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

} // namespace Moxary
