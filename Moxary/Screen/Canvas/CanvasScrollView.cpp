/*
 * Implements the canvas. Layers are kept sorted by z order, and the document is centred or
 * scrolled at a magnification. Each viewport paint rebuilds the static-layer bitmap only when it
 * was invalidated, then copies the exposed bands and paints the overlays. Presses go first to
 * panning (another button, or space with the left button), then to the layers top-down; the layer
 * that takes a press grabs the following moves and release. Keys reach the canvas through an
 * application-wide filter, installed while the canvas is shown, and only while focus is not in a
 * text or list input.
 */
#include "CanvasScrollView.h"

#include <Moxary/Views/Kit/NamedColors.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

// These inputs use keys such as space themselves. A read-only QTextEdit that cannot be selected by
// keyboard leaves keys to the canvas, as a non-editable combo box does.
bool isTextOrListInput(const QWidget* widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly()
            || text->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard);
    if (qobject_cast<const QPlainTextEdit*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return false;
}

// Any button but the primary and secondary ones pans.
bool isOtherButton(Qt::MouseButton button)
{
    // NoButton is excluded so that an event with no triggering button never starts or ends a pan.
    return button != Qt::LeftButton && button != Qt::RightButton && button != Qt::NoButton;
}

// The device-independent modifiers of a wheel or mouse event, keypad flag left out.
Qt::KeyboardModifiers plainModifiers(Qt::KeyboardModifiers modifiers)
{
    // Masked so that the exact comparisons in the wheel case are not upset by keypad or other
    // extra flags.
    return modifiers
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

CanvasScrollView::CanvasScrollView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("canvasScrollView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Moves without a pressed button still reach the layers, for hover.
    viewport()->setMouseTracking(true);
    // Each paint covers the whole exposed region with the opaque cache copy, so nothing needs
    // clearing first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // A click moves focus from a text field to the viewport, which canvasOwnsKeys accepts, so keys
    // come back to the canvas.
    viewport()->setFocusPolicy(Qt::ClickFocus);
    m_wheelMagnifyEnd.setSingleShot(true);
    // A wheel magnification gesture ends 200 ms after its last step; each step restarts the timer.
    m_wheelMagnifyEnd.setInterval(200);
    connect(&m_wheelMagnifyEnd, &QTimer::timeout, this, [this] {
        if (!m_isMagnifyingUsingScrollWheel)
            return;
        m_isMagnifyingUsingScrollWheel = false;
        Q_EMIT wheelMagnifyEnded();
    });
}

CanvasScrollView::~CanvasScrollView()
{
    // The filter sits on the application, so it must come off even when the view is destroyed
    // while shown.
    if (m_isFilteringKeys)
        qApp->removeEventFilter(this);
    // Layers are not owned. Clearing their back pointer makes their later repaint calls and
    // destructors skip this canvas.
    for (auto* layer : m_layers)
        layer->m_canvas = nullptr;
}

void CanvasScrollView::addLayer(CanvasLayer* layer, int zOrder)
{
    // A null layer, or one already on this canvas, is ignored; a new z order needs removeLayer
    // first.
    if (!layer || std::find(m_layers.begin(), m_layers.end(), layer) != m_layers.end())
        return;
    // A layer belongs to at most one canvas.
    if (layer->m_canvas)
        layer->m_canvas->removeLayer(layer);
    layer->m_canvas = this;
    layer->m_zOrder = zOrder;
    // Equal z orders keep the order of adding.
    auto position = std::upper_bound(m_layers.begin(), m_layers.end(), zOrder,
        [](int z, const CanvasLayer* each) { return z < each->m_zOrder; });
    // m_layers stays ascending, painted bottom to top: with z orders 0, 10, 10, a new layer at 10
    // goes to index 3, after both.
    m_layers.insert(position, layer);
    invalidateStaticLayers();
}

void CanvasScrollView::removeLayer(CanvasLayer* layer)
{
    const auto found = std::find(m_layers.begin(), m_layers.end(), layer);
    if (found == m_layers.end())
        return;
    m_layers.erase(found);
    layer->m_canvas = nullptr;
    // A layer removed mid-drag receives no further moves or release.
    if (m_mouseGrabber == layer)
        m_mouseGrabber = nullptr;
    invalidateStaticLayers();
}

std::vector<CanvasLayer*> CanvasScrollView::layersTopDown() const
{
    // The topmost layer gets input first; hidden layers take none.
    std::vector<CanvasLayer*> result(m_layers.rbegin(), m_layers.rend());
    std::erase_if(result, [](const CanvasLayer* layer) { return layer->isHidden(); });
    return result;
}

void CanvasScrollView::setDocumentSize(const QSizeF& size)
{
    // NaN, infinite or negative sizes become 0, so the scroll ranges and centring never see them.
    const QSizeF sane(std::isfinite(size.width()) ? std::max(0.0, size.width()) : 0,
        std::isfinite(size.height()) ? std::max(0.0, size.height()) : 0);
    if (sane == m_documentSize)
        return;
    m_documentSize = sane;
    updateScrollBars();
    invalidateStaticLayers();
}

void CanvasScrollView::setMagnificationLimits(double minimum, double maximum)
{
    // Rejects NaN (every comparison fails), zero, negative and inverted limits; the current
    // magnification is then clamped into the new limits.
    if (!(minimum > 0) || !(maximum >= minimum))
        return;
    m_minimumMagnification = minimum;
    m_maximumMagnification = maximum;
    setMagnification(m_magnification);
}

void CanvasScrollView::setMagnification(double magnification, std::optional<QPointF> viewportAnchor)
{
    if (!std::isfinite(magnification))
        return;
    const double clamped
        = std::clamp(magnification, m_minimumMagnification, m_maximumMagnification);
    const QPointF anchor = viewportAnchor.value_or(QRectF(viewport()->rect()).center());
    // Taken with the old magnification and origin, before anything changes.
    const QPointF documentPoint = mapToDocument(anchor);
    const bool changed = clamped != m_magnification;
    m_magnification = clamped;
    updateScrollBars();
    // Keep the anchored document point under the anchor.
    const QPointF scaled = documentPoint * m_magnification;
    // At 2, document point (500, 300) under anchor (400, 300) scrolls to (600, 300), which maps it
    // back to 1000 − 600 = 400. Only a document larger than the viewport follows this; a smaller
    // one is centred, and the scroll bar clamps out-of-range values.
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(scaled.x() - anchor.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(scaled.y() - anchor.y())));
    // Invalidated even when the magnification is unchanged, since the scroll values may have
    // moved.
    invalidateStaticLayers();
    if (changed)
        Q_EMIT magnificationChanged(m_magnification);
}

void CanvasScrollView::magnifyToFit(const QRectF& documentRect)
{
    const QRectF rect = documentRect.normalized();
    if (rect.isEmpty())
        return;
    const QSizeF available = viewport()->size();
    // A viewport of 800×600 and a rect of 400×200 give min(2, 3) = 2; setMagnification then
    // applies the limits.
    const double magnification
        = std::min(available.width() / rect.width(), available.height() / rect.height());
    setMagnification(magnification);
    // Uses the clamped m_magnification, so the rect is centred at whatever the limits allowed: at
    // 2, the top-left becomes the centre minus (200, 150).
    scrollToDocumentPoint(
        rect.center() - QPointF(available.width(), available.height()) / (2 * m_magnification));
}

QPointF CanvasScrollView::documentOrigin() const
{
    const QSizeF scaled = m_documentSize * m_magnification;
    const QSize view = viewport()->size();
    // A 300-point-wide document at 2 is 600 pixels in an 800-pixel viewport, so x = 100. It is
    // rounded so that document edges fall on whole pixels; a larger document follows the negated
    // scroll value.
    const double x = scaled.width() < view.width() ? std::round((view.width() - scaled.width()) / 2)
                                                   : -horizontalScrollBar()->value();
    const double y = scaled.height() < view.height()
        ? std::round((view.height() - scaled.height()) / 2)
        : -verticalScrollBar()->value();
    return { x, y };
}

QTransform CanvasScrollView::documentToViewport() const
{
    const QPointF origin = documentOrigin();
    return QTransform(m_magnification, 0, 0, m_magnification, origin.x(), origin.y());
}

QPointF CanvasScrollView::mapToDocument(const QPointF& viewportPoint) const
{
    return (viewportPoint - documentOrigin()) / m_magnification;
}

QPointF CanvasScrollView::mapFromDocument(const QPointF& documentPoint) const
{
    return documentPoint * m_magnification + documentOrigin();
}

QRectF CanvasScrollView::visibleDocumentRect() const
{
    // When the document is centred, this rect reaches beyond the document on both sides.
    return QRectF(mapToDocument(QPointF(0, 0)),
        mapToDocument(QPointF(viewport()->width(), viewport()->height())));
}

void CanvasScrollView::scrollToDocumentPoint(const QPointF& documentPoint)
{
    // The scroll bars clamp to their range, so points near the far end stop short of the corner.
    horizontalScrollBar()->setValue(
        static_cast<int>(std::lround(documentPoint.x() * m_magnification)));
    verticalScrollBar()->setValue(
        static_cast<int>(std::lround(documentPoint.y() * m_magnification)));
}

void CanvasScrollView::updateScrollBars()
{
    const QSizeF scaled = m_documentSize * m_magnification;
    const QSize view = viewport()->size();
    // Scroll ranges are whole pixels; a document beyond the int range is clamped.
    const auto range = [](double length, int visible) {
        // 1000.4 pixels scaled into 800 gives ceil(200.4) = 201; a document no larger than the
        // viewport gives 0, so it does not scroll.
        return static_cast<int>(std::clamp(std::ceil(length - visible), 0.0, 1e9));
    };
    horizontalScrollBar()->setRange(0, range(scaled.width(), view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, range(scaled.height(), view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
}

void CanvasScrollView::setCanvasCursor(std::optional<QCursor> cursor)
{
    m_canvasCursor = std::move(cursor);
    updateCursor();
}

void CanvasScrollView::updateCursor()
{
    // Panning with a held button shows the closed hand, held space alone shows the open hand, then
    // comes the layers' cursor, else the default.
    if (m_isOtherMouseDown || (m_isSpaceBarDown && m_isMouseDown))
        viewport()->setCursor(Qt::ClosedHandCursor);
    else if (m_isSpaceBarDown)
        viewport()->setCursor(Qt::OpenHandCursor);
    else if (m_canvasCursor)
        viewport()->setCursor(*m_canvasCursor);
    else
        viewport()->unsetCursor();
}

void CanvasScrollView::setSpaceBarDown(bool isDown)
{
    if (m_isSpaceBarDown == isDown)
        return;
    m_isSpaceBarDown = isDown;
    updateCursor();
    // Releasing space ends a space pan, but not one held by another button.
    if (!isDown && m_isPanning && !m_isOtherMouseDown)
        setPanning(false);
    Q_EMIT spaceBarDownChanged(isDown);
}

void CanvasScrollView::setPanning(bool isPanning)
{
    if (m_isPanning == isPanning)
        return;
    m_isPanning = isPanning;
    if (isPanning)
        Q_EMIT panningStarted();
    else
        Q_EMIT panningEnded();
}

void CanvasScrollView::invalidateStaticLayers()
{
    // Only marks the cache. The rebuild waits for the next paint, so several invalidations in one
    // event cost one rebuild.
    m_isStaticCacheValid = false;
    viewport()->update();
}

CanvasPaintContext CanvasScrollView::paintContext() const
{
    return { documentToViewport(), m_magnification, visibleDocumentRect() };
}

void CanvasScrollView::paintViewport(const QRegion& exposed)
{
    const qreal ratio = viewport()->devicePixelRatioF();
    // The cache is in device pixels: a 400×300 viewport at ratio 2 gives 800×600.
    const QSize pixels = viewport()->size() * ratio;
    // One context serves both the static and the overlay painting of this frame.
    const CanvasPaintContext context = paintContext();
    // The cache takes the window's own pixel format, so that copying it is a plain copy of rows,
    // not a conversion blended in spans.
    QImage::Format format = QImage::Format_RGB32;
    // The premultiplied format is used only when the backing store paints into a QImage in that
    // format; otherwise the cache is RGB32.
    if (auto* store = window()->backingStore()) {
        if (const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
            image && image->format() == QImage::Format_ARGB32_Premultiplied)
            format = image->format();
    }
    if (!m_isStaticCacheValid || m_staticCache.size() != pixels
        || m_staticCache.format() != format) {
        // Reallocated only when the size or format changed; a plain invalidation repaints into the
        // same image.
        if (m_staticCache.size() != pixels || m_staticCache.format() != format)
            m_staticCache = QImage(pixels, format);
        m_staticCache.setDevicePixelRatio(ratio);
        // The static layers paint over the canvas background colour, which also fills every pixel
        // of the opaque cache.
        m_staticCache.fill(Colors::tertiaryBackgroundColor().resolve());
        QPainter painter(&m_staticCache);
        for (auto* layer : m_layers) {
            if (layer->isHidden())
                continue;
            painter.save();
            // Each static layer gets a fresh state in document coordinates, so one layer's painter
            // changes do not reach the next.
            painter.setTransform(context.documentToViewport);
            layer->paintStatic(painter, context);
            painter.restore();
        }
        m_isStaticCacheValid = true;
        ++m_staticPaintCount;
    }
    QPainter painter(viewport());
    // The cache is opaque: copied, not blended, and only where the viewport is exposed, so that a
    // hover, which exposes a few small rectangles, does not copy the whole viewport.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Bands of whole rows: where child widgets make the clip more than a rectangle, the raster
    // engine copies in spans and hands a tall copy to its worker threads, then waits for them.
    constexpr int bandRows = 64;
    // An exposed rectangle covering rows 0 to 149 copies as rows 0–63, 64–127 and 128–149.
    for (const QRect& rect : exposed.intersected(viewport()->rect())) {
        for (int top = rect.top(); top <= rect.bottom(); top += bandRows) {
            const QRect band(
                rect.left(), top, rect.width(), std::min(bandRows, rect.bottom() + 1 - top));
            // The source is the same band in cache pixels.
            const QRectF source(
                band.x() * ratio, band.y() * ratio, band.width() * ratio, band.height() * ratio);
            painter.drawImage(QRectF(band), m_staticCache, source);
        }
    }
    // Overlays blend over the copy in viewport coordinates, without the document transform, and
    // are antialiased.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    for (auto* layer : m_layers) {
        if (layer->isHidden())
            continue;
        painter.save();
        layer->paintOverlay(painter, context);
        painter.restore();
    }
}

void CanvasScrollView::magnifyWithWheel(QWheelEvent* event)
{
    // A wheel notch is 120; as the design tools' line-based delta it counts as 10 points.
    const QPoint pixels = event->pixelDelta();
    const double deltaY = !pixels.isNull() ? pixels.y() : event->angleDelta().y() / 12.0;
    // One notch changes the magnification by 10 × 0.01 = 0.1, a linear step rather than a factor;
    // a positive delta lowers it.
    const double step = deltaY * 0.01;
    // An empty document or a zero delta neither magnifies nor starts a gesture.
    if (m_documentSize.isEmpty() || step == 0)
        return;
    if (!m_isMagnifyingUsingScrollWheel) {
        m_isMagnifyingUsingScrollWheel = true;
        Q_EMIT wheelMagnifyStarted();
    }
    setMagnification(m_magnification - step, event->position());
    m_wheelMagnifyEnd.start();
}

bool CanvasScrollView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // Returning true keeps the base class from painting over the canvas.
        paintViewport(static_cast<QPaintEvent*>(event)->region());
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF point = mapToDocument(mouse->position());
        // Another button pans whatever the space bar or the layers would do.
        if (isOtherButton(mouse->button())) {
            m_isOtherMouseDown = true;
            m_lastPanPoint = mouse->position();
            setPanning(true);
            updateCursor();
            return true;
        }
        if (mouse->button() == Qt::LeftButton && m_isSpaceBarDown) {
            m_isMouseDown = true;
            m_lastPanPoint = mouse->position();
            updateCursor();
            setPanning(true);
            return true;
        }
        // No pan started: the first layer, from the top, that takes the press becomes the grabber.
        for (auto* layer : layersTopDown()) {
            if (layer->mousePress(mouse, point)) {
                m_mouseGrabber = layer;
                return true;
            }
        }
        // An unclaimed left press still counts as mouse down; clickedOutsideDocument fires only
        // outside the document rect, and an unclaimed right press does nothing.
        if (mouse->button() == Qt::LeftButton) {
            m_isMouseDown = true;
            updateCursor();
            if (!QRectF(QPointF(0, 0), m_documentSize).contains(point))
                Q_EMIT clickedOutsideDocument();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Dragging right by 30 pixels lowers the horizontal scroll value by 30, so the document
        // follows the pointer.
        if (m_isOtherMouseDown || (m_isPanning && m_isMouseDown)) {
            const QPointF delta = mouse->position() - m_lastPanPoint;
            m_lastPanPoint = mouse->position();
            horizontalScrollBar()->setValue(
                horizontalScrollBar()->value() - static_cast<int>(std::lround(delta.x())));
            verticalScrollBar()->setValue(
                verticalScrollBar()->value() - static_cast<int>(std::lround(delta.y())));
            return true;
        }
        const QPointF point = mapToDocument(mouse->position());
        // The grabber gets moves only while left or right is held; otherwise hover moves go
        // top-down until a layer takes one.
        if (m_mouseGrabber && (mouse->buttons() & (Qt::LeftButton | Qt::RightButton))) {
            m_mouseGrabber->mouseMove(mouse, point);
            return true;
        }
        for (auto* layer : layersTopDown()) {
            if (layer->mouseMove(mouse, point))
                break;
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF point = mapToDocument(mouse->position());
        if (isOtherButton(mouse->button())) {
            setPanning(false);
            m_isOtherMouseDown = false;
            updateCursor();
            return true;
        }
        if (mouse->button() == Qt::LeftButton && m_isMouseDown) {
            m_isMouseDown = false;
            updateCursor();
            if (m_isSpaceBarDown && m_isPanning) {
                setPanning(false);
                return true;
            }
        }
        // The grab ends on any button's release. A destroyed grabber reads as null through the
        // QPointer, so its release goes to the layers instead.
        if (auto grabber = m_mouseGrabber) {
            m_mouseGrabber = nullptr;
            grabber->mouseRelease(mouse, point);
            return true;
        }
        for (auto* layer : layersTopDown()) {
            if (layer->mouseRelease(mouse, point))
                break;
        }
        return true;
    }
    case QEvent::Leave:
        // Every visible layer hears the leave, not only the first, since none can take it.
        for (auto* layer : layersTopDown())
            layer->mouseLeave();
        return QAbstractScrollArea::viewportEvent(event);
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const auto modifiers = plainModifiers(wheel->modifiers());
        // Only Ctrl alone or Meta alone magnifies; any other combination scrolls as usual.
        if (modifiers == Qt::ControlModifier || modifiers == Qt::MetaModifier) {
            magnifyWithWheel(wheel);
            return true;
        }
        return QAbstractScrollArea::viewportEvent(event);
    }
    case QEvent::Resize:
        updateScrollBars();
        invalidateStaticLayers();
        return QAbstractScrollArea::viewportEvent(event);
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

void CanvasScrollView::scrollContentsBy(int, int)
{
    // A scroll moves the document origin, so the cached static layers no longer line up and are
    // rebuilt.
    invalidateStaticLayers();
}

void CanvasScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    invalidateStaticLayers();
}

void CanvasScrollView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (!m_isFilteringKeys) {
        // On the application, so that keys reach the canvas whichever widget of its window has
        // focus.
        qApp->installEventFilter(this);
        m_isFilteringKeys = true;
    }
}

void CanvasScrollView::hideEvent(QHideEvent* event)
{
    QAbstractScrollArea::hideEvent(event);
    if (m_isFilteringKeys) {
        qApp->removeEventFilter(this);
        m_isFilteringKeys = false;
    }
    // A hidden canvas never sees the space release, so the held state is dropped here.
    setSpaceBarDown(false);
}

bool CanvasScrollView::canvasOwnsKeys(QObject* target) const
{
    auto* widget = qobject_cast<QWidget*>(target);
    // Keys aimed at other windows are left alone.
    if (!widget || widget->window() != window())
        return false;
    return !isTextOrListInput(QApplication::focusWidget());
}

bool CanvasScrollView::handleKey(QKeyEvent* event)
{
    // With space disabled, space goes to the layers like any other key.
    if (event->key() == Qt::Key_Space && m_isSpaceBarEnabled) {
        // Holding space repeats presses and releases; only the real release ends the pan.
        if (event->type() == QEvent::KeyPress)
            setSpaceBarDown(true);
        else if (!event->isAutoRepeat())
            setSpaceBarDown(false);
        // Both press and release are consumed, so the focused widget never sees space.
        return true;
    }
    for (auto* layer : layersTopDown()) {
        if (layer->key(event))
            return true;
    }
    return false;
}

bool CanvasScrollView::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && canvasOwnsKeys(watched) && isVisible()) {
        // A key travels up the parents while nobody takes it; look at it once.
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == QApplication::focusWidget()
            || (!QApplication::focusWidget() && widget == window()))
            return handleKey(static_cast<QKeyEvent*>(event));
    }
    // Keys not handled here continue to their target.
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace Moxary
