#pragma once

#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Identifier.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Quendle {
class Color;
class Version;
class VersionCollection;
} // namespace Quendle

namespace Moxary {

// Changes of a screen's or a component's versions in the loaded graph. Each announces itself
// under the screen or component names; versions are found by identity, never by identifier.

void setLatestVersion(Quendle::VersionCollection& collection,
    std::shared_ptr<Quendle::Version> version,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void setVersionCount(Quendle::VersionCollection& collection, std::int64_t count,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// At position 0 the version becomes the latest one even when the list was never loaded. A name
// renames the screen in its project, or the component in its section, while they are loaded.
// Into a loaded list the version goes at the clamped position and is counted.
void insertVersion(Quendle::VersionCollection& collection,
    const std::shared_ptr<Quendle::Version>& version, const std::optional<std::string>& name,
    const std::optional<Quendle::Identifier>& sourceIdentifier, std::size_t position,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// The position the version had, or nothing when it was not listed. Removing the first version
// makes the next one the latest; removing the only one keeps the latest version, which a
// collection always has.
std::optional<std::size_t> removeVersion(Quendle::VersionCollection& collection,
    const Quendle::Version& version,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// Stored and announced even when equal to the current value. A version without a commit gets
// one only for a value; clearing a value it does not have changes and posts nothing.
void setCommitMessage(Quendle::VersionCollection& collection,
    const std::optional<std::string>& message, Quendle::Version& version,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void setCommitColor(Quendle::VersionCollection& collection,
    const std::shared_ptr<Quendle::Color>& color, Quendle::Version& version,
    NotificationCenter& center = NotificationCenter::defaultCenter());

namespace VersionNotification {
inline const QString screenVersionsDidChange
    = QStringLiteral("ScreenVersionsDidChangeNotification");
inline const QString versionDidChange = QStringLiteral("VersionDidChangeNotification");
} // namespace VersionNotification

namespace VersionKeyPath {
inline const QString latestVersion = QStringLiteral("latestVersion");
inline const QString versionCount = QStringLiteral("versionCount");
inline const QString commitMessage = QStringLiteral("commit?.message");
inline const QString commitColor = QStringLiteral("commit?.color");
} // namespace VersionKeyPath

} // namespace Moxary
