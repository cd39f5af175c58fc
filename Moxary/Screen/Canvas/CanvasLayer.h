#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QTransform>

class QKeyEvent;
class QMouseEvent;
class QColor;
class QPainter;
class QRegion;

namespace Moxary {

class CanvasScrollView;

// What a canvas layer paints with: the mapping from the document's points into the viewport, and
// the part of the document that shows.
struct CanvasPaintContext
{
    QTransform documentToViewport;
    double magnification = 1;
    QRectF visibleDocumentRect;
};

// One layer of a canvas, painted in z order into the canvas's single viewport. The static part
// (images, grid, component blocks) paints in document coordinates into a cached bitmap that is
// rebuilt only when the view scrolls, zooms or the layer asks for it; the overlay part paints in
// viewport coordinates on every frame, so hover and selection never repaint the image under them.
// Mouse events reach the topmost layer first; a layer that does not take one passes it down.
class CanvasLayer : public QObject
{
    Q_OBJECT

public:
    explicit CanvasLayer(QObject* parent = nullptr);
    ~CanvasLayer() override;

    CanvasScrollView* canvas() const { return m_canvas; }

    int zOrder() const { return m_zOrder; }
    bool isHidden() const { return m_isHidden; }
    void setHidden(bool hidden);

    // Fills a rectangle in bands of whole device rows. Qt's raster engine hands a blended fill of
    // about a hundred rows or more to its worker threads and waits for them: with dozens of such
    // fills a frame, the hand-overs cost more than the fills, and on a busy machine each one
    // waits for a core. Opaque fills, which are plain row fills, and rotated painters fill at once.
    static void fillInBands(QPainter& painter, const QRectF& rect, const QColor& color);

    virtual void paintStatic(QPainter& painter, const CanvasPaintContext& context);
    virtual void paintOverlay(QPainter& painter, const CanvasPaintContext& context);

    // Points are in document coordinates. True takes the event; false passes it on.
    virtual bool mousePress(QMouseEvent* event, const QPointF& point);
    virtual bool mouseMove(QMouseEvent* event, const QPointF& point);
    virtual bool mouseRelease(QMouseEvent* event, const QPointF& point);
    virtual void mouseLeave();
    // Key presses and releases of the canvas's window while no text is edited; true consumes.
    virtual bool key(QKeyEvent* event);

protected:
    // Repaints the overlay only.
    void update();
    // Repaints the overlay within this part of the viewport (in viewport pixels) only: the static
    // layers under it are copied from their cache, so the frame costs what changed.
    void update(const QRegion& viewportRegion);
    // Repaints the cached static layers too.
    void invalidateStatic();

private:
    friend class CanvasScrollView;

    CanvasScrollView* m_canvas = nullptr;
    int m_zOrder = 0;
    bool m_isHidden = false;
};

} // namespace Moxary
