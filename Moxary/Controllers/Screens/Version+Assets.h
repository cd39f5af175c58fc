#pragma once

#include "ModelActionContext.h"

#include <Quendle/AssetContent.h>

#include <QFuture>

#include <memory>
#include <variant>
#include <vector>

namespace Quendle {
class Asset;
class Version;
} // namespace Quendle

namespace Moxary {

// A version's exportable assets: the address of their list, the downloaded list, and the
// service's processing of single asset files.

// Asks for the address of the version's asset list and keeps it on the version (the empty text
// when the service has none). Nothing is sent for a version whose screen or barrel is gone.
ActionRequest fetchAssetsURL(const std::shared_ptr<Quendle::Version>& version,
    ActionCompletion completion, const ModelActionContext& context = {});

// Stores a downloaded asset list in the version's snapshot. A refused download (403) means the
// address has expired: it is dropped, so the next load asks for a new one.
using AssetsOutcome = std::variant<std::vector<std::shared_ptr<Quendle::Asset>>, Error>;
void handleAssetsResponse(const AssetsOutcome& outcome,
    const std::weak_ptr<Quendle::Version>& version, const ActionCompletion& completion,
    const ModelActionContext& context = {});

// Asks the service to produce the optimised file of one content; the content shows "processing"
// meanwhile and "error" when the request fails. Nothing is sent for a local version, a content
// without identifier, or a version whose screen or barrel is gone.
ActionRequest processAssetContent(const std::shared_ptr<Quendle::AssetContent>& content,
    const std::shared_ptr<Quendle::Asset>& asset, const std::shared_ptr<Quendle::Version>& version,
    ActionCompletion completion, const ModelActionContext& context = {});

// All of them, fulfilled when every request succeeded and rejected by the first failure.
// Contents that cannot be sent count as skipped, so the whole still settles.
QFuture<void> processAssetContents(
    const std::vector<std::shared_ptr<Quendle::AssetContent>>& contents,
    const std::shared_ptr<Quendle::Version>& version, const std::shared_ptr<Quendle::Asset>& asset,
    const ModelActionContext& context = {});
void logAssetOptimizationFailure(const Error& error);

// The listed entry with the content's identifier takes the status; nothing when there is none.
void setContentStatus(Quendle::Asset& asset, Quendle::AssetContent::Status status,
    const std::shared_ptr<Quendle::AssetContent>& content,
    NotificationCenter& center = NotificationCenter::defaultCenter());

namespace AssetNotification {
inline const QString versionAssetsDidChange = QStringLiteral("VersionAssetsDidChangeNotification");
inline const QString assetDidChange = QStringLiteral("AssetDidChangeNotification");
} // namespace AssetNotification

} // namespace Moxary
