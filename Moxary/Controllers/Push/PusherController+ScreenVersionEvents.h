#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class ScreenVersionEventKind {
    createScreenVersionV2,
    deleteScreenVersion,
    updateScreenVersionCommitMessage,
    updateScreenVersionCommitColor,
    updateScreenLatestVersion,
};

inline constexpr std::array<std::string_view, 5> screenVersionEventNames {
    "CreateScreenVersionV2",
    "DeleteScreenVersion",
    "UpdateScreenVersionCommitMessage",
    "UpdateScreenVersionCommitColor",
    "UpdateScreenLatestVersion",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<ScreenVersionEventKind> screenVersionEventKind(std::string_view name);

void handleScreenVersionEvent(ScreenVersionEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
