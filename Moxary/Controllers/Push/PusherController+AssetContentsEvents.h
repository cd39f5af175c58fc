#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class AssetContentsEventKind {
    processScreenVersionAssetContents,
    processProjectComponentVersionAssetContents,
    processStyleguideComponentVersionAssetContents,
    processSplitScreenVersionImage,
};

inline constexpr std::array<std::string_view, 4> assetContentsEventNames {
    "ProcessScreenVersionAssetContents",
    "ProcessProjectComponentVersionAssetContents",
    "ProcessStyleguideComponentVersionAssetContents",
    "ProcessSplitScreenVersionImage",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<AssetContentsEventKind> assetContentsEventKind(std::string_view name);

void handleAssetContentsEvent(AssetContentsEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
