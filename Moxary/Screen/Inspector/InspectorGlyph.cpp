#include "InspectorGlyph.h"

#include <QPainter>

namespace Moxary {

QPixmap paintedGlyph(qreal size, const std::function<void(QPainter&)>& draw)
{
    const qreal ratio = 2;
    QPixmap pixmap(QSize(qRound(size * ratio), qRound(size * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

} // namespace Moxary
