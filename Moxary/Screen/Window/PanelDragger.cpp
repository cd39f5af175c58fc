/*
 * Lets a floating panel be dragged by filtering left-button mouse events on the panel and on the
 * children it had at construction. A press is consumed and recorded. Moves past the start-drag
 * distance reposition the panel inside its parent and emit panelMoved. A release without movement
 * replays a press and release on the pressed widget, and m_isForwarding lets those replayed events
 * pass through the filter.
 */
#include "PanelDragger.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace Moxary {

// Parented to the panel, so the dragger is destroyed along with it.
PanelDragger::PanelDragger(QWidget* panel)
    : QObject(panel)
    , m_panel(panel)
{
    watch(panel);
    for (auto* child : panel->findChildren<QWidget*>())
        watch(child);
}

void PanelDragger::watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool PanelDragger::eventFilter(QObject* watched, QEvent* event)
{
    // Replayed clicks go through untouched, and the filter does nothing once the panel is gone.
    if (m_isForwarding || !m_panel)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A new gesture: whatever the last one did, this one has not moved yet.
        m_isPressed = true;
        m_hasMoved = false;
        m_pressTarget = widget;
        m_pressGlobal = mouse->globalPosition().toPoint();
        m_panelStart = m_panel->pos();
        // Consumed, so the child sees nothing until the release shows whether it was a click.
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_isPressed)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint delta = mouse->globalPosition().toPoint() - m_pressGlobal;
        // Small moves are still consumed: with a distance of 10, a delta of (3, 4) has a Manhattan
        // length of 7 and does not start the drag.
        if (!m_hasMoved && delta.manhattanLength() < QApplication::startDragDistance())
            return true;
        m_hasMoved = true;
        const QWidget* parent = m_panel->parentWidget();
        // The position is the press-time origin plus the total delta, so each axis is clamped on
        // its own; without a parent there is no clamping.
        m_panel->move(parent ? placedOrigin(parent->rect(), m_panelStart + delta, m_panel->size(), m_panel->pos())
                             : m_panelStart + delta);
        Q_EMIT panelMoved(m_panel->pos());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Releases of other buttons, or with no press recorded, are left to the widget.
        if (!m_isPressed || mouse->button() != Qt::LeftButton)
            return false;
        m_isPressed = false;
        // m_pressTarget becomes null if the pressed widget was destroyed during the gesture.
        if (!m_hasMoved && m_pressTarget)
            forwardClick(m_pressTarget, mouse->globalPosition().toPoint());
        return true;
    }
    default:
        return false;
    }
}

QPoint PanelDragger::placedOrigin(
    const QRect& bounds, const QPoint& wanted, const QSize& size, const QPoint& current)
{
    // Edges as coordinates: QRect's right() and bottom() are the last pixel inside.
    const int maxX = bounds.x() + bounds.width();
    const int maxY = bounds.y() + bounds.height();
    // With bounds (0, 0, 400, 300), size 100 × 50 and wanted (295, 20): 295 + 100 + 12 = 407 >
    // 400, so x stays at its current value, while 20 + 50 + 12 = 82 ≤ 300, so y becomes 20.
    const bool xFits = bounds.x() <= wanted.x() - edgeMargin && wanted.x() + size.width() + edgeMargin <= maxX;
    const bool yFits = bounds.y() <= wanted.y() - edgeMargin && wanted.y() + size.height() + edgeMargin <= maxY;
    return { xFits ? wanted.x() : current.x(), yFits ? wanted.y() : current.y() };
}

void PanelDragger::forwardClick(QWidget* target, const QPoint& globalPosition)
{
    // Mapped from the release point, which is within the drag distance of the press.
    const QPointF local = target->mapFromGlobal(globalPosition);
    m_isForwarding = true;
    QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(globalPosition), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    // The release's button state is NoButton, because no button is held once it is released.
    QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(globalPosition),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    if (target)
        QCoreApplication::sendEvent(target, &release);
    m_isForwarding = false;
}

} // namespace Moxary
