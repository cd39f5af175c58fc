/*
 * Keeps the grip's size and end offset as cached values, which updateSizeConstraints() recomputes
 * from the orientation, magnification and margin. gripRect() places the grip from those cached
 * values, and paintEvent fills the grip's outer thirds. sizeHint instead reads the magnification
 * and margin directly.
 */
#include "ResizeIndicatorView.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QPainter>

namespace Moxary {

ResizeIndicatorView::ResizeIndicatorView(Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    updateSizeConstraints();
}

void ResizeIndicatorView::updateSizeConstraints()
{
    const bool horizontal = m_orientation == Orientation::horizontal;
    // Example: horizontal with magnification 2 and margin 6 gives a 6 × 24 grip and an end
    // constant of -12.
    m_gripSize = QSizeF(horizontal ? 3 : 12, horizontal ? 12 : 3) * m_magnification;
    m_endConstant = -(m_orientationMargin * m_magnification);
    update();
}

QRectF ResizeIndicatorView::gripRect() const
{
    const QSizeF grip = ptSizeF(m_gripSize.width(), m_gripSize.height());
    // Continuing the example, a view 30 points wide puts the grip's left edge at 30 - 12 - 6 = 12,
    // which centres it along the axis.
    if (m_orientation == Orientation::horizontal)
        return { width() + pt(m_endConstant) - grip.width(), (height() - grip.height()) / 2,
            grip.width(), grip.height() };
    return { (width() - grip.width()) / 2, height() + pt(m_endConstant) - grip.height(),
        grip.width(), grip.height() };
}

QSize ResizeIndicatorView::sizeHint() const
{
    const qreal along = (3 + 2 * m_orientationMargin) * m_magnification;
    const qreal across = 12 * m_magnification;
    // With the same example, the hint is 30 × 24 points for a horizontal grip: (3 + 12) × 2 along
    // the axis and 12 × 2 across it.
    return m_orientation == Orientation::horizontal ? ptSize(along, across) : ptSize(across, along);
}

void ResizeIndicatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF grip = gripRect();
    const QColor line = Colors::tertiaryLabelColor().resolve();
    // Line, gap, line: each a third of the grip.
    if (m_orientation == Orientation::horizontal) {
        const qreal third = grip.width() / 3;
        painter.fillRect(QRectF(grip.left(), grip.top(), third, grip.height()), line);
        painter.fillRect(QRectF(grip.left() + 2 * third, grip.top(), third, grip.height()), line);
    } else {
        const qreal third = grip.height() / 3;
        painter.fillRect(QRectF(grip.left(), grip.top(), grip.width(), third), line);
        painter.fillRect(QRectF(grip.left(), grip.top() + 2 * third, grip.width(), third), line);
    }
}

} // namespace Moxary
