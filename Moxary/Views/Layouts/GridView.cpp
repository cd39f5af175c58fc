/*
 * Flows child widgets left to right into rows and reports the height those rows need, and takes
 * drags to reorder them. Item sizes come from itemSizes(), and relayout() passes them to
 * GridViewGeometry::itemFrames. Only the children's positions are then moved. Drags are checked
 * against the accepted MIME types; GridViewGeometry::dropTarget turns the pointer position into an
 * insertion bar and an index among the draggable items. The owner's performDrop callback decides
 * whether the drop succeeds.
 */
#include "GridView.h"

#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QDragEnterEvent>
#include <QMimeData>

namespace Moxary {

GridView::GridView(QWidget* parent)
    : QWidget(parent)
{
    // The insertion bar starts with no size and hidden, and shows only while a drag has a target.
    m_indicator = makeBox({ Colors::controlAccent(), Qt::transparent, false, 0, 1, 1 }, this);
    m_indicator->setGeometry(0, 0, 0, 0);
    m_indicator->hide();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width is turned on so parent layouts ask heightForWidth() for the rows' height at
    // each width.
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void GridView::setViews(std::vector<QWidget*> views)
{
    for (QWidget* view : m_views) {
        // Views kept in the new list survive; only those dropped from it are deleted.
        if (std::find(views.begin(), views.end(), view) == views.end())
            delete view;
    }
    m_views = std::move(views);
    for (QWidget* view : m_views) {
        view->setParent(this);
        view->show();
    }
    // New children stack above earlier ones, so the bar is raised back on top.
    m_indicator->raise();
    relayout();
}

void GridView::setMargins(const GridViewGeometry::Margins& margins)
{
    m_margins = margins;
    relayout();
}

void GridView::setGridLayout(Layout layout)
{
    m_layout = layout;
    relayout();
}

void GridView::setItemSize(ItemSize itemSize)
{
    m_itemSize = itemSize;
    relayout();
}

void GridView::setAcceptedDraggingTypes(QStringList mimeTypes)
{
    m_acceptedTypes = std::move(mimeTypes);
    // Drops are enabled only while at least one type is accepted; an empty list turns them off.
    setAcceptDrops(!m_acceptedTypes.isEmpty());
}

void GridView::setNumberOfNonDraggableItems(int count)
{
    // Negative counts are clamped to zero.
    m_nonDraggableCount = std::max(0, count);
}

void GridView::setPerformDrop(std::function<bool(int)> performDrop)
{
    m_performDrop = std::move(performDrop);
}

qreal GridView::contentHeight(
    const std::vector<QSizeF>& sizes, qreal width, const GridViewGeometry::Margins& margins)
{
    return GridViewGeometry::contentHeight(sizes, width, margins);
}

std::vector<QSizeF> GridView::itemSizes(bool draggableOnly) const
{
    size_t count = m_views.size();
    if (draggableOnly)
        count -= std::min(count, size_t(m_nonDraggableCount));
    std::vector<QSizeF> sizes;
    sizes.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        QWidget* view = m_views[i];
        // A fixed size applies to every item; IntrinsicSize uses each size hint, FrameSize each
        // current size.
        if (const auto* fixed = std::get_if<QSizeF>(&m_itemSize))
            sizes.push_back(*fixed);
        else if (std::holds_alternative<IntrinsicSize>(m_itemSize))
            sizes.push_back(view->sizeHint());
        else
            sizes.push_back(view->size());
    }
    return sizes;
}

void GridView::relayout()
{
    const auto frames = GridViewGeometry::itemFrames(itemSizes(false), width(), m_margins, m_layout);
    // Children are only moved, never resized; the loop stops at the shorter of the two lists.
    for (size_t i = 0; i < frames.size() && i < m_views.size(); ++i)
        m_views[i]->move(frames[i].topLeft().toPoint());
    // Tells the parent layout that the height for the current width may have changed.
    updateGeometry();
}

QSize GridView::sizeHint() const
{
    // Width is at least 1, so a not-yet-sized grid still asks for a height.
    const int w = std::max(width(), 1);
    return { w, heightForWidth(w) };
}

int GridView::heightForWidth(int width) const
{
    if (m_views.empty())
        return 0;
    // Rounded up so a fractional height such as 40.2 becomes 41 and the last row is not clipped.
    return qCeil(contentHeight(itemSizes(false), width, m_margins));
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool GridView::event(QEvent* event)
{
    // An item that changed its own size may move the rows.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    // The base class still handles the event after the relayout.
    return QWidget::event(event);
}

bool GridView::accepts(const QMimeData* data) const
{
    if (!data)
        return false;
    // Data is accepted if it carries any one of the accepted formats.
    return std::any_of(m_acceptedTypes.begin(), m_acceptedTypes.end(),
        [data](const QString& type) { return data->hasFormat(type); });
}

std::optional<GridViewGeometry::DropTarget> GridView::dropTarget(QPointF location, const QMimeData* data) const
{
    if (!accepts(data))
        return std::nullopt;
    // The first view's height is passed along with the sizes of draggable items only, so the index
    // counts draggable items.
    const qreal firstHeight = m_views.empty() ? 0 : m_views.front()->height();
    return GridViewGeometry::dropTarget(location, size(), itemSizes(true), m_margins,
        m_nonDraggableCount, firstHeight);
}

void GridView::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering shares the move logic, so the bar appears as soon as an accepted drag enters.
    dragMoveEvent(event);
}

void GridView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!accepts(event->mimeData())) {
        // Ignoring rejects the drag here, so the bar is not shown for it.
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // Without a target (between rows) the bar stays where it was.
    if (const auto target = dropTarget(event->position(), event->mimeData())) {
        // The bar is raised on each move so it stays above items added since.
        m_indicator->setGeometry(target->bar.toRect());
        m_indicator->show();
        m_indicator->raise();
    }
}

void GridView::dragLeaveEvent(QDragLeaveEvent* event)
{
    hideIndicator();
    QWidget::dragLeaveEvent(event);
}

void GridView::dropEvent(QDropEvent* event)
{
    // Hidden before the drop is handled, whatever its outcome.
    hideIndicator();
    const auto target = dropTarget(event->position(), event->mimeData());
    // The drop is refused when there is no target, no handler, or the handler answers false.
    if (!target || !m_performDrop || !m_performDrop(target->index)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void GridView::hideIndicator()
{
    // Zero geometry as well as hiding, the same state the constructor sets.
    m_indicator->setGeometry(0, 0, 0, 0);
    m_indicator->hide();
}

} // namespace Moxary
