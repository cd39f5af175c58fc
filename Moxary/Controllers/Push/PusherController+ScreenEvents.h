#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class ScreenEventKind {
    createScreenV3,
    deleteScreen,
    updateScreen,
};

inline constexpr std::array<std::string_view, 3> screenEventNames {
    "CreateScreenV3",
    "DeleteScreen",
    "UpdateScreen",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<ScreenEventKind> screenEventKind(std::string_view name);

void handleScreenEvent(ScreenEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
