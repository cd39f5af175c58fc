#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class ColorEventKind {
    createProjectColor,
    deleteProjectColor,
    updateProjectColor,
    updateProjectColorsOrder,
    updateProjectColorsStyleguide,
    createStyleguideColor,
    deleteStyleguideColor,
    updateStyleguideColor,
    updateStyleguideColorsOrder,
    updateStyleguideColorsStyleguide,
};

inline constexpr std::array<std::string_view, 10> colorEventNames {
    "CreateProjectColor",
    "DeleteProjectColor",
    "UpdateProjectColor",
    "UpdateProjectColorsOrder",
    "UpdateProjectColorsStyleguide",
    "CreateStyleguideColor",
    "DeleteStyleguideColor",
    "UpdateStyleguideColor",
    "UpdateStyleguideColorsOrder",
    "UpdateStyleguideColorsStyleguide",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<ColorEventKind> colorEventKind(std::string_view name);

void handleColorEvent(ColorEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
