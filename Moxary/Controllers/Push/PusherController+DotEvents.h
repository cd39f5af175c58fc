#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class DotEventKind {
    createDotV2,
    updateDot,
    deleteDot,
    createDotCommentV2,
    updateDotCommentNote,
    deleteDotComment,
};

inline constexpr std::array<std::string_view, 6> dotEventNames {
    "CreateDotV2",
    "UpdateDot",
    "DeleteDot",
    "CreateDotCommentV2",
    "UpdateDotCommentNote",
    "DeleteDotComment",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<DotEventKind> dotEventKind(std::string_view name);

void handleDotEvent(DotEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
