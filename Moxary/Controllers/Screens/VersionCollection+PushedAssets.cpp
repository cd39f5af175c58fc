/*
 * Applies pushed updates to a version already in the graph: new tiling info for its snapshot, and
 * replacement asset contents matched by identifier. The tiling update applies only to a version
 * the collection lists or holds as its latest, and it announces a snapshot change on the version.
 * Content replacement only swaps existing entries and then posts a single reload for the asset.
 */
#include "Version+Assets.h"
#include "VersionCollection+ModelUpdates.h"
#include "VersionCollection+PushedAssets.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Asset.h>
#include <Quendle/AssetContent.h>
#include <Quendle/Snapshot.h>
#include <Quendle/SnapshotTilingInfo.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <algorithm>

namespace Moxary {

void updateTilingInfo(Quendle::VersionCollection& collection, Quendle::Version& version,
    const std::shared_ptr<Quendle::SnapshotTilingInfo>& tilingInfo, NotificationCenter& center)
{
    const auto& versions = collection.versions();
    // A version qualifies when the list holds it by identity or when it is the collection's
    // latest, which covers collections whose list is not loaded.
    const bool listed = versions
        && std::any_of(versions->begin(), versions->end(),
            [&](const auto& listedVersion) { return listedVersion.get() == &version; });
    if ((!listed && collection.latestVersion().get() != &version) || !version.snapshot())
        return;
    version.snapshot()->tilingInfo = tilingInfo;
    ModelChangeNotification::post(center, VersionNotification::versionDidChange,
        QStringList { QStringLiteral("snapshot") }, &version);
}

void replaceAssetContents(
    Quendle::Version& version, const Quendle::AssetPartial& partial, NotificationCenter& center)
{
    const auto& snapshot = version.snapshot();
    // Each of these guards returns silently, before any notification.
    if (!snapshot || !snapshot->assets() || !partial.identifier || !partial.contents)
        return;
    const auto& assets = *snapshot->assets();
    const auto asset = std::find_if(assets.begin(), assets.end(), [&](const auto& candidate) {
        return candidate && candidate->identifier() == *partial.identifier;
    });
    if (asset == assets.end() || partial.contents->empty())
        return;
    auto& target = **asset;
    for (const auto& content : *partial.contents) {
        if (!content)
            continue;
        // The contents are copied, one entry is swapped and the copy is written back for each
        // pushed content. Unmatched identifiers are skipped, and no entry is ever added.
        auto contents = target.contents();
        const auto same = std::find_if(contents.begin(), contents.end(), [&](const auto& current) {
            return current && current->identifier == content->identifier;
        });
        if (same == contents.end())
            continue;
        *same = content;
        target.setContents(std::move(contents));
    }
    // A single reload without an index covers every replaced content of the asset.
    ModelChangeNotification::post(
        center, AssetNotification::assetDidChange, ChangeType::reload, std::nullopt, {}, &target);
}

} // namespace Moxary
