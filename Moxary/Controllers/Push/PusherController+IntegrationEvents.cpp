/*
 * Applies pushed integration events to barrels: each kind's payload is decoded together with the
 * barrel it targets, and the Slack or Jira part of that barrel's integration is then merged,
 * removed or updated through the barrel integration helpers. When decodeEventForLoadedBarrel
 * yields nothing, the event is dropped with no effect. Removals find the Slack entry or Jira
 * attachment by the identifier in the event's parameters, so they do nothing when the integration,
 * its list or a matching item is absent.
 */
#include "PusherController+IntegrationEvents.h"

#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PushedBarrelEvent.h"

#include <Moxary/Controllers/Organizations/Barrel+IntegrationEvents.h>
#include <Moxary/Controllers/Organizations/Barrel+PushedIntegrations.h>

#include <Quendle/Barrel.h>
#include <Quendle/Decoder.h>
#include <Quendle/Integration.h>
#include <Quendle/IntegrationJira.h>

#include <algorithm>

namespace Moxary {

namespace {

// Payload of the Slack authorisation events, read from the "integration" key.
struct IntegrationBody
{
    std::shared_ptr<Quendle::Integration> integration;

    static IntegrationBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::shared_ptr<Quendle::Integration>>("integration") };
    }
};

// Payload of an attached Jira issue, read from the "jira" key.
struct JiraBody
{
    std::shared_ptr<Quendle::IntegrationJira> jira;

    static JiraBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::shared_ptr<Quendle::IntegrationJira>>("jira") };
    }
};

// Payload of a Jira issue update: the full attachment list under "attachments".
struct UpdateJiraBody
{
    std::vector<std::shared_ptr<Quendle::JiraAttachment>> attachments;

    static UpdateJiraBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::vector<std::shared_ptr<Quendle::JiraAttachment>>>("attachments") };
    }
};

// Returns the first non-null element whose identifier matches; if there are duplicates, the
// earliest wins. Yields null when no identifier is given or nothing matches, so callers skip the
// removal.
template <class T>
std::shared_ptr<T> firstWithIdentifier(const std::vector<std::shared_ptr<T>>& list, const std::optional<Quendle::Identifier>& identifier)
{
    if (!identifier)
        return nullptr;
    const auto found
        = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item && item->identifier == *identifier; });
    return found == list.end() ? nullptr : *found;
}

} // namespace

std::optional<IntegrationEventKind> integrationEventKind(std::string_view name)
{
    return lookUpEventName<IntegrationEventKind>(integrationEventNames, name);
}

// Project and styleguide variants of the Slack events share one path, because only the barrel
// resolved from the event differs between them.
void handleIntegrationEvent(IntegrationEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    auto& center = environment.center;
    switch (kind) {
    case IntegrationEventKind::authProjectSlack:
    case IntegrationEventKind::authStyleguideSlack:
        if (const auto decoded = decodeEventForLoadedBarrel<IntegrationBody>(event, environment.barrels)) {
            const auto& integration = decoded->data.body.integration;
            // A body without an integration or without a Slack list leaves the barrel unchanged.
            if (integration && integration->slacks)
                mergeSlackIntegrations(*decoded->barrel, *integration->slacks, center);
        }
        return;
    case IntegrationEventKind::deleteProjectIntegration:
    case IntegrationEventKind::deleteStyleguideIntegration:
        if (const auto decoded = decodeEventForLoadedBarrel<EmptyDataBody>(event, environment.barrels)) {
            const auto& integration = decoded->barrel->integration;
            // The barrel's own integration is searched, not the event body, which is empty for
            // deletions.
            if (!integration || !integration->slacks)
                return;
            if (const auto slack = firstWithIdentifier(*integration->slacks, decoded->data.parameters.integrationIdentifier))
                removeSlackIntegration(*decoded->barrel, *slack, center);
        }
        return;
    case IntegrationEventKind::attachJiraIssue:
        if (const auto decoded = decodeEventForLoadedBarrel<JiraBody>(event, environment.barrels))
            mergeJiraIntegration(*decoded->barrel, decoded->data.body.jira, center);
        return;
    case IntegrationEventKind::removeJiraIssueAttachment:
        if (const auto decoded = decodeEventForLoadedBarrel<EmptyDataBody>(event, environment.barrels)) {
            const auto& integration = decoded->barrel->integration;
            if (!integration || !integration->jira)
                return;
            if (const auto attachment
                = firstWithIdentifier(integration->jira->attachments, decoded->data.parameters.attachmentIdentifier))
                removeJiraAttachment(*decoded->barrel, *attachment, center);
        }
        return;
    case IntegrationEventKind::updateJiraIssue:
        // The decoded attachment list is handed over whole, even when it is empty.
        if (const auto decoded = decodeEventForLoadedBarrel<UpdateJiraBody>(event, environment.barrels))
            updateJiraAttachments(*decoded->barrel, decoded->data.body.attachments, center);
        return;
    }
}

} // namespace Moxary
