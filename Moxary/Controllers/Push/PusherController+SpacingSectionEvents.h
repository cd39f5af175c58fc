#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class SpacingSectionEventKind {
    createProjectSpacingSection,
    deleteProjectSpacingSection,
    updateProjectSpacingSection,
    createStyleguideSpacingSection,
    deleteStyleguideSpacingSection,
    updateStyleguideSpacingSection,
};

inline constexpr std::array<std::string_view, 6> spacingSectionEventNames {
    "CreateProjectSpacingSection",
    "DeleteProjectSpacingSection",
    "UpdateProjectSpacingSection",
    "CreateStyleguideSpacingSection",
    "DeleteStyleguideSpacingSection",
    "UpdateStyleguideSpacingSection",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<SpacingSectionEventKind> spacingSectionEventKind(std::string_view name);

void handleSpacingSectionEvent(SpacingSectionEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
