/*
 * Sends version edits, uploads and fetches to the service through the context's network client and
 * keeps the local model in step with them. Edits change the model first, after keeping the old
 * value, and give sendUndoable a closure that puts the old value back into the collection.
 * Creation and the fetches change the model only from the decoded reply. An empty result from
 * versionPath or versionsListPath means no request is sent. Model changes are posted on the
 * context's notification center, and the last accepted commit colour is kept in the context's
 * settings as Base64 JSON that lastSelectedCommitColor reads back.
 */
#include "ScreenActionSupport.h"
#include "VersionCollection+ModelUpdates.h"
#include "VersionCollection+VersionActions.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Preferences/PreferenceValues.h>
#include <Moxary/Foundation/Color+Hexadecimal.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Barrel.h>
#include <Quendle/Color.h>
#include <Quendle/Commit.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

namespace Moxary {

namespace {

// createVersion and fetchVersions complete with this error when there is no list path, so their
// callers still hear about a request that was never sent.
Error detachedError()
{
    return Error::findingFailed(QStringLiteral("project or styleguide of the versions"));
}

// The colour an undo puts back. It is null when the version has no commit, so undoing then passes
// null to setCommitColor.
std::shared_ptr<Quendle::Color> commitColor(const Quendle::Version& version)
{
    return version.commit() ? version.commit()->color : nullptr;
}

// Like commitColor, this is the message to restore, or nothing when the version has no commit.
std::optional<std::string> commitMessage(const Quendle::Version& version)
{
    return version.commit() ? version.commit()->message : std::nullopt;
}

// Only versions the service knows, of collections whose barrel is loaded, are changed there.
std::optional<QString> editableVersionPath(const std::shared_ptr<Quendle::Version>& version,
    const std::shared_ptr<Quendle::VersionCollection>& collection)
{
    // A null version or collection yields no path, so the caller sends nothing and changes
    // nothing.
    if (!version || !collection)
        return std::nullopt;
    return versionPath(*version, *collection);
}

// The accepted colour becomes the picker's first suggestion.
void rememberCommitColor(const Quendle::Color& color, const ModelActionContext& context)
{
    QString remembered;
    try {
        // The colour is written as compact JSON and then as Base64, so the setting is plain
        // Latin-1 text. lastSelectedCommitColor reverses both steps.
        const std::string json = Quendle::encodeJson(color, makeJSONEncoderOptions(false, false));
        remembered = QString::fromLatin1(QByteArray::fromStdString(json).toBase64());
    } catch (const std::exception&) {
        // When encoding throws, the hexadecimal form is stored instead. lastSelectedCommitColor
        // hands any value starting with '#' to makeColor.
        remembered = hexadecimalARGBString(color);
    }
    context.storeSetting(VersionPreferenceKey::lastSelectedCommitColor, remembered);
}

// The decoded shape of the list reply: the keys "versions" and "totalVersionCount" fill the
// VersionsResponse that applyVersionsResponse consumes.
struct VersionsReply
{
    VersionsResponse response;
    static VersionsReply decode(const Quendle::Decoder& decoder)
    {
        return { { decoder.decode<std::vector<std::shared_ptr<Quendle::Version>>>("versions"),
            decoder.decode<std::int64_t>("totalVersionCount") } };
    }
};

} // namespace

ActionRequest updateCommitColor(const std::shared_ptr<Quendle::Version>& version,
    const std::shared_ptr<Quendle::Color>& color,
    const std::shared_ptr<Quendle::VersionCollection>& collection, ActionCompletion completion,
    const ModelActionContext& context)
{
    // Everything that can stop the request is checked before the model changes. A refusal here
    // leaves the collection untouched and never calls completion.
    if (!version || !color || !collection)
        return std::nullopt;
    const auto path = versionPath(*version, *collection);
    if (!path)
        return std::nullopt;
    const auto body = modelParameters(*color);
    if (!body)
        return std::nullopt;
    // Read before setCommitColor overwrites it; the undo closure keeps this value.
    const auto old = commitColor(*version);
    setCommitColor(*collection, color, *version, context.notifications());
    NetworkClient::RequestDescription description { .method = "PUT",
        .path = *path + QStringLiteral("/commit/color"),
        .parameters = NetworkClient::Parameters { { QStringLiteral("color"), *body } } };
    // The first closure reverses the edit on the collection it is handed. The second remembers the
    // colour only when there is no error, and does so before the caller's completion runs.
    return sendUndoable<Quendle::VersionCollection>(
        context, description, collection,
        [version, old, context](Quendle::VersionCollection& collection) {
            setCommitColor(collection, old, *version, context.notifications());
        },
        [color, context, completion = std::move(completion)](const std::optional<Error>& error) {
            if (!error)
                rememberCommitColor(*color, context);
            if (completion)
                completion(error);
        });
}

ActionRequest updateCommitMessage(const std::shared_ptr<Quendle::Version>& version,
    const std::optional<std::string>& message,
    const std::shared_ptr<Quendle::VersionCollection>& collection, ActionCompletion completion,
    const ModelActionContext& context)
{
    const auto path = editableVersionPath(version, collection);
    if (!path)
        return std::nullopt;
    // Captured before the change so the undo can restore it, including a missing message.
    const auto old = commitMessage(*version);
    setCommitMessage(*collection, message, *version, context.notifications());
    // A missing message is still a valid edit and is sent as a null QVariant.
    NetworkClient::RequestDescription description { .method = "PUT",
        .path = *path + QStringLiteral("/commit/message"),
        .parameters = NetworkClient::Parameters { { QStringLiteral("message"),
            message ? QVariant(QString::fromStdString(*message)) : QVariant() } } };
    return sendUndoable<Quendle::VersionCollection>(
        context, description, collection,
        [version, old, context](Quendle::VersionCollection& collection) {
            setCommitMessage(collection, old, *version, context.notifications());
        },
        std::move(completion));
}

ActionRequest deleteVersion(const std::shared_ptr<Quendle::Version>& version,
    const std::shared_ptr<Quendle::VersionCollection>& collection, ActionCompletion completion,
    const ModelActionContext& context)
{
    const auto path = editableVersionPath(version, collection);
    if (!path)
        return std::nullopt;
    // The version leaves the list before the request is sent. The returned position is where the
    // undo inserts it again, and a version not in the list yields no position, so nothing is sent.
    const auto position = removeVersion(*collection, *version, context.notifications());
    if (!position)
        return std::nullopt;
    NetworkClient::RequestDescription description { .method = "DELETE", .path = *path };
    return sendUndoable<Quendle::VersionCollection>(
        context, description, collection,
        [version, position, context](Quendle::VersionCollection& collection) {
            // Reinserts the same version object at the remembered index, with the collection's
            // current name and source identifier.
            insertVersion(collection, version, collection.name(), collection.sourceIdentifier(),
                *position, context.notifications());
        },
        std::move(completion));
}

ActionRequest createVersion(const std::shared_ptr<Quendle::VersionCollection>& collection,
    const std::shared_ptr<Quendle::Version>& version, const std::optional<std::string>& name,
    const std::optional<std::string>& sourceIdentifier, const QVariantMap& parameters,
    ActionCompletion completion, const ModelActionContext& context)
{
    // Unlike the edits, a missing path here calls completion with detachedError before returning
    // nothing.
    const auto path = versionsListPath(*collection);
    if (!path) {
        if (completion)
            completion(detachedError());
        return std::nullopt;
    }
    // The body starts from the version's own encoded fields. If encoding fails, qFatal stops the
    // process instead of sending a partial body.
    auto body = modelParameters(*version);
    if (!body)
        qFatal("Encoding Version model failed.");
    if (sourceIdentifier)
        body->insert(QStringLiteral("sourceId"), QString::fromStdString(*sourceIdentifier));
    if (name)
        body->insert(QStringLiteral("name"), QString::fromStdString(*name));
    // These are inserted last, so they replace keys already set. For example, with name "A" and
    // parameters {"name": "B"}, the body carries "B".
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        body->insert(it.key(), it.value());
    NetworkClient::RequestDescription description {
        .method = "POST", .path = *path, .parameters = *body
    };
    // The model stays unchanged until the reply arrives. The collection is held weakly, so an
    // upload that finishes after the collection is gone still updates `version` and still
    // completes.
    return context.network().send<std::shared_ptr<Quendle::Version>>(description,
        modelValueDecoder<std::shared_ptr<Quendle::Version>>(QStringLiteral("Version")), nullptr,
        [version, name, sourceIdentifier, weakCollection = std::weak_ptr(collection), context,
            completion = std::move(completion)](
            NetworkResult<std::shared_ptr<Quendle::Version>> result) {
            if (const auto* error = std::get_if<Error>(&result)) {
                if (completion)
                    completion(*error);
                return;
            }
            const auto& replied = std::get<std::shared_ptr<Quendle::Version>>(result);
            // The local object is kept and takes on the service's identity and metadata, so every
            // holder of this pointer sees the stored version.
            version->setIdentifier(replied->identifier());
            // The snapshot identifier and tiling are copied only when both sides have a snapshot;
            // otherwise the local snapshot stays as it was.
            if (version->snapshot() && replied->snapshot()) {
                version->snapshot()->identifier = replied->snapshot()->identifier;
                version->snapshot()->tilingInfo = replied->snapshot()->tilingInfo;
            }
            version->setCreator(replied->creator());
            version->setCreateDate(replied->createDate());
            version->setSnapshotURL(replied->snapshotURL());
            if (const auto collection = weakCollection.lock()) {
                std::optional<Quendle::Identifier> source;
                if (sourceIdentifier)
                    source = Quendle::Identifier(*sourceIdentifier);
                // Index 0 puts the new version first. It uses the name and source passed to this
                // call, not those in the reply.
                insertVersion(*collection, version, name, source, 0, context.notifications());
            }
            if (completion)
                completion(std::nullopt);
        });
}

ActionRequest fetchVersions(const std::shared_ptr<Quendle::Screen>& screen,
    ActionCompletion completion, const ModelActionContext& context)
{
    // A screen without a list path completes with detachedError and sends nothing.
    const auto path = versionsListPath(*screen);
    if (!path) {
        if (completion)
            completion(detachedError());
        return std::nullopt;
    }
    NetworkClient::RequestDescription description { .path = *path };
    return context.network().send<VersionsReply>(description,
        modelValueDecoder<VersionsReply>(QStringLiteral("VersionsResponse")), nullptr,
        [screen, context, completion = std::move(completion)](NetworkResult<VersionsReply> result) {
            // Both outcomes go through applyVersionsResponse, so a failure reaches completion on
            // the same path as a success.
            if (auto* reply = std::get_if<VersionsReply>(&result))
                applyVersionsResponse(std::move(reply->response), *screen, completion, context);
            else
                applyVersionsResponse(std::get<Error>(result), *screen, completion, context);
        });
}

void applyVersionsResponse(const std::variant<VersionsResponse, Error>& outcome,
    Quendle::Screen& screen, const ActionCompletion& completion, const ModelActionContext& context)
{
    if (const auto* error = std::get_if<Error>(&outcome)) {
        if (completion)
            completion(*error);
        return;
    }
    const auto& response = std::get<VersionsResponse>(outcome);
    // The count is set first, then the list, then one screenVersionsDidChange is posted for the
    // screen, so observers read both new values at once.
    screen.setVersionCount(response.totalVersionCount);
    screen.setVersions(response.versions);
    context.notifications().post(VersionNotification::screenVersionsDidChange, &screen);
    if (completion)
        completion(std::nullopt);
}

ActionRequest fetchSnapshot(const std::shared_ptr<Quendle::Version>& version,
    ActionCompletion completion, const ModelActionContext& context)
{
    if (!version || !version->snapshotURL())
        return std::nullopt;
    const QUrl address(QString::fromStdString(*version->snapshotURL()), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return std::nullopt;
    NetworkClient::RequestDescription description { .path = address.toString(QUrl::FullyEncoded) };
    return context.network().send<std::shared_ptr<Quendle::Snapshot>>(description,
        modelValueDecoder<std::shared_ptr<Quendle::Snapshot>>(QStringLiteral("Snapshot")), nullptr,
        [version, context, completion = std::move(completion)](
            NetworkResult<std::shared_ptr<Quendle::Snapshot>> result) {
            if (auto* snapshot = std::get_if<std::shared_ptr<Quendle::Snapshot>>(&result)) {
                // The new snapshot is announced as a change of the "snapshot" key with source api.
                // On error the version keeps its old snapshot.
                version->setSnapshot(std::move(*snapshot));
                ModelChangeNotification::post(context.notifications(),
                    VersionNotification::versionDidChange,
                    QStringList { QStringLiteral("snapshot") }, version.get(), ChangeSource::api);
            }
            // Completion gets the error on failure, or nothing on success.
            if (completion)
                completion(std::holds_alternative<Error>(result)
                        ? std::optional(std::get<Error>(result))
                        : std::nullopt);
        });
}

std::shared_ptr<Quendle::Color> lastSelectedCommitColor(const QSettings& settings)
{
    const auto stored
        = PreferenceValues::string(settings.value(VersionPreferenceKey::lastSelectedCommitColor));
    // An unset or empty setting means there is no suggestion.
    if (!stored || stored->isEmpty())
        return nullptr;
    if (stored->startsWith(QLatin1Char('#')))
        return makeColor(stored->toStdString());
    // AbortOnBase64DecodingErrors turns invalid Base64 into empty data, which returns null below
    // instead of being parsed.
    const QByteArray json
        = QByteArray::fromBase64(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (json.isEmpty())
        return nullptr;
    // JSON that does not decode to a colour throws, and that also yields null.
    try {
        const Quendle::JsonDocument document(
            std::string_view(json.constData(), static_cast<std::size_t>(json.size())));
        return document.root().decode<std::shared_ptr<Quendle::Color>>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace Moxary
