/*
 * Shows a frameless popup window whose rounded body carries an arrow pointing at an anchor widget.
 * The chosen edge drives three things in step: the layout margin reserved for the arrow, the
 * window's position around the anchor, and the arrow drawn into that margin. showFor sets the edge
 * and then recomputes these in that order.
 */
#include "Popover.h"

#include "NamedColors.h"
#include "Points.h"

#include <QHideEvent>
#include <QPainter>
#include <QPainterPath>
#include <QLayout>

namespace Moxary {

Popover::Popover(QWidget* parent)
    : ContentWindow(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // The window takes the layout's size, so a change of margins changes its size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    updateMargins();
}

void Popover::updateMargins()
{
    // The arrow takes room on the side that faces the anchor.
    const int arrow = ptInt(arrowHeight);
    QMargins margins;
    // Only the side facing the anchor gets room and the other three stay zero. Below an anchor
    // (BottomEdge), for instance, the arrow sits in the top margin.
    switch (m_edge) {
    case Qt::BottomEdge:
        margins.setTop(arrow);
        break;
    case Qt::TopEdge:
        margins.setBottom(arrow);
        break;
    case Qt::RightEdge:
        margins.setLeft(arrow);
        break;
    case Qt::LeftEdge:
        margins.setRight(arrow);
        break;
    }
    layout()->setContentsMargins(margins);
}

void Popover::showFor(QWidget* anchor, Qt::Edge preferredEdge)
{
    m_edge = preferredEdge;
    updateMargins();
    // The size must be final before placement, because the origin uses width() and height().
    adjustSize();
    if (anchor) {
        const QRect target(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        QPoint origin;
        switch (m_edge) {
        case Qt::BottomEdge:
            // Centred on the anchor: a 100-wide anchor at x 200 and a 60-wide popover give x 220.
            // bottom()+1 is the first row under the anchor.
            origin = { target.left() + (target.width() - width()) / 2, target.bottom() + 1 };
            break;
        case Qt::TopEdge:
            origin = { target.left() + (target.width() - width()) / 2, target.top() - height() };
            break;
        case Qt::RightEdge:
            origin = { target.right() + 1, target.top() + (target.height() - height()) / 2 };
            break;
        case Qt::LeftEdge:
            origin = { target.left() - width(), target.top() + (target.height() - height()) / 2 };
            break;
        }
        move(origin);
    }
    show();
}

void Popover::hideEvent(QHideEvent* event)
{
    // A popup closed by a click outside or by Escape only hides.
    ContentWindow::hideEvent(event);
    // Every hide is reported as a close by the user.
    reportClosedByUser();
}

void Popover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).marginsRemoved(layout()->contentsMargins());
    QPainterPath path;
    path.addRoundedRect(body, pt(cornerRadius), pt(cornerRadius));
    QPolygonF arrow;
    const qreal half = pt(arrowWidth) / 2;
    const QPointF center = body.center();
    switch (m_edge) {
    case Qt::BottomEdge:
        // The tip touches the window's outer edge and the base sits one unit inside the body, so
        // the united path has no seam.
        arrow << QPointF(center.x() - half, body.top() + 1) << QPointF(center.x(), 0) << QPointF(center.x() + half, body.top() + 1);
        break;
    case Qt::TopEdge:
        arrow << QPointF(center.x() - half, body.bottom() - 1) << QPointF(center.x(), height()) << QPointF(center.x() + half, body.bottom() - 1);
        break;
    case Qt::RightEdge:
        arrow << QPointF(body.left() + 1, center.y() - half) << QPointF(0, center.y()) << QPointF(body.left() + 1, center.y() + half);
        break;
    case Qt::LeftEdge:
        arrow << QPointF(body.right() - 1, center.y() - half) << QPointF(width(), center.y()) << QPointF(body.right() - 1, center.y() + half);
        break;
    }
    QPainterPath arrowPath;
    arrowPath.addPolygon(arrow);
    path = path.united(arrowPath);
    painter.fillPath(path, Colors::backgroundColor().resolve());
    painter.strokePath(path, QPen(Colors::separatorColor().resolve(), 1));
}

} // namespace Moxary
