#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class ExtensionEventKind {
    addProjectExtension,
    removeExtensionFromProject,
    addStyleguideExtension,
    removeExtensionFromStyleguide,
};

inline constexpr std::array<std::string_view, 4> extensionEventNames {
    "AddProjectExtension",
    "RemoveExtensionFromProject",
    "AddStyleguideExtension",
    "RemoveExtensionFromStyleguide",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<ExtensionEventKind> extensionEventKind(std::string_view name);

void handleExtensionEvent(ExtensionEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
