#pragma once

#include <Moxary/Screen/Information/ScreenInformationViewController.h>
#include <Moxary/Screen/Inspector/ComponentSectionRequests.h>
#include <Moxary/Screen/Inspector/ScreenInspectorViewController.h>
#include <Moxary/Screen/ScreenPane.h>

#include <Quendle/AssetContent.h>

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class QStackedWidget;

namespace Quendle {
class Asset;
class Barrel;
class BarrelColor;
class BarrelTextStyle;
class Component;
class Layer;
class Project;
class Screen;
class Snapshot;
class Version;
} // namespace Quendle

namespace Moxary {

class LayerInspectorViewController;
class Route;
class ScreenHints;
class ScreenAssetsViewController;
class ScreenStack;
class ViewController;

// The right pane of the screen window: a stack of pages with the screen inspector (the invite
// hint over the screen information) at the bottom, the layer inspector pushed while a layer is selected and the assets tab opened from the
// information's "Assets" row. A new layer replaces the layer inspector instead of stacking a
// second; a new screen or version returns to the information. What concerns the canvas or the
// main window goes out through the signals.
class ScreenInspectorColumn : public QObject, public ScreenPane
{
    Q_OBJECT

public:
    struct Options
    {
        ScreenInformationViewController::Services information;
        std::shared_ptr<ScreenStack> screenStack;
        // The invitation popover of the screen inspector's "Share"; the members area makes it.
        decltype(ScreenInspectorViewController::Options::makeInviteViewController) makeInviteViewController;
        // What a finished asset download plays; the application asks the user's preference.
        std::function<void()> downloadFinishedSound;
        // Where an asset download is written; a folder dialog when empty.
        std::function<void(QWidget* window, QObject* context, std::function<void(const QString&)> picked)>
            pickExportDestination;
        // The help articles the layer inspector links to; our help centre's when empty.
        QUrl localConfigurationArticle;
        QUrl highlightComponentsArticle;
        // The user's hints ("ShowAllComponentsButton", "FlowLinks" in the layer inspector); the
        // window hands over its own store when none is given. None: no hint shows.
        std::shared_ptr<ScreenHints> hints;
    };

    ScreenInspectorColumn(std::shared_ptr<Quendle::Project> project, Options options = {},
        QObject* parent = nullptr);
    ~ScreenInspectorColumn() override;

    QWidget* paneWidget() override;
    void showScreen(const std::shared_ptr<Quendle::Screen>& screen,
        const std::shared_ptr<Quendle::Version>& version) override;
    void showLayer(
        const Quendle::Layer* layer, const std::shared_ptr<Quendle::Snapshot>& snapshot) override;
    // A layer seen in the context of a component (picked in the variant panel): the inspector
    // offers no variant panel of its own and shows the component's asset when the layer has none.
    void showComponentLayer(const Quendle::Layer* layer, const std::shared_ptr<Quendle::Snapshot>& snapshot,
        const std::shared_ptr<Quendle::Component>& component);
    // The asset a component's own design exports as a whole: the first asset of its latest
    // version's snapshot made from the "snapshot" layer; none otherwise.
    static std::shared_ptr<Quendle::Asset> componentAsset(const std::shared_ptr<Quendle::Component>& component);

    const std::shared_ptr<ScreenHints>& hints() const { return m_options.hints; }
    void setHints(std::shared_ptr<ScreenHints> hints) { m_options.hints = std::move(hints); }

    // Bottom first.
    QList<ViewController*> pages() const;
    ViewController* topPage() const;
    ScreenInspectorViewController* screenInspectorViewController() const { return m_screenInspector; }
    ScreenInformationViewController* informationViewController() const
    {
        return m_screenInspector ? m_screenInspector->informationViewController() : nullptr;
    }
    // The layer inspector last pushed, while it lives.
    LayerInspectorViewController* layerInspectorViewController() const;
    ScreenAssetsViewController* assetsViewController() const;

    // Removes every page above the anchor, then pushes.
    void push(ViewController* page, ViewController* anchor);
    void popTo(ViewController* page);
    void showAssets();
    // The components of the shown snapshot, for the information's summary.
    void setComponents(std::vector<ScreenComponent> components);
    // The canvas dropped its component highlight: the topmost components list lets go of its
    // selection.
    void clearComponentSelection();

Q_SIGNALS:
    // The layer inspector's close button: the canvas drops its selection.
    void layerInspectorClosed();
    void paddingHighlightRequested(bool highlighted);
    void gapsHighlightRequested(bool highlighted);
    void propertyLayersHighlightRequested(const std::optional<QStringList>& identifiers);
    void linkedScreenRequested(const std::shared_ptr<Quendle::Screen>& linked);
    void routeRequested(const std::shared_ptr<Moxary::Route>& route);
    // The layer inspector's requests for the canvas: select a layer (an asset's parent), highlight
    // every component, the keyboard focus back to the window.
    void layerSelectionRequested(const std::shared_ptr<Quendle::Layer>& layer);
    void allComponentsHighlightRequested();
    void focusRequested();
    // The component section's, for the window.
    void componentRequested(const std::shared_ptr<Quendle::Component>& component);
    void componentVariantsRequested(const std::shared_ptr<Quendle::Component>& component);
    void localConnectedComponentsRequested();
    void componentsOnboardingRequested(
        const std::shared_ptr<Quendle::Component>& component, const std::shared_ptr<Quendle::Barrel>& barrel);
    void storybookIntegrationRequested(const std::shared_ptr<Quendle::Barrel>& barrel);
    void storybookConnectionsRequested(const Moxary::StorybookConnectionsRequest& request);
    void usedInScreensRequested(
        const Moxary::LayerComponentKind& componentKind, const std::shared_ptr<Quendle::Barrel>& barrel);
    void colorRequested(const std::shared_ptr<Quendle::BarrelColor>& color, const std::shared_ptr<Quendle::Barrel>& barrel);
    void textStyleRequested(
        const std::shared_ptr<Quendle::BarrelTextStyle>& style, const std::shared_ptr<Quendle::Barrel>& barrel);
    void assetExported(const std::shared_ptr<Quendle::Asset>& asset, std::optional<Quendle::AssetContent::Format> format);
    // Any finished asset download of the column, from the layer inspector or the assets tab.
    void assetsDownloaded();
    // A component picked in the components list: the canvas highlights its layers.
    void screenComponentSelected(const Moxary::ScreenComponent& component);

private:
    void leaveLayerInspector();
    // A layer inspector opens above the components list when it is in the column, else above the
    // information.
    ViewController* layerInspectorAnchor() const;
    void showTopPage();
    void installPage(ViewController* page);
    void releasePageViews();
    void wireLayerInspector(LayerInspectorViewController* inspector);
    void openLayerInspector(const Quendle::Layer* layer, const std::shared_ptr<Quendle::Snapshot>& snapshot,
        const std::shared_ptr<Quendle::Component>& component);

    std::weak_ptr<Quendle::Project> m_project;
    Options m_options;
    std::shared_ptr<Quendle::Screen> m_screen;
    std::shared_ptr<Quendle::Version> m_version;
    std::vector<ScreenComponent> m_components;
    QPointer<QWidget> m_widget;
    QStackedWidget* m_stack = nullptr;
    QList<QPointer<ViewController>> m_pages;
    ScreenInspectorViewController* m_screenInspector = nullptr;
    QPointer<LayerInspectorViewController> m_layerInspector;
    QPointer<ScreenAssetsViewController> m_assets;
};

} // namespace Moxary
