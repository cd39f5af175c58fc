/*
 * Reserves a strip 13 points tall plus the top margin, and draws a one-point rule in it unless the
 * line is turned off. The line is placed by counting up from the bottom edge, so a larger top
 * margin only adds space above the line.
 */
#include "InspectorSeparatorView.h"

#include <QPainter>

#include <cmath>

namespace Moxary {

InspectorSeparatorView::InspectorSeparatorView(
    qreal topMargin, bool shouldDisplayLine, ColorRef color, qreal horizontalMargin, QWidget* parent)
    : QWidget(parent)
    , m_topMargin(topMargin)
    , m_shouldDisplayLine(shouldDisplayLine)
    , m_color(std::move(color))
    , m_horizontalMargin(horizontalMargin)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize InspectorSeparatorView::sizeHint() const
{
    return { 0, int(std::ceil(m_topMargin + 13)) };
}

QRectF InspectorSeparatorView::lineRect() const
{
    if (!m_shouldDisplayLine)
        return {};
    // Measured from the bottom edge: the space above the line grows with the top margin.
    const qreal fromBottom = std::floor((height() - m_topMargin) / 2);
    // With no top margin and a height of 13, fromBottom is floor(13 / 2) = 6, so the line covers y
    // 6 to 7. With a margin of 10 and a height of 23, fromBottom is still 6 and the line sits at y
    // 16.
    return { m_horizontalMargin, height() - fromBottom - 1, width() - 2 * m_horizontalMargin, 1 };
}

void InspectorSeparatorView::paintEvent(QPaintEvent*)
{
    const QRectF line = lineRect();
    // A view built with the line turned off gets an empty rect here and paints nothing.
    if (line.isEmpty())
        return;
    QPainter painter(this);
    painter.fillRect(line, m_color.resolve());
}

} // namespace Moxary
