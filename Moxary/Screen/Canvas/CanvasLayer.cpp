#include "CanvasLayer.h"

#include "CanvasScrollView.h"

#include <QRegion>

namespace Moxary {

CanvasLayer::CanvasLayer(QObject* parent)
    : QObject(parent)
{ }

CanvasLayer::~CanvasLayer()
{
    if (m_canvas)
        m_canvas->removeLayer(this);
}

void CanvasLayer::setHidden(bool hidden)
{
    if (m_isHidden == hidden)
        return;
    m_isHidden = hidden;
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
