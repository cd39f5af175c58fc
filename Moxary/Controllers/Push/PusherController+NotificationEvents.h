#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class NotificationEventKind {
    notificationEvent,
    updateNotificationEvent,
    updateNotifications,
    deleteNotificationEvent,
};

inline constexpr std::array<std::string_view, 4> notificationEventNames {
    "NotificationEvent",
    "UpdateNotificationEvent",
    "UpdateNotifications",
    "DeleteNotificationEvent",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<NotificationEventKind> notificationEventKind(std::string_view name);

void handleNotificationEvent(NotificationEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

// The e-mail follow settings have one event and no kinds.
inline constexpr std::string_view emailNotificationSettingsEventName
    = "UpdateEmailNotificationSettingsFollowedProjects";
void handleEmailNotificationSettingsEvent(const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
