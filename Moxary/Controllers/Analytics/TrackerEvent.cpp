/*
 * Turns analytics events into the names that are sent. Fixed events take their name from a table
 * indexed by the enumerator's numeric value. The other events are built at run time by joining a
 * verb phrase to a word the caller gives. Each TrackerEvent holds only the resulting name, set
 * once by one of its two constructors. Every factory goes through the string constructor, so
 * afterwards a built event and a table event with the same text cannot be told apart.
 */
#include "TrackerEvent.h"

#include <array>

namespace Moxary {

namespace {

// Indexed directly by the numeric value of TrackerEvent::Fixed, so this order must follow the
// enumeration exactly. A name inserted out of step shifts every later event onto the wrong name.
// The list is not strictly alphabetical, since the plug-in and export failures sit at the end, so
// add new names at the position of their enumerator, not by alphabet. The texts are sent as
// written, so rewording one changes the event name seen in analytics.
constexpr std::array<const char*, 280> fixedNames {
    "Added annotation",
    "Added another copy of placeholder to flow",
    "Added another copy of screen to flow",
    "Added another copy of shape to flow",
    "Add component variant property",
    "Added flow label",
    "Added flow placeholder",
    "Added flow shape",
    "Added link to project section",
    "Added local extension",
    "Added note",
    "Added screen to flow",
    "Added styleguide parent",
    "Approved user terms",
    "Assigned user admin",
    "Cancelled Cocoa named colors hint",
    "Changed appearance",
    "Changed asset name",
    "Changed base token",
    "Changed component property in used in detail",
    "Changed density",
    "Changed description",
    "Changed dot color",
    "Changed flow group color",
    "Changed notification setting",
    "Changed rem settings",
    "Changed spacing section description",
    "Changed spacing section name",
    "Changed spacing token color",
    "Changed spacing token name",
    "Changed spacing token value",
    "Changed status color",
    "Changed status name",
    "Changed styleguide parent",
    "Changed variant in component variant pop-up",
    "Changed variant of screen in flow",
    "Cleared global search query",
    "Clicked add integration button",
    "Clicked attach Jira issue",
    "Clicked design file link",
    "Clicked API documentation link",
    "Clicked connect to code button",
    "Clicked export design tokens",
    "Clicked flows button on dashboard",
    "Clicked global search footer share feedback link",
    "Clicked global search new feature button",
    "Clicked global search new feature learn more link",
    "Clicked global search new feature share feedback link",
    "Clicked global search search result",
    "Clicked global search sort",
    "Clicked global search text field",
    "Clicked invite user",
    "Clicked Jira issue",
    "Clicked learn more",
    "Clicked learn more on screen variants prompt",
    "Clicked local configuration documentation button",
    "Clicked nested sections share feedback button",
    "Clicked notification",
    "Clicked notifications icon",
    "Clicked open in button for connected component",
    "Clicked open in Jira",
    "Clicked project section link",
    "Clicked project section linked styleguides",
    "Clicked share Jira instructions link",
    "Clicked tags share feedback button",
    "Clicked used in screen",
    "Collapsed all screen sections",
    "Collapsed screen section",
    "Completed MFA setup flow",
    "Confirmed MFA TOTP during setup flow",
    "Completed MFA verification during login",
    "Converted tag to section",
    "Copied app URI",
    "Copied code snippet",
    "Copied component variant link",
    "Copied curl command",
    "Copied vistra link",
    "Copied screen name",
    "Copied variable name",
    "Copied web link",
    "Created color",
    "Created component group",
    "Created component section",
    "Created flow board",
    "Created flow connector",
    "Created flow group",
    "Created project",
    "Created project section",
    "Created screen section",
    "Created screen variants",
    "Created spacing section",
    "Created spacing token",
    "Created status",
    "Created styleguide",
    "Created tag",
    "Created tag group",
    "Created text style",
    "Deleted project",
    "Deleted color",
    "Deleted comment",
    "Deleted component section",
    "Deleted dot",
    "Deleted flow board",
    "Deleted flow connector",
    "Deleted flow group",
    "Deleted flow label",
    "Deleted flow placeholder",
    "Deleted flow shape",
    "Deleted project section",
    "Deleted screen section",
    "Deleted spacing section",
    "Deleted spacing token",
    "Deleted styleguide",
    "Deleted tag",
    "Deleted tag group",
    "Deleted text style",
    "Deleted version",
    "Dismissed attach Jira issue",
    "Dismissed nested sections prompt",
    "Dismissed NPS",
    "Dismissed onboarding guidance",
    "Dismissed screen variants prompt",
    "Dismissed tags prompt",
    "Displayed layer hierarchy",
    "Displayed new window",
    "Distributed flow",
    "Downloaded asset",
    "Downloaded code snippet",
    "Downloaded design tokens",
    "Dragged flow connector line",
    "Edited comment",
    "Enabled local configuration for connected components",
    "Enabled stage mode",
    "Enabled version diff",
    "Executed global search",
    "Expanded all screen sections",
    "Expanded screen section",
    "Exported color list",
    "Exported colors to xcassets",
    "Exported with settings",
    "Failed MFA verification during login",
    "Failed to export",
    "Fetched design tokens",
    "Filtered annotations",
    "Filtered by Jira issue",
    "Filtered by search term",
    "Filtered by status",
    "Filtered by tag",
    "Filtered global search",
    "Filtered notifications",
    "Highlighted components",
    "Hit pin limit",
    "Imported colors",
    "Imported component",
    "Imported screen",
    "Imported text styles",
    "Initiated a Storybook integration",
    "Inspected layer",
    "Installed Photoshop plugin",
    "Launched the app",
    "Life saver popover",
    "Linked project to styleguide",
    "Linked a new story",
    "Linked styleguide to project",
    "Logged in",
    "Logged out",
    "Managed extension preferences from Cocoa named colors hint",
    "Marked all notifications as read",
    "Marked notification as unread",
    "Moved components",
    "Moved dot",
    "Moved project from section",
    "Moved screen",
    "Moved screens to project",
    "Moved section to project",
    "Moved to flow board",
    "Navigated to component from screen",
    "Navigated to connected screen from screen",
    "Navigated to connect Jira",
    "Navigated to flow from screen",
    "Navigated to install Jira plugin",
    "Navigated to notification destination",
    "Navigated to project",
    "Navigated to project section",
    "Navigated to screen from flow",
    "Navigated to screen section",
    "Opened annotation",
    "Opened component variant pop-up",
    "Opened connected component onboarding",
    "Opened note",
    "Opened used in detail",
    "Popped screen out",
    "Pressed global search hot key",
    "Produced global search null result",
    "Remove component variant property",
    "Remove project status",
    "Removed extension",
    "Removed link from project section",
    "Removed project from section",
    "Removed screen from flow",
    "Removed status",
    "Removed styleguide parent",
    "Removed tag",
    "Rename component variant property",
    "Renamed component group",
    "Renamed component section",
    "Renamed flow board",
    "Renamed flow group",
    "Renamed project section",
    "Renamed screen section",
    "Renamed tag",
    "Renamed tag group",
    "Reopened note",
    "Reordered color",
    "Reordered component",
    "Reordered project section",
    "Reordered screen section",
    "Reordered tag",
    "Reordered tag group",
    "Resolved note",
    "Reverted rem settings",
    "Selected asset naming convention",
    "Selected a component",
    "Sent app crash feedback",
    "Set as component variant section",
    "Set density while exporting",
    "Set project status",
    "Shared project",
    "Showed invite user pop up",
    "Snapped pop out to simulator",
    "Sorted components",
    "Sorted screens",
    "Started MFA setup flow",
    "Started MFA verification during login",
    "Started Storybook integration setup",
    "Swapped placeholder with screen",
    "Tagged screen",
    "Toggled between screen variants",
    "Unassigned user admin",
    "Unlinked annotation",
    "Unset as component variant section",
    "Unshared project",
    "Updated colors",
    "Update component variant property value",
    "Updated emotar",
    "Updated flow connector",
    "Updated flow placeholder",
    "Updated flow shape",
    "Updated project section link",
    "Updated text styles",
    "Updated version color",
    "Updated version commit message",
    "Viewed customize annotation type prompt",
    "Viewed nested sections prompt",
    "Viewed NPS",
    "Viewed onboarding guidance",
    "Viewed screen variants prompt",
    "Viewed tags prompt",
    "Viewed user terms",
    "Viewed variable",
    "Visited app",
    "Watched onboarding video",
    "Running Brindlet Plugin failed",
    "Locating Sketch file failed",
    "Decoding Brindlet Sketch Plugin output failed",
    "Returned fatal error from Brindlet Sketch Plugin",
    "Returned error from Brindlet Sketch Plugin",
    "Exported artboard(s) from Photoshop",
    "Exported artboard(s) from Sketch",
    "Exported artboard(s) from XD",
    "Exported symbol(s) from Sketch",
    "Failed to decode organization",
    "Failed to export from Sketch",
    "Failed to export from XD",
    "Failed to export image from Sketch",
    "Had crash on macOS app",
    "Invited user",
    "Located multiple Sketch plugins",
    "Reading Brindlet Sketch plugin version failed",
    "Reading Quillet version failed",
};

} // namespace

// Resolves the name at construction, so an enumerator past the table throws here rather than when
// the event is tracked.
TrackerEvent::TrackerEvent(Fixed fixed)
    : m_name(name(fixed))
{ }

// Takes the name by value and moves it in, for names built at run time.
TrackerEvent::TrackerEvent(QString name)
    : m_name(std::move(name))
{ }

QString TrackerEvent::name(Fixed fixed)
{
    // std::array::at checks the index and throws std::out_of_range at or past the table size
    // instead of reading outside it. fromUtf8 keeps any non-ASCII characters intact.
    return QString::fromUtf8(fixedNames.at(static_cast<std::size_t>(fixed)));
}

TrackerEvent TrackerEvent::activated(const QString& kind)
{
    // For example, kind "Jira" gives "Activated Jira". An empty kind leaves "Activated " with its
    // trailing space.
    return TrackerEvent(QString(QStringLiteral("Activated ") + kind));
}

TrackerEvent TrackerEvent::addedToSlack(const QString& kind)
{
    // The kind goes in the middle; "project" gives "Added project to Slack".
    return TrackerEvent(QString(QStringLiteral("Added ") + kind + QStringLiteral(" to Slack")));
}

TrackerEvent TrackerEvent::archived(const QString& kind)
{
    // "project" gives "Archived project".
    return TrackerEvent(QString(QStringLiteral("Archived ") + kind));
}

TrackerEvent TrackerEvent::copied(const QString& kind)
{
    // "code snippet" gives "Copied code snippet". This prefix is shared with several fixed names
    // such as "Copied web link".
    return TrackerEvent(QString(QStringLiteral("Copied ") + kind));
}

TrackerEvent TrackerEvent::joined(const QString& kind)
{
    // "organization" gives "Joined organization".
    return TrackerEvent(QString(QStringLiteral("Joined ") + kind));
}

TrackerEvent TrackerEvent::movedToStyleguide(const QString& what)
{
    // The argument is the thing moved; "colors" gives "Moved colors to styleguide".
    return TrackerEvent(
        QString(QStringLiteral("Moved ") + what + QStringLiteral(" to styleguide")));
}

TrackerEvent TrackerEvent::pinned(const QString& kind)
{
    // Pairs with unpinned: for one kind the two names differ only by the "Un" prefix, as in
    // "Pinned project" and "Unpinned project".
    return TrackerEvent(QString(QStringLiteral("Pinned ") + kind));
}

TrackerEvent TrackerEvent::unpinned(const QString& kind)
{
    // "project" gives "Unpinned project".
    return TrackerEvent(QString(QStringLiteral("Unpinned ") + kind));
}

TrackerEvent TrackerEvent::exportedAssetOn(const QString& platformAndKind)
{
    // Platform and kind come together as one string; "iOS PNG" gives "Exported asset on iOS PNG".
    return TrackerEvent(QString(QStringLiteral("Exported asset on ") + platformAndKind));
}

TrackerEvent TrackerEvent::exportedSnippet(const QString& name)
{
    // "Swift" gives "Exported Swift snippet".
    return TrackerEvent(QString(QStringLiteral("Exported ") + name + QStringLiteral(" snippet")));
}

TrackerEvent TrackerEvent::failedToDecode(const QString& kind)
{
    // "project" gives "Failed to decode project". "organization" gives the same text as the fixed
    // table's "Failed to decode organization".
    return TrackerEvent(QString(QStringLiteral("Failed to decode ") + kind));
}

TrackerEvent TrackerEvent::displayOptimized(bool enabled, AssetFormat format)
{
    // The format's numeric value indexes these five words, so AssetFormat must have the values 0
    // to 4 in this order.
    static const char* const words[] = { "PNG", "JPG", "SVG", "PDF", "WebP" };
    // A plural "s" is appended to the format word. Enabled with the value-2 format gives "Enabled
    // display optimized SVGs"; disabled with value 0 gives "Disabled display optimized PNGs".
    return TrackerEvent(QString(QLatin1String(enabled ? "Enabled" : "Disabled")
        + QStringLiteral(" display optimized ") + QLatin1String(words[static_cast<int>(format)])
        + QLatin1Char('s')));
}

TrackerEvent TrackerEvent::showStatusOnThumbnails(bool enabled)
{
    // true gives "Enabled show status on thumbnails" and false gives "Disabled show status on
    // thumbnails".
    return TrackerEvent(QString(QLatin1String(enabled ? "Enabled" : "Disabled")
        + QStringLiteral(" show status on thumbnails")));
}

} // namespace Moxary
