/*
 * Keeps a QScrollArea's direct child widgets in step with a list of ScrollViewChild layers and an
 * optional accessory view. reloadSubviews() un-parents every stray widget, adopts missing layers
 * beneath the accessory and then calls tile(). tile() runs on every resize and stretches each
 * adopted layer over the whole area. After each scroll, notifyBoundsChanged() calls every layer's
 * handler.
 */
#include "ScrollView.h"

#include "ScrollViewChild.h"

#include <Moxary/Views/Kit/Points.h>

#include <QScrollBar>

#include <algorithm>

namespace Moxary {

ScrollView::ScrollView(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void ScrollView::reloadSubviews()
{
    std::vector<QWidget*> wanted;
    // The wanted set holds the layers, the viewport, both scroll-bar containers, the corner widget
    // and the accessory; any entry may be null, which matches nothing.
    for (const auto* child : m_children)
        wanted.push_back(child->view());
    // The scroll bars live in containers of their own, which Qt keeps as the area's children.
    wanted.push_back(viewport());
    wanted.push_back(horizontalScrollBar()->parentWidget());
    wanted.push_back(verticalScrollBar()->parentWidget());
    wanted.push_back(cornerWidget());
    wanted.push_back(m_leftAccessoryView);
    const auto isWanted = [&](QWidget* widget) {
        return std::find(wanted.begin(), wanted.end(), widget) != wanted.end();
    };
    for (QWidget* widget : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Strays are hidden and un-parented but not deleted, so their owners still hold them.
        if (!isWanted(widget)) {
            widget->hide();
            widget->setParent(nullptr);
        }
    }
    for (const auto* child : m_children) {
        QWidget* view = child->view();
        // Layers already adopted keep their place in the stacking order.
        if (view->parentWidget() == this)
            continue;
        view->setParent(this);
        // New layers go under the accessory so that it stays on top.
        if (m_leftAccessoryView && m_leftAccessoryView->parentWidget() == this)
            view->stackUnder(m_leftAccessoryView);
        else
            view->raise();
        view->show();
    }
    if (m_leftAccessoryView && m_leftAccessoryView->parentWidget() != this) {
        m_leftAccessoryView->setParent(this);
        m_leftAccessoryView->raise();
        m_leftAccessoryView->show();
    }
    tile();
}

void ScrollView::tile()
{
    // Layers that are listed but not yet adopted are left alone until reloadSubviews().
    for (const auto* child : m_children) {
        if (child->view()->parentWidget() == this)
            child->view()->setGeometry(rect());
    }
    // The accessory keeps its own size and is only moved to 12 points from the top-left corner.
    if (m_leftAccessoryView && m_leftAccessoryView->parentWidget() == this)
        m_leftAccessoryView->move(ptInt(12), ptInt(12));
}

void ScrollView::setContentView(QWidget* newViewport)
{
    setViewport(newViewport);
    // Replacing the viewport may restack the area's widgets, so the layers are placed again.
    tile();
}

void ScrollView::notifyBoundsChanged()
{
    // A handler may change the list; walk a copy.
    const auto children = m_children;
    for (const auto* child : children) {
        // An empty handler is skipped.
        if (const auto handler = child->parentScrollViewBoundsChangeHandler())
            handler();
    }
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    tile();
}

void ScrollView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    // The layers hear of the move only after the base class has shifted the content.
    notifyBoundsChanged();
}

} // namespace Moxary
