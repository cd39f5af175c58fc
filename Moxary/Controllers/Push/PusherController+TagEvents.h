#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class TagEventKind {
    createProjectTag,
    deleteProjectTag,
    updateProjectTag,
    addProjectTagToScreens,
    removeProjectTagFromScreens,
};

inline constexpr std::array<std::string_view, 5> tagEventNames {
    "CreateProjectTag",
    "DeleteProjectTag",
    "UpdateProjectTag",
    "AddProjectTagToScreens",
    "RemoveProjectTagFromScreens",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<TagEventKind> tagEventKind(std::string_view name);

void handleTagEvent(TagEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
