/*
 * Gives canvas layers their default behaviour and their way back to the canvas. Every paint and
 * input hook does nothing or passes the event on, and each repaint request goes to the owning
 * CanvasScrollView only while one is set, so a layer that is not on a canvas can still call them.
 */
#include "CanvasLayer.h"

#include "CanvasScrollView.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace Moxary {

CanvasLayer::CanvasLayer(QObject* parent)
    : QObject(parent)
{ }

CanvasLayer::~CanvasLayer()
{
    // Leaving the canvas here keeps its layer list from holding a destroyed layer; removeLayer
    // also drops a mouse grab this layer held.
    if (m_canvas)
        m_canvas->removeLayer(this);
}

void CanvasLayer::setHidden(bool hidden)
{
    if (m_isHidden == hidden)
        return;
    m_isHidden = hidden;
    // Hiding changes what the cached static bitmap shows, so the cache is rebuilt, not just the
    // overlay.
    invalidateStatic();
}

void CanvasLayer::paintStatic(QPainter&, const CanvasPaintContext&)
{ }

void CanvasLayer::paintOverlay(QPainter&, const CanvasPaintContext&)
{ }

bool CanvasLayer::mousePress(QMouseEvent*, const QPointF&)
{
    return false;
}

bool CanvasLayer::mouseMove(QMouseEvent*, const QPointF&)
{
    return false;
}

bool CanvasLayer::mouseRelease(QMouseEvent*, const QPointF&)
{
    return false;
}

void CanvasLayer::mouseLeave()
{ }

bool CanvasLayer::key(QKeyEvent*)
{
    return false;
}

void CanvasLayer::update()
{
    if (m_canvas)
        m_canvas->viewport()->update();
}

void CanvasLayer::fillInBands(QPainter& painter, const QRectF& rect, const QColor& color)
{
    // Fewer rows than the raster engine splits, cut at whole rows so that antialiased edges of
    // neighbouring bands never meet inside a pixel.
    constexpr double bandRows = 64;
    const QTransform device = painter.deviceTransform();
    const QRectF pixels = device.mapRect(rect.normalized());
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // Fills at once when opaque, when sheared or rotated (above TxScale), on a bad ratio or
    // non-finite height, when at most 64 rows high (below the split), or when over 64 × 512 =
    // 32768 rows, which would take too many bands.
    if (color.alpha() == 255 || device.type() > QTransform::TxScale || !(ratio > 0)
        || !std::isfinite(pixels.height()) || pixels.height() <= bandRows
        || pixels.height() > bandRows * 512) {
        painter.fillRect(rect, color);
        return;
    }
    painter.save();
    // The bands are worked out in device pixels, so the world transform is dropped and each band
    // is divided by the ratio back to logical units.
    painter.setWorldTransform(QTransform());
    for (double top = pixels.top(); top < pixels.bottom();) {
        // Each band ends on a whole row: a fill from row 10.5 runs 10.5 to 74, then 74 to 138, and
        // so on, clipped at the bottom.
        const double bottom = std::min(pixels.bottom(), std::floor(top) + bandRows);
        painter.fillRect(QRectF(pixels.left() / ratio, top / ratio, pixels.width() / ratio,
                             (bottom - top) / ratio),
            color);
        top = bottom;
    }
    painter.restore();
}

void CanvasLayer::update(const QRegion& viewportRegion)
{
    if (m_canvas && !viewportRegion.isEmpty())
        m_canvas->viewport()->update(viewportRegion);
}

void CanvasLayer::invalidateStatic()
{
    if (m_canvas)
        m_canvas->invalidateStaticLayers();
}

} // namespace Moxary
