#include "OpaqueView.h"

#include <QPaintEvent>
#include <QPainter>

namespace Moxary {

OpaqueView::OpaqueView(ColorRef color, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OpaqueView::setColor(ColorRef color)
{
    m_color = std::move(color);
    update();
}

void OpaqueView::paintEvent(QPaintEvent* event)
{
    QColor color = m_color.resolve();
    // An opaque view must cover everything under it, whatever alpha its colour has.
    color.setAlpha(255);
    QPainter(this).fillRect(event->rect(), color);
}

} // namespace Moxary
