/*
 * Draws the layers overlay on top of a snapshot on the canvas, and turns pointer and key events
 * into selection, hover and header-button signals. Each state setter records what to show and
 * picks one of three repaints: redrawAll reruns the static pass, redraw repaints the overlay, and
 * redrawHover repaints only the hover region. paintStatic draws component highlight blocks and
 * highlighted instances' tabs together with the image. paintOverlay draws the hover, the
 * selection, its measurements and its labels, and records header and button frames in layout
 * coordinates for the mouse handlers to test. Hit testing goes through a LayerHitTester whose
 * per-layer frames are cached until the geometry changes.
 */
#include "SnapshotLayersView.h"

#include "CanvasScrollView.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+MemberLookup.h>
#include <Moxary/Controllers/Organizations/Snapshot+Queries.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/Barrel.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Layer.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Moxary {

namespace {

// Height in screen points of a component or parent tab, which sits directly on its layer's top
// edge.
constexpr double headerHeight = 14;
// Tabs never grow wider than this; longer titles are elided to fit.
constexpr double headerMaximumWidth = 240;

QColor measurementColor()
{
    // The colour of the selection outline, its guides, its distance lines and its label text.
    return QColor::fromRgbF(1, 1.0 / 3, 0, 1);
}

QColor withAlpha(QColor color, double alpha)
{
    // Takes the colour by value, so only the returned copy gets the new opacity and the caller's
    // colour is untouched.
    color.setAlphaF(alpha);
    return color;
}

QColor mediumGrey()
{
    return QColor(151, 145, 151);
}

QColor hoverColor()
{
    return Colors::controlAccent().resolve();
}

QRectF toQRect(const Quendle::Rect& rect)
{
    // Copies origin and size as they are; a negative size stays negative, and hoverRegion
    // normalises such rectangles before using them.
    return QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

bool isFinite(const QRectF& rect)
{
    // Callers skip a rectangle that fails this test instead of drawing it or adding it to a
    // repaint region.
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

// Fonts and their metrics are made once: a frame may lay out dozens of tabs and labels.
const QFont& headerFont()
{
    static const QFont font = systemFont(10, QFont::Medium);
    return font;
}

const QFontMetricsF& headerMetrics()
{
    // Built from headerFont(), whose static is initialised by that call, before this one.
    static const QFontMetricsF metrics(headerFont());
    return metrics;
}

const QFont& labelFont()
{
    static const QFont font = systemFont(11, QFont::Bold);
    return font;
}

const QFontMetricsF& labelMetrics()
{
    static const QFontMetricsF metrics(labelFont());
    return metrics;
}

// Where a measurement's label is laid out: the middle of its line, in view coordinates.
QPointF measurementLabelAnchor(const QTransform& transform, const QPointF& screenStart,
    const QPointF& screenEnd, Measurement::Axis axis)
{
    // Screen points are mapped back into view coordinates, which is what labelBackground expects
    // before it maps the anchor forward again. The coordinate along the line is the midpoint
    // rounded up: a line from x 10 to x 15 gets its anchor at x 13, the ceiling of 12.5.
    const QTransform inverse = transform.inverted();
    const QPointF start = inverse.map(screenStart);
    const QPointF end = inverse.map(screenEnd);
    return axis == Measurement::Axis::horizontal
        ? QPointF(std::ceil((start.x() + end.x()) / 2), start.y())
        : QPointF(start.x(), std::ceil((start.y() + end.y()) / 2));
}

// A long dashed cosmetic line in pieces of whole dash periods: like a tall fill (see
// CanvasLayer::fillInBands), a line of many rows or dashes is handed to the raster engine's worker
// threads and waited for. Pieces meet in the middle of a gap and carry the pattern's offset on, so
// the line looks as one.
void drawDashedLineInPieces(QPainter& painter, const QPointF& from, const QPointF& to)
{
    // The caller's pen is read once; each piece below draws with a copy of it, and the original is
    // put back at the end.
    const QPen pen = painter.pen();
    const auto pattern = pen.dashPattern();
    // The period is the sum of the dash and gap lengths: for the pattern {2, 5} it is 7.
    double period = 0;
    for (double dash : pattern)
        period += dash;
    const double length = QLineF(from, to).length();
    constexpr double pieceLength = 64;
    // Each piece holds as many whole periods as fit in 64. With period 7 that is 9 periods, a step
    // of 63, so every cut falls at the same place in the pattern.
    const double step = period > 0 ? period * std::floor(pieceLength / period) : 0;
    // Draws one plain line whenever piecing would not reproduce it: wide or non-cosmetic pens,
    // solid pens, lines of 64 or less, non-finite lengths, and device transforms beyond a
    // translation, under which lengths measured here would not be device pixels.
    if (!pen.isCosmetic() || pen.widthF() > 1 || pattern.size() < 2 || !(step > 0)
        || !(length > pieceLength) || !std::isfinite(length)
        || painter.deviceTransform().type() > QTransform::TxTranslate) {
        painter.drawLine(from, to);
        return;
    }
    // Only the part over the device is cut, so a line across a deeply magnified document costs
    // what shows: a piece off the device draws nothing, and each piece carries its own offset.
    const QPointF direction = (to - from) / length;
    // first and last bound the stretch to draw, as distances from `from` along the line; with no
    // device they span the whole line.
    double first = 0;
    double last = length;
    if (painter.device()) {
        // The device rectangle is grown by one period on each side, so a dash crossing the device
        // edge still lies within the stretch that is drawn.
        const QRectF area = QRectF(0, 0, painter.device()->width(), painter.device()->height())
                                .adjusted(-period, -period, period, period);
        // Slab clipping on one axis: narrows [first, last] to the distances at which the line lies
        // between low and high. A line parallel to the axis is either wholly inside the slab or
        // wholly outside it, and the return value reports which.
        auto clip = [&](double origin, double along, double low, double high) {
            if (along == 0)
                return origin >= low && origin <= high;
            const double a = (low - origin) / along;
            const double b = (high - origin) / along;
            first = std::max(first, std::min(a, b));
            last = std::min(last, std::max(a, b));
            return true;
        };
        // Nothing is drawn when the line misses the grown device on either axis, or when the two
        // slabs leave no overlap.
        if (!clip(from.x(), direction.x(), area.left(), area.right())
            || !clip(from.y(), direction.y(), area.top(), area.bottom()) || !(first < last))
            return;
    }
    // Where the pattern is in the middle of its first gap.
    const double joint = std::fmod(
        std::fmod(pattern[0] + pattern[1] / 2 - pen.dashOffset(), period) + period, period);
    // With the pattern {2, 5} and a dash offset of 0, the joint is 2 + 2.5 = 4.5. The double fmod
    // keeps it within [0, period) even when the dash offset is negative.
    double start = first;
    // The first cut is the first joint past `first`, and each later cut is one step on. With joint
    // 4.5, step 63 and first 100: floor((100 − 4.5) / 63) + 1 = 2, so the first cut falls at
    // 130.5.
    for (double end = joint + step * std::max(0.0, std::floor((first - joint) / step) + 1);
         start < last; end += step) {
        // The last piece stops at the end of the visible stretch instead of running on to a joint.
        end = std::min(end, last);
        QPen piece = pen;
        // Shifting the pattern by the piece's distance from `from` puts its dashes where a single
        // undivided line would have them.
        piece.setDashOffset(pen.dashOffset() + start);
        painter.setPen(piece);
        painter.drawLine(from + direction * start, from + direction * end);
        start = end;
    }
    // Each piece replaced the pen, so the caller's pen is restored.
    painter.setPen(pen);
}

// One wide and cosmetic, so lines stay one device pixel wide at any zoom; a dash list, when given,
// counts in multiples of that width.
QPen cosmeticPen(const QColor& color, std::vector<double> dashes = {})
{
    QPen pen(color, 1);
    pen.setCosmetic(true);
    if (!dashes.empty()) {
        QList<qreal> pattern(dashes.begin(), dashes.end());
        pen.setDashPattern(pattern);
    }
    return pen;
}

bool hasVariantProperties(const Quendle::Component& component)
{
    // A component has variants only when it has a variant with at least one property. Both the
    // variant button and the section-based tab title depend on this.
    return component.variant() && !component.variant()->properties().empty();
}

// Icons of the header buttons, drawn when the image catalogue has none of that name.
void drawButtonIcon(QPainter& painter, ButtonKind kind, const QRectF& rect)
{
    // Indexed by ButtonKind's value, so the order here must follow the enum: navigate, variant,
    // connectedComponent.
    static const char* const names[]
        = { "icLayerGoTo", "icVariantsSmall", "icConnectedComponentLink" };
    const QString name = QString::fromLatin1(names[static_cast<int>(kind)]);
    if (AppImages::contains(name)) {
        // The catalogue's pixmap is fetched at the icon's size and at the device's pixel ratio,
        // with white passed as its colour.
        painter.drawPixmap(rect.topLeft(),
            AppImages::pixmap(
                name, rect.size(), painter.device()->devicePixelRatioF(), ColorRef(Qt::white)));
        return;
    }
    // The fallback sets its own pen and brush, so they are saved and restored around it to leave
    // the caller's tab painting unaffected.
    painter.save();
    painter.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Inset by 2 on each side: a 10-point icon is drawn inside a 6-point square.
    const QRectF r = rect.adjusted(2, 2, -2, -2);
    switch (kind) {
    case ButtonKind::navigate:
        painter.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.top()));
        painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.right(), r.top()));
        painter.drawLine(QPointF(r.right(), r.top()), QPointF(r.right(), r.center().y()));
        break;
    case ButtonKind::variant: {
        QPolygonF diamond { QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
            QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y()) };
        painter.drawPolygon(diamond);
        break;
    }
    case ButtonKind::connectedComponent:
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("</>"));
        break;
    }
    painter.restore();
}

} // namespace

// The state of one drawing pass.
struct SnapshotLayersView::Pass
{
    // Pass only refers to the painter, so a Pass must not outlive the paint call that made it.
    QPainter& painter;
    // The document-to-viewport mapping. View rectangles from the geometry go through it into
    // screen coordinates, where tabs and labels are laid out at a fixed size.
    QTransform transform;
    SnapshotLayersGeometry geometry;
    // The snapshot-space frame under the pointer, if any; it is handed to the distance
    // measurements with the selection.
    std::optional<QRectF> hovered;
    // The size that percentages refer to: the snapshot's size, or the size of the enclosing frame
    // chosen with Alt. The static pass leaves it empty.
    QSizeF containerSize;
    std::vector<Measurement> constraints;
    std::vector<Measurement> distances;
    // Set once any distance, padding or gap measurement exists; while it stays false, the width
    // and height labels are drawn instead.
    bool hasMeasurements = false;

    QRectF screen(const QRectF& viewRect) const { return transform.mapRect(viewRect); }
    QPointF screen(const QPointF& viewPoint) const { return transform.map(viewPoint); }
};

SnapshotLayersView::SnapshotLayersView(std::shared_ptr<Quendle::Snapshot> snapshot,
    std::shared_ptr<Quendle::Barrel> barrel, QObject* parent)
    : CanvasLayer(parent)
    , m_snapshot(std::move(snapshot))
    , m_barrel(std::move(barrel))
{
    setObjectName(QStringLiteral("snapshotLayersView"));
}

SnapshotLayersView::~SnapshotLayersView() = default;

void SnapshotLayersView::setDeveloperAccess(std::function<bool(const Quendle::Barrel&)> access)
{
    // Replaces hasDeveloperAccess in mayInspect; an empty function brings the default back.
    m_developerAccess = std::move(access);
}

void SnapshotLayersView::setComponentCandidates(
    std::function<ComponentCandidates(const Quendle::Layer&)> candidates)
{
    // When set, it supplies a layer's candidates in place of every component of the barrel.
    m_componentCandidates = std::move(candidates);
}

void SnapshotLayersView::setSpacingTokenMatch(
    std::function<std::optional<SpacingLabel>(double)> match)
{
    m_spacingTokenMatch = std::move(match);
    redraw();
}

void SnapshotLayersView::setRemFontSize(std::optional<double> size)
{
    m_remFontSize = size;
    redraw();
}

void SnapshotLayersView::setVariantShortcutHandler(std::function<bool()> handler)
{
    // Consulted on V only while a variant button is laid out, and its result decides whether the
    // key is consumed.
    m_variantShortcutHandler = std::move(handler);
}

void SnapshotLayersView::redraw()
{
    // Repaints through update(); changes that affect what paintStatic draws go through redrawAll
    // instead.
    update();
}

void SnapshotLayersView::redrawAll()
{
    // invalidateStatic makes paintStatic run again, which is needed for component blocks and for
    // the tabs of highlighted instances.
    invalidateStatic();
}

void SnapshotLayersView::redrawHover()
{
    // Covers both where the hover was painted last and where it will be painted now, so the old
    // outline and labels are erased as the new ones are drawn.
    update(m_paintedHoverRegion.united(hoverRegion()));
}

QRegion SnapshotLayersView::hoverRegion() const
{
    const auto* view = canvas();
    // Without a canvas or a snapshot there is nothing to place, so the region is empty.
    if (!view || !m_snapshot)
        return {};
    const QRect viewportRect = view->viewport()->rect();
    // The enclosing frame of Alt measurements follows the pointer, tints a large area and changes
    // what the constraints measure against: it repaints everything.
    if (m_parentFrames)
        return viewportRect;
    const QTransform transform = view->documentToViewport();
    const auto g = geometry();
    // The snapshot's size also serves as the container size, as it does in drawSelection when no
    // enclosing frame is chosen; the Alt case has already returned the whole viewport above.
    const QRectF snapshotFrame(0, 0, m_snapshot->size.width, m_snapshot->size.height);
    const QSizeF snapshotSize = snapshotFrame.size();
    QRegion region;
    // A rectangle is normalised so that a negative size still covers its area. It is then grown by
    // the margin to take in ticks and antialiasing, rounded outwards to whole pixels and kept
    // within the viewport. Non-finite rectangles are dropped.
    auto add = [&](const QRectF& rect, double margin) {
        if (isFinite(rect))
            region += rect.normalized()
                          .adjusted(-margin, -margin, margin, margin)
                          .toAlignedRect()
                          .intersected(viewportRect);
    };
    // An outline as its four edges: a large hovered frame repaints only its border.
    auto addOutline = [&](const QRectF& rect) {
        constexpr double margin = 2;
        add(QRectF(rect.left(), rect.top(), rect.width(), 0), margin);
        add(QRectF(rect.left(), rect.bottom(), rect.width(), 0), margin);
        add(QRectF(rect.left(), rect.top(), 0, rect.height()), margin);
        add(QRectF(rect.right(), rect.top(), 0, rect.height()), margin);
    };

    // Mirrors paintOverlayParts: with no layers shown and no selection, only the snapshot outline
    // is drawn, and only on hover.
    if (!m_displaysLayers && !m_selectedLayer) {
        if (m_mouseLocation == MouseLocation::canvas)
            addOutline(transform.mapRect(g.viewRect(snapshotFrame)));
        return region;
    }
    // The hovered frame is picked exactly as paintOverlayParts picks it, so the region covers what
    // was drawn.
    std::optional<QRectF> hovered;
    if (m_highlightedLayer)
        hovered = toQRect(m_highlightedLayer->absoluteFrame());
    else if (m_highlightsSnapshotFrame && m_mouseLocation == MouseLocation::canvas
        && m_selectedLayer)
        hovered = snapshotFrame;
    if (hovered)
        addOutline(transform.mapRect(g.viewRect(*hovered)));
    if (!m_selectedLayer)
        return region;

    const QRectF sr = toQRect(m_selectedLayer->absoluteFrame());
    const QRectF v = g.viewRect(sr);
    if (!isFinite(v))
        return region;
    const MeasurementInputs inputs { sr, hovered, m_mouseLocation, snapshotSize, snapshotSize };
    // Each distance adds its token band, its line with 4 points of room for the end ticks, and its
    // label. The 144 cut-off for token bands is the one drawSelection uses.
    for (const auto& measurement : Measurements::distances(inputs, g)) {
        const double distance = std::abs(measurement.value);
        if (m_barrel && m_spacingTokenMatch && distance <= 144 && m_spacingTokenMatch(distance))
            add(transform.mapRect(Measurements::spacingTokenBand(measurement, g)), 1);
        const QPointF start = transform.map(measurement.start);
        const QPointF end = transform.map(measurement.end);
        // The line with its end ticks.
        add(QRectF(start, end), 4);
        add(labelBackground(transform, g, distance, measurement.extent, spacingTokenName(distance),
                false, measurementLabelAnchor(transform, start, end, measurement.axis),
                measurement.axis),
            2);
    }
    // The size labels show while no distance does.
    add(labelBackground(transform, g, sr.width(), snapshotSize.width(), {}, true,
            QPointF(std::ceil(v.left() + v.width() * 0.5), v.top()), Measurement::Axis::horizontal),
        2);
    // The height label is anchored at the middle of the right edge, as in drawSelection, and never
    // moves aside for headers.
    add(labelBackground(transform, g, sr.height(), snapshotSize.height(), {}, false,
            QPointF(v.right(), std::ceil(v.top() + v.height() * 0.5)), Measurement::Axis::vertical),
        2);
    return region;
}

SnapshotLayersGeometry SnapshotLayersView::geometry() const
{
    // Copies the stored margins, magnification and options, and takes bounds from the canvas's
    // current document size; without a canvas the stored bounds are kept.
    SnapshotLayersGeometry geometry = m_geometry;
    if (canvas())
        geometry.bounds = canvas()->documentSize();
    return geometry;
}

// --- State and what each change triggers ---

void SnapshotLayersView::setSnapshot(std::shared_ptr<Quendle::Snapshot> snapshot)
{
    // The hit-frame cache is dropped on any snapshot change, even one that keeps the same
    // identifier, since layer frames may differ.
    const auto old = std::exchange(m_snapshot, std::move(snapshot));
    m_hitFramesGeometry.reset();
    // Highlight blocks are drawn from the snapshot's layers, so they are redrawn even when the
    // same snapshot is set again.
    if (isHighlightMode(m_componentHighlightMode))
        redrawAll();
    if (!m_snapshot)
        return;
    // Setting a snapshot with the same identifier keeps the selection, the hover and the
    // highlighted instances; only a different identifier clears them.
    if (old && old->identifier == m_snapshot->identifier)
        return;
    setSelectedLayer(nullptr);
    setHighlightedLayer(nullptr);
    m_highlightedComponentLayers.reset();
    redrawAll();
}

void SnapshotLayersView::setBarrel(std::shared_ptr<Quendle::Barrel> barrel)
{
    // The same pointer means no change and no repaint.
    if (barrel == m_barrel)
        return;
    m_barrel = std::move(barrel);
    redrawAll();
}

void SnapshotLayersView::setMargins(double horizontal, double vertical)
{
    m_geometry.horizontalMargin = horizontal;
    m_geometry.verticalMargin = vertical;
    // Layers keep their frames, but not their places on the canvas: start afresh.
    setSelectedLayer(nullptr);
    setHighlightedLayer(nullptr);
    redrawAll();
}

void SnapshotLayersView::setMagnification(double magnification)
{
    // Zero, negative, NaN and infinite magnifications are ignored, so the geometry never divides
    // by them; an unchanged value skips the full repaint.
    if (!(magnification > 0) || !std::isfinite(magnification)
        || magnification == m_geometry.magnification)
        return;
    m_geometry.magnification = magnification;
    redrawAll();
}

void SnapshotLayersView::setMagnificationOptions(MagnificationOptions options)
{
    if (options == m_geometry.options)
        return;
    m_geometry.options = options;
    redrawAll();
}

void SnapshotLayersView::setDisplaysLayers(bool displays)
{
    // Tabs of highlighted instances are drawn with the static layers.
    if (std::exchange(m_displaysLayers, displays) != displays)
        redrawAll();
}

void SnapshotLayersView::setDisplaysComponentHeader(bool displays)
{
    // Tabs of highlighted instances are drawn with the static layers.
    if (std::exchange(m_displaysComponentHeader, displays) != displays)
        redrawAll();
}

void SnapshotLayersView::setDisplaysComponentVariantButton(bool displays)
{
    // Tabs of highlighted instances are drawn with the static layers.
    if (std::exchange(m_displaysComponentVariantButton, displays) != displays)
        redrawAll();
}

void SnapshotLayersView::setHighlightsComponentRealFrame(bool highlights)
{
    // Both this outline and the snapshot-frame outline are drawn in the overlay, so an overlay
    // repaint is enough.
    if (std::exchange(m_highlightsComponentRealFrame, highlights) != highlights)
        redraw();
}

void SnapshotLayersView::setHighlightsSnapshotFrame(bool highlights)
{
    if (std::exchange(m_highlightsSnapshotFrame, highlights) != highlights)
        redraw();
}

void SnapshotLayersView::setComponentHighlightMode(ComponentHighlightMode mode)
{
    if (mode == m_componentHighlightMode)
        return;
    // Entering any highlight mode clears the selection and the highlighted instances. paintStatic
    // draws component blocks only while no selected instance and no highlighted instances are
    // present.
    m_componentHighlightMode = mode;
    if (isHighlightMode(mode)) {
        setSelectedLayer(nullptr);
        setHighlightedLayer(nullptr);
        m_highlightedComponentLayers.reset();
    }
    redrawAll();
}

void SnapshotLayersView::setSelectedLayer(std::shared_ptr<Quendle::Layer> layer)
{
    // Selecting the layer that is already selected emits nothing and repaints nothing.
    if (layer == m_selectedLayer)
        return;
    const auto old = std::exchange(m_selectedLayer, std::move(layer));
    selectedLayerDidChange(old);
}

void SnapshotLayersView::selectedLayerDidChange(const std::shared_ptr<Quendle::Layer>&)
{
    // A new selection drops any highlighted instances and looks up its own component instance,
    // whose tab drawSelection draws.
    if (m_selectedLayer) {
        m_highlightedComponentLayers.reset();
        m_componentLayer = componentInstance(m_selectedLayer);
    } else {
        m_componentLayer.reset();
    }
    // The constraint frame and the Alt frames both depend on the selection, so they are worked out
    // again before the repaint.
    updateConstraintRelatedFrame();
    updateParentFrames();
    // The hover is redone from the last pointer position, since which layer lies under it depends
    // on the selection.
    setHighlightedLayer(m_lastPointer ? layerUnderPoint(*m_lastPointer, false) : nullptr);
    if (m_selectedLayer)
        Q_EMIT layerSelected(m_selectedLayer);
    else
        Q_EMIT layerDeselected();
    redrawAll();
}

void SnapshotLayersView::setHighlightedLayer(std::shared_ptr<Quendle::Layer> layer)
{
    if (layer == m_highlightedLayer)
        return;
    // The Alt frames depend on the hovered layer, so they are recomputed with it.
    m_highlightedLayer = std::move(layer);
    updateParentFrames();
    redrawHover();
}

void SnapshotLayersView::setPaddingHighlighted(bool highlighted)
{
    // No change check: every call repaints the overlay.
    m_isPaddingHighlighted = highlighted;
    redraw();
}

void SnapshotLayersView::setGapsHighlighted(bool highlighted)
{
    m_areGapsHighlighted = highlighted;
    redraw();
}

void SnapshotLayersView::setComponentLayers(LayerComponentMap componentLayersByLayerIdentifier,
    ConnectedComponents connectedComponentsByComponentIdentifier)
{
    m_componentLayersByLayerIdentifier = std::move(componentLayersByLayerIdentifier);
    m_connectedComponentsByComponentIdentifier
        = std::move(connectedComponentsByComponentIdentifier);
    redrawAll();
}

void SnapshotLayersView::setHighlightedComponentLayers(std::optional<ComponentInstances> instances)
{
    m_highlightedComponentLayers = std::move(instances);
    // Highlighted instances and a selection exclude each other. Setting instances clears the
    // selection, and selectedLayerDidChange clears the instances when a layer is selected.
    if (m_highlightedComponentLayers)
        setSelectedLayer(nullptr);
    redrawAll();
}

void SnapshotLayersView::setHighlightedComponentPropertyLayers(std::optional<LayerList> layers)
{
    m_highlightedComponentPropertyLayers = std::move(layers);
    redraw();
}

void SnapshotLayersView::updateConstraintRelatedFrame()
{
    // Reset first, so a selection without constraints leaves no stale frame behind.
    m_constraintRelatedFrame.reset();
    if (!m_selectedLayer || !m_selectedLayer->constraints()
        || !m_selectedLayer->constraints()->relatedLayerSourceIdentifier)
        return;
    const auto& related = *m_selectedLayer->constraints()->relatedLayerSourceIdentifier;
    // The related layer is looked up by source identifier among the flattened layers, and the
    // first match wins.
    if (m_snapshot && m_snapshot->flattenedLayers()) {
        for (const auto& layer : *m_snapshot->flattenedLayers()) {
            if (layer && layer->sourceIdentifier == related) {
                m_constraintRelatedFrame = toQRect(layer->absoluteFrame());
                return;
            }
        }
    }
    // When no layer matches, the constraint is measured against the whole snapshot frame.
    if (m_snapshot)
        m_constraintRelatedFrame = QRectF(0, 0, m_snapshot->size.width, m_snapshot->size.height);
}

void SnapshotLayersView::updateParentFrames()
{
    // Alt frames exist only while Alt alone is held and a layer is selected. Each new set starts
    // at index 0; when none is found, the index keeps its previous value.
    if (m_isOptionDown && m_snapshot && m_selectedLayer) {
        m_parentFrames
            = Moxary::parentFrames(*m_selectedLayer, m_highlightedLayer.get(), *m_snapshot);
        if (m_parentFrames)
            m_parentFrameIndex = 0;
        return;
    }
    m_parentFrames.reset();
}

void SnapshotLayersView::setMouseLocation(std::optional<MouseLocation> location)
{
    if (location == m_mouseLocation)
        return;
    m_mouseLocation = location;
    redrawHover();
}

bool SnapshotLayersView::mayInspect() const
{
    // Without a barrel there is no inspection, and layerUnderPoint hovers and selects nothing.
    if (!m_barrel)
        return false;
    // An injected access check takes precedence over hasDeveloperAccess.
    return m_developerAccess ? m_developerAccess(*m_barrel) : hasDeveloperAccess(*m_barrel);
}

std::optional<LayerComponentInstance> SnapshotLayersView::componentInstance(
    const std::shared_ptr<Quendle::Layer>& layer) const
{
    if (!layer)
        return std::nullopt;
    // Candidates come from the injected function when it is set. Otherwise they are every
    // component of the barrel, or none when there is no barrel.
    if (m_componentCandidates)
        return componentKind(layer, m_componentCandidates(*layer));
    return componentKind(layer, m_barrel ? allComponents(*m_barrel) : ComponentCandidates {});
}

std::shared_ptr<Quendle::Layer> SnapshotLayersView::screenLayer() const
{
    // The screen layer is cached per snapshot object, compared by address, and rebuilt only when
    // that address changes.
    if (m_screenLayerSnapshot != m_snapshot.get()) {
        m_screenLayer = LayerHitTester::makeScreenLayer(m_snapshot);
        m_screenLayerSnapshot = m_snapshot.get();
    }
    return m_screenLayer;
}

// --- Hit-testing ---

LayerHitTester SnapshotLayersView::hitTester() const
{
    const auto g = geometry();
    // Every geometry field is part of the cache key, so hit frames are rebuilt only when one of
    // them differs, and hover tests between zooms reuse them.
    const auto same = [](const SnapshotLayersGeometry& a, const SnapshotLayersGeometry& b) {
        return a.horizontalMargin == b.horizontalMargin && a.verticalMargin == b.verticalMargin
            && a.magnification == b.magnification && a.options == b.options && a.bounds == b.bounds;
    };
    if (!m_hitFramesGeometry || !same(*m_hitFramesGeometry, g)) {
        // A new vector replaces the old one rather than changing it, so a tester that still holds
        // the previous pointer keeps frames that agree with one another.
        m_hitFrames = std::make_shared<const std::vector<QRectF>>(
            LayerHitTester::hitFrames(m_snapshot.get(), g));
        m_hitFramesGeometry = g;
    }
    return LayerHitTester(m_snapshot.get(), g, screenLayer(), m_hitFrames);
}

LayerList SnapshotLayersView::layersAt(const QPointF& point) const
{
    return hitTester().layersAt(point);
}

std::shared_ptr<Quendle::Layer> SnapshotLayersView::layerUnderPoint(
    const QPointF& point, bool cyclesBelowSelection)
{
    // Without inspection rights nothing is hovered or selected, and the mouse location keeps its
    // previous value.
    if (!mayInspect())
        return nullptr;
    std::optional<QRectF> selectedRect;
    if (m_selectedLayer)
        selectedRect = geometry().viewRect(m_selectedLayer->absoluteFrame());
    // The mouse location is updated before the hit test, so the hover repaint sees the band or the
    // selection the pointer is in.
    setMouseLocation(geometry().mouseLocation(point, selectedRect));
    // Clicks pass true for cyclesBelowSelection and hovers pass false.
    return hitTester().layerUnder(point, m_selectedLayer, cyclesBelowSelection);
}

bool SnapshotLayersView::selectLayer(std::optional<QPointF> point)
{
    // A layer already highlighted by hover wins. Otherwise the layer under the given point is
    // used, or the one under the last pointer position when no point is given.
    auto candidate = m_highlightedLayer;
    if (!candidate && (point || m_lastPointer))
        candidate = layerUnderPoint(point.value_or(*m_lastPointer), true);
    if (candidate) {
        setSelectedLayer(candidate);
        return true;
    }
    // Without a point nothing more can be tested, and the function reports that no layer was
    // selected.
    if (!point)
        return false;
    const auto tester = hitTester();
    // A click that finds no layer and falls outside the current selection deselects it.
    if (m_selectedLayer && !tester.hits(*m_selectedLayer, *point)) {
        setSelectedLayer(nullptr);
        return false;
    }
    // A click outside every highlighted instance ends the highlight; a click inside one of them
    // keeps it.
    if (m_highlightedComponentLayers) {
        const bool keeps = std::any_of(m_highlightedComponentLayers->begin(),
            m_highlightedComponentLayers->end(),
            [&](const auto& instance) { return tester.hits(*instance.layer, *point); });
        if (!keeps) {
            m_highlightedComponentLayers.reset();
            redrawAll();
        }
    }
    return false;
}

std::vector<LayerComponentInstance> SnapshotLayersView::componentLayersAt(
    const QPointF& point) const
{
    std::vector<LayerComponentInstance> result;
    for (const auto& layer : layersAt(point)) {
        auto instance = componentInstance(layer);
        if (!instance)
            continue;
        // Virtual components without an identifier are skipped.
        const auto* virtualComponent = instance->componentKind.virtualComponent();
        if (virtualComponent && !virtualComponent->identifier)
            continue;
        // Instances of a component kind already kept are dropped, so the first one in layersAt's
        // order stands for its kind.
        if (std::none_of(result.begin(), result.end(),
                [&](const auto& kept) { return kept.componentKind == instance->componentKind; }))
            result.push_back(std::move(*instance));
    }
    return result;
}

void SnapshotLayersView::highlightComponentLayers(
    const std::optional<std::vector<Quendle::Identifier>>& layerIdentifiers)
{
    // A missing list clears the highlight and reports it. An empty list instead highlights
    // nothing, but setHighlightedComponentLayers still clears the selection.
    if (!layerIdentifiers) {
        m_highlightedComponentLayers.reset();
        redrawAll();
        Q_EMIT componentHighlightCleared();
        return;
    }
    // Without flattened layers the request is dropped and the current highlight stays.
    if (!m_snapshot || !m_snapshot->flattenedLayers())
        return;
    ComponentInstances instances;
    const std::unordered_set<Quendle::Identifier> wanted(
        layerIdentifiers->begin(), layerIdentifiers->end());
    // The layers of one snapshot share their candidates: looked up once, through an index.
    std::optional<ComponentCandidateIndex> candidates;
    for (const auto& layer : *m_snapshot->flattenedLayers()) {
        if (!layer || !wanted.contains(layer->identifier))
            continue;
        // Built lazily from the first matching layer, so nothing is looked up when no layer
        // matches. With an injected candidate function, that first layer's candidates serve every
        // other layer.
        if (!candidates) {
            candidates.emplace(m_componentCandidates
                    ? m_componentCandidates(*layer)
                    : (m_barrel ? allComponents(*m_barrel) : ComponentCandidates {}));
        }
        if (auto instance = componentKind(layer, *candidates))
            instances.push_back(std::move(*instance));
    }
    setHighlightedComponentLayers(std::move(instances));
}

void SnapshotLayersView::deselectLayerIfScreenSized()
{
    // Compares the layer's own frame size with the snapshot's size exactly; the layer's position
    // is not checked.
    if (m_selectedLayer && m_snapshot && m_selectedLayer->frame.size.width == m_snapshot->size.width
        && m_selectedLayer->frame.size.height == m_snapshot->size.height)
        setSelectedLayer(nullptr);
}

LayerList SnapshotLayersView::menuLayers(const QPointF& point) const
{
    return hitTester().menuLayers(point);
}

QMenu* SnapshotLayersView::makeLayerMenu(const QPointF& point, QWidget* parent)
{
    const auto entries = menuLayers(point);
    // No layers at the point means no menu, and the caller shows nothing.
    if (entries.empty())
        return nullptr;
    const auto hits = layersAt(point);
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("layerMenu"));
    menu->setTitle(QStringLiteral("Layer contextual menu"));
    menu->setToolTipsVisible(true);
    for (const auto& layer : entries) {
        // Depth counts ancestors through weak parent links, and each level indents the entry by
        // four spaces.
        int depth = 0;
        for (auto parentLayer = layer->parent.lock(); parentLayer;
             parentLayer = parentLayer->parent.lock())
            ++depth;
        // Names come from the design file: shown as they are, with no mnemonics.
        QString title = QString::fromStdString(layer->name);
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* action = menu->addAction(QString(depth * 4, QLatin1Char(' ')) + title);
        action->setCheckable(true);
        action->setChecked(layer == m_selectedLayer);
        // The entry whose source identifier is the snapshot's own is enabled, and so is each layer
        // actually hit at the point. The remaining entries are parents, listed for context and
        // disabled.
        const bool isScreen = m_snapshot && layer->sourceIdentifier == m_snapshot->identifier;
        const bool hasProperties = isScreen
            || std::any_of(hits.begin(), hits.end(),
                [&](const auto& hit) { return hit->identifier == layer->identifier; });
        action->setEnabled(hasProperties);
        if (!hasProperties)
            action->setToolTip(QStringLiteral("Parent layer without any properties"));
        // Actions hold weak references, so the menu never keeps layers alive; a layer that is gone
        // when an action fires is ignored.
        std::weak_ptr<Quendle::Layer> weak = layer;
        connect(action, &QAction::triggered, this, [this, weak] {
            if (auto chosen = weak.lock())
                setSelectedLayer(chosen);
        });
        connect(action, &QAction::hovered, this, [this, weak] {
            auto hovered = weak.lock();
            // Hovering the selected layer's entry clears the hover, so the selection is not also
            // outlined as hovered.
            setHighlightedLayer(hovered == m_selectedLayer ? nullptr : hovered);
        });
    }
    const auto version = m_snapshot ? m_snapshot->version() : nullptr;
    // The download entry appears only when the snapshot's version belongs to a Screen collection.
    if (version && std::dynamic_pointer_cast<Quendle::Screen>(version->collection())) {
        menu->addSeparator();
        auto* download = menu->addAction(QStringLiteral("Download Screen Image"));
        download->setObjectName(QStringLiteral("downloadScreenImage"));
        connect(download, &QAction::triggered, this, [this] {
            if (m_snapshot)
                Q_EMIT downloadImageRequested(m_snapshot);
        });
    }
    return menu;
}

// --- Header frames ---

std::optional<QRectF> SnapshotLayersView::displayedButtonFrame(const QRectF& button) const
{
    return geometry().displayedButtonFrame(button, m_componentHeaderFrames);
}

// With firstOnly, only the first recorded header is tested; mouseMove uses this, while presses
// test every header.
bool SnapshotLayersView::headerContains(const QPointF& point, bool firstOnly) const
{
    const auto g = geometry();
    for (const auto& header : m_componentHeaderFrames) {
        if (g.displayedHeaderFrame(header).contains(point))
            return true;
        if (firstOnly)
            break;
    }
    return false;
}

std::optional<ButtonKind> SnapshotLayersView::pressedButtonKind() const
{
    // Only while a press is under way; the press point decides, not the current pointer position.
    if (!m_mouseDownLocation)
        return std::nullopt;
    for (const auto& [kind, frame] : m_buttonFrames) {
        const auto displayed = displayedButtonFrame(frame);
        if (displayed && displayed->contains(*m_mouseDownLocation))
            return kind;
    }
    return std::nullopt;
}

// --- Events ---

bool SnapshotLayersView::mousePress(QMouseEvent* event, const QPointF& point)
{
    // Recorded before any early return, so later calls to selectLayer and to hover can fall back
    // on it.
    m_lastPointer = point;
    // The Control key (Meta here) turns a click into a right click, as on the design tools' home.
    const bool controlClick = event->button() == Qt::LeftButton
        && (event->modifiers()
               & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            == Qt::MetaModifier;
    const bool rightClick = event->button() == Qt::RightButton;
    // Presses pass through to the canvas when nothing is shown or when selection is turned off.
    if (!(m_displaysLayers || m_selectedLayer) || !m_allowsSelection)
        return false;
    if (rightClick && !m_displaysLayersMenu)
        return false;
    // Only left and right buttons are handled; any other button passes through.
    if (event->button() != Qt::LeftButton && !rightClick)
        return false;
    if (event->button() == Qt::LeftButton) {
        // The press point is kept for two uses: the release, which fires a button only when both
        // points lie inside it, and the drawing of the pressed button.
        m_mouseDownLocation = point;
        redraw();
    }
    // A press on any tab is consumed and selects no layer.
    if (headerContains(point, false)) {
        // The pressed button of a highlighted instance's tab is drawn with the static layers.
        if (!m_staticButtonFrames.empty())
            invalidateStatic();
        return true;
    }
    if (rightClick || controlClick) {
        if (auto* menu = makeLayerMenu(point, canvas() ? canvas()->viewport() : nullptr)) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(event->globalPosition().toPoint());
            Tracker::track(QStringLiteral("Displayed layer hierarchy"));
        }
        // The press counts as handled only when a layer lies under it, whether or not a menu
        // opened.
        return !layersAt(point).empty();
    }
    // A successful selection clears the hover, since the hovered layer has just become the
    // selection.
    if (selectLayer(point))
        setHighlightedLayer(nullptr);
    return !layersAt(point).empty();
}

bool SnapshotLayersView::mouseMove(QMouseEvent* event, const QPointF& point)
{
    m_lastPointer = point;
    // Alt held alone counts; Alt together with any other modifier counts as released.
    const bool optionDown
        = (event->modifiers()
              & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        == Qt::AltModifier;
    // Percentages follow Alt only on a change. The Alt frames are recomputed by
    // setHighlightedLayer when the hovered layer changes, or by key() on the Alt key itself.
    if (optionDown != m_isOptionDown) {
        m_isOptionDown = optionDown;
        m_isPercentageApplied = optionDown;
    }
    // Over the first tab the hover is cleared, so the layer beneath the tab does not light up.
    if (headerContains(point, true)) {
        setHighlightedLayer(nullptr);
        return false;
    }
    setHighlightedLayer(layerUnderPoint(point, false));
    return false;
}

bool SnapshotLayersView::mouseRelease(QMouseEvent*, const QPointF& point)
{
    // A release with no recorded press does nothing; presses that passed through record none.
    if (!m_mouseDownLocation)
        return false;
    // Buttons act on the selection's component, or else on the first highlighted instance's
    // component.
    std::shared_ptr<Quendle::Component> component;
    if (m_componentLayer)
        component = m_componentLayer->componentKind.component();
    else if (m_highlightedComponentLayers && !m_highlightedComponentLayers->empty())
        component = m_highlightedComponentLayers->front().componentKind.component();
    if (component) {
        for (const auto& [kind, frame] : m_buttonFrames) {
            const auto displayed = displayedButtonFrame(frame);
            // A button fires only when both the press and the release fall inside it, so dragging
            // off it cancels the click; at most one button fires.
            if (!displayed || !displayed->contains(point)
                || !displayed->contains(*m_mouseDownLocation))
                continue;
            switch (kind) {
            case ButtonKind::navigate:
                Q_EMIT navigateButtonClicked(component);
                break;
            case ButtonKind::variant:
                Q_EMIT variantButtonClicked(component);
                break;
            case ButtonKind::connectedComponent:
                // The second argument tells whether highlighted instances are shown.
                Q_EMIT connectedComponentButtonClicked(component,
                    m_highlightedComponentLayers && !m_highlightedComponentLayers->empty());
                break;
            }
            break;
        }
    }
    m_mouseDownLocation.reset();
    // The pressed look of a highlighted instance's button was painted in the static pass, so that
    // pass has to run again.
    if (!m_staticButtonFrames.empty())
        invalidateStatic();
    redraw();
    return false;
}

void SnapshotLayersView::mouseLeave()
{
    m_lastPointer.reset();
    setHighlightedLayer(nullptr);
    setMouseLocation(std::nullopt);
}

bool SnapshotLayersView::key(QKeyEvent* event)
{
    const auto modifiers = event->modifiers()
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // An Alt press starts Option mode when no other modifier is held; the reported modifiers may
    // or may not already include Alt. Percentages turn on for any Alt press, and both end on
    // release. The event is never consumed.
    if (event->key() == Qt::Key_Alt || event->key() == Qt::Key_AltGr) {
        m_isOptionDown = event->type() == QEvent::KeyPress
            && (modifiers == Qt::AltModifier || modifiers == Qt::NoModifier);
        m_isPercentageApplied = event->type() == QEvent::KeyPress;
        updateParentFrames();
        redraw();
        return false;
    }
    // From here on only key presses are handled.
    if (event->type() != QEvent::KeyPress)
        return false;
    if (event->key() == Qt::Key_Escape) {
        // Escape is consumed only when it clears a selection.
        if (!m_selectedLayer)
            return false;
        setSelectedLayer(nullptr);
        return true;
    }
    // V acts only while the last paint laid out a variant button; otherwise it passes through.
    const bool showsVariantButton = std::any_of(m_buttonFrames.begin(), m_buttonFrames.end(),
        [](const auto& entry) { return entry.first == ButtonKind::variant; });
    if (event->key() == Qt::Key_V && showsVariantButton)
        return m_variantShortcutHandler && m_variantShortcutHandler();
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)
        return false;
    if (modifiers != Qt::AltModifier)
        return false;
    // Alt with Up or Down cycles through the enclosing frames, wrapping at either end: Up moves to
    // the next index and Down to the previous. With 3 frames at index 0, Down gives (0 + 3 − 1) %
    // 3 = 2. When there are no frames or no index yet, they are worked out first instead.
    if (!m_parentFrames || !m_parentFrameIndex) {
        updateParentFrames();
    } else {
        const int count = static_cast<int>(m_parentFrames->size());
        m_parentFrameIndex = event->key() == Qt::Key_Down
            ? (*m_parentFrameIndex + count - 1) % count
            : (*m_parentFrameIndex + 1) % count;
    }
    redraw();
    return true;
}

// --- Drawing ---

QColor SnapshotLayersView::componentColor(const LayerComponentInstance& instance) const
{
    // Grey without a component, peach when its storybook connection is broken, green with at least
    // one connected component, blue otherwise. The order decides, so a broken connection wins over
    // connected components.
    const auto& component = instance.componentKind.component();
    if (!component)
        return mediumGrey();
    if (component->storybookConnectionStatus()
        == Quendle::Component::StorybookConnectionStatus::broken)
        return Colors::palettePeach();
    const auto connected = m_connectedComponentsByComponentIdentifier.find(component->identifier());
    if (connected != m_connectedComponentsByComponentIdentifier.end() && !connected->second.empty())
        return Colors::paletteGreen();
    return Colors::paletteCornflowerBlue();
}

void SnapshotLayersView::paintStatic(QPainter& painter, const CanvasPaintContext& context)
{
    // The static frames are rebuilt on every static pass, and paintOverlayParts starts its own
    // lists from them.
    m_staticHeaderFrames.clear();
    m_staticButtonFrames.clear();
    if (m_snapshot && (m_displaysLayers || m_selectedLayer) && m_highlightedComponentLayers
        && !m_highlightedComponentLayers->empty()) {
        // Highlighted instances change with the highlight, not with the pointer: they are drawn
        // with the image, tabs in screen space like the rest of the overlay.
        painter.save();
        // With the transform reset, every rectangle goes through pass.screen.
        painter.resetTransform();
        painter.setRenderHint(QPainter::Antialiasing);
        // No hover and an empty container size: the static pass draws no measurements.
        Pass pass { painter, context.documentToViewport, geometry(), std::nullopt, QSizeF(), {}, {},
            false };
        // drawComponentLayer records into m_componentHeaderFrames and m_buttonFrames. The first
        // swap hands it empty lists to fill; the second moves the results into the static lists
        // and gives the overlay its own lists back unchanged.
        std::swap(m_componentHeaderFrames, m_staticHeaderFrames);
        std::swap(m_buttonFrames, m_staticButtonFrames);
        m_componentHeaderFrames.clear();
        m_buttonFrames.clear();
        // Only what shows is drawn; a highlight may cover thousands of instances.
        const QRectF visible = context.visibleDocumentRect.adjusted(0, -headerHeight * 2, 0, 0);
        for (const auto& instance : *m_highlightedComponentLayers) {
            // Instances are culled by their view frame, which is in the same document coordinates
            // as the visible rectangle.
            if (instance.layer
                && pass.geometry.viewRect(instance.layer->absoluteFrame()).intersects(visible))
                drawComponentLayer(pass, instance, false);
        }
        std::swap(m_componentHeaderFrames, m_staticHeaderFrames);
        std::swap(m_buttonFrames, m_staticButtonFrames);
        painter.restore();
        return;
    }
    // Component blocks over the whole snapshot change only with the mode, the maps or the
    // selection's instance, so they are drawn with the image, not on every hover.
    if (!m_snapshot || m_componentLayer || !isHighlightMode(m_componentHighlightMode))
        return;
    if (!m_displaysLayers && !m_selectedLayer)
        return;
    const auto g = geometry();
    // Each coordinate's hash gets a different shift, so frames that hold the same values in
    // different coordinates tend to hash apart.
    struct RectHash
    {
        std::size_t operator()(const QRectF& r) const noexcept
        {
            return qHash(r.x()) ^ (qHash(r.y()) << 1) ^ (qHash(r.width()) << 2)
                ^ (qHash(r.height()) << 3);
        }
    };
    // Blocks are deduplicated by frame: several layers that map to the same instance frame draw it
    // once, so its translucent fill is not stacked.
    std::unordered_set<QRectF, RectHash> seen;
    const auto& flattened = m_snapshot->flattenedLayers().value_or(LayerList {});
    // A map made for this very snapshot is read by position, any other by identifier.
    const bool byPosition = m_componentLayersByLayerIdentifier.snapshot() == m_snapshot;
    for (std::size_t position = 0; position < flattened.size(); ++position) {
        const auto& layer = flattened[position];
        if (!layer)
            continue;
        const LayerComponentInstance* entry = byPosition
            ? m_componentLayersByLayerIdentifier.at(position)
            : m_componentLayersByLayerIdentifier.find(layer->identifier);
        if (!entry)
            continue;
        const QRectF frame = toQRect(entry->layer->absoluteFrame());
        if (!seen.insert(frame).second)
            continue;
        std::optional<QColor> color;
        const auto& component = entry->componentKind.component();
        const auto connected = component
            ? m_connectedComponentsByComponentIdentifier.find(component->identifier())
            : m_connectedComponentsByComponentIdentifier.end();
        const bool hasEntry = connected != m_connectedComponentsByComponentIdentifier.end();
        // Connected mode shows components that have connected components, in peach when the
        // connection is broken. Not-connected mode shows only components whose entry is empty, so
        // a component with no entry at all shows in neither mode.
        switch (m_componentHighlightMode) {
        case ComponentHighlightMode::highlightAllComponents:
            color = componentColor(*entry);
            break;
        case ComponentHighlightMode::highlightConnectedComponents:
            if (component && hasEntry && !connected->second.empty())
                color = component->storybookConnectionStatus()
                        == Quendle::Component::StorybookConnectionStatus::broken
                    ? Colors::palettePeach()
                    : Colors::paletteGreen();
            break;
        case ComponentHighlightMode::highlightNotConnectedComponents:
            if (component && hasEntry && connected->second.empty())
                color = Colors::paletteCornflowerBlue();
            break;
        case ComponentHighlightMode::hideAllComponents:
            break;
        }
        if (!color)
            continue;
        const QRectF rect = g.viewRect(frame);
        // The view rectangle and the visible rectangle are both in document coordinates, and the
        // painter's own transform maps the block onto the screen.
        if (!isFinite(rect) || !rect.intersects(context.visibleDocumentRect))
            continue;
        painter.setPen(cosmeticPen(*color));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        fillInBands(painter, rect, withAlpha(*color, 0.6));
    }
}

void SnapshotLayersView::paintOverlay(QPainter& painter, const CanvasPaintContext& context)
{
    paintOverlayParts(painter, context);
    // After the selection's tabs, which the size labels avoid.
    m_paintedHoverRegion = hoverRegion();
}

void SnapshotLayersView::paintOverlayParts(QPainter& painter, const CanvasPaintContext& context)
{
    // Starts from the static pass's tabs and buttons, so presses are tested against both;
    // drawComponentLayer then adds the selection's.
    m_componentHeaderFrames = m_staticHeaderFrames;
    m_buttonFrames = m_staticButtonFrames;
    if (!m_snapshot)
        return;
    // The container size starts as the snapshot's size; a chosen Alt frame replaces it below.
    Pass pass { painter, context.documentToViewport, geometry(), std::nullopt,
        QSizeF(m_snapshot->size.width, m_snapshot->size.height), {}, {}, false };
    const QRectF snapshotFrame(0, 0, m_snapshot->size.width, m_snapshot->size.height);
    const auto& g = pass.geometry;

    if (!m_displaysLayers && !m_selectedLayer) {
        if (m_mouseLocation == MouseLocation::canvas) {
            painter.setPen(cosmeticPen(hoverColor()));
            painter.drawRect(pass.screen(g.viewRect(snapshotFrame)));
        }
        return;
    }

    // The enclosing frame a measurement refers to, mapped like every other element.
    if (m_parentFrames && !m_parentFrames->empty() && m_parentFrameIndex && m_highlightedLayer
        && *m_parentFrameIndex >= 0
        && *m_parentFrameIndex < static_cast<int>(m_parentFrames->size())) {
        // Frames come in snapshot space. The chosen one is tinted, and its size becomes the
        // container size for percentages and distances.
        const QRectF frame = toQRect((*m_parentFrames)[*m_parentFrameIndex]);
        fillInBands(painter, pass.screen(g.viewRect(frame)),
            withAlpha(Colors::controlAccent().resolve(), 0.15));
        pass.containerSize = frame.size();
    }

    if (m_highlightedComponentPropertyLayers) {
        painter.setPen(cosmeticPen(Colors::paletteCornflowerBlue(), { 6, 6 }));
        painter.setBrush(Qt::NoBrush);
        for (const auto& layer : *m_highlightedComponentPropertyLayers) {
            // Property layers are outlined with dashes, half a pixel outside their frames.
            if (layer)
                painter.drawRect(
                    pass.screen(g.viewRect(layer->absoluteFrame())).adjusted(-0.5, -0.5, 0.5, 0.5));
        }
    }

    if (m_highlightedLayer) {
        pass.hovered = toQRect(m_highlightedLayer->absoluteFrame());
    } else if (m_highlightsSnapshotFrame && m_mouseLocation == MouseLocation::canvas
        && m_selectedLayer) {
        pass.hovered = snapshotFrame;
    }
    if (pass.hovered) {
        painter.setPen(cosmeticPen(hoverColor()));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(pass.screen(g.viewRect(*pass.hovered)));
    }

    // Only the first flattened layer is outlined, and only when it has a render frame; the outline
    // follows its layer frame.
    if (m_highlightsComponentRealFrame && m_snapshot->flattenedLayers()
        && !m_snapshot->flattenedLayers()->empty()) {
        const auto& first = m_snapshot->flattenedLayers()->front();
        if (first && first->absoluteRenderFrame()) {
            painter.setPen(cosmeticPen(Colors::paletteCornflowerBlue(), { 6, 6 }));
            painter.drawRect(pass.screen(g.viewRect(first->absoluteFrame())));
        }
    }

    if (m_selectedLayer)
        drawSelection(pass);
}

void SnapshotLayersView::drawComponentLayer(
    Pass& pass, const LayerComponentInstance& instance, bool isParent)
{
    auto& painter = pass.painter;
    const auto& g = pass.geometry;
    // A layer whose frame maps to non-finite values gets no outline, no tab and no recorded
    // frames.
    const QRectF lv = g.viewRect(instance.layer->absoluteFrame());
    if (!isFinite(lv))
        return;
    const QRectF ls = pass.screen(lv);
    const QColor color = componentColor(instance);
    const auto& component = instance.componentKind.component();

    painter.save();
    // When the layer has a render frame, that frame is outlined with dashes as well as the solid
    // outline of the layer frame.
    if (const auto render = instance.layer->absoluteRenderFrame()) {
        painter.setPen(cosmeticPen(color, { 6, 6 }));
        painter.drawRect(pass.screen(g.viewRect(*render)));
    }
    painter.setPen(cosmeticPen(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ls);
    // A parent instance is outlined but not filled.
    if (!isParent)
        fillInBands(painter, ls, withAlpha(color, 0.15));
    painter.restore();

    QString name;
    // The title is the virtual component's name, or, for a component with variant properties, the
    // name of the topmost section above it, or else the component's own name; with none of these
    // it stays empty.
    if (const auto* virtualComponent = instance.componentKind.virtualComponent()) {
        name = virtualComponent->name ? QString::fromStdString(*virtualComponent->name)
                                      : QStringLiteral("Untitled Component");
    } else if (component && hasVariantProperties(*component) && component->section()) {
        auto section = component->section();
        while (auto parentSection = section->parent())
            section = parentSection;
        name = QString::fromStdString(section->name());
    } else if (component) {
        name = QString::fromStdString(component->name());
    }
    const QString title = (isParent ? QStringLiteral("Parent: ") : QString()) + name;
    const QFont& font = headerFont();
    const QFontMetricsF& metrics = headerMetrics();
    // Titles are measured once: a highlight may lay out hundreds of tabs on every zoom step.
    auto measured = m_titleWidths.constFind(title);
    if (measured == m_titleWidths.cend()) {
        // The cache is emptied once it holds more than 4096 titles, so it cannot keep growing.
        if (m_titleWidths.size() > 4096)
            m_titleWidths.clear();
        measured = m_titleWidths.insert(title, metrics.horizontalAdvance(title));
    }
    const double titleWidth = *measured;

    const bool normal = instance.componentKind.isNormal() && component;
    // Icons fit the tab with their 2-point press margin, so a button lies wholly in its tab.
    constexpr double iconSize = 10;
    // parts counts the 3-point paddings: two around the title and one for each button. A normal
    // component with a variant button has 4.
    int parts = normal ? 3 : 2;
    const double navigateWidth = normal ? 5 + iconSize : 0;
    double variantWidth = 0;
    double connectedWidth = 0;
    if (normal && m_displaysComponentVariantButton && hasVariantProperties(*component)) {
        ++parts;
        variantWidth = 5 + iconSize;
    }
    if (normal) {
        const auto connected
            = m_connectedComponentsByComponentIdentifier.find(component->identifier());
        if (connected != m_connectedComponentsByComponentIdentifier.end()
            && !connected->second.empty()) {
            ++parts;
            connectedWidth = 5 + iconSize;
        }
    }
    const double slots = navigateWidth + variantWidth + connectedWidth;
    // A title 80 wide with navigate and variant buttons wants 80 + 3 × 4 + 15 + 15 = 122, which is
    // under the 240 cap.
    const double desired = std::min(std::ceil(titleWidth) + 3 * parts + slots, headerMaximumWidth);
    const double available = ls.width();
    // A frame at most 42 wide that cannot fit the full tab gets a compact tab of buttons and
    // paddings only, with no title. With two buttons that is 3 × 3 + 30 = 39. Otherwise the tab is
    // as wide as wanted or as the frame, whichever is less.
    const bool compact = available <= 42 && available < desired;
    const double tabWidth = compact ? 3 * (parts - 1) + slots : std::min(available, desired);
    // The tab sits on the frame's top edge in screen coordinates, so it is 14 high on screen at
    // any zoom.
    const QRectF tab(ls.left(), ls.top() - headerHeight, tabWidth, headerHeight);

    // Frames are recorded in layout coordinates, from which the displayed frames are worked out.
    const QTransform inverse = pass.transform.inverted();
    const bool keepsSize = g.options.testFlag(MagnificationOption::componentHeaders);
    // Without the componentHeaders option, the screen rectangle is mapped back through the
    // inverse. With it, the frame keeps its screen size and is placed from the layer's view
    // top-left, and displayedHeaderFrame then divides it by the magnification, keeping its bottom
    // on the layer's top edge.
    auto layout = [&](const QRectF& screenRect) {
        if (!keepsSize)
            return inverse.mapRect(screenRect);
        return QRectF(lv.left() + (screenRect.left() - tab.left()),
            lv.top() - headerHeight + (screenRect.top() - tab.top()), screenRect.width(),
            screenRect.height());
    };

    painter.save();
    painter.setPen(QPen(color, 1));
    painter.setBrush(color);
    painter.drawRoundedRect(tab, 1, 1);
    m_componentHeaderFrames.push_back(layout(tab));

    const double right = tab.right();
    const double iconY = tab.top() + (headerHeight - iconSize) / 2;
    // A button's hit frame is its icon grown by 2 on every side, 14 points square, so it fills the
    // tab's height.
    auto button = [&](ButtonKind kind, double x, std::optional<double> separatorX) {
        if (separatorX)
            painter.fillRect(QRectF(*separatorX, tab.top() + 3, 1, 8), QColor(255, 255, 255, 102));
        const QRectF icon(x, iconY, iconSize, iconSize);
        const QRectF frame = icon.adjusted(-2, -2, 2, 2);
        m_buttonFrames.emplace_back(kind, layout(frame));
        // The press is tested against the frames recorded so far in this pass, this one included,
        // so the pressed look follows the current layout.
        if (pressedButtonKind() == kind) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color.darker(125));
            painter.drawRoundedRect(frame, 1, 1);
        }
        drawButtonIcon(painter, kind, icon);
    };
    // Buttons are laid out from the right: connected nearest the edge, variant to its left,
    // navigate leftmost. With all three (45 points), navigate's icon starts 48 left of the right
    // edge.
    if (normal)
        button(ButtonKind::navigate, right - 3 - navigateWidth - variantWidth - connectedWidth,
            std::nullopt);
    if (connectedWidth > 0)
        button(
            ButtonKind::connectedComponent, right - 3 - iconSize, right - 3 - connectedWidth + 2);
    if (variantWidth > 0)
        button(ButtonKind::variant, right - 3 - connectedWidth - iconSize,
            right - 3 - connectedWidth - variantWidth + 2);
    if (!compact) {
        // What remains after the paddings and the buttons. It is clamped at zero below, so a
        // narrow tab draws an elided or empty title.
        const double textWidth = tabWidth - 3 * parts - slots;
        painter.setFont(font);
        painter.setPen(Colors::selectedLabelColor().resolve());
        const QRectF textRect(tab.left() + 3, tab.top(), std::max(0.0, textWidth), headerHeight);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
            metrics.elidedText(title, Qt::ElideRight, textRect.width()));
    }
    painter.restore();
}

void SnapshotLayersView::drawParentTab(Pass& pass, const Quendle::Layer& parent)
{
    auto& painter = pass.painter;
    const QRectF pv = pass.geometry.viewRect(parent.absoluteFrame());
    const QRectF ps = pass.screen(pv);
    painter.save();
    painter.setPen(cosmeticPen(Colors::palettePeach()));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ps);
    const QFont& font = headerFont();
    const QFontMetricsF& metrics = headerMetrics();
    const QString title = QStringLiteral("Parent");
    // The title's width plus 9 for padding, capped at 240 and at the parent's width on screen.
    const double width = std::min(
        ps.width(), std::min(std::ceil(metrics.horizontalAdvance(title)) + 9, headerMaximumWidth));
    const QRectF tab(ps.left(), ps.top() - headerHeight, width, headerHeight);
    painter.setPen(QPen(Colors::palettePeach(), 1));
    painter.setBrush(Colors::palettePeach());
    painter.drawRoundedRect(tab, 1, 1);
    // Mapped back through the inverse transform alone; unlike component tabs, it does not follow
    // the componentHeaders option.
    m_parentHeaderFrame = pass.transform.inverted().mapRect(tab);
    painter.setFont(font);
    painter.setPen(Colors::selectedLabelColor().resolve());
    painter.drawText(QRectF(tab.left() + 3, tab.top(), std::max(0.0, width - 9), headerHeight),
        Qt::AlignVCenter | Qt::AlignLeft,
        metrics.elidedText(title, Qt::ElideRight, std::max(0.0, width - 9)));
    painter.restore();
}

Measurements::LabelFormat SnapshotLayersView::labelFormat() const
{
    Measurements::LabelFormat format;
    format.percentage = m_isPercentageApplied;
    // The barrel's platform decides the unit: dp for Android, pt for iOS and macOS, px for web and
    // base. Without a known kind, the snapshot decides.
    if (m_barrel && m_barrel->kind) {
        switch (*m_barrel->kind) {
        case Quendle::Barrel::Kind::android:
            format.unit = QStringLiteral("dp");
            break;
        case Quendle::Barrel::Kind::iOS:
        case Quendle::Barrel::Kind::macOS:
            format.unit = QStringLiteral("pt");
            break;
        case Quendle::Barrel::Kind::web:
        case Quendle::Barrel::Kind::base:
            format.unit = QStringLiteral("px");
            break;
        }
    } else {
        format.unit = measurementUnit(m_snapshot.get());
    }
    const auto version = m_snapshot ? m_snapshot->version() : nullptr;
    const auto collection = version ? version->collection() : nullptr;
    // The density scale comes from the barrel of the snapshot's own collection, which need not be
    // m_barrel.
    if (const auto barrel = collection ? collection->barrel() : nullptr)
        format.densityScale = Measurements::usableDensityScale(barrel->densityScale);
    // rem values apply only while a barrel is set.
    if (m_barrel)
        format.remFontSize = m_remFontSize;
    return format;
}

void SnapshotLayersView::drawSelection(Pass& pass)
{
    auto& painter = pass.painter;
    const auto& g = pass.geometry;
    const auto& selected = *m_selectedLayer;
    const QRectF sr = toQRect(selected.absoluteFrame());
    const QRectF v = g.viewRect(sr);
    if (!isFinite(v))
        return;

    // Constraints are measured only once the related frame is known; updateConstraintRelatedFrame
    // keeps that frame in step with the selection.
    if (selected.constraints() && m_constraintRelatedFrame)
        pass.constraints = Measurements::constraints(
            *selected.constraints(), sr, *m_constraintRelatedFrame, pass.containerSize, g);
    const MeasurementInputs inputs { sr, pass.hovered, m_mouseLocation,
        QSizeF(m_snapshot->size.width, m_snapshot->size.height), pass.containerSize };
    pass.distances = Measurements::distances(inputs, g);
    pass.hasMeasurements = !pass.distances.empty();

    if (m_barrel && m_spacingTokenMatch) {
        for (const auto& measurement : pass.distances) {
            const double distance = std::abs(measurement.value);
            // Token bands are drawn only for distances up to 144, the same limit hoverRegion uses.
            if (distance > 144)
                continue;
            if (const auto match = m_spacingTokenMatch(distance))
                fillInBands(painter, pass.screen(Measurements::spacingTokenBand(measurement, g)),
                    withAlpha(match->color, 0.15));
        }
    }

    // Headers of the selection's component and of its auto-layout parent.
    const auto parent = selected.parent.lock();
    // Only a parent with an auto layout counts as a parent here.
    const bool parentCounts = parent && parent->layout();
    bool isParent = false;
    if (m_displaysComponentHeader && m_componentLayer) {
        // When that parent has the same absolute frame as the component instance's layer, the
        // component tab is titled "Parent: " and no separate parent tab is drawn.
        isParent
            = parentCounts && parent->absoluteFrame() == m_componentLayer->layer->absoluteFrame();
        drawComponentLayer(pass, *m_componentLayer, isParent);
    }
    if (!isParent && parentCounts)
        drawParentTab(pass, *parent);

    const QRectF vs = pass.screen(v);
    if (const auto& layout = selected.layout()) {
        painter.save();
        painter.setPen(cosmeticPen(measurementColor(), { 2, 5 }));
        // The layout's centre guides are mapped from view coordinates line by line.
        for (const auto& line : Measurements::centreGuides(*layout, v))
            painter.drawLine(pass.transform.map(line));
        painter.restore();
    }

    // Edge guides across the canvas.
    painter.save();
    painter.setPen(cosmeticPen(withAlpha(measurementColor(), 0.7), { 2, 5 }));
    // Each edge of the selection is extended across the document between the margins, drawn in
    // pieces so that long lines stay cheap.
    const double top = g.verticalMargin;
    const double bottom = g.bounds.height() - g.verticalMargin;
    const double left = g.horizontalMargin;
    const double rightEdge = g.bounds.width() - g.horizontalMargin;
    for (double x : { v.left(), v.right() })
        drawDashedLineInPieces(
            painter, pass.screen(QPointF(x, top)), pass.screen(QPointF(x, bottom)));
    for (double y : { v.top(), v.bottom() })
        drawDashedLineInPieces(
            painter, pass.screen(QPointF(left, y)), pass.screen(QPointF(rightEdge, y)));
    painter.restore();

    // An odd-even fill of the outer and inner rectangles paints only the padding band; the padding
    // measurements are added to the distances.
    if (m_isPaddingHighlighted && selected.layout()) {
        auto padding = Measurements::padding(*selected.layout(), v, g);
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addRect(vs);
        ring.addRect(pass.screen(padding.inner));
        painter.fillPath(ring, withAlpha(measurementColor(), 0.2));
        pass.hasMeasurements = pass.hasMeasurements || !padding.measurements.empty();
        pass.distances.insert(
            pass.distances.end(), padding.measurements.begin(), padding.measurements.end());
    }
    if (m_areGapsHighlighted && selected.layout()) {
        std::vector<QRectF> children;
        // The children's own frames are passed, not their absolute ones; the gaps are worked out
        // from them and from the selection's view rectangle.
        if (const auto* group = selected.group()) {
            for (const auto& child : group->layers) {
                if (child)
                    children.push_back(toQRect(child->frame));
            }
        }
        auto gaps = Measurements::gaps(*selected.layout(), children, v, g);
        for (const auto& band : gaps.bands)
            fillInBands(painter, pass.screen(band), withAlpha(Colors::paletteTurquoise(), 0.4));
        pass.hasMeasurements = pass.hasMeasurements || !gaps.measurements.empty();
        pass.distances.insert(
            pass.distances.end(), gaps.measurements.begin(), gaps.measurements.end());
    }

    painter.save();
    painter.setPen(cosmeticPen(measurementColor()));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(vs);
    painter.setBrush(Qt::white);
    for (const QPointF corner : { vs.topLeft(), vs.topRight(), vs.bottomRight(), vs.bottomLeft() })
        painter.drawEllipse(corner, 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(measurementColor());
    // Midpoint handles appear only on sides at least 60 view points long.
    if (v.width() >= 60) {
        painter.drawEllipse(QPointF(vs.center().x(), vs.top()), 1.5, 1.5);
        painter.drawEllipse(QPointF(vs.center().x(), vs.bottom()), 1.5, 1.5);
    }
    if (v.height() >= 60) {
        painter.drawEllipse(QPointF(vs.left(), vs.center().y()), 1.5, 1.5);
        painter.drawEllipse(QPointF(vs.right(), vs.center().y()), 1.5, 1.5);
    }
    painter.restore();

    // Constraints are drawn before distances, so a distance label lands on top where the two
    // overlap.
    for (const auto& measurement : pass.constraints)
        drawMeasurement(pass, measurement, true);
    for (const auto& measurement : pass.distances)
        drawMeasurement(pass, measurement, false);

    // The width label moves aside for the first recorded header, so it is not hidden behind the
    // tab.
    if (!pass.hasMeasurements) {
        drawLabel(pass, sr.width(), pass.containerSize.width(), {}, true,
            QPointF(std::ceil(v.left() + v.width() * 0.5), v.top()), Measurement::Axis::horizontal);
        drawLabel(pass, sr.height(), pass.containerSize.height(), {}, false,
            QPointF(v.right(), std::ceil(v.top() + v.height() * 0.5)), Measurement::Axis::vertical);
    }
}

void SnapshotLayersView::drawMeasurement(
    Pass& pass, const Measurement& measurement, bool isConstraint)
{
    auto& painter = pass.painter;
    QPointF start = pass.screen(measurement.start);
    QPointF end = pass.screen(measurement.end);
    const bool horizontal = measurement.axis == Measurement::Axis::horizontal;
    const QString tokenName = spacingTokenName(std::abs(measurement.value));
    painter.save();
    // Constraint lines are dotted and pulled in by 2 pixels at each end along their axis,
    // whichever way they run: a line from 10 to 50 becomes 12 to 48.
    if (isConstraint) {
        painter.setPen(cosmeticPen(measurementColor(), { 2, 5 }));
        double& from = horizontal ? start.rx() : start.ry();
        double& to = horizontal ? end.rx() : end.ry();
        if (to > from) {
            from += 2;
            to -= 2;
        } else {
            from -= 2;
            to += 2;
        }
        painter.drawLine(start, end);
    } else {
        painter.setPen(cosmeticPen(withAlpha(measurementColor(), 0.7)));
        painter.drawLine(start, end);
        // Distance lines get a 6-pixel tick across each end.
        for (const QPointF point : { end, start }) {
            if (horizontal)
                painter.drawLine(point - QPointF(0, 3), point + QPointF(0, 3));
            else
                painter.drawLine(point - QPointF(3, 0), point + QPointF(3, 0));
        }
    }
    painter.restore();
    // For constraints the anchor comes from the shortened ends.
    const QPointF anchor = measurementLabelAnchor(pass.transform, start, end, measurement.axis);
    drawLabel(pass, std::abs(measurement.value), measurement.extent, tokenName, false, anchor,
        measurement.axis);
}

QString SnapshotLayersView::spacingTokenName(double distance) const
{
    // Empty without a barrel or a match function, or when no token matches; unlike the token
    // bands, this has no 144 limit.
    if (m_barrel && m_spacingTokenMatch) {
        if (const auto match = m_spacingTokenMatch(distance))
            return match->text;
    }
    return {};
}

QRectF SnapshotLayersView::labelBackground(const QTransform& transform,
    const SnapshotLayersGeometry& geometry, double value, double extent, const QString& tokenName,
    bool avoidsHeaders, const QPointF& anchor, Measurement::Axis axis) const
{
    // Measures the same text drawLabel draws, so the rectangle hoverRegion repaints is the one the
    // label fills.
    const QString text = Measurements::labelText(value, extent, labelFormat());
    const QFontMetricsF& metrics = labelMetrics();
    double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    // A token name adds its own width, at most 150, then 12 for the divider gap and 1 more.
    if (!tokenName.isEmpty())
        width += std::min(metrics.horizontalAdvance(tokenName), 150.0) + 12 + 1;
    // Labels keep their size on screen; they sit right of a vertical line, above a horizontal one.
    const QPointF a = transform.map(anchor);
    QRectF background;
    // Horizontal example: a 30-wide text of height 14 anchored at (100, 50) gives a 38 × 18 box
    // starting at x 81, with its bottom at y 45, 5 above the anchor.
    if (axis == Measurement::Axis::vertical)
        background = QRectF(a.x() + 6, a.y() - (height + 4) / 2, width + 8, height + 4);
    else
        background
            = QRectF(a.x() - (width + 8) / 2, a.y() - 5 - (height + 4), width + 8, height + 4);
    // Only the first header is checked; a label that overlaps it moves up so that its bottom sits
    // 3 pixels above the header.
    if (avoidsHeaders && !m_componentHeaderFrames.empty()) {
        const QRectF header
            = transform.mapRect(geometry.displayedHeaderFrame(m_componentHeaderFrames.front()));
        if (header.intersects(background))
            background.moveBottom(header.top() - 3);
    }
    return background;
}

void SnapshotLayersView::drawLabel(Pass& pass, double value, double extent,
    const QString& tokenName, bool avoidsHeaders, const QPointF& anchor, Measurement::Axis axis)
{
    if (!m_snapshot)
        return;
    auto& painter = pass.painter;
    const QString text = Measurements::labelText(value, extent, labelFormat());
    const QFont& bold = labelFont();
    const QFontMetricsF& metrics = labelMetrics();
    const double textWidth = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    const double nameWidth
        = tokenName.isEmpty() ? 0 : std::min(metrics.horizontalAdvance(tokenName), 150.0);
    const QRectF background = labelBackground(
        pass.transform, pass.geometry, value, extent, tokenName, avoidsHeaders, anchor, axis);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.95));
    painter.drawRoundedRect(background, 2, 2);
    painter.setFont(bold);
    painter.setPen(measurementColor());
    // The content is inset by 4 and 2, matching the 8 and 4 that labelBackground added to the text
    // size.
    const QRectF content = background.adjusted(4, 2, -4, -2);
    if (!tokenName.isEmpty()) {
        painter.drawText(QRectF(content.left(), content.top(), nameWidth, height),
            Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(tokenName, Qt::ElideRight, nameWidth));
        // The divider sits 6 past the name and the value starts 13 past it, which fits the 12 + 1
        // that labelBackground reserves.
        painter.fillRect(QRectF(content.left() + nameWidth + 6, content.top() + 2, 1, height - 4),
            withAlpha(Colors::palettePeach(), 0.15));
        painter.drawText(
            QRectF(content.left() + nameWidth + 13, content.top(), textWidth + 1, height),
            Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
        painter.drawText(content, Qt::AlignCenter, text);
    }
    painter.restore();
}

} // namespace Moxary
