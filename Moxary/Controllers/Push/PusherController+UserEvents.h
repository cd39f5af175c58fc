#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class UserEvent {
    createUser,
    updateEmail,
    updatePassword,
    resetPassword,
    updateUserEmotar,
    updateUserAvatar,
    updateUsername,
    updateUser,
    verifyUser,
    deleteUser,
    addUserSSO,
    deleteUserSSO,
    muteProjectNotifications,
    muteStyleguideNotifications,
    unmuteProjectNotifications,
    unmuteStyleguideNotifications,
    terminateSession,
    updateUserProjectSuggestions,
    updateUserStyleguideSuggestions,
    acceptTerms,
    updateUserJiraConnection,
    updateEmailNotifications,
    logoutUser,
};

inline constexpr std::array<std::string_view, 23> userEventNames {
    "CreateUser",
    "UpdateEmail",
    "UpdatePassword",
    "ResetPassword",
    "UpdateUserEmotar",
    "UpdateUserAvatar",
    "UpdateUsername",
    "UpdateUser",
    "VerifyUser",
    "DeleteUser",
    "AddUserSSO",
    "DeleteUserSSO",
    "MuteProjectNotifications",
    "MuteStyleguideNotifications",
    "UnmuteProjectNotifications",
    "UnmuteStyleguideNotifications",
    "TerminateSession",
    "UpdateUserProjectSuggestions",
    "UpdateUserStyleguideSuggestions",
    "AcceptTerms",
    "UpdateUserJiraConnection",
    "UpdateEmailNotifications",
    "LogoutUser",
};

// Posted when the signed-in user's Jira connection changed elsewhere; its object is the
// connection's workspace, valid while the notification is delivered.
inline const QString jiraIntegrationWorkspaceDidChangeNotification
    = QStringLiteral("JiraIntegrationWorkspaceDidChangeNotification");

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<UserEvent> userEvent(std::string_view name);

void handleUserEvent(UserEvent kind, const PusherEvent& event, bool isOwnChannel, const PushEnvironment& environment);

} // namespace Moxary
