#include "PusherController+NotificationEvents.h"

#include "PushEventNameTable.h"

namespace Moxary {

std::optional<NotificationEventKind> notificationEventKind(std::string_view name)
{
    return lookUpEventName<NotificationEventKind>(notificationEventNames, name);
}

void handleNotificationEvent(NotificationEventKind /*kind*/, const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // This family's events are not applied yet: they arrive with its handlers.
}

void handleEmailNotificationSettingsEvent(const PusherEvent& /*event*/, const PushEnvironment& /*environment*/)
{
    // Applied once the notification settings are built.
}

} // namespace Moxary
