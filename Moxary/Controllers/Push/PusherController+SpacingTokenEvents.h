#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class SpacingTokenEventKind {
    createProjectSpacingToken,
    deleteProjectSpacingToken,
    updateProjectSpacingToken,
    createStyleguideSpacingToken,
    deleteStyleguideSpacingToken,
    updateStyleguideSpacingToken,
};

inline constexpr std::array<std::string_view, 6> spacingTokenEventNames {
    "CreateProjectSpacingToken",
    "DeleteProjectSpacingToken",
    "UpdateProjectSpacingToken",
    "CreateStyleguideSpacingToken",
    "DeleteStyleguideSpacingToken",
    "UpdateStyleguideSpacingToken",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<SpacingTokenEventKind> spacingTokenEventKind(std::string_view name);

void handleSpacingTokenEvent(SpacingTokenEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
