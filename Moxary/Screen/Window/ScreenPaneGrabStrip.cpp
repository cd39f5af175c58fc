/*
 * Turns left-button presses on the strip into a drag. The press starts it, each move while
 * dragging emits the pointer's x, and the release emits the last x with finished set and ends the
 * drag. Other buttons, and moves with no drag under way, go to the base class.
 */
#include "ScreenPaneGrabStrip.h"

#include <QMouseEvent>

namespace Moxary {

ScreenPaneGrabStrip::ScreenPaneGrabStrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paneGrabStrip"));
    setCursor(Qt::SplitHCursor);
    setFixedWidth(stripWidth);
    // Transparent: the pane's edge stays as it is drawn.
    setAttribute(Qt::WA_NoSystemBackground);
}

void ScreenPaneGrabStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_isDragging = true;
    event->accept();
}

void ScreenPaneGrabStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_isDragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Mapped into the parent's coordinates, so the receiver can measure against the pane layout
    // rather than this narrow strip.
    Q_EMIT dragged(mapToParent(event->position().toPoint()).x(), false);
    event->accept();
}

void ScreenPaneGrabStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_isDragging && event->button() == Qt::LeftButton) {
        m_isDragging = false;
        Q_EMIT dragged(mapToParent(event->position().toPoint()).x(), true);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace Moxary
