/*
 * Exchanges a Slack authorisation code with the service and, on success, appends the Slack
 * integrations it returns to the barrel. The request holds the barrel weakly and the caller's
 * context through a QPointer. The model is therefore updated even when the caller is gone, but the
 * completion runs only while a given context lives.
 */
#include "Barrel+SlackRedemption.h"

#include "Barrel+IntegrationEvents.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Network/ModelResponseDecoder.h>

#include <Quendle/Barrel.h>
#include <Quendle/Decoder.h>
#include <Quendle/Integration.h>

#include <QPointer>

namespace Moxary {

std::shared_ptr<SlackRedemptionResponse> SlackRedemptionResponse::decode(const Quendle::Decoder& decoder)
{
    auto response = std::make_shared<SlackRedemptionResponse>();
    response->integration = decoder.decode<std::shared_ptr<Quendle::Integration>>("integration");
    return response;
}

NetworkClient::Request redeemSlackCode(const std::shared_ptr<Quendle::Barrel>& barrel, const QString& code,
    const QString& redirectURI, NetworkClient& client, NotificationCenter& center, QObject* context,
    std::function<void(const std::optional<Error>&)> completion)
{
    // The path is the barrel's kind segment, its escaped identifier, then
    // "/integrations/slacks/auth".
    const QString path = classKind(*barrel).pathSegment() + QLatin1Char('/')
        + NetworkClient::pathSegment(barrel->identifier.rawValue) + QStringLiteral("/integrations/slacks/auth");
    std::weak_ptr<Quendle::Barrel> held = barrel;
    // The model takes the new integrations even when the caller has gone: the service made them.
    QPointer<QObject> caller = context;
    // False when no context was given, in which case the completion always runs; when true, a
    // destroyed context nulls `caller` and silences the completion.
    const bool hasCaller = context != nullptr;
    return client.send<std::shared_ptr<SlackRedemptionResponse>>(
        { .method = "POST",
            .path = path,
            .parameters = NetworkClient::Parameters {
                { QStringLiteral("code"), code }, { QStringLiteral("redirectURI"), redirectURI } } },
        modelResponseDecoder<SlackRedemptionResponse>(QStringLiteral("SlackRedemptionResponse")), nullptr,
        [held, &center, caller, hasCaller, completion = std::move(completion)](NetworkResult<std::shared_ptr<SlackRedemptionResponse>> result) {
            const bool callerLives = !hasCaller || caller;
            // An error changes nothing in the barrel and is only passed on to the completion.
            if (const auto* error = std::get_if<Error>(&result)) {
                if (completion && callerLives)
                    completion(*error);
                return;
            }
            const auto& response = std::get<0>(result);
            const auto barrel = held.lock();
            // Nothing is added if the barrel is freed or the answer has no Slack integrations; the
            // completion still hears success.
            if (barrel && response && response->integration && response->integration->slacks
                && !response->integration->slacks->empty())
                addSlackIntegrations(*barrel, *response->integration->slacks, center);
            if (completion && callerLives)
                completion(std::nullopt);
        });
}

} // namespace Moxary
