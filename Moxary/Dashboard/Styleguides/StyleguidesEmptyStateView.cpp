/*
 * Builds a scrolling column that holds the shared empty-state header and a fixed 480 by 270 box.
 * Each update call fills the column from EmptyStateContent. The constructor makes the widgets
 * once; update only replaces the header's content and shows or hides the box as that content says.
 */
#include "StyleguidesEmptyStateView.h"

#include <Moxary/Dashboard/Common/EmptyStateContent.h>
#include <Moxary/Dashboard/Common/WorkspaceEmptyStateHeaderView.h>

#include <QScrollArea>
#include <QVBoxLayout>

namespace Moxary {

StyleguidesEmptyStateView::StyleguidesEmptyStateView(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable content with the horizontal scroll bar off makes the column follow the viewport's
    // width, so a short window only scrolls vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setSpacing(32);
    stack->setContentsMargins(0, 0, 0, 24);
    m_header = new WorkspaceEmptyStateHeaderView(false, content);
    stack->addWidget(m_header);
    m_video = new QWidget(content);
    m_video->setObjectName(QStringLiteral("StyleguidesVideo"));
    m_video->setFixedSize(480, 270);
    m_video->setAttribute(Qt::WA_StyledBackground);
    m_video->setStyleSheet(QStringLiteral("#StyleguidesVideo { background: rgba(0, 0, 0, 0.08); border-radius: 4px; }"));
    stack->addWidget(m_video, 0, Qt::AlignHCenter);
    // The trailing stretch keeps the header and box at the top when the viewport is taller than
    // they are.
    stack->addStretch(1);
    scroll->setWidget(content);
}

void StyleguidesEmptyStateView::update(bool isTeamWorkspace, bool mayCreate,
    const std::optional<QStringList>& teamWorkspaceNames, const QUrl& rolesArticle)
{
    // showsVideo in the computed content alone decides whether the box is visible.
    const auto header = EmptyStateContent::styleguides(isTeamWorkspace, mayCreate, teamWorkspaceNames, rolesArticle);
    m_header->apply(header);
    m_video->setVisible(header.showsVideo);
}

} // namespace Moxary
