/*
 * Loads suggested colours and text styles for a barrel in two steps. First, a suggestions record
 * from the API names up to two download addresses. Then each accepted address is downloaded,
 * decoded and stored on the barrel as candidates. applySuggestions drops addresses that are
 * neither https nor local http, counts the remaining downloads in a shared PendingSuggestions, and
 * calls its completion once the last download ends, passing the first failure seen.
 * fetchSuggestions reduces all of this to a single cancelled flag, and deleteCandidates asks the
 * server to drop one kind of candidate, only logging a failure.
 */
#include "UserController.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Styles/Barrel+ColorModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Barrel.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/Color.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/SignedInUser.h>

#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace Moxary {

namespace {

// Reads an address of the reply: absent and null are no address; anything else but a text is a
// reply of another form.
bool readAddress(const QJsonObject& object, const QString& key, std::optional<QUrl>& address)
{
    // A present text is taken as written; isAcceptedDownload judges the address later.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    address = QUrl(value.toString());
    return true;
}

// Waits for every download of one application and reports the first failure once all ended.
struct PendingSuggestions
{
    // This must equal the number of downloads before the first one can finish, or the completion
    // fires early or never.
    int remaining = 0;
    std::optional<Error> firstFailure;
    std::function<void(std::optional<Error>)> completion;

    void finish(const std::optional<Error>& failure)
    {
        if (failure && !firstFailure)
            firstFailure = failure;
        // Example: two downloads, the first failing with error A and the second with error B;
        // remaining goes 2, 1, 0 and the completion gets A.
        if (--remaining == 0 && completion)
            completion(firstFailure);
    }
};

// A plain GET of a download the service named, without the session's headers, into memory. The
// client's plain session writes to a file, so the body goes through a folder of its own.
void download(NetworkClient& client, const QUrl& url, QObject* context,
    std::function<void(std::variant<QByteArray, Error>)> completion)
{
    // The callback holds the folder, so the temporary directory lives until the file is read and
    // is removed when the last reference goes.
    auto folder = std::make_shared<QTemporaryDir>();
    const QString path = folder->filePath(QStringLiteral("suggestions.json"));
    client.download(url, {}, path, context,
        [folder, path, completion = std::move(completion)](std::optional<Error> error) {
            if (error) {
                completion(*error);
                return;
            }
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                // An unreadable file counts as a data error, the same kind used for refused
                // addresses.
                completion(NetworkClient::clientError(NetworkClient::ClientError::data));
                return;
            }
            completion(file.readAll());
        });
}

// The service names its downloads by address, and the push channel relays them: only https is
// fetched, plain http only from this machine (the stand-in, a local service).
bool isAcceptedDownload(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

template <class T> std::optional<T> decoded(const QByteArray& bytes)
{
    // Any decoding exception becomes nullopt, so a malformed download is reported as an object
    // error instead of escaping the network callback.
    try {
        return Quendle::decodeJson<T>(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<UserController::StyleguideSuggestionResponse>
UserController::StyleguideSuggestionResponse::decode(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // An object with neither key is accepted and yields a record with no addresses.
    if (!document.isObject())
        return std::nullopt;
    StyleguideSuggestionResponse response;
    if (!readAddress(document.object(), QStringLiteral("colors"), response.colorsURL)
        || !readAddress(document.object(), QStringLiteral("textStyles"), response.textStylesURL))
        return std::nullopt;
    return response;
}

QByteArray UserController::StyleguideSuggestionResponse::encode() const
{
    // Mirrors decode: absent addresses are omitted and present ones are written fully encoded
    // under the same keys decode reads.
    QJsonObject object;
    if (colorsURL)
        object.insert(QStringLiteral("colors"), colorsURL->toString(QUrl::FullyEncoded));
    if (textStylesURL)
        object.insert(QStringLiteral("textStyles"), textStylesURL->toString(QUrl::FullyEncoded));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString UserController::suggestionsPath(
    const Quendle::Identifier& user, const Quendle::Barrel& barrel)
{
    // Produces users/, the user segment, the classKind segment, the barrel segment and
    // /suggestions. deleteCandidates appends /colors or /textStyles to this path.
    return QStringLiteral("users/") + NetworkClient::pathSegment(user.rawValue) + QLatin1Char('/')
        + classKind(barrel).pathSegment() + QLatin1Char('/')
        + NetworkClient::pathSegment(barrel.identifier.rawValue) + QStringLiteral("/suggestions");
}

void UserController::fetchSuggestions(NetworkClient& client,
    std::shared_ptr<Quendle::Barrel> barrel, std::function<void(bool cancelled)> completion)
{
    const auto finish = [completion](bool cancelled) {
        if (completion)
            completion(cancelled);
    };
    if (!m_user || !barrel) {
        finish(false);
        return;
    }
    ResponseDecoder<StyleguideSuggestionResponse> decoder;
    decoder.typeName = QStringLiteral("StyleguideSuggestionResponse");
    // A malformed record is signalled by throwing rather than by returning an empty value.
    decoder.decode = [](const QByteArray& bytes) {
        auto response = StyleguideSuggestionResponse::decode(bytes);
        if (!response)
            throw std::runtime_error("The reply is not a suggestions record.");
        return *response;
    };
    client.send<StyleguideSuggestionResponse>(
        { .path = suggestionsPath(m_user->user.identifier, *barrel) }, std::move(decoder),
        m_lifetime.get(),
        [this, &client, barrel, finish](NetworkResult<StyleguideSuggestionResponse> result) {
            // A failing suggestion service never fails the loading that asked for it.
            if (auto* error = std::get_if<Error>(&result)) {
                // Only cancellation reaches the caller; any other failure finishes with false.
                finish(error->isCancelled());
                return;
            }
            // A refused address or a failed download also finishes with false unless it was a
            // cancellation.
            applySuggestions(client, std::get<StyleguideSuggestionResponse>(result), barrel,
                [finish](std::optional<Error> error) { finish(error && error->isCancelled()); });
        });
}

void UserController::applySuggestions(NetworkClient& client,
    const StyleguideSuggestionResponse& suggestions, std::shared_ptr<Quendle::Barrel> barrel,
    std::function<void(std::optional<Error>)> completion)
{
    StyleguideSuggestionResponse accepted = suggestions;
    bool refused = false;
    // Example: colours on https and text styles on plain http to a remote host. The text styles
    // address is reset and remaining becomes 1. The completion then gets a data error after the
    // colours arrive, even if they succeed.
    for (auto* url : { &accepted.colorsURL, &accepted.textStylesURL }) {
        if (*url && !isAcceptedDownload(**url)) {
            Logger::log(Logger::Level::error,
                QStringLiteral("Refused a suggestions download that is neither https nor on this machine"));
            url->reset();
            refused = true;
        }
    }
    auto pending = std::make_shared<PendingSuggestions>();
    pending->remaining = (accepted.colorsURL ? 1 : 0) + (accepted.textStylesURL ? 1 : 0);
    if (refused)
        pending->firstFailure = NetworkClient::clientError(NetworkClient::ClientError::data);
    pending->completion = std::move(completion);
    // With nothing to download, or no barrel, the completion runs at once: with the refusal error
    // if there was one, else with nullopt.
    if (pending->remaining == 0 || !barrel) {
        if (pending->completion)
            pending->completion(pending->firstFailure);
        return;
    }
    const auto malformed
        = [] { return NetworkClient::clientError(NetworkClient::ClientError::object); };
    // remaining was set before either download starts, so a quick first reply cannot bring it to
    // zero while the second is still unsent.
    if (accepted.colorsURL) {
        download(client, *accepted.colorsURL, m_lifetime.get(),
            [barrel, pending, malformed](std::variant<QByteArray, Error> result) {
                if (auto* error = std::get_if<Error>(&result)) {
                    pending->finish(*error);
                    return;
                }
                auto colors = decoded<std::vector<std::shared_ptr<Quendle::Color>>>(
                    std::get<QByteArray>(result));
                if (!colors) {
                    pending->finish(malformed());
                    return;
                }
                // setCandidateColors runs first so that the update works on the new list; a barrel
                // without colours passes an empty list.
                BarrelColors::setCandidateColors(*barrel, std::move(*colors));
                // New suggestions are weighed against every colour the barrel has.
                BarrelColors::updateCandidateColors(
                    *barrel, barrel->colors.value_or(std::vector<std::shared_ptr<Quendle::BarrelColor>> {}));
                pending->finish(std::nullopt);
            });
    }
    if (accepted.textStylesURL) {
        download(client, *accepted.textStylesURL, m_lifetime.get(),
            [barrel, pending, malformed](std::variant<QByteArray, Error> result) {
                if (auto* error = std::get_if<Error>(&result)) {
                    pending->finish(*error);
                    return;
                }
                auto styles = decoded<std::vector<Quendle::Barrel::CandidateTextStyle>>(
                    std::get<QByteArray>(result));
                if (!styles) {
                    pending->finish(malformed());
                    return;
                }
                // Any earlier text style candidates are replaced before the didChange notification
                // names the key path.
                barrel->candidateTextStyles = std::move(*styles);
                ModelChangeNotification::post(NotificationCenter::defaultCenter(),
                    BarrelNotification::didChange,
                    QStringList { BarrelNotification::KeyPath::candidateTextStyles }, barrel.get());
                pending->finish(std::nullopt);
            });
    }
}

void UserController::deleteCandidates(
    NetworkClient& client, const Quendle::Barrel& barrel, CandidateKind kind)
{
    // Nothing is sent without a session.
    if (!m_user)
        return;
    const bool colors = kind == CandidateKind::colors;
    const QString path = suggestionsPath(m_user->user.identifier, barrel) + QLatin1Char('/')
        + (colors ? QStringLiteral("colors") : QStringLiteral("textStyles"));
    client.send({ .method = "DELETE", .path = path }, m_lifetime.get(),
        [colors](std::optional<Error> error) {
            // The caller gets no completion; a failure is only logged with its error, and local
            // candidates are not touched here.
            if (error)
                Logger::log(Logger::Level::error,
                    QStringLiteral("Deleting candidate ")
                        + (colors ? QStringLiteral("colors") : QStringLiteral("text styles"))
                        + QStringLiteral(" items failed"),
                    *error);
        });
}

} // namespace Moxary
