/*
 * Covers the network side of a version's assets: fetching the address of the asset list, storing a
 * downloaded list, and asking the service to process single asset contents. The requests build
 * their paths from the version's collection through versionPath. Each response callback holds the
 * version weakly, so a version released while a request is in flight is never revived. State
 * shared between calls lives on the version: assetsURLString, areOptimizedAssetsFetched and the
 * snapshot's assets. Content status changes go through setContentStatus, which posts a reload for
 * the matching row.
 */
#include "ScreenActionSupport.h"
#include "Version+Assets.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Foundation/ErrorException.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/WhenAllOrFirstFailure.h>
#include <Quendle/Asset.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <QPromise>

#include <algorithm>

namespace Moxary {

namespace {

// Decoded body of the assets request; a missing "url" key leaves urlString empty instead of
// failing the decode.
struct AssetsURLResponse
{
    std::optional<std::string> urlString;
    static AssetsURLResponse decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decodeIfPresent<std::string>("url") };
    }
};

// With no collection there is no path, and every caller then returns without sending anything.
std::optional<QString> loadedVersionPath(const Quendle::Version& version)
{
    const auto collection = version.collection();
    if (!collection)
        return std::nullopt;
    return versionPath(version, *collection);
}

} // namespace

ActionRequest fetchAssetsURL(const std::shared_ptr<Quendle::Version>& version,
    ActionCompletion completion, const ModelActionContext& context)
{
    const auto path = loadedVersionPath(*version);
    if (!path)
        return std::nullopt;
    // For a version path P, the request path becomes "v2/P/assets".
    NetworkClient::RequestDescription description { .path
        = QStringLiteral("v2/") + *path + QStringLiteral("/assets") };
    return context.network().send<AssetsURLResponse>(description,
        modelValueDecoder<AssetsURLResponse>(QStringLiteral("AssetsURLResponse")), nullptr,
        [weakVersion = std::weak_ptr(version), completion = std::move(completion)](
            NetworkResult<AssetsURLResponse> result) {
            // A failure goes straight to the completion and leaves the version untouched.
            if (const auto* error = std::get_if<Error>(&result)) {
                if (completion)
                    completion(*error);
                return;
            }
            // A response without a url stores the empty string rather than resetting the optional;
            // a released version is skipped, but the completion still runs.
            if (const auto version = weakVersion.lock())
                version->assetsURLString
                    = std::get<AssetsURLResponse>(result).urlString.value_or(std::string());
            if (completion)
                completion(std::nullopt);
        });
}

void handleAssetsResponse(const AssetsOutcome& outcome,
    const std::weak_ptr<Quendle::Version>& weakVersion, const ActionCompletion& completion,
    const ModelActionContext& context)
{
    const auto version = weakVersion.lock();
    if (const auto* error = std::get_if<Error>(&outcome)) {
        // Only a 403 on a version that is still alive clears the stored address and the fetched
        // flag. Other errors leave both as they were.
        if (version && NetworkFailure::responseCode(*error) == 403) {
            version->assetsURLString.reset();
            version->areOptimizedAssetsFetched = false;
        }
        if (completion)
            completion(*error);
        return;
    }
    // The list goes into the snapshot only when there is one, but the fetched flag is set in
    // either case.
    if (version) {
        if (const auto& snapshot = version->snapshot())
            snapshot->setAssets(std::get<std::vector<std::shared_ptr<Quendle::Asset>>>(outcome));
        version->areOptimizedAssetsFetched = true;
    }
    context.notifications().post(AssetNotification::versionAssetsDidChange, version.get());
    if (completion)
        completion(std::nullopt);
}

ActionRequest processAssetContent(const std::shared_ptr<Quendle::AssetContent>& content,
    const std::shared_ptr<Quendle::Asset>& asset, const std::shared_ptr<Quendle::Version>& version,
    ActionCompletion completion, const ModelActionContext& context)
{
    const auto path = loadedVersionPath(*version);
    if (!path || !content->identifier)
        return std::nullopt;
    // The status becomes processing before the request is sent, so observers see it at once.
    setContentStatus(
        *asset, Quendle::AssetContent::Status::processing, content, context.notifications());
    // Example: for version path P, asset A and content C this sends POST
    // P/assets/A/contents/C/process, with each identifier passed through segment.
    NetworkClient::RequestDescription description { .method = "POST",
        .path = *path + QStringLiteral("/assets/") + segment(asset->identifier().rawValue)
            + QStringLiteral("/contents/") + segment(content->identifier->rawValue)
            + QStringLiteral("/process") };
    return context.network().send(description, nullptr,
        [weakVersion = std::weak_ptr(version), asset, content, context,
            completion = std::move(completion)](std::optional<Error> error) {
            if (error && weakVersion.lock())
                setContentStatus(
                    *asset, Quendle::AssetContent::Status::error, content, context.notifications());
            if (completion)
                completion(error);
        });
}

QFuture<void> processAssetContents(
    const std::vector<std::shared_ptr<Quendle::AssetContent>>& contents,
    const std::shared_ptr<Quendle::Version>& version, const std::shared_ptr<Quendle::Asset>& asset,
    const ModelActionContext& context)
{
    QList<QFuture<void>> futures;
    for (const auto& content : contents) {
        // Each content gets its own started promise, whose future joins the list before the
        // request is sent.
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        futures.append(promise->future());
        const auto sent = processAssetContent(
            content, asset, version,
            [promise](const std::optional<Error>& error) {
                // An error is carried as an ErrorException, so the combined future can be rejected
                // by it.
                if (error)
                    promise->setException(std::make_exception_ptr(ErrorException(*error)));
                promise->finish();
            },
            context);
        // A content that cannot be sent is skipped, rather than holding the whole open forever.
        if (!sent)
            promise->finish();
    }
    // The futures are combined by whenAllOrFirstFailure.
    return whenAllOrFirstFailure(futures);
}

void logAssetOptimizationFailure(const Error& error)
{
    Logger::log(Logger::Level::error, QStringLiteral("Optimizing asset failed"), error);
}

void setContentStatus(Quendle::Asset& asset, Quendle::AssetContent::Status status,
    const std::shared_ptr<Quendle::AssetContent>& content, NotificationCenter& center)
{
    // Matching by identifier rather than by pointer lets a content object that replaced the listed
    // one still update the listed entry. The notification carries the entry's index and the
    // pointer that was passed in.
    const auto& contents = asset.contents();
    const auto found = std::find_if(contents.begin(), contents.end(),
        [&](const auto& held) { return held->identifier == content->identifier; });
    if (found == contents.end())
        return;
    (*found)->status = status;
    ModelChangeNotification::post(center, AssetNotification::assetDidChange, ChangeType::reload,
        static_cast<qint64>(found - contents.begin()),
        QVariant::fromValue(static_cast<const void*>(content.get())), &asset);
}

} // namespace Moxary
