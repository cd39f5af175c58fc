/*
 * Fetches a barrel's Microsoft Teams channels and its Jira workspace from the service and stores
 * each reply on the barrel in the loaded model. Both requests go to "<kind>/<barrel
 * id>/integrations/<name>", hold the barrel weakly, and report a failure to the completion without
 * touching the model. On success the model is updated and a notification posted only while the
 * barrel is alive, and the completion then runs with no error.
 */
#include "Barrel+IntegrationFetches.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/Barrel.h>
#include <Quendle/Decoder.h>
#include <Quendle/Integration.h>

namespace Moxary {

std::shared_ptr<TeamsChannelsResponse> TeamsChannelsResponse::decode(const Quendle::Decoder& decoder)
{
    // Builds a fresh shared response and reads "channels" into it; the Teams fetch still checks
    // the decoded pointer for null before using it.
    auto response = std::make_shared<TeamsChannelsResponse>();
    response->channels = decoder.decode<std::vector<std::shared_ptr<Quendle::IntegrationTeamsChannel>>>("channels");
    return response;
}

namespace {

QString integrationPath(const Quendle::Barrel& barrel, const char* kind)
{
    // With kind "jira", this gives "<kind segment>/<barrel id>/integrations/jira".
    return classKind(barrel).pathSegment() + QLatin1Char('/') + NetworkClient::pathSegment(barrel.identifier.rawValue)
        + QStringLiteral("/integrations/") + QLatin1String(kind);
}

} // namespace

NetworkClient::Request fetchTeamsIntegration(const std::shared_ptr<Quendle::Barrel>& barrel, NetworkClient& client,
    NotificationCenter& center, std::function<void(const std::optional<Error>&)> completion)
{
    // Weak, so the pending request does not keep the barrel alive; center is captured by reference
    // and must outlive the request.
    std::weak_ptr<Quendle::Barrel> held = barrel;
    return client.send<std::shared_ptr<TeamsChannelsResponse>>({ .path = integrationPath(*barrel, "microsoftTeams") },
        modelResponseDecoder<TeamsChannelsResponse>(QStringLiteral("TeamsChannelsResponse")), nullptr,
        [held, &center, completion = std::move(completion)](NetworkResult<std::shared_ptr<TeamsChannelsResponse>> result) {
            if (const auto* error = std::get_if<Error>(&result)) {
                if (completion)
                    completion(*error);
                return;
            }
            const auto& response = std::get<0>(result);
            // A null decoded response is handled like a released barrel: nothing is stored or
            // posted, yet the completion reports success.
            if (const auto barrel = held.lock(); barrel && response) {
                // An empty record is created when missing so the channels have a place; an
                // existing record keeps its other fields.
                if (!barrel->integration)
                    barrel->integration = std::make_shared<Quendle::Integration>();
                barrel->integration->teamsChannels = response->channels;
                // Posts integrationDidChange, the same notification the Slack and Jira edits use.
                ModelChangeNotification::post(center, BarrelNotification::integrationDidChange,
                    { BarrelNotification::KeyPath::integration }, barrel.get());
            }
            if (completion)
                completion(std::nullopt);
        });
}

NetworkClient::Request fetchJiraIntegration(const std::shared_ptr<Quendle::Barrel>& barrel, NetworkClient& client,
    NotificationCenter& center, std::function<void(const std::optional<Error>&)> completion)
{
    std::weak_ptr<Quendle::Barrel> held = barrel;
    return client.send<std::shared_ptr<Quendle::JiraWorkspace>>({ .path = integrationPath(*barrel, "jira") },
        modelResponseDecoder<Quendle::JiraWorkspace>(QStringLiteral("JiraWorkspace")), nullptr,
        [held, &center, completion = std::move(completion)](NetworkResult<std::shared_ptr<Quendle::JiraWorkspace>> result) {
            if (const auto* error = std::get_if<Error>(&result)) {
                if (completion)
                    completion(*error);
                return;
            }
            if (const auto barrel = held.lock()) {
                // The workspace is stored as decoded, on the barrel rather than in its integration
                // record, and is announced through didChange instead of integrationDidChange.
                barrel->jiraIntegrationWorkspace = std::get<0>(result);
                ModelChangeNotification::post(center, BarrelNotification::didChange,
                    { BarrelNotification::KeyPath::jiraIntegrationWorkspace }, barrel.get());
            }
            if (completion)
                completion(std::nullopt);
        });
}

} // namespace Moxary
