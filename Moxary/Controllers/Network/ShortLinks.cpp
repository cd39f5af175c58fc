/*
 * Shortens URLs through the service and remembers every result for the life of the process. Two
 * function-local tables are shared by all callers: original to short, and short back to original.
 * shortened answers from the table at once, or POSTs the URL to "urls" and decodes the reply's
 * "url" field. finishShortening records a success in both tables before it calls the completion.
 */
#include "ShortLinks.h"

#include <Moxary/Foundation/Background.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace Moxary {

namespace {

QHash<QUrl, QUrl>& shortTable()
{
    static QHash<QUrl, QUrl> table;
    return table;
}

QHash<QUrl, QUrl>& originalTable()
{
    static QHash<QUrl, QUrl> table;
    return table;
}

} // namespace

const QHash<QUrl, QUrl>& ShortLinks::shortenedURLs()
{
    return shortTable();
}

const QHash<QUrl, QUrl>& ShortLinks::originalURLs()
{
    return originalTable();
}

ResponseDecoder<QUrl> ShortLinks::responseDecoder()
{
    ResponseDecoder<QUrl> decoder;
    decoder.typeName = QStringLiteral("URLResponse");
    decoder.decode = [](const QByteArray& bytes) {
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        const QJsonValue value = document.object().value(QLatin1String("url"));
        const QUrl url(value.toString(), QUrl::StrictMode);
        // A missing field gives an undefined value rather than a string, and an empty string gives
        // an empty URL; both throw.
        if (!document.isObject() || !value.isString() || !url.isValid() || url.isEmpty())
            throw std::runtime_error("\"url\" is not a valid URL");
        return url;
    };
    return decoder;
}

std::optional<NetworkClient::Request> ShortLinks::shortened(
    const QUrl& original, NetworkClient& client, QObject* context, Completion completion)
{
    if (const auto found = shortTable().constFind(original); found != shortTable().constEnd()) {
        // A cached link completes synchronously, before the return. No request is returned, so
        // there is nothing to cancel.
        completion(*found, std::nullopt);
        return std::nullopt;
    }
    const QVariantMap body { { QStringLiteral("url"), original.toString(QUrl::FullyEncoded) } };
    // If `context` is gone by the time the reply arrives, the completion is skipped; the link is
    // still cached.
    const GuiThreadGuard caller(context);
    return client.send<QUrl>(
        { .method = "POST", .path = QStringLiteral("urls"), .parameters = body }, responseDecoder(),
        nullptr,
        [original, caller, completion = std::move(completion)](NetworkResult<QUrl> result) {
            // The completion is captured by reference; this is valid because finishShortening
            // calls it before returning.
            finishShortening(result, original,
                [caller, &completion](std::optional<QUrl> url, std::optional<Error> error) {
                    if (caller.isAlive())
                        completion(std::move(url), std::move(error));
                });
        });
}

void ShortLinks::finishShortening(
    const NetworkResult<QUrl>& result, const QUrl& original, const Completion& completion)
{
    // A failure caches nothing, so a later call for the same URL asks the service again.
    if (const auto* error = std::get_if<Error>(&result)) {
        completion(std::nullopt, *error);
        return;
    }
    const QUrl shortLink = std::get<QUrl>(result);
    shortTable().insert(original, shortLink);
    QHash<QUrl, QUrl> reversed;
    // The reverse table is rebuilt from the whole short table. When two originals share one short
    // link, the original visited last wins.
    for (auto it = shortTable().constBegin(); it != shortTable().constEnd(); ++it)
        reversed.insert(it.value(), it.key());
    originalTable() = std::move(reversed);
    completion(shortLink, std::nullopt);
}

} // namespace Moxary
