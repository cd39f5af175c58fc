/*
 * Talks to the service about a barrel's Slack integrations and keeps the local model in step.
 * redeemSlackCode changes the barrel only after a successful answer. removeSlackIntegration takes
 * the channel out first and puts it back at its old index if the request fails. Both hold the
 * barrel weakly, so a barrel freed before the answer is left alone, and both run the completion
 * only while the optional context object lives. `center` is captured by reference and must outlive
 * the request.
 */
#include "Barrel+SlackActions.h"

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
    // The response object is always made; its integration is whatever the decoder yields for the
    // "integration" key.
    auto response = std::make_shared<SlackRedemptionResponse>();
    response->integration = decoder.decode<std::shared_ptr<Quendle::Integration>>("integration");
    return response;
}

namespace {

QString integrationsPath(const Quendle::Barrel& barrel)
{
    // Yields the barrel's kind segment, its escaped identifier and "/integrations/slacks"; both
    // requests build on it.
    return classKind(barrel).pathSegment() + QLatin1Char('/') + NetworkClient::pathSegment(barrel.identifier.rawValue)
        + QStringLiteral("/integrations/slacks");
}

} // namespace

NetworkClient::Request redeemSlackCode(const std::shared_ptr<Quendle::Barrel>& barrel, const QString& code,
    const QString& redirectURI, NetworkClient& client, NotificationCenter& center, QObject* context,
    std::function<void(const std::optional<Error>&)> completion)
{
    const QString path = integrationsPath(*barrel) + QStringLiteral("/auth");
    std::weak_ptr<Quendle::Barrel> held = barrel;
    // The model takes the new integrations even when the caller has gone: the service made them.
    QPointer<QObject> caller = context;
    // Kept apart from the pointer so a context never given (completion always runs) differs from
    // one since destroyed (completion skipped).
    const bool hasCaller = context != nullptr;
    return client.send<std::shared_ptr<SlackRedemptionResponse>>(
        { .method = "POST",
            .path = path,
            .parameters = NetworkClient::Parameters {
                { QStringLiteral("code"), code }, { QStringLiteral("redirectURI"), redirectURI } } },
        modelResponseDecoder<SlackRedemptionResponse>(QStringLiteral("SlackRedemptionResponse")), nullptr,
        [held, &center, caller, hasCaller, completion = std::move(completion)](NetworkResult<std::shared_ptr<SlackRedemptionResponse>> result) {
            const bool callerLives = !hasCaller || caller;
            if (const auto* error = std::get_if<Error>(&result)) {
                if (completion && callerLives)
                    completion(*error);
                return;
            }
            const auto& response = std::get<0>(result);
            // A freed barrel or a missing or empty Slack list means nothing is added, yet the
            // completion still reports success.
            const auto barrel = held.lock();
            if (barrel && response && response->integration && response->integration->slacks
                && !response->integration->slacks->empty())
                addSlackIntegrations(*barrel, *response->integration->slacks, center);
            if (completion && callerLives)
                completion(std::nullopt);
        });
}

std::optional<NetworkClient::Request> removeSlackIntegration(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::IntegrationSlack>& slack, NetworkClient& client, NotificationCenter& center,
    QObject* context, std::function<void(const std::optional<Error>&)> completion)
{
    // The local removal returns the position the channel held. No position means the barrel did
    // not hold it, and then no request is sent.
    const auto index = Moxary::removeSlackIntegration(*barrel, *slack, center);
    if (!index)
        return std::nullopt;
    const QString identifier = QString::fromStdString(slack->identifier.rawValue);
    // The channel identifier appears in the path and again, percent-encoded, in the query beside
    // the barrel identifier.
    const QString path = integrationsPath(*barrel) + QLatin1Char('/') + NetworkClient::pathSegment(slack->identifier.rawValue)
        + QStringLiteral("?pid=") + QUrl::toPercentEncoding(QString::fromStdString(barrel->identifier.rawValue))
        + QStringLiteral("&intype=slacks&inid=") + QUrl::toPercentEncoding(identifier);
    std::weak_ptr<Quendle::Barrel> held = barrel;
    return client.send({ .method = "DELETE", .path = path }, nullptr,
        [held, slack, at = *index, &center, caller = QPointer<QObject>(context), hasCaller = context != nullptr,
            completion = std::move(completion)](std::optional<Error> error) {
            if (error) {
                // On failure the channel goes back at the index it left, if the barrel still
                // exists; success changes nothing more.
                if (const auto barrel = held.lock())
                    insertSlackIntegration(*barrel, slack, at, center);
            }
            if (completion && (!hasCaller || caller))
                completion(error);
        });
}

} // namespace Moxary
