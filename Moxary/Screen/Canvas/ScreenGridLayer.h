#pragma once

#include "CanvasLayer.h"

#include <memory>

namespace Quendle {
class Grid;
}

namespace Moxary {

// The snapshot's layout grid over its image: lines when a gutter is zero, else tinted blocks.
class ScreenGridLayer : public CanvasLayer
{
    Q_OBJECT

public:
    explicit ScreenGridLayer(QObject* parent = nullptr);

    void setGrid(std::shared_ptr<Quendle::Grid> grid);
    const std::shared_ptr<Quendle::Grid>& grid() const { return m_grid; }
    void setGridRect(const QRectF& rect);

    void paintStatic(QPainter& painter, const CanvasPaintContext& context) override;

private:
    std::shared_ptr<Quendle::Grid> m_grid;
    QRectF m_gridRect;
};

} // namespace Moxary
