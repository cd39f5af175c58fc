#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class TagGroupEventKind {
    createProjectTagGroup,
    deleteProjectTagGroup,
    updateProjectTagGroup,
    updateProjectTagGroupOrderBy,
};

inline constexpr std::array<std::string_view, 4> tagGroupEventNames {
    "CreateProjectTagGroup",
    "DeleteProjectTagGroup",
    "UpdateProjectTagGroup",
    "UpdateProjectTagGroupOrderBy",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<TagGroupEventKind> tagGroupEventKind(std::string_view name);

void handleTagGroupEvent(TagGroupEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
