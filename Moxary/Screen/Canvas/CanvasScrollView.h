#pragma once

#include "CanvasLayer.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QTimer>

#include <optional>
#include <vector>

namespace Moxary {

// The zoomable canvas under the screen viewer: a document of a given size in points, shown at a
// magnification, painted as z-ordered canvas layers in one raster viewport. It pans with the space
// bar held or with a middle-button drag, magnifies with the wheel under Ctrl (⌘) or Meta (the
// Control key) alone, and keeps a document smaller than the viewport centred.
class CanvasScrollView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit CanvasScrollView(QWidget* parent = nullptr);
    ~CanvasScrollView() override;

    // The canvas takes no ownership; a layer leaves the canvas when it is destroyed.
    void addLayer(CanvasLayer* layer, int zOrder);
    void removeLayer(CanvasLayer* layer);
    const std::vector<CanvasLayer*>& layers() const { return m_layers; }

    QSizeF documentSize() const { return m_documentSize; }
    void setDocumentSize(const QSizeF& size);

    double magnification() const { return m_magnification; }
    double minimumMagnification() const { return m_minimumMagnification; }
    double maximumMagnification() const { return m_maximumMagnification; }
    void setMagnificationLimits(double minimum, double maximum);
    // Clamped to the limits; the viewport point (its centre when none) keeps showing the same
    // document point.
    void setMagnification(
        double magnification, std::optional<QPointF> viewportAnchor = std::nullopt);
    // Magnifies so that the document rectangle fills the viewport, within the limits.
    void magnifyToFit(const QRectF& documentRect);

    QTransform documentToViewport() const;
    QPointF mapToDocument(const QPointF& viewportPoint) const;
    QPointF mapFromDocument(const QPointF& documentPoint) const;
    QRectF visibleDocumentRect() const;
    // Scrolls so that this document point is at the viewport's top-left corner (kept in range).
    void scrollToDocumentPoint(const QPointF& documentPoint);

    bool isSpaceBarEnabled() const { return m_isSpaceBarEnabled; }
    void setSpaceBarEnabled(bool enabled) { m_isSpaceBarEnabled = enabled; }
    bool isSpaceBarDown() const { return m_isSpaceBarDown; }
    bool isPanning() const { return m_isPanning; }
    bool isMagnifyingUsingScrollWheel() const { return m_isMagnifyingUsingScrollWheel; }

    // The cursor over the canvas when no panning cursor applies.
    void setCanvasCursor(std::optional<QCursor> cursor);

    void invalidateStaticLayers();
    // How often the static layers were painted; a hover never repaints them.
    int staticPaintCount() const { return m_staticPaintCount; }

Q_SIGNALS:
    void clickedOutsideDocument();
    void panningStarted();
    void panningEnded();
    void wheelMagnifyStarted();
    void wheelMagnifyEnded();
    void magnificationChanged(double magnification);
    void spaceBarDownChanged(bool isDown);

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintViewport(const QRegion& exposed);
    void updateScrollBars();
    QPointF documentOrigin() const;
    void setSpaceBarDown(bool isDown);
    void setPanning(bool isPanning);
    void updateCursor();
    bool handleKey(QKeyEvent* event);
    bool canvasOwnsKeys(QObject* target) const;
    void magnifyWithWheel(QWheelEvent* event);
    std::vector<CanvasLayer*> layersTopDown() const;
    CanvasPaintContext paintContext() const;

    std::vector<CanvasLayer*> m_layers;
    QSizeF m_documentSize;
    double m_magnification = 1;
    double m_minimumMagnification = 0.01;
    double m_maximumMagnification = 100;
    bool m_isSpaceBarEnabled = true;
    bool m_isSpaceBarDown = false;
    bool m_isMouseDown = false;
    bool m_isOtherMouseDown = false;
    bool m_isPanning = false;
    bool m_isMagnifyingUsingScrollWheel = false;
    bool m_isFilteringKeys = false;
    QPointF m_lastPanPoint;
    // The layer that took a press receives its moves and release.
    QPointer<CanvasLayer> m_mouseGrabber;
    std::optional<QCursor> m_canvasCursor;
    QTimer m_wheelMagnifyEnd;
    QImage m_staticCache;
    bool m_isStaticCacheValid = false;
    int m_staticPaintCount = 0;
};

} // namespace Moxary
