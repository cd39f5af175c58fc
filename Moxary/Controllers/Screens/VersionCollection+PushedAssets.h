#pragma once

#include <Moxary/Foundation/NotificationCenter.h>

#include <memory>

namespace Quendle {
class SnapshotTilingInfo;
class Version;
class VersionCollection;
struct AssetPartial;
} // namespace Quendle

namespace Moxary {

// What the service reports once it has processed a published version's files.

// Stores the tiling of the version's image when the version is this very collection's (listed,
// or its latest version) and announces the version's snapshot.
void updateTilingInfo(Quendle::VersionCollection& collection, Quendle::Version& version,
    const std::shared_ptr<Quendle::SnapshotTilingInfo>& tilingInfo,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// The version's asset with the partial's identifier takes each new content in place of its
// content with the same identifier (two missing identifiers are the same); contents it does not
// have are ignored. The asset is announced once, unless the partial carries no content at all.
void replaceAssetContents(Quendle::Version& version, const Quendle::AssetPartial& partial,
    NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace Moxary
