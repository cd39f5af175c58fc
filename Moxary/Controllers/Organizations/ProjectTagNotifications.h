#pragma once

#include <QString>

namespace Moxary {

// Names of the change notifications about a project's tags and tag groups; the object of each
// is the project, except the order-mode change, whose object is the tag group.
namespace ProjectTagNotification {

inline const QString tagsDidChange = QStringLiteral("ProjectTagsDidChangeNotification");
inline const QString tagGroupsDidChange = QStringLiteral("ProjectTagGroupsDidChangeNotification");
inline const QString tagGroupShownOnThumbnailDidChange
    = QStringLiteral("ProjectTagGroupShownOnThumbnailDidChange");

} // namespace ProjectTagNotification

namespace TagGroupKeyPath {
inline const QString tagsOrderBy = QStringLiteral("tagsOrderBy");
} // namespace TagGroupKeyPath

namespace ScreenTagKeyPath {
inline const QString tagIdentifiers = QStringLiteral("tagIdentifiers");
} // namespace ScreenTagKeyPath

} // namespace Moxary
