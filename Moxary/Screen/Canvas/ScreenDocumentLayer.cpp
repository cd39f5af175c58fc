/*
 * Paints the document's ground on the canvas: a background rectangle inset by the margin, framed
 * by a one-point separator ring just outside it. The canvas supplies the document size, and the
 * named colours are resolved on each paint.
 */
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
    // With margin 10 on a 100 by 80 document, outline is (9, 9, 82, 62) and inner is (10, 10, 80,
    // 60), so the ring is exactly one point wide on every side.
    const QRectF outline = bounds.adjusted(m_margin - 1, m_margin - 1, 1 - m_margin, 1 - m_margin);
    const QRectF inner = bounds.adjusted(m_margin, m_margin, -m_margin, -m_margin);
    const QColor separator = Colors::separatorColor().resolve();
    const QColor background = Colors::backgroundColor().resolve();
    const bool hasInner = inner.width() > 0 && inner.height() > 0;
    if (outline.width() > 0 && outline.height() > 0) {
        if (hasInner && background.alpha() == 255) {
            // An opaque document hides the separator under it: only its one-point ring is
            // blended, not a second layer over the whole document.
            painter.fillRect(QRectF(outline.left(), outline.top(), outline.width(), 1), separator);
            painter.fillRect(QRectF(outline.left(), inner.bottom(), outline.width(), 1), separator);
            fillInBands(painter, QRectF(outline.left(), inner.top(), 1, inner.height()), separator);
            fillInBands(painter, QRectF(inner.right(), inner.top(), 1, inner.height()), separator);
        } else {
            // A translucent background gets the separator over the whole outline, and the
            // background then blends over it inside; when inner is empty, only the separator
            // shows.
            painter.fillRect(outline, separator);
        }
    }
    if (hasInner)
        painter.fillRect(inner, background);
}

} // namespace Moxary
