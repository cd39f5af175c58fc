/*
 * A section footer cell that is also a drop target. draggedItem reads a drag's MIME formats and
 * decides whether the footer would take a section or a component group. The drag handlers use that
 * answer to show or hide the accent line and to accept a move. On drop, the footer passes the item
 * and its stored index to the owner's handler, and accepts only when that handler returns true.
 * prepareForReuse clears the index, handler and line, so a recycled footer carries nothing over
 * from its last section.
 */
#include "CollectionViewFooterView.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QDragEnterEvent>
#include <QMimeData>

namespace Moxary {

CollectionViewFooterView::CollectionViewFooterView(QWidget* parent)
    : CollectionViewCell(parent)
{
    setObjectName(QStringLiteral("collectionViewFooterView"));
    auto* line = new Box(this);
    line->setObjectName(QStringLiteral("footerDropLine"));
    line->setFillColor(Colors::controlAccent().withAlpha(0.8));
    line->setCornerRadius(1);
    // Mouse events pass through the line to the footer beneath it.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->hide();
    m_line = line;
    // Without this Qt sends the footer no drag events, and none of the handlers below run.
    setAcceptDrops(true);
}

QStringList CollectionViewFooterView::sectionPasteboardTypes()
{
    // Both types are prefixed with the bundle identifier, so only formats carrying that exact
    // prefix match.
    return { ApplicationIdentity::bundleIdentifier() + QStringLiteral(".section"),
        ApplicationIdentity::bundleIdentifier() + QStringLiteral(".workspace.section") };
}

QString CollectionViewFooterView::groupPasteboardType()
{
    return ApplicationIdentity::bundleIdentifier() + QStringLiteral(".components.group");
}

void CollectionViewFooterView::setLineInsets(qreal left, qreal right)
{
    m_lineLeft = left;
    m_lineRight = right;
    layoutLine();
}

bool CollectionViewFooterView::showsLine() const
{
    return !m_line->isHidden();
}

std::optional<CollectionViewFooterView::DraggedItem> CollectionViewFooterView::draggedItem(const QStringList& formats) const
{
    if (!m_isDraggingEnabled)
        return std::nullopt;
    std::optional<DraggedItem> found;
    // Section types count only when the flag is set: with it off, formats holding just a section
    // type give nothing.
    if (m_acceptsDraggingSection)
        for (const auto& type : sectionPasteboardTypes())
            if (formats.contains(type))
                found = DraggedItem::section;
    if (formats.contains(groupPasteboardType()))
        found = DraggedItem::group;
    return found;
}

void CollectionViewFooterView::prepareForReuse()
{
    m_line->hide();
    m_index.reset();
    m_dropHandler = nullptr;
}

void CollectionViewFooterView::resizeEvent(QResizeEvent* event)
{
    CollectionViewCell::resizeEvent(event);
    layoutLine();
}

void CollectionViewFooterView::layoutLine()
{
    // The line spans the width minus both insets along the top edge; std::max keeps the width at
    // zero rather than negative when the insets are wider than the footer.
    m_line->setGeometry(ptInt(m_lineLeft), 0, std::max(0, width() - ptInt(m_lineLeft + m_lineRight)), ptInt(2));
}

void CollectionViewFooterView::dragEnterEvent(QDragEnterEvent* event)
{
    // Enter runs the same test as move, so the line appears as soon as an acceptable drag arrives.
    dragMoveEvent(event);
}

void CollectionViewFooterView::dragMoveEvent(QDragMoveEvent* event)
{
    if (draggedItem(event->mimeData()->formats())) {
        m_line->show();
        // Raising keeps the line above any children added to the footer after it.
        m_line->raise();
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->ignore();
}

void CollectionViewFooterView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_line->hide();
    event->accept();
}

void CollectionViewFooterView::dropEvent(QDropEvent* event)
{
    // The line hides before the handler runs, whether or not the drop is taken.
    m_line->hide();
    const auto item = draggedItem(event->mimeData()->formats());
    // Short-circuits, so with no index or no handler the drop is ignored without calling anything.
    const bool taken = item && m_index && m_dropHandler && m_dropHandler(*item, *m_index);
    if (taken) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace Moxary
