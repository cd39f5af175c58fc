/*
 * Builds the screen viewer's canvas by stacking four layers at fixed z values on the scroll view
 * and wiring its signals to the layers view. setSnapshot then sizes the document and points each
 * layer at the new snapshot. The ZOrder gaps leave room for links and notes above.
 */
#include "ScreenCanvasView.h"

#include "ScreenDocumentLayer.h"
#include "ScreenGridLayer.h"
#include "SnapshotImageLayer.h"
#include "SnapshotLayersView.h"

#include <Moxary/Screen/ScreenZoom.h>
#include <Quendle/Snapshot.h>

#include <cmath>

namespace Moxary {

ScreenCanvasView::ScreenCanvasView(QWidget* parent)
    : CanvasScrollView(parent)
    , m_documentLayer(new ScreenDocumentLayer(documentMargin, this))
    , m_imageLayer(new SnapshotImageLayer(this))
    , m_gridLayer(new ScreenGridLayer(this))
    , m_layersView(new SnapshotLayersView(nullptr, nullptr, this))
{
    setObjectName(QStringLiteral("screenCanvasView"));
    setMagnificationLimits(ScreenZoom::minimumMagnification, ScreenZoom::maximumMagnification);
    addLayer(m_documentLayer, documentZ);
    addLayer(m_imageLayer, imageZ);
    addLayer(m_gridLayer, gridZ);
    addLayer(m_layersView, layersZ);
    // The layers view is offset by the margin so that its coordinates line up with the image
    // placed at (80, 80).
    m_layersView->setMargins(documentMargin, documentMargin);
    connect(this, &CanvasScrollView::magnificationChanged, m_layersView,
        &SnapshotLayersView::setMagnification);
    connect(this, &CanvasScrollView::clickedOutsideDocument, m_layersView, [this] {
        m_layersView->setSelectedLayer(nullptr);
        m_layersView->highlightComponentLayers(std::nullopt);
    });
    // Panning owns the mouse while the space bar is held.
    connect(this, &CanvasScrollView::spaceBarDownChanged, m_layersView,
        [this](bool isDown) { m_layersView->setAllowsSelection(!isDown); });
}

ScreenCanvasView::~ScreenCanvasView()
{
    // The layers are children of this view; they leave the canvas before it goes.
    for (auto* layer : std::vector<CanvasLayer*>(layers()))
        removeLayer(layer);
}

QRectF ScreenCanvasView::snapshotRect() const
{
    // With no snapshot the rectangle is empty.
    if (!m_snapshot)
        return {};
    return QRectF(documentMargin, documentMargin, m_snapshot->size.width, m_snapshot->size.height);
}

void ScreenCanvasView::setSnapshot(
    std::shared_ptr<Quendle::Snapshot> snapshot, std::shared_ptr<Quendle::Barrel> barrel)
{
    m_snapshot = std::move(snapshot);
    QSizeF size;
    // Non-finite sides give an empty image area and negative ones clamp to 0. The document still
    // carries both margins: 160×160 when empty, and 535×972 for a 375×812 snapshot.
    if (m_snapshot && std::isfinite(m_snapshot->size.width)
        && std::isfinite(m_snapshot->size.height))
        size
            = QSizeF(std::max(0.0, m_snapshot->size.width), std::max(0.0, m_snapshot->size.height));
    setDocumentSize(size + QSizeF(2 * documentMargin, 2 * documentMargin));
    const QRectF rect(QPointF(documentMargin, documentMargin), size);
    m_imageLayer->setImageRect(rect);
    m_gridLayer->setGridRect(rect);
    m_gridLayer->setGrid(m_snapshot ? m_snapshot->grid() : nullptr);
    m_layersView->setBarrel(std::move(barrel));
    m_layersView->setSnapshot(m_snapshot);
    // Sets the current magnification directly rather than waiting for a change signal.
    m_layersView->setMagnification(magnification());
}

} // namespace Moxary
