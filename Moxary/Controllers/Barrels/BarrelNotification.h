/*
 * Holds the string names under which changes to a barrel are announced: one general name, one for
 * each kind of list or setting, and a set of key path strings for single properties. They are
 * inline constants, so every file that includes the header shares one object per name. Nothing
 * here posts or observes anything.
 */
#pragma once

#include <QString>

namespace Moxary::BarrelNotification {

// What changed on a barrel; the object of each is the barrel itself.
inline const QString didChange = QStringLiteral("BarrelDidChangeNotification");
inline const QString colorsDidChange = QStringLiteral("BarrelColorsDidChangeNotification");
inline const QString textStylesDidChange = QStringLiteral("BarrelTextStylesDidChangeNotification");
inline const QString membersDidChange = QStringLiteral("BarrelMembersDidChangeNotification");
inline const QString integrationDidChange
    = QStringLiteral("BarrelIntegrationDidChangeNotification");
inline const QString emojisDidChange = QStringLiteral("BarrelEmojisDidChangeNotification");
inline const QString extensionsDidChange = QStringLiteral("BarrelExtensionsDidChangeNotification");
inline const QString localExtensionsDidChange
    = QStringLiteral("BarrelLocalExtensionsDidChangeNotification");
inline const QString componentSectionsDidChange
    = QStringLiteral("BarrelComponentSectionsDidChangeNotification");
inline const QString spacingSectionsDidChange
    = QStringLiteral("BarrelSpacingSectionsDidChangeNotification");
// The text spells this one as "REMPreferences", unlike the constant's name. Refer to it through
// the constant rather than retyping the text, or a listener will not match posts sent under it.
inline const QString remPreferencesDidChange
    = QStringLiteral("BarrelREMPreferencesDidChangeNotification");
inline const QString metadataDidChange = QStringLiteral("BarrelMetadataDidChangeNotification");
inline const QString componentStorybookLinkStatusesDidChange
    = QStringLiteral("BarrelComponentStorybookLinkStatusesDidChangeNotification");

// Key paths of the single-valued properties named in "keyPaths".
namespace KeyPath {
// Each key path's text is identical to its constant's name. A key path read back from a post can
// therefore be compared directly with these constants.
inline const QString name = QStringLiteral("name");
inline const QString description = QStringLiteral("description");
inline const QString thumbnailURL = QStringLiteral("thumbnailURL");
inline const QString densityScale = QStringLiteral("densityScale");
inline const QString updateDate = QStringLiteral("updateDate");
inline const QString workflowStatus = QStringLiteral("workflowStatus");
inline const QString jiraIntegrationWorkspace = QStringLiteral("jiraIntegrationWorkspace");
inline const QString connectedComponents = QStringLiteral("connectedComponents");
inline const QString organization = QStringLiteral("organization");
inline const QString candidateColors = QStringLiteral("candidateColors");
inline const QString candidateTextStyles = QStringLiteral("candidateTextStyles");
// These two overlap with integrationDidChange and remPreferencesDidChange above. Whoever posts the
// change decides which of the two forms it is announced under.
inline const QString integration = QStringLiteral("integration");
inline const QString remPreferences = QStringLiteral("remPreferences");
} // namespace KeyPath

} // namespace Moxary::BarrelNotification
