#pragma once

#include "EmptyStateContent.h"

#include <QWidget>

class QScrollArea;
class QTimer;

namespace Moxary {

class GridView;
class WorkspaceEmptyStateHeaderView;

// The personal projects list without projects: the header block over a window-filling grid of
// grey placeholder cards, with the place of the tour video in the middle of the first row.
class ProjectsEmptyStateView : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectsEmptyStateView(QWidget* parent = nullptr);

    // `teamWorkspaceNames`: the user's team workspaces, nothing when there are none.
    void update(const std::optional<QStringList>& teamWorkspaceNames, std::optional<Quendle::User::Profession> profession);

    WorkspaceEmptyStateHeaderView* headerView() const { return m_header; }
    GridView* gridView() const { return m_grid; }
    // The card that holds the video; none when the first row has no room for it.
    QWidget* videoCard() const { return m_videoCard; }

    // Rebuilds the cards for the window's size; nothing without a window.
    void reloadPlaceholderGrid();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WorkspaceEmptyStateHeaderView* m_header = nullptr;
    GridView* m_grid = nullptr;
    QWidget* m_videoCard = nullptr;
    QTimer* m_resizeEnd = nullptr;
};

} // namespace Moxary
