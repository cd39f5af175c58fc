#pragma once

#include <QUrl>
#include <QWidget>

#include <optional>

namespace Moxary {

class WorkspaceEmptyStateHeaderView;

// What the styleguides list shows for a source without any styleguide: what styleguides are for
// and how to make the first one (team workspace, by the member's role), or, in the personal space,
// the team workspaces to switch to. The tour video's player is not built yet: its place is an
// empty grey box.
class StyleguidesEmptyStateView : public QWidget
{
    Q_OBJECT
public:
    explicit StyleguidesEmptyStateView(QWidget* parent = nullptr);

    // `teamWorkspaceNames` for the personal space only; `mayCreate` for a team workspace.
    void update(bool isTeamWorkspace, bool mayCreate, const std::optional<QStringList>& teamWorkspaceNames,
        const QUrl& rolesArticle);

    WorkspaceEmptyStateHeaderView* headerView() const { return m_header; }
    QWidget* videoBox() const { return m_video; }

private:
    WorkspaceEmptyStateHeaderView* m_header = nullptr;
    QWidget* m_video = nullptr;
};

} // namespace Moxary
