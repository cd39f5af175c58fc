/*
 * Shows the empty projects list: a header block over a grid of grey cards sized to the window,
 * inside a scroll area that scrolls only vertically. update() applies the header content and
 * rebuilds the cards; each resize restarts a single-shot timer, so reloadPlaceholderGrid runs once
 * after resizing stops instead of once per resize event. The rebuild measures the header first
 * because makePlaceholderGrid sizes the cards from the window size and the header's height, and it
 * records which card holds the video.
 */
#include "ProjectsEmptyStateView.h"

#include "LoadingPlaceholderBoxes.h"
#include "WorkspaceEmptyStateHeaderView.h"

#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Motion.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Layouts/GridView.h>

#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace Moxary {

namespace {
// Used both as the grid's inner gaps and as the spacing given to makePlaceholderGrid, so the
// computed cards match the gaps they are laid out with.
constexpr qreal gridMargin = 24;
// The grid is rebuilt once a resize has settled, never during it.
constexpr int resizeSettleMilliseconds = 150;
}

ProjectsEmptyStateView::ProjectsEmptyStateView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("projectsEmptyState"));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so only vertical scrolling ever happens.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(72);
    m_header = new WorkspaceEmptyStateHeaderView(false);
    m_grid = new GridView;
    m_grid->setMargins({ 0, gridMargin, 0, gridMargin });
    m_grid->setGridLayout(GridView::Layout::leftAligned);
    // Cards can differ in size, so no common item size is set.
    m_grid->setItemSize(GridView::FrameSize {});
    stack->addWidget(m_header);
    stack->addWidget(m_grid, 1);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    m_resizeEnd = new QTimer(this);
    m_resizeEnd->setSingleShot(true);
    connect(m_resizeEnd, &QTimer::timeout, this, &ProjectsEmptyStateView::reloadPlaceholderGrid);
}

void ProjectsEmptyStateView::update(
    const std::optional<QStringList>& teamWorkspaceNames, std::optional<Quendle::User::Profession> profession)
{
    m_header->apply(EmptyStateContent::projects(teamWorkspaceNames, profession));
    // Rebuilt at once because the new header content can change the header's height, which the
    // grid is computed from.
    reloadPlaceholderGrid();
}

void ProjectsEmptyStateView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Restarting the running timer pushes the rebuild back again, so it fires only once resize
    // events pause.
    m_resizeEnd->start(Motion::durationMs(resizeSettleMilliseconds));
}

void ProjectsEmptyStateView::reloadPlaceholderGrid()
{
    if (!window())
        return;
    // Brings the header up to date with its content before its height is read for the grid.
    m_header->adjustSize();
    const EmptyStateContent::PlaceholderGrid grid = EmptyStateContent::makePlaceholderGrid(
        QSizeF(window()->size()), m_header->sizeHint().height(), gridMargin, gridMargin);
    std::vector<QWidget*> cards;
    // Reset first so that, when the new layout has no video card, no pointer to an old card
    // outlives it.
    m_videoCard = nullptr;
    for (const auto& row : grid.rows) {
        for (const EmptyStateContent::PlaceholderCard& card : row) {
            // Card sizes are truncated to whole pixels, e.g. 240.8 becomes 240.
            auto* box = LoadingPlaceholderBoxes::box(QSize(int(card.width), int(card.height)), 3);
            box->setFillColor(Colors::tertiaryBackgroundColor());
            if (card.holdsVideo) {
                box->setObjectName(QStringLiteral("videoCard"));
                m_videoCard = box;
            }
            cards.push_back(box);
        }
    }
    // The grid deletes the cards it no longer holds.
    m_grid->setViews(std::move(cards));
}

} // namespace Moxary
