/*
 * Animates the spinner with a 40 ms timer whose existence is the running state. Each tick moves
 * the phase one of twelve steps and repaints, and paintEvent draws nothing while no timer exists.
 */
#include "ProgressIndicator.h"

#include <Moxary/Views/Kit/Points.h>

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace Moxary {

ProgressIndicator::ProgressIndicator(ColorRef color, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ProgressIndicator::sizeHint() const
{
    return ptSize(16, 16);
}

void ProgressIndicator::startAnimation()
{
    if (m_timer)
        return;
    m_timer = new QTimer(this);
    m_timer->setInterval(40);
    connect(m_timer, &QTimer::timeout, this, &ProgressIndicator::timerTicked);
    m_timer->start();
    update();
}

void ProgressIndicator::stopAnimation()
{
    // Calling this while stopped deletes a null pointer, which does nothing, and only repaints.
    delete m_timer;
    m_timer = nullptr;
    update();
}

void ProgressIndicator::timerTicked()
{
    m_offset = (m_offset + 1) % 12;
    update();
}

void ProgressIndicator::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange && !parentWidget())
        stopAnimation();
}

void ProgressIndicator::paintEvent(QPaintEvent*)
{
    if (!m_timer)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(rect()).center());
    const QColor base = m_color.resolve();
    for (int k = 0; k < 12; ++k) {
        // Spoke k lies (k + 1) × 30° from straight up, going the way that makes the wave turn
        // clockwise on screen.
        painter.rotate(-30);
        QColor spoke = base;
        // Alpha runs from 0.1 to about 0.56 of the colour's own alpha. With offset 0, spoke 0 is
        // the faintest and spoke 11 the brightest, and each tick shifts that pattern by one spoke.
        spoke.setAlphaF(float(base.alphaF() * (((k + m_offset) % 12) * 0.5 / 12 + 0.1)));
        painter.setPen(QPen(spoke, pt(1.5), Qt::SolidLine, Qt::RoundCap));
        // Each spoke runs from 4 to 7 points out from the centre, 1.5 points wide with round ends.
        painter.drawLine(QPointF(0, -pt(4)), QPointF(0, -pt(7)));
    }
}

} // namespace Moxary
