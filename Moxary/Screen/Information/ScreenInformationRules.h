#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class JiraAttachment;
class Screen;
class Project;
class Tag;
class Version;
} // namespace Quendle

namespace Moxary {

// What the screen information column shows, apart from its views.
namespace ScreenInformationRules {

// "No reusable components yet", or "Using 3 components in this screen, 2 of them connected to
// code." (a full stop alone when none is connected).
QString reusableComponentsDescription(int componentCount, int connectedCount);
// "No assets yet", or the count and " exportable layers" (also for one).
QString assetsDescription(int assetCount);

// The Jira issues shown for a screen: those attached to it, then those attached to its section,
// each issue once (by key and site). None when the barrel has no Jira attachments at all; an
// empty list when it has some, but none for this screen.
std::optional<std::vector<std::shared_ptr<Quendle::JiraAttachment>>> jiraAttachments(
    const Quendle::Barrel& barrel, const Quendle::Screen& screen);

// Links are worth showing only where someone else may open them: a workspace's barrel, or one
// with at least two members.
bool showsLinks(const Quendle::Barrel& barrel);
// Whether the version is the latest of its screen; a version without its screen counts as older.
bool isLatestVersion(const Quendle::Version& version);
// "Screen" for the latest version, "Version" otherwise.
QString linkArticle(const Quendle::Version& version);

// The screen's tags in the project's order: groups by their order (plain string comparison), their
// tags by the tags' own order with unordered tags last; unknown identifiers are dropped.
std::vector<std::shared_ptr<Quendle::Tag>> orderedTags(
    const Quendle::Project& project, const std::vector<std::string>& screenTagIdentifiers);

} // namespace ScreenInformationRules

// How the variants navigator lays out and titles its buttons.
namespace VariantNavigatorRules {

inline constexpr qreal minimumButtonWidth = 72;
inline constexpr qreal maximumButtonWidth = 180;
inline constexpr qreal availableWidth = 650;

// A button's width from its title's width (margins included), kept within 72 and 180 points.
qreal buttonWidth(qreal titleWidth);
// How many of the names get a button: the first that would pass the available width, and every
// name after it, go to the "…" menu.
int fittingCount(const QStringList& names, const std::function<qreal(const QString&)>& buttonWidthOf);
// The Option-key hints of the button at `index` while the variant at `selected` is shown: the
// arrow that reaches it from the selected one and its digit (first ten), or only an arrow.
QStringList hoverKeys(int index, int selected);
// The hints as a button title: "⌥←" or "⌥3" joined by " or ".
QString hoverTitle(const QStringList& keys);

} // namespace VariantNavigatorRules

} // namespace Moxary
