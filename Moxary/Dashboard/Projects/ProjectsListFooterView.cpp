/*
 * Footer cell of the projects list that takes dropped sections or groups. While a drag of a
 * recognised type hovers over it, it shows a thin accent line across its top. On drop it passes
 * the dragged kind and the cell's index to the handler the owner set. prepareForReuse clears the
 * line, the index and the handler, so a reused cell accepts no drop until it is configured again.
 */
#include "ProjectsListFooterView.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QDragEnterEvent>
#include <QMimeData>

namespace Moxary {

ProjectsListFooterView::ProjectsListFooterView(QWidget* parent)
    : CollectionViewCell(parent)
{
    setObjectName(QStringLiteral("ProjectsListFooterView"));
    auto* line = new Box(this);
    line->setObjectName(QStringLiteral("footerDropLine"));
    line->setFillColor(Colors::controlAccent().withAlpha(0.8));
    line->setCornerRadius(1);
    // The line ignores the mouse so that drag events reach the cell underneath it.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->hide();
    m_line = line;
    setAcceptDrops(true);
}

QStringList ProjectsListFooterView::sectionPasteboardTypes()
{
    return { ApplicationIdentity::bundleIdentifier() + QStringLiteral(".section"),
        ApplicationIdentity::bundleIdentifier() + QStringLiteral(".workspace.section") };
}

QString ProjectsListFooterView::groupPasteboardType()
{
    return ApplicationIdentity::bundleIdentifier() + QStringLiteral(".components.group");
}

void ProjectsListFooterView::setLineInsets(qreal left, qreal right)
{
    m_lineLeft = left;
    m_lineRight = right;
    layoutLine();
}

bool ProjectsListFooterView::showsLine() const
{
    return !m_line->isHidden();
}

// Groups are checked last, so when a drag carries both formats the result is group. Sections count
// only while m_acceptsDraggingSection is set, and nothing counts while dragging is disabled.
std::optional<ProjectsListFooterView::DraggedItem> ProjectsListFooterView::draggedItem(const QStringList& formats) const
{
    if (!m_isDraggingEnabled)
        return std::nullopt;
    std::optional<DraggedItem> found;
    if (m_acceptsDraggingSection)
        for (const auto& type : sectionPasteboardTypes())
            if (formats.contains(type))
                found = DraggedItem::section;
    if (formats.contains(groupPasteboardType()))
        found = DraggedItem::group;
    return found;
}

void ProjectsListFooterView::prepareForReuse()
{
    m_line->hide();
    m_index.reset();
    m_dropHandler = nullptr;
}

void ProjectsListFooterView::resizeEvent(QResizeEvent* event)
{
    CollectionViewCell::resizeEvent(event);
    layoutLine();
}

void ProjectsListFooterView::layoutLine()
{
    // The line is 2 points tall at the top; its width is clamped to 0 when the insets exceed the
    // cell's width.
    m_line->setGeometry(ptInt(m_lineLeft), 0, std::max(0, width() - ptInt(m_lineLeft + m_lineRight)), ptInt(2));
}

void ProjectsListFooterView::dragEnterEvent(QDragEnterEvent* event)
{
    // Enter reuses the move logic so both apply the same acceptance rule.
    dragMoveEvent(event);
}

void ProjectsListFooterView::dragMoveEvent(QDragMoveEvent* event)
{
    if (draggedItem(event->mimeData()->formats())) {
        m_line->show();
        m_line->raise();
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->ignore();
}

void ProjectsListFooterView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_line->hide();
    event->accept();
}

void ProjectsListFooterView::dropEvent(QDropEvent* event)
{
    m_line->hide();
    const auto item = draggedItem(event->mimeData()->formats());
    // The drop counts only when the type is recognised, an index and a handler are set, and the
    // handler returns true; otherwise it is ignored so the source does not treat it as a move.
    const bool taken = item && m_index && m_dropHandler && m_dropHandler(*item, *m_index);
    if (taken) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace Moxary
