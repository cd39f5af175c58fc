#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class IntegrationEventKind {
    authProjectSlack,
    deleteProjectIntegration,
    authStyleguideSlack,
    deleteStyleguideIntegration,
    attachJiraIssue,
    removeJiraIssueAttachment,
    updateJiraIssue,
};

inline constexpr std::array<std::string_view, 7> integrationEventNames {
    "AuthProjectSlack",
    "DeleteProjectIntegration",
    "AuthStyleguideSlack",
    "DeleteStyleguideIntegration",
    "AttachJiraIssue",
    "RemoveJiraIssueAttachment",
    "UpdateJiraIssue",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<IntegrationEventKind> integrationEventKind(std::string_view name);

void handleIntegrationEvent(IntegrationEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
