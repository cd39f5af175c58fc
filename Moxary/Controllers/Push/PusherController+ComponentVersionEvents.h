#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class ComponentVersionEventKind {
    createProjectComponentVersionV2,
    createStyleguideComponentVersionV2,
};

inline constexpr std::array<std::string_view, 2> componentVersionEventNames {
    "CreateProjectComponentVersionV2",
    "CreateStyleguideComponentVersionV2",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<ComponentVersionEventKind> componentVersionEventKind(std::string_view name);

void handleComponentVersionEvent(ComponentVersionEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
