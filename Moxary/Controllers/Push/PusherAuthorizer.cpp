/*
 * Authorises private push channels in batches and answers the push client's per-channel questions
 * from a map of stored signatures. requestBatchAuthorization posts one JSON body with the socket
 * id and indexed channel names, decodes the reply and stores each granted signature in m_secrets,
 * unless the current socket id has changed in the meantime. refreshAuthenticationSecrets asks
 * again for every stored channel plus any extra ones. While that renewal is pending, authorize
 * queues questions in m_waiting, and finishRefresh then answers them from the map, or with nothing
 * if the renewal failed. A generation counter lets only the latest renewal settle the queue, and
 * resetAuthenticationSecrets empties the map and drops a pending renewal.
 */
#include "PusherAuthorizer.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/NetworkFailure.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace Moxary {

namespace {

// The channels a batch reply grants, by name; an error text when the reply is not the expected
// object (an entry whose "data" is there but carries no "auth" spoils the whole reply).
std::variant<QHash<QString, std::optional<QString>>, QString> decodeBatchReply(const QByteArray& body)
{
    // Any parse failure returns Qt's error text, which the reply handler wraps as a decoding
    // failure.
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return parseError.errorString();
    if (!document.isObject())
        return QStringLiteral("Expected to decode a dictionary of channel authentications.");
    QHash<QString, std::optional<QString>> entries;
    const QJsonObject root = document.object();
    // Keys are channel names. One entry that is not an object fails the whole decode, even when
    // earlier entries were fine.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it.value().isObject())
            return QStringLiteral("Expected to decode a channel authentication for “%1”.").arg(it.key());
        const QJsonValue data = it.value().toObject().value(QStringLiteral("data"));
        // A missing or null "data" denies only that channel. It is kept with no value so the
        // caller can log it, and the loop goes on.
        if (data.isUndefined() || data.isNull()) {
            entries.insert(it.key(), std::nullopt);
            continue;
        }
        // toObject on a non-object gives an empty object, so auth is undefined then; the next test
        // reports that case the same way as a missing "auth".
        const QJsonValue auth = data.toObject().value(QStringLiteral("auth"));
        if (!data.isObject() || !auth.isString())
            return QStringLiteral("No value associated with key “auth” for “%1”.").arg(it.key());
        entries.insert(it.key(), auth.toString());
    }
    return entries;
}

} // namespace

// Every error this class builds itself carries this domain; together with ErrorCode it lets
// isStaleSocketError recognise them.
const QString PusherAuthorizer::errorDomain = QStringLiteral("Moxary.PusherAuthorizer.Error");

bool PusherAuthorizer::isStaleSocketError(const Error& error)
{
    // Both must match, so an error from another domain that uses the same number is not taken for
    // a stale socket.
    return error.domain() == errorDomain && error.code() == int(ErrorCode::staleSocket);
}

PusherAuthorizer::PusherAuthorizer(Configuration configuration, QObject* parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_network(new QNetworkAccessManager(this))
{ }

// m_waiting is swapped out before the loop, so a completion that reaches back into this object
// finds an empty queue.
PusherAuthorizer::~PusherAuthorizer()
{
    // Whoever still waits hears nothing; the client drops the channel's subscription.
    for (auto& waiting : std::exchange(m_waiting, {}))
        waiting.completion(std::nullopt);
}

void PusherAuthorizer::requestBatchAuthorization(
    const QString& socketId, const QStringList& channelNames, BatchCompletion completion)
{
    // A missing token callback, a callback that returns none and an empty token all fail the same
    // way.
    const auto token = m_configuration.token ? m_configuration.token() : std::nullopt;
    if (!token || token->isEmpty()) {
        // The failure goes through a zero-delay timer, so the completion runs later as the header
        // promises and never inside this call. The timer is tied to this object and is dropped if
        // the authorizer is destroyed first.
        QTimer::singleShot(0, this, [completion = std::move(completion)] {
            completion(Error(errorDomain, int(ErrorCode::gettingUserToken),
                QStringLiteral("Getting the user's token failed.")));
        });
        return;
    }
    // For example, socket "1.2" with channels A and B gives
    // {"socket_id":"1.2","channel_name[0]":"A","channel_name[1]":"B"}. An empty channel list sends
    // only socket_id.
    QJsonObject body { { QStringLiteral("socket_id"), socketId } };
    for (qsizetype index = 0; index < channelNames.size(); ++index)
        body.insert(QStringLiteral("channel_name[%1]").arg(index), channelNames[index]);

    QNetworkRequest request(m_configuration.batchURL());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Moxary-Token", token->toUtf8());
    // Redirects are not followed, so a redirect status reaches the isSuccessful check below like
    // any other status.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));

    QPointer<PusherAuthorizer> self(this);
    // The connection uses this as its context, so the handler is dropped if the authorizer is
    // destroyed before the reply finishes.
    QObject::connect(reply, &QNetworkReply::finished, this,
        [this, reply, socketId, completion = std::move(completion)] {
            // deleteLater still lets the reply be read below, and frees it once control returns to
            // the event loop.
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QByteArray bytes = reply->readAll();
            std::optional<HTTPResponse> response;
            std::optional<QByteArray> replyBody;
            // A missing status attribute converts to 0. Body and response then stay empty, and the
            // transport branch runs.
            if (status > 0) {
                response = HTTPResponse { reply->url(), status, reply->rawHeaderPairs() };
                replyBody = bytes;
            }
            // mapError can turn the failure into the error the user reads. With no mapper, or when
            // it returns none, the original failure is passed on.
            auto fail = [&](const Error& failure) {
                std::optional<Error> mapped = m_configuration.mapError
                    ? m_configuration.mapError(replyBody, response, failure)
                    : std::optional<Error>(failure);
                completion(mapped.value_or(failure));
            };
            if (!response) {
                fail(NetworkFailure::transport(-1004, reply->errorString()));
                return;
            }
            // A status that HTTPResponse does not count as successful is reported with that
            // status, and the body is not decoded.
            if (!response->isSuccessful()) {
                fail(NetworkFailure::unacceptableStatus(status));
                return;
            }
            auto decoded = decodeBatchReply(bytes);
            if (const auto* problem = std::get_if<QString>(&decoded)) {
                fail(NetworkFailure::decoding(QStringLiteral("PusherChannelAuthentication"), *problem));
                return;
            }
            // Signatures are bound to their socket id: once the connection has another, these
            // would only be refused by the service.
            const auto current = m_configuration.currentSocketId ? m_configuration.currentSocketId()
                                                                 : std::optional<QString>(socketId);
            // Without a currentSocketId callback the requested id counts as current, so this check
            // passes. When the ids differ, nothing from this reply is stored.
            if (current != socketId) {
                Logger::log(Logger::Level::warning,
                    QStringLiteral("Pusher channel authorization arrived for a former connection"));
                completion(Error(errorDomain, int(ErrorCode::staleSocket),
                    QStringLiteral("The connection changed while its channels were authorised.")));
                return;
            }
            // Only granted channels are written, and they overwrite earlier signatures of the same
            // name. A denied channel keeps any signature it already had, and the completion lists
            // only the names written here.
            QStringList stored;
            const auto& entries = std::get<0>(decoded);
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it.value()) {
                    m_secrets.insert(it.key(), *it.value());
                    stored.append(it.key());
                } else {
                    Logger::log(Logger::Level::debug,
                        QStringLiteral("Authenticating to Pusher “%1“ channel failed").arg(it.key()));
                }
            }
            completion(stored);
        });
}

void PusherAuthorizer::authorize(const QString& socketId, const QString& channelName,
    std::function<void(std::optional<QString>)> completion)
{
    // Answers come from whatever is stored, keyed by channel name alone, whatever socket id is
    // asked about.
    Q_UNUSED(socketId);
    // During a renewal the question is queued so it gets the renewed signature, or none, from
    // finishRefresh rather than one made for the former socket.
    if (m_refreshPending) {
        m_waiting.push_back({ channelName, std::move(completion) });
        return;
    }
    answer(channelName, completion);
}

void PusherAuthorizer::answer(
    const QString& channelName, const std::function<void(std::optional<QString>)>& completion) const
{
    // An unknown channel is answered with none at once.
    const auto found = m_secrets.constFind(channelName);
    completion(found == m_secrets.cend() ? std::nullopt : std::optional<QString>(*found));
}

bool PusherAuthorizer::refreshAuthenticationSecrets(
    const QString& socketId, const QStringList& extraChannels, BatchCompletion completion)
{
    // Stored channels come first, then each extra that is not stored yet. An extra that is already
    // stored is not sent twice.
    QStringList names = m_secrets.keys();
    for (const QString& name : extraChannels) {
        if (!m_secrets.contains(name))
            names.append(name);
    }
    // With nothing to send, the pending flag and generation stay unchanged and the completion is
    // never called.
    if (names.isEmpty())
        return false;
    // The old signatures stay until the new ones replace them: should this renewal fail, the next
    // connection renews the same channels.
    m_refreshPending = true;
    // For example, renewal 1 starts and renewal 2 starts before 1 answers, so the counter is 2.
    // When 1's reply arrives, 1 ≠ 2, so it only reports stale to its own completion and leaves the
    // queue to 2.
    const quint64 generation = ++m_refreshGeneration;
    requestBatchAuthorization(socketId, names,
        [this, generation, completion = std::move(completion)](Result result) {
            if (generation != m_refreshGeneration) {
                // A later renewal took over; its own answer settles the waiting questions.
                if (completion)
                    completion(Error(errorDomain, int(ErrorCode::staleSocket),
                        QStringLiteral("A later connection renewed the channels.")));
                return;
            }
            // A failed renewal is forgotten here, so that it never silences later batches.
            finishRefresh(std::holds_alternative<QStringList>(result));
            // The completion is optional here; an empty function is skipped.
            if (completion)
                completion(std::move(result));
        });
    return true;
}

void PusherAuthorizer::finishRefresh(bool succeeded)
{
    // The flag is cleared before any answer, so a completion that calls authorize again is
    // answered at once rather than queued.
    m_refreshPending = false;
    auto waiting = std::exchange(m_waiting, {});
    for (const auto& entry : waiting) {
        // On success each waiter gets whatever the map now holds for its channel, which may be
        // none. On failure every waiter gets none, even when an older signature is stored.
        if (succeeded)
            answer(entry.channelName, entry.completion);
        else
            entry.completion(std::nullopt);
    }
}

void PusherAuthorizer::resetAuthenticationSecrets()
{
    m_secrets.clear();
    // Bumping the generation makes the pending reply report stale to its caller, and its waiters
    // are answered with none now. The batch reply itself can still store signatures if the socket
    // id still matches, because storing happens before the generation check.
    if (m_refreshPending) {
        ++m_refreshGeneration;
        finishRefresh(false);
    }
}

} // namespace Moxary
