#pragma once

#include "ModelActionContext.h"

#include <QVariantMap>

#include <memory>
#include <optional>
#include <string>

namespace Quendle {
class Color;
class Screen;
class Version;
class VersionCollection;
} // namespace Quendle

namespace Moxary {

// The versions of a screen or component through the service. Each returns the request it sent,
// or nothing when it sent nothing (and then never calls its completion). Edits show at once and
// are undone when the service refuses them, while the collection (held weakly) still exists.

// Versions made on this machine, and collections whose barrel is gone, are left alone. An
// accepted colour is remembered as the last one picked.
ActionRequest updateCommitColor(const std::shared_ptr<Quendle::Version>& version,
    const std::shared_ptr<Quendle::Color>& color,
    const std::shared_ptr<Quendle::VersionCollection>& collection, ActionCompletion completion,
    const ModelActionContext& context = {});
ActionRequest updateCommitMessage(const std::shared_ptr<Quendle::Version>& version,
    const std::optional<std::string>& message,
    const std::shared_ptr<Quendle::VersionCollection>& collection, ActionCompletion completion,
    const ModelActionContext& context = {});
// Nothing is sent for a version the loaded list does not hold.
ActionRequest deleteVersion(const std::shared_ptr<Quendle::Version>& version,
    const std::shared_ptr<Quendle::VersionCollection>& collection, ActionCompletion completion,
    const ModelActionContext& context = {});

// Uploads a new version; the service's values are copied into `version`, which then becomes the
// latest one while the collection exists. Extra parameters win over the name and source
// identifier in the body. A collection whose barrel is gone sends nothing, logs and completes
// with the error, so an import waiting for it goes on.
ActionRequest createVersion(const std::shared_ptr<Quendle::VersionCollection>& collection,
    const std::shared_ptr<Quendle::Version>& version, const std::optional<std::string>& name,
    const std::optional<std::string>& sourceIdentifier, const QVariantMap& parameters,
    ActionCompletion completion, const ModelActionContext& context = {});

// Loads a screen's version list and applies it. A screen whose barrel is gone sends nothing,
// logs and completes with the error.
ActionRequest fetchVersions(const std::shared_ptr<Quendle::Screen>& screen,
    ActionCompletion completion, const ModelActionContext& context = {});

// The reply of a version list: stored without the per-version notifications, then announced as
// a whole.
struct VersionsResponse
{
    std::vector<std::shared_ptr<Quendle::Version>> versions;
    std::int64_t totalVersionCount = 0;
};
void applyVersionsResponse(const std::variant<VersionsResponse, Error>& outcome,
    Quendle::Screen& screen, const ActionCompletion& completion,
    const ModelActionContext& context = {});

// Loads the version's snapshot document from its address and stores it on the version. Nothing
// is sent for a version without an address, or with one that is not http(s): the address comes
// from the service and must not reach local files.
ActionRequest fetchSnapshot(const std::shared_ptr<Quendle::Version>& version,
    ActionCompletion completion, const ModelActionContext& context = {});

// The last commit colour the service accepted, for the colour picker; nothing when none was
// stored or the stored value is neither of the two forms written.
std::shared_ptr<Quendle::Color> lastSelectedCommitColor(const QSettings& settings);

namespace VersionPreferenceKey {
inline const QString lastSelectedCommitColor = QStringLiteral("LastSelectedCommitColor");
}

} // namespace Moxary
