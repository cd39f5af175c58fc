#pragma once

#include <Moxary/Screen/Information/ScreenInformationViewController.h>
#include <Moxary/Screen/ScreenPane.h>

#include <QObject>
#include <QPointer>

#include <memory>

class QStackedWidget;

namespace Quendle {
class Layer;
class Project;
class Screen;
class Snapshot;
class Version;
} // namespace Quendle

namespace Moxary {

class LayerInspectorViewController;
class Route;
class ScreenAssetsViewController;
class ScreenStack;
class ViewController;

// The right pane of the screen window: a stack of pages with the screen information at the
// bottom, the layer inspector pushed while a layer is selected and the assets tab opened from the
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
    };

    ScreenInspectorColumn(std::shared_ptr<Quendle::Project> project, Options options = {},
        QObject* parent = nullptr);
    ~ScreenInspectorColumn() override;

    QWidget* paneWidget() override;
    void showScreen(const std::shared_ptr<Quendle::Screen>& screen,
        const std::shared_ptr<Quendle::Version>& version) override;
    void showLayer(
        const Quendle::Layer* layer, const std::shared_ptr<Quendle::Snapshot>& snapshot) override;

    // Bottom first.
    QList<ViewController*> pages() const;
    ViewController* topPage() const;
    ScreenInformationViewController* informationViewController() const { return m_information; }
    // The layer inspector last pushed, while it lives.
    LayerInspectorViewController* layerInspectorViewController() const;
    ScreenAssetsViewController* assetsViewController() const;

    // Removes every page above the anchor, then pushes.
    void push(ViewController* page, ViewController* anchor);
    void popTo(ViewController* page);
    void showAssets();
    // The components of the shown snapshot, for the information's summary.
    void setComponents(std::vector<ScreenComponent> components);

Q_SIGNALS:
    // The layer inspector's close button: the canvas drops its selection.
    void layerInspectorClosed();
    void paddingHighlightRequested(bool highlighted);
    void gapsHighlightRequested(bool highlighted);
    void propertyLayersHighlightRequested(const std::optional<QStringList>& identifiers);
    void linkedScreenRequested(const std::shared_ptr<Quendle::Screen>& linked);
    void routeRequested(const std::shared_ptr<Moxary::Route>& route);

private:
    void leaveLayerInspector();
    void showTopPage();
    void installPage(ViewController* page);
    void releasePageViews();

    std::weak_ptr<Quendle::Project> m_project;
    Options m_options;
    std::shared_ptr<Quendle::Screen> m_screen;
    std::shared_ptr<Quendle::Version> m_version;
    std::vector<ScreenComponent> m_components;
    QPointer<QWidget> m_widget;
    QStackedWidget* m_stack = nullptr;
    QList<QPointer<ViewController>> m_pages;
    ScreenInformationViewController* m_information = nullptr;
    QPointer<LayerInspectorViewController> m_layerInspector;
    QPointer<ScreenAssetsViewController> m_assets;
};

} // namespace Moxary
