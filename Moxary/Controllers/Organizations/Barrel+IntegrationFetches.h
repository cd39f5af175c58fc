#pragma once

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/Error.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class Decoder;
class IntegrationTeamsChannel;
} // namespace Quendle

namespace Moxary {

class NotificationCenter;

// The service's list of a barrel's Microsoft Teams channels.
struct TeamsChannelsResponse
{
    std::vector<std::shared_ptr<Quendle::IntegrationTeamsChannel>> channels; // "channels"
    static std::shared_ptr<TeamsChannelsResponse> decode(const Quendle::Decoder& decoder);
};

// Fetches the barrel's Microsoft Teams channels and puts them in its integration record (making
// one when it has none), posting the barrel's integration change. A barrel released meanwhile is
// left alone; `completion` runs either way, with the failure when there is one.
NetworkClient::Request fetchTeamsIntegration(const std::shared_ptr<Quendle::Barrel>& barrel, NetworkClient& client,
    NotificationCenter& center, std::function<void(const std::optional<Error>&)> completion);

// Fetches the Jira site the barrel is connected to and keeps it as its Jira workspace, posting the
// barrel's change of that key path.
NetworkClient::Request fetchJiraIntegration(const std::shared_ptr<Quendle::Barrel>& barrel, NetworkClient& client,
    NotificationCenter& center, std::function<void(const std::optional<Error>&)> completion);

} // namespace Moxary
