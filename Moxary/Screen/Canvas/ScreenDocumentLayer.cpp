#include "ScreenDocumentLayer.h"

#include "CanvasScrollView.h"

#include <Moxary/Views/Kit/NamedColors.h>

#include <QPainter>

namespace Moxary {

ScreenDocumentLayer::ScreenDocumentLayer(double margin, QObject* parent)
    : CanvasLayer(parent)
    , m_margin(margin)
{
    setObjectName(QStringLiteral("screenDocumentLayer"));
}

void ScreenDocumentLayer::paintStatic(QPainter& painter, const CanvasPaintContext&)
{
    if (!canvas())
        return;
    const QRectF bounds(QPointF(0, 0), canvas()->documentSize());
    const QRectF outline = bounds.adjusted(m_margin - 1, m_margin - 1, 1 - m_margin, 1 - m_margin);
    if (outline.width() > 0 && outline.height() > 0)
        painter.fillRect(outline, Colors::separatorColor().resolve());
    const QRectF inner = bounds.adjusted(m_margin, m_margin, -m_margin, -m_margin);
    if (inner.width() > 0 && inner.height() > 0)
        painter.fillRect(inner, Colors::backgroundColor().resolve());
}

} // namespace Moxary
