#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class FlowDotEventKind {
    createFlowDot,
    updateFlowDot,
    deleteFlowDot,
    createFlowDotComment,
    updateFlowDotCommentNote,
    deleteFlowDotComment,
};

inline constexpr std::array<std::string_view, 6> flowDotEventNames {
    "CreateFlowDot",
    "UpdateFlowDot",
    "DeleteFlowDot",
    "CreateFlowDotComment",
    "UpdateFlowDotCommentNote",
    "DeleteFlowDotComment",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<FlowDotEventKind> flowDotEventKind(std::string_view name);

void handleFlowDotEvent(FlowDotEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
