#pragma once

#include "CanvasLayer.h"
#include "LayerComponentMap.h"
#include "LayerHitTester.h"
#include "Measurement.h"
#include "SnapshotLayersGeometry.h"

#include <Moxary/Controllers/Barrels/Barrel+InheritedValues.h>
#include <Moxary/Controllers/Screens/Layer+ComponentKind.h>

#include <QHash>
#include <QPointer>
#include <QRegion>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QMenu;

namespace Quendle {
class Barrel;
class Component;
class ConnectedComponent;
class Layer;
class Snapshot;
} // namespace Quendle

namespace Moxary {

// The transparent layer over a snapshot's image: it finds the layer under the pointer, keeps the
// hovered and the selected layer, and draws outlines, measurements, component blocks with their
// header tabs and the auto-layout overlays of the selection. Layer frames are in the design's
// points; geometry() maps them into the canvas document, where the snapshot lies inset by the
// margins. Lines, labels and header tabs are drawn in screen space, so they keep their size at
// every zoom. What the user does is told through the signals.
class SnapshotLayersView : public CanvasLayer
{
    Q_OBJECT

public:
    using ComponentInstances = std::vector<LayerComponentInstance>;
    using ConnectedComponents = std::unordered_map<Quendle::Identifier,
        std::vector<std::shared_ptr<Quendle::ConnectedComponent>>>;

    SnapshotLayersView(std::shared_ptr<Quendle::Snapshot> snapshot,
        std::shared_ptr<Quendle::Barrel> barrel, QObject* parent = nullptr);
    ~SnapshotLayersView() override;

    // --- Seams the owner fills; each has a plain default ---
    // Whether the signed-in user may inspect layers of the barrel (default: the member lookup).
    void setDeveloperAccess(std::function<bool(const Quendle::Barrel&)> access);
    // The components a layer may be an instance of (default: the barrel's own).
    void setComponentCandidates(
        std::function<ComponentCandidates(const Quendle::Layer&)> candidates);
    // The spacing tokens of a distance (default: none).
    void setSpacingTokenMatch(std::function<std::optional<SpacingLabel>(double distance)> match);
    void setRemFontSize(std::optional<double> size);
    // Asked when V is pressed while a variant button shows; true consumes the key.
    void setVariantShortcutHandler(std::function<bool()> handler);

    // --- State ---
    const std::shared_ptr<Quendle::Snapshot>& snapshot() const { return m_snapshot; }
    void setSnapshot(std::shared_ptr<Quendle::Snapshot> snapshot);
    const std::shared_ptr<Quendle::Barrel>& barrel() const { return m_barrel; }
    void setBarrel(std::shared_ptr<Quendle::Barrel> barrel);

    void setMargins(double horizontal, double vertical);
    double horizontalMargin() const { return m_geometry.horizontalMargin; }
    double verticalMargin() const { return m_geometry.verticalMargin; }
    void setMagnification(double magnification);
    double magnification() const { return m_geometry.magnification; }
    void setMagnificationOptions(MagnificationOptions options);
    // The mapping with the current margins, magnification and bounds.
    SnapshotLayersGeometry geometry() const;

    bool displaysLayers() const { return m_displaysLayers; }
    void setDisplaysLayers(bool displays);
    void setDisplaysComponentHeader(bool displays);
    void setDisplaysComponentVariantButton(bool displays);
    void setHighlightsComponentRealFrame(bool highlights);
    void setHighlightsSnapshotFrame(bool highlights);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    void setDisplaysLayersMenu(bool displays) { m_displaysLayersMenu = displays; }

    ComponentHighlightMode componentHighlightMode() const { return m_componentHighlightMode; }
    void setComponentHighlightMode(ComponentHighlightMode mode);

    const std::shared_ptr<Quendle::Layer>& selectedLayer() const { return m_selectedLayer; }
    void setSelectedLayer(std::shared_ptr<Quendle::Layer> layer);
    const std::shared_ptr<Quendle::Layer>& highlightedLayer() const { return m_highlightedLayer; }
    void setHighlightedLayer(std::shared_ptr<Quendle::Layer> layer);
    const std::optional<LayerComponentInstance>& componentLayer() const { return m_componentLayer; }

    void setPaddingHighlighted(bool highlighted);
    void setGapsHighlighted(bool highlighted);
    // The owner fills both maps together, then the view redraws.
    void setComponentLayers(LayerComponentMap componentLayersByLayerIdentifier,
        ConnectedComponents connectedComponentsByComponentIdentifier);
    const std::optional<ComponentInstances>& highlightedComponentLayers() const
    {
        return m_highlightedComponentLayers;
    }
    void setHighlightedComponentLayers(std::optional<ComponentInstances> instances);
    void setHighlightedComponentPropertyLayers(std::optional<LayerList> layers);

    std::optional<MouseLocation> mouseLocation() const { return m_mouseLocation; }
    bool isPercentageApplied() const { return m_isPercentageApplied; }
    const std::optional<std::vector<Quendle::Rect>>& parentFrames() const { return m_parentFrames; }
    std::optional<int> parentFrameIndex() const { return m_parentFrameIndex; }
    std::optional<QRectF> constraintRelatedFrame() const { return m_constraintRelatedFrame; }

    // Where the last paint put the header tabs and their buttons (layout coordinates).
    const std::vector<QRectF>& componentHeaderFrames() const { return m_componentHeaderFrames; }
    const std::vector<std::pair<ButtonKind, QRectF>>& buttonFrames() const
    {
        return m_buttonFrames;
    }
    std::optional<QRectF> parentHeaderFrame() const { return m_parentHeaderFrame; }
    std::optional<QRectF> displayedButtonFrame(const QRectF& button) const;

    // --- Hit-testing (points in document coordinates) ---
    LayerHitTester hitTester() const;
    LayerList layersAt(const QPointF& point) const;
    std::shared_ptr<Quendle::Layer> layerUnderPoint(
        const QPointF& point, bool cyclesBelowSelection);
    // The selection step of a click at a point (none: the pointer's last place).
    bool selectLayer(std::optional<QPointF> point);
    std::vector<LayerComponentInstance> componentLayersAt(const QPointF& point) const;
    // Highlights a component's instance layers (none: clears the highlight).
    void highlightComponentLayers(
        const std::optional<std::vector<Quendle::Identifier>>& layerIdentifiers);
    void deselectLayerIfScreenSized();
    // The layer menu's layers at a point, and the menu itself (popped up by the caller).
    LayerList menuLayers(const QPointF& point) const;
    QMenu* makeLayerMenu(const QPointF& point, QWidget* parent);

    // --- Canvas layer ---
    void paintStatic(QPainter& painter, const CanvasPaintContext& context) override;
    void paintOverlay(QPainter& painter, const CanvasPaintContext& context) override;
    bool mousePress(QMouseEvent* event, const QPointF& point) override;
    bool mouseMove(QMouseEvent* event, const QPointF& point) override;
    bool mouseRelease(QMouseEvent* event, const QPointF& point) override;
    void mouseLeave() override;
    bool key(QKeyEvent* event) override;

Q_SIGNALS:
    void layerSelected(const std::shared_ptr<Quendle::Layer>& layer);
    void layerDeselected();
    void componentHighlightCleared();
    void navigateButtonClicked(const std::shared_ptr<Quendle::Component>& component);
    void variantButtonClicked(const std::shared_ptr<Quendle::Component>& component);
    void connectedComponentButtonClicked(
        const std::shared_ptr<Quendle::Component>& component, bool isHighlighted);
    void downloadImageRequested(const std::shared_ptr<Quendle::Snapshot>& snapshot);

private:
    struct Pass;

    void redraw();
    void redrawAll();
    // Repaints what the pointer's layer and place decide: what the last frame drew for them and
    // what the current state draws.
    void redrawHover();
    // Those parts in viewport pixels: the hovered outline, the distances to the selection with
    // their labels and token bands, and the selection's size labels.
    QRegion hoverRegion() const;
    void paintOverlayParts(QPainter& painter, const CanvasPaintContext& context);
    QString spacingTokenName(double distance) const;
    QRectF labelBackground(const QTransform& transform, const SnapshotLayersGeometry& geometry,
        double value, double extent, const QString& tokenName, bool avoidsHeaders,
        const QPointF& anchor, Measurement::Axis axis) const;
    void selectedLayerDidChange(const std::shared_ptr<Quendle::Layer>& old);
    void updateConstraintRelatedFrame();
    void updateParentFrames();
    void setMouseLocation(std::optional<MouseLocation> location);
    bool mayInspect() const;
    std::optional<LayerComponentInstance> componentInstance(
        const std::shared_ptr<Quendle::Layer>& layer) const;
    std::shared_ptr<Quendle::Layer> screenLayer() const;
    std::optional<ButtonKind> pressedButtonKind() const;
    bool headerContains(const QPointF& point, bool firstOnly) const;
    Measurements::LabelFormat labelFormat() const;
    QColor componentColor(const LayerComponentInstance& instance) const;

    void drawComponentLayer(Pass& pass, const LayerComponentInstance& instance, bool isParent);
    void drawParentTab(Pass& pass, const Quendle::Layer& parent);
    void drawSelection(Pass& pass);
    void drawMeasurement(Pass& pass, const Measurement& measurement, bool isConstraint);
    void drawLabel(Pass& pass, double value, double extent, const QString& tokenName,
        bool avoidsHeaders, const QPointF& anchor, Measurement::Axis axis);

    std::shared_ptr<Quendle::Snapshot> m_snapshot;
    std::shared_ptr<Quendle::Barrel> m_barrel;
    std::function<bool(const Quendle::Barrel&)> m_developerAccess;
    std::function<ComponentCandidates(const Quendle::Layer&)> m_componentCandidates;
    std::function<std::optional<SpacingLabel>(double)> m_spacingTokenMatch;
    std::function<bool()> m_variantShortcutHandler;
    std::optional<double> m_remFontSize;

    SnapshotLayersGeometry m_geometry;
    bool m_displaysLayers = true;
    bool m_displaysComponentHeader = true;
    bool m_displaysComponentVariantButton = true;
    bool m_highlightsComponentRealFrame = false;
    bool m_allowsSelection = true;
    bool m_displaysLayersMenu = true;
    bool m_highlightsSnapshotFrame = false;
    ComponentHighlightMode m_componentHighlightMode = ComponentHighlightMode::hideAllComponents;
    std::shared_ptr<Quendle::Layer> m_selectedLayer;
    std::shared_ptr<Quendle::Layer> m_highlightedLayer;
    bool m_isPaddingHighlighted = false;
    bool m_areGapsHighlighted = false;
    LayerComponentMap m_componentLayersByLayerIdentifier;
    ConnectedComponents m_connectedComponentsByComponentIdentifier;
    std::optional<QRectF> m_constraintRelatedFrame;
    std::optional<LayerComponentInstance> m_componentLayer;
    std::optional<ComponentInstances> m_highlightedComponentLayers;
    std::optional<LayerList> m_highlightedComponentPropertyLayers;
    std::vector<QRectF> m_componentHeaderFrames;
    // The tabs of highlighted instances are drawn with the static layers; the selection's tabs
    // follow them in the lists of every frame.
    std::vector<QRectF> m_staticHeaderFrames;
    std::vector<std::pair<ButtonKind, QRectF>> m_staticButtonFrames;
    std::optional<QRectF> m_parentHeaderFrame;
    std::vector<std::pair<ButtonKind, QRectF>> m_buttonFrames;
    QRegion m_paintedHoverRegion;
    QHash<QString, double> m_titleWidths;
    std::optional<QPointF> m_mouseDownLocation;
    std::optional<QPointF> m_lastPointer;
    std::optional<MouseLocation> m_mouseLocation;
    bool m_isPercentageApplied = false;
    std::optional<std::vector<Quendle::Rect>> m_parentFrames;
    std::optional<int> m_parentFrameIndex;
    bool m_isOptionDown = false;
    // The screen layer of the current snapshot, made once, so that repeated hit tests compare it
    // by identity.
    // The hit frames of the flattened layers for the snapshot and geometry they were made with:
    // the pointer's every move tests them all.
    mutable std::shared_ptr<const std::vector<QRectF>> m_hitFrames;
    mutable std::optional<SnapshotLayersGeometry> m_hitFramesGeometry;
    mutable std::shared_ptr<Quendle::Layer> m_screenLayer;
    mutable const Quendle::Snapshot* m_screenLayerSnapshot = nullptr;
};

} // namespace Moxary
