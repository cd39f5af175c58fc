#pragma once

#include <Quendle/TagGroup.h>
#include <Quendle/User.h>

#include <QString>
#include <QStringList>
#include <QSizeF>
#include <QUrl>

#include <optional>
#include <vector>

// The texts of the dashboard's empty states and the arithmetic of the placeholder cards behind the
// personal projects list; the views only show them.
namespace Moxary::EmptyStateContent {

// What the header block of a workspace empty state shows. Every field is set on every update, so
// that nothing of a previous variant (a click target, the switch text) survives into the next.
struct Header
{
    QString title;
    QString description;
    std::optional<QString> descriptionClickableText;
    std::optional<QString> switchWorkspaceText;
    std::optional<QString> switchWorkspaceClickableText;
    bool showsImage = false;
    std::optional<QString> actionDescription;
    std::optional<QString> actionButtonTitle;
    std::optional<QString> footer;
    std::optional<QString> footerClickableText;
    std::optional<QUrl> clickURL;
    std::optional<QStringList> suggestedWorkspaceNames;
    bool showsVideo = false;
};

// The personal projects list without projects. `teamWorkspaceNames`: the user's team workspaces,
// nothing when there are none. No profession counts as a designer.
Header projects(const std::optional<QStringList>& teamWorkspaceNames, std::optional<Quendle::User::Profession> profession);

// A workspace's styleguides list without styleguides. `isTeamWorkspace` with `mayCreate` (the
// user's role there allows creating styleguides); for the personal space, the team names.
Header styleguides(bool isTeamWorkspace, bool mayCreate, const std::optional<QStringList>& teamWorkspaceNames,
    const QUrl& rolesArticle);

// What left a project dashboard without screens.
struct DashboardKind
{
    enum class Case { search, filter, tags, untagged, tagGroup };
    Case kind = Case::search;
    std::optional<Quendle::TagGroup::Kind> tagGroupKind = {}; // for tagGroup
};
struct Dashboard
{
    QString title;
    std::optional<QString> description;
    std::optional<QString> resetButtonTitle;
};
Dashboard dashboard(const DashboardKind& kind);

// "Go to Acme’s Workspace".
QString suggestionTitle(const QString& workspaceName);
QString suggestionMenuTitle(const QString& workspaceName);

// The grey cards that fill the window under the personal projects list's header.
struct PlaceholderCard
{
    qreal width = 0;
    qreal height = 0;
    bool holdsVideo = false;
};
struct PlaceholderGrid
{
    std::vector<std::vector<PlaceholderCard>> rows;
};
// `windowSize` of the window, `headerHeight` the header block's, `horizontalMargin` and
// `verticalMargin` the grid's inner margins. Heights never go below zero.
PlaceholderGrid makePlaceholderGrid(QSizeF windowSize, qreal headerHeight, qreal horizontalMargin, qreal verticalMargin);

} // namespace Moxary::EmptyStateContent
