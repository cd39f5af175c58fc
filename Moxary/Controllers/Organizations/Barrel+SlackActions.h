#pragma once

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/Error.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Quendle {
class Barrel;
class Integration;
class IntegrationSlack;
class Decoder;
} // namespace Quendle

namespace Moxary {

class NotificationCenter;

// The service's answer to a redeemed Slack code: the integrations it made.
struct SlackRedemptionResponse
{
    std::shared_ptr<Quendle::Integration> integration; // "integration"
    static std::shared_ptr<SlackRedemptionResponse> decode(const Quendle::Decoder& decoder);
};

// Has the service exchange a Slack authorisation code for the barrel's new channel integrations
// and appends them to the barrel once it answers. Nothing changes before the answer: a refused
// code leaves the integrations as they were. `completion` runs only while `context` (when given)
// lives; the integrations are added either way.
NetworkClient::Request redeemSlackCode(const std::shared_ptr<Quendle::Barrel>& barrel, const QString& code,
    const QString& redirectURI, NetworkClient& client, NotificationCenter& center, QObject* context,
    std::function<void(const std::optional<Error>&)> completion);

// Takes the channel out of the barrel at once and has the service drop it; a refusal puts it back
// where it was. Nothing is sent for a channel the barrel does not hold.
std::optional<NetworkClient::Request> removeSlackIntegration(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::IntegrationSlack>& slack, NetworkClient& client, NotificationCenter& center,
    QObject* context, std::function<void(const std::optional<Error>&)> completion);

} // namespace Moxary
