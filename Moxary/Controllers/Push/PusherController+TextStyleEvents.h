#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class TextStyleEventKind {
    createProjectTextStyle,
    deleteProjectTextStyle,
    updateProjectTextStyle,
    updateProjectTextStylesStyleguide,
    createStyleguideTextStyle,
    deleteStyleguideTextStyle,
    updateStyleguideTextStyle,
    updateStyleguideTextStylesStyleguide,
};

inline constexpr std::array<std::string_view, 8> textStyleEventNames {
    "CreateProjectTextStyle",
    "DeleteProjectTextStyle",
    "UpdateProjectTextStyle",
    "UpdateProjectTextStylesStyleguide",
    "CreateStyleguideTextStyle",
    "DeleteStyleguideTextStyle",
    "UpdateStyleguideTextStyle",
    "UpdateStyleguideTextStylesStyleguide",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<TextStyleEventKind> textStyleEventKind(std::string_view name);

void handleTextStyleEvent(TextStyleEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
