#pragma once

#include "ComponentInspectorRequest.h"
#include "ComponentSectionRequests.h"
#include "InspectorUnits.h"

#include <Moxary/Controllers/Organizations/Snapshot+Queries.h>
#include <Moxary/Controllers/Styles/StyleActionEnvironment.h>

#include <Quendle/AssetContent.h>
#include <Quendle/VariableReference.h>

#include <Moxary/Views/Kit/ViewController.h>

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace Quendle {
class Asset;
class Barrel;
class Extension;
class BarrelColor;
class Color;
class Fill;
class Layer;
class Screen;
class TextStyle;
class BarrelTextStyle;
class Version;
} // namespace Quendle

namespace Moxary {

class AssetImageController;
class BarrelController;
class InspectorColorView;
class InspectorTitleView;
class LayerInspectorHintView;
class ScreenContentView;
class ScreenTextStyleView;

// The inspector column of one selected layer: title, constraints, position and size, appearance,
// layer style, colours, borders, shadows, blur and text, rebuilt from the layer whenever a change
// that can alter them arrives. The rows ask; the inspector answers their styleguide requests and
// passes what concerns the surrounding window on through its signals.
class LayerInspectorViewController : public ViewController, public ComponentSectionRequests
{
    Q_OBJECT

public:
    struct Options
    {
        // The screen on display; none for a component shown in a styleguide.
        std::shared_ptr<Quendle::Screen> screen;
        bool shouldShowVariantPanelButton = false;
        bool shouldShowUsedInScreens = false;
        // The ancestors of the barrel and their colours; the shared controller when null.
        const BarrelController* barrelController = nullptr;
        // Where styleguide changes go and are announced; the application's defaults when empty.
        StyleActionEnvironment styleEnvironment;
        // The asset of the component the layer stands for, when the screen view found one.
        std::shared_ptr<Quendle::Asset> componentAsset;
        ComponentUsedInViewStatus componentUsedInViewStatus = ComponentUsedInViewStatus::processing;

        // One-time hints, application-wide ("ShowAllComponentsButton", "FlowLinks"); without
        // these no hint shows.
        std::function<bool(const QString& hint)> shouldShowHint;
        std::function<void(const QString& hint)> hideHint;

        // The views of other areas that the inspector hosts; a section is left out while its
        // maker is empty or makes nothing. The inspector owns what they make.
        std::function<QWidget*(const ComponentInspectorRequest&)> makeComponentInspector;
        std::function<QWidget*(const std::shared_ptr<Quendle::Asset>& asset,
            const std::shared_ptr<Quendle::Layer>& parentLayer, const std::shared_ptr<Quendle::Barrel>& barrel)>
            makeAssetsView;
        std::function<QWidget*(const std::shared_ptr<Quendle::Layer>& layer,
            const std::shared_ptr<Quendle::Barrel>& barrel, const std::shared_ptr<Quendle::Extension>& extension)>
            makeExtensionSnippet;

        // The asset section's own (used while `makeAssetsView` is empty): the image store, the
        // shared one when null; where a download is written, a folder dialog when empty; and
        // what a finished download plays (the user's sound preference decides).
        AssetImageController* assetImages = nullptr;
        std::function<void(QWidget* window, QObject* context, std::function<void(const QString&)> picked)>
            pickExportDestination;
        std::function<void()> downloadFinishedSound;
        // Optimises contents of the asset in the layer's version; through the service by default,
        // a failure only logged.
        std::function<void(const std::vector<std::shared_ptr<Quendle::AssetContent>>& contents,
            const std::shared_ptr<Quendle::Asset>& asset, const std::shared_ptr<Quendle::Version>& version)>
            processAssetContents;
    };

    LayerInspectorViewController(std::shared_ptr<Quendle::Layer> layer, std::shared_ptr<Quendle::Barrel> barrel,
        Options options, QObject* parent = nullptr);
    ~LayerInspectorViewController() override;

    // Rebuilds every section. Nothing changes without a signed-in user, or when the layer has lost
    // its snapshot, version, screen or component, or that one's barrel.
    void reloadSections();

    const std::shared_ptr<Quendle::Layer>& layer() const { return m_layer; }
    const std::shared_ptr<Quendle::Barrel>& barrel() const { return m_barrel; }
    // The sections' views in their order, as the last rebuild made them.
    const std::vector<QWidget*>& sectionViews() const { return m_sectionViews; }
    ScreenContentView* screenContentView() const;
    // The units of the last rebuild.
    const InspectorUnits& units() const { return m_units; }
    bool isEditable() const { return m_isEditable; }
    // The hint offering to highlight every component of the screen, while it is shown.
    LayerInspectorHintView* highlightComponentsHintView() const;
    ComponentUsedInViewStatus componentUsedInViewStatus() const { return m_options.componentUsedInViewStatus; }

    // The asset section's requests: a download of the asset in one format, a local rename kept
    // in the barrel's "AssetNamesByIdentifier" (by the asset's display name), and its removal.
    void exportAsset(const std::shared_ptr<Quendle::Asset>& asset, std::optional<Quendle::AssetContent::Format> format);
    void renameAsset(
        const std::shared_ptr<Quendle::Asset>& asset, const QString& name, const std::shared_ptr<Quendle::Barrel>& barrel);
    void resetAssetName(const std::shared_ptr<Quendle::Asset>& asset, const std::shared_ptr<Quendle::Barrel>& barrel);

    // The component section's requests.
    void componentSectionNavigateToComponent(const std::shared_ptr<Quendle::Component>& component) override;
    void componentSectionVariantButtonClicked(const std::shared_ptr<Quendle::Component>& component) override;
    void componentSectionNeedsLayout() override;
    void componentSectionReloadLocalConfiguration() override;
    void componentSectionConnectToCode(
        const std::shared_ptr<Quendle::Component>& component, const std::shared_ptr<Quendle::Barrel>& barrel) override;
    void componentSectionOpenLocalConfigurationDocumentation() override;
    void componentSectionAddStorybookIntegration(const std::shared_ptr<Quendle::Barrel>& barrel) override;
    void componentSectionManageStorybookConnections(const StorybookConnectionsRequest& request) override;
    void componentSectionOpenUsedInScreens(
        const LayerComponentKind& componentKind, const std::shared_ptr<Quendle::Barrel>& barrel) override;
    void componentSectionFocusPropertySourceIdentifiers(const std::optional<QStringList>& identifiers) override;
    // The "used in screens" panel was left with its back button.
    void usedInScreensBackButtonClicked();

Q_SIGNALS:
    void didClose();
    void didHighlightPadding(const std::shared_ptr<Quendle::Layer>& layer, bool highlighted);
    void didHighlightGaps(const std::shared_ptr<Quendle::Layer>& layer, bool highlighted);
    void didFocusPropertySourceIdentifiers(const std::optional<QStringList>& identifiers);
    // A prototype link of the layer leads to `linked`; the owner keeps `current` on its screen
    // stack and opens the linked screen.
    void didRequestToOpenLinkedScreen(
        const std::shared_ptr<Quendle::Screen>& linked, const std::shared_ptr<Quendle::Screen>& current);
    // A row's go-to button: the colours or text styles page of `barrel`, with the style selected.
    void didRequestToShowColor(
        const std::shared_ptr<Quendle::BarrelColor>& color, const std::shared_ptr<Quendle::Barrel>& barrel);
    void didRequestToShowTextStyle(
        const std::shared_ptr<Quendle::BarrelTextStyle>& style, const std::shared_ptr<Quendle::Barrel>& barrel);
    // The highlight hint's "Show All Components".
    void didRequestToShowAllComponents();
    // The highlight hint's "Learn More": the help article on highlighting components.
    void didRequestHighlightComponentsArticle();

    // The asset section: an export finished; the asset's parent layer to select on the canvas.
    void didExportAsset(const std::shared_ptr<Quendle::Asset>& asset, std::optional<Quendle::AssetContent::Format> format);
    void didSelectLayer(const std::shared_ptr<Quendle::Layer>& layer);

    // The component section, for the owner: the component's page (`previousRoute` leads back to
    // where the layer was seen), the variant panel, the local connected-components configuration,
    // the connect-to-code onboarding sheet, the configuration's help article, the Storybook
    // sheets, the "used in screens" panel, and the focus going back to the window.
    void didRequestToShowComponent(const std::shared_ptr<Quendle::Component>& component,
        const std::shared_ptr<Quendle::Barrel>& barrel);
    void didClickVariantButton(const std::shared_ptr<Quendle::Component>& component);
    void didRequestLocalConfigurationReload();
    void didRequestComponentsOnboarding(
        const std::shared_ptr<Quendle::Component>& component, const std::shared_ptr<Quendle::Barrel>& barrel);
    void didRequestLocalConfigurationArticle();
    void didRequestToAddStorybookIntegration(const std::shared_ptr<Quendle::Barrel>& barrel);
    void didRequestToManageStorybookConnections(const StorybookConnectionsRequest& request);
    void didRequestToOpenUsedInScreens(
        const LayerComponentKind& componentKind, const std::shared_ptr<Quendle::Barrel>& barrel);
    void didRequestFocus();

protected:
    QWidget* loadView() override;

private:
    void observe();
    void addTitle();
    void addComponentSection();
    void addConstraints();
    void addPositionAndAppearance();
    // The design variable bound to these properties of the layer, looked up in its snapshot.
    std::optional<BoundVariable> layerVariable(const std::vector<Quendle::VariableReference::Property>& properties) const;
    void addLayout();
    void addLinkDestination();
    void addAssets();
    void addExtensionSnippets();
    void addLayerStyle();
    void addTextStyles();
    void addColors();
    // A fill's colour, or the colours of its gradient's stops.
    using VariableReferences = std::optional<std::vector<std::shared_ptr<Quendle::VariableReference>>>;
    // owner: the references of the fill, or of the border that holds it.
    void addFillRows(const Quendle::Fill& fill, bool requiresGradientKind, const VariableReferences& owner);
    void addBorders();
    void addShadows();
    void addBlur();
    void addTextContent();
    void addSeparator(bool drawsLine = true);
    void addSectionTitle(const QString& title);
    InspectorColorView* addColorRow(
        const std::shared_ptr<Quendle::Color>& color, const std::optional<BoundVariable>& variable = std::nullopt);
    void wireColorRow(InspectorColorView* row);
    void append(QWidget* view);

    void addColor(InspectorColorView* row, const std::shared_ptr<Quendle::Color>& color,
        const std::shared_ptr<Quendle::Barrel>& barrel);
    void removeColor(InspectorColorView* row, const std::shared_ptr<Quendle::BarrelColor>& color,
        const std::shared_ptr<Quendle::Barrel>& barrel);
    void renameColor(const std::shared_ptr<Quendle::BarrelColor>& color, const QString& name,
        const std::shared_ptr<Quendle::Barrel>& barrel);
    void addTextStyle(const std::shared_ptr<Quendle::TextStyle>& style, QWidget* sourceView);
    void removeTextStyle(const std::shared_ptr<Quendle::BarrelTextStyle>& style, QWidget* sourceView);
    void renameTextStyle(const std::shared_ptr<Quendle::BarrelTextStyle>& style, const QString& name);
    // Why a row's button did nothing, in a small popover under the row.
    void explain(const QString& explanation, QWidget* sourceView);
    void copyText(const QString& text, QWidget* sourceView);
    void showToast(const QString& message, QWidget* sourceView);

    std::shared_ptr<Quendle::Layer> m_layer;
    std::shared_ptr<Quendle::Barrel> m_barrel;
    Options m_options;
    // Owned by the view once it exists, which its owner may delete before this controller.
    QPointer<QWidget> m_stack;
    QVBoxLayout* m_stackLayout = nullptr;
    std::vector<QWidget*> m_sectionViews;
    // Kept from the last build that had text, while it lives.
    QPointer<ScreenContentView> m_screenContentView;
    InspectorUnits m_units;
    bool m_isEditable = false;
    std::optional<QString> m_restriction;
    QPointer<LayerInspectorHintView> m_highlightComponentsHint;
    bool m_highlightComponentsHintDismissed = false;
    class AssetRequests;
    std::unique_ptr<AssetRequests> m_assetRequests;
};

} // namespace Moxary
