/*
 * Paints the layout grid over the snapshot: the setters store the grid or its rectangle and
 * invalidate the static layer. paintStatic builds frames in grid-local coordinates, then shifts
 * the painter onto the rectangle.
 */
#include "ScreenGridLayer.h"

#include "ScreenGridGeometry.h"

#include <QPainter>

namespace Moxary {

ScreenGridLayer::ScreenGridLayer(QObject* parent)
    : CanvasLayer(parent)
{
    setObjectName(QStringLiteral("screenGridLayer"));
}

void ScreenGridLayer::setGrid(std::shared_ptr<Quendle::Grid> grid)
{
    m_grid = std::move(grid);
    invalidateStatic();
}

void ScreenGridLayer::setGridRect(const QRectF& rect)
{
    m_gridRect = rect;
    invalidateStatic();
}

void ScreenGridLayer::paintStatic(QPainter& painter, const CanvasPaintContext&)
{
    if (!m_grid || m_gridRect.isEmpty())
        return;
    const QRectF bounds(QPointF(0, 0), m_gridRect.size());
    const auto columns = ScreenGridGeometry::columnFrames(*m_grid, bounds);
    const auto rows = ScreenGridGeometry::rowFrames(*m_grid, bounds);
    painter.translate(m_gridRect.topLeft());
    // The clip is widened by one so that the last right and bottom edges, which lie exactly on the
    // bounds, still draw.
    painter.setClipRect(bounds.adjusted(0, 0, 1, 1));
    if (ScreenGridGeometry::drawsLines(*m_grid)) {
        QPen pen(QColor::fromRgbF(0, 1, 1, 0.7), 1);
        // Cosmetic keeps lines one device pixel wide at any magnification.
        pen.setCosmetic(true);
        painter.setPen(pen);
        const auto lines = ScreenGridGeometry::lines(columns, rows);
        for (const auto& line : lines.vertical)
            painter.drawLine(line);
        for (const auto& line : lines.horizontal)
            painter.drawLine(line);
        return;
    }
    const QColor block(238, 103, 35, 77);
    for (const auto& column : columns)
        painter.fillRect(column, block);
    for (const auto& row : rows)
        painter.fillRect(row, block);
}

} // namespace Moxary
