#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

class PusherController;
struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class BarrelMemberEventKind {
    inviteProjectUser,
    removeUserFromProject,
    transferProjectOwnership,
    updateProjectUserRole,
    inviteStyleguideUser,
    removeUserFromStyleguide,
    transferStyleguideOwnership,
    updateStyleguideUserRole,
};

inline constexpr std::array<std::string_view, 8> barrelMemberEventNames {
    "InviteProjectUser",
    "RemoveUserFromProject",
    "TransferProjectOwnership",
    "UpdateProjectUserRole",
    "InviteStyleguideUser",
    "RemoveUserFromStyleguide",
    "TransferStyleguideOwnership",
    "UpdateStyleguideUserRole",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<BarrelMemberEventKind> barrelMemberEventKind(std::string_view name);

void handleBarrelMemberEvent(BarrelMemberEventKind kind, const PusherEvent& event, bool isOwnChannel, PusherController* controller, const PushEnvironment& environment);

} // namespace Moxary
