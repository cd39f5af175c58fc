#include "FocusFieldStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace Moxary {

void FocusFieldStyle::paintBackground(QPainter& painter, const QRectF& bounds, const ColorRef& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color.resolve());
    painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.restore();
}

} // namespace Moxary
