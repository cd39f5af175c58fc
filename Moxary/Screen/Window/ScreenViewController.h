#pragma once

#include "NavigationActivity.h"
#include "ScreenOnboardingTooltips.h"

#include <Moxary/Controllers/Monitoring/ScreenLoadingSpans.h>
#include <Moxary/Controllers/Screens/Layer+ComponentKind.h>
#include <Moxary/Screen/Canvas/SnapshotLayersOptions.h>
#include <Moxary/Screen/ScreenComponents.h>

#include <Moxary/Controllers/Screens/ModelActionContext.h>
#include <Moxary/Foundation/ScopedTask.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QBoxLayout;
class QDateTime;
class QLabel;
class QMenu;
class QToolButton;

namespace Quendle {
class Barrel;
class Component;
class Layer;
class Link;
class Screen;
class Snapshot;
class Version;
} // namespace Quendle

namespace Moxary {

class BadgeView;
class Route;
class ScreenCanvasView;
class ScreenHints;
class OverlayWindowController;
class ScreenStack;
class SnapshotLinksLayer;
class SnapshotTileSource;
class VersionSummaryStackView;

// One screen's version on the zoomable canvas, under a toolbar of zoom and display controls. It
// loads the version's detailed snapshot and its image, and reports the layer selection upward
// through its signals; the screen window forwards them to its panes.
class ScreenViewController : public ViewController
{
    Q_OBJECT
public:
    // Where other areas put their parts of the screen view: the notes area its canvas layer and
    // toolbar buttons, the flow board its links to the flows that hold the screen.
    struct Attachments
    {
        ScreenCanvasView* canvas = nullptr;
        // The toolbar's row; items added at its end sit after the view's own controls.
        QBoxLayout* toolbar = nullptr;
        // Empty columns over the canvas's left and right edges, 40 points below its top; each
        // shows while it holds something.
        QWidget* leftFlowLinks = nullptr;
        QWidget* rightFlowLinks = nullptr;
    };

    struct Services
    {
        ModelActionContext context;
        NavigationActivity activity;
        // The file the image cache holds for an image address, none while it is not cached;
        // the default asks the snapshot cache.
        std::function<std::optional<QString>(const QUrl&)> cachedImageFile;
        // Asks the user for the folder an image download goes to; none when cancelled.
        std::function<std::optional<QString>(QWidget* parent)> chooseDownloadFolder;
        // Loads the snapshot image; the default goes through the shared image manager.
        std::function<std::shared_ptr<CancelableTask>(
            const QUrl&, QObject* context, std::function<void(const QImage&)>)>
            loadImage;
        // Where the tiles of a tiled snapshot come from; the default downloads them through the
        // shared image manager.
        std::shared_ptr<SnapshotTileSource> tileSource;
        // The hints and onboarding steps; none: no hint is ever due.
        std::shared_ptr<ScreenHints> hints;
        // The screens visited through prototype links, shared with the window.
        std::shared_ptr<ScreenStack> screenStack;
        // The components a layer may be an instance of; the default asks the barrel controller.
        std::function<ComponentCandidates()> componentCandidates;
        // The code components connected to a component; the default asks the barrel controller.
        std::function<ConnectedComponentList(const Quendle::Component&)> connectedComponents;
        // Whether the signed-in member may inspect layers and see component highlights; the
        // default asks the screen's project for the signed-in user's role.
        std::function<bool()> hasDeveloperAccess;
        // The signed-in user's identifier; the default asks the user controller.
        std::function<std::optional<Quendle::Identifier>()> signedInUserIdentifier;
        // The styleguides the screen's project inherits components from, nearest first; the
        // default asks the barrel controller.
        std::function<std::vector<std::shared_ptr<Quendle::Barrel>>()> ancestorStyleguides;
        // When the user last looked at each screen's versions, by screen identifier; none: never.
        std::function<QHash<QString, QDateTime>()> lastSeenVersionDates;
        // The help article on highlighting components.
        QUrl highlightingComponentsArticle;
        // What an onboarding tip points at when it lies outside the screen view (the versions
        // list, the variants navigator, the inspector's assets, the notes); none when it is not
        // on screen.
        std::function<QWidget*(ScreenOnboardingTooltips::Anchor)> onboardingAnchor;
        // Whether the window's versions pane is open.
        std::function<bool()> isVersionsPaneOpen;
        // The user's choice to hide the layout grid, shared by every screen view, and keeping a
        // new one; none: each view starts with the grid shown and keeps its choice to itself.
        // Whoever keeps the choice tells the views of a change through `setGridHidden`.
        std::function<bool()> isGridHiddenPreference;
        std::function<void(bool)> setGridHiddenPreference;
        // The magnification last used for a project's screens, and keeping a new one; none: every
        // screen starts at actual size and nothing is kept.
        std::function<std::optional<double>(const Quendle::Barrel&)> storedMagnification;
        std::function<void(const Quendle::Barrel&, double)> storeMagnification;
        // Where the screen's loading is timed; none: the app's shared transactions.
        PerformanceTransactions* performance = nullptr;
        // Called once the view is built; none: the view has no notes and no flow links.
        std::function<void(ScreenViewController&, const Attachments&)> attachNotes;
        std::function<void(ScreenViewController&, const Attachments&)> attachFlowLinks;
    };

    // What the component highlight menu offers, in its order.
    struct HighlightMenuItem
    {
        ComponentHighlightMode mode;
        QString title;
        QString analyticsValue;
    };
    static const std::vector<HighlightMenuItem>& highlightMenuItems();
    static QString highlightButtonTitle(ComponentHighlightMode mode);

    ScreenViewController(std::shared_ptr<Quendle::Screen> screen,
        std::shared_ptr<Quendle::Version> version, Services services, QObject* parent = nullptr);
    ~ScreenViewController() override;

    const std::shared_ptr<Quendle::Screen>& screen() const { return m_screen; }
    const std::shared_ptr<Quendle::Version>& version() const { return m_version; }
    ScreenCanvasView* canvas() const { return m_canvas; }
    bool isLoadingSnapshot() const { return m_isLoadingSnapshot; }
    SnapshotLinksLayer* linksLayer() const { return m_linksLayer; }
    VersionSummaryStackView* versionSummaryView() const { return m_versionSummary; }
    QToolButton* highlightComponentsButton() const { return m_highlightButton; }
    QAction* copyAction() const { return m_copyAction; }
    const Attachments& attachments() const { return m_attachments; }

    // Another version of the screen (or another screen) is shown in place; the layer selection
    // is kept by its source identifier where the new snapshot has it.
    void setScreen(std::shared_ptr<Quendle::Screen> screen, std::shared_ptr<Quendle::Version> version);
    const ScreenComponents& components() const { return m_components; }
    // Rebuilds the components used on the snapshot and hands them to the canvas.
    void updateComponents();
    // Highlights the layers of a component chosen in the inspector.
    void selectScreenComponent(const ScreenComponent& component);
    // A layer picked in the component variant panel: the canvas lets go of its selection and its
    // component highlight, and the layer is inspected in the context of the component
    // (`componentLayerSelected`).
    void selectLayerFromComponentVariant(
        const std::shared_ptr<Quendle::Layer>& layer, const std::shared_ptr<Quendle::Component>& component);

    // Where the canvas of each project's screens was last left, in document points, by project
    // identifier: a screen view of the project opens there again. For the process only.
    static QHash<QString, QRectF>& visibleRectByProjectIdentifier();

    // What the version's detailed snapshot leaves out, loaded once per version: the virtual
    // components its design uses (kept in the project for the component inspector and the usage
    // views), the address of its exportable assets and the assets themselves (for members with
    // developer access; stored in the snapshot, announced as the version's assets changing), and
    // the usage statistics of a selected layer's component (announced to the layer inspector).
    // Failures are logged; the canvas keeps what it had.
    void fetchVirtualComponents();
    void fetchAssetsURL();
    void fetchAssets();
    void fetchComponentStatistics(const std::shared_ptr<Quendle::Layer>& layer);
    // The layers a component property refers to; none clears the highlight.
    void highlightComponentPropertyLayers(const std::optional<std::vector<Quendle::Identifier>>& identifiers);

    void setComponentHighlightMode(ComponentHighlightMode mode);
    ComponentHighlightMode componentHighlightMode() const;
    // Command-Option-C: hides the highlights when they show, else shows all; only for members
    // who may see them. False when the shortcut did nothing.
    bool toggleComponentHighlighting();
    // Copies the selected text layer's text; false when no text layer is selected.
    bool copySelectedText();

    // A route to this screen can be handled in place only while the latest version shows.
    bool canRoute(const Route& route) const;
    // Follows a prototype link: forward links push the shown screen on the screen stack, a
    // "previous" link pops it; the route goes to the window through `routeRequested`.
    void followLink(const std::shared_ptr<Quendle::Link>& link);

    // The versions button: the badge hint is spent and the window toggles its versions pane.
    void toggleVersions();
    // The toolbar shows its versions button (and its badge) only while the window's versions pane
    // is collapsed.
    void setDisplaysVersionsButton(bool displays);
    bool displaysVersionsButton() const { return m_displaysVersionsButton; }
    QToolButton* versionsButton() const { return m_versionsButton; }
    void updateVersionSummary();
    // The badge on the versions button: lit while versions of others arrived since the user last
    // looked; the first times it is big and the summary announces "New version added!".
    void updateVersionsBadge();
    BadgeView* versionsBadge() const { return m_versionsBadge; }

    // The variants of the screen's variant group, by index in the group: switching (through
    // `variantRequested`), removing (asked first), renaming and moving. An index outside the
    // group, or a member whose screen is not loaded, does nothing.
    void showVariant(int index);
    void removeVariant(int index);
    void renameVariant(int index, const QString& name);
    void moveVariant(int from, int to);

    // A component's page in the project or a styleguide, remembering this screen for the way
    // back; `source` names what was clicked ("Header", "Variant pop-up").
    void navigateToComponent(const std::shared_ptr<Quendle::Component>& component, const QString& source);
    // Puts the app link of a component's page on the clipboard and answers it.
    QString copyComponentVariantLink(const std::shared_ptr<Quendle::Component>& component);
    // A link clicked in a note: when it names exactly one component with variants of this project
    // or its styleguides, its variant panel is asked for and the answer is true; otherwise the
    // caller opens the link itself.
    bool openComponentLink(const QUrl& url);

    // The V key over a component header: asks for the variant panel of the selected layer's
    // component; false (the key passes on) without one.
    bool handleVariantShortcut();

    // The connected-component panel is another area's; the view decides when it shows. Its
    // owner reports it open or closed (`closedByUser`: its close button, which also turns the
    // automatic opening off).
    static inline const QString openConnectedComponentPanelKey
        = QStringLiteral("OpenScreenConnectedComponentPanelAutomatically");
    bool isConnectedComponentPanelShown() const { return m_isConnectedComponentPanelShown; }
    void setConnectedComponentPanelShown(bool shown, bool closedByUser = false);

    // The notes view resolved a comment dot: the window may show where resolved comments went.
    void dotWasResolved() { Q_EMIT dotResolved(); }

    // The onboarding tip's two buttons.
    const std::optional<QString>& activeOnboardingStep() const { return m_activeOnboardingStep; }
    void setActiveOnboardingStep(std::optional<QString> step) { m_activeOnboardingStep = std::move(step); }
    void dismissOnboardingTip();
    void performOnboardingTipAction();
    // Closes the open tip and shows the next one that is due and has its anchor on screen; the
    // popover opens on the next turn of the event loop, after the layout settles.
    void showNextOnboardingTooltip();
    void showOnboardingTooltip(const QString& step, QWidget* anchor);
    // The notes view asks for the note-kind tip after the user worked with notes, at its own
    // control; only for the version's creator, while onboarding is on and the step is not done.
    void showToggleNoteKindTooltipIfNeeded(QWidget* anchor);
    ScreenOnboardingTooltips::Facts onboardingFacts() const;
    Popover* onboardingPopover() const { return m_onboardingPopover; }
    // The version comparison's announcement above the toolbar; none until first shown.
    QWidget* versionDiffHintView() const { return m_versionDiffHint; }
    bool recentlyDisplayedAnnotationTooltip() const { return m_recentlyDisplayedAnnotationTooltip; }
    // A popover of hint content at an anchor, on its preferred side; none when the anchor is not
    // shown.
    static Popover* presentHintPopover(QWidget* content, QWidget* anchor, Qt::Edge edge, int width);
    const std::optional<Quendle::Identifier>& selectedLayerSourceIdentifier() const
    {
        return m_selectedLayerSourceIdentifier;
    }

    bool canZoomIn() const;
    bool canZoomOut() const;
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    void zoomToActualSize();
    bool isGridHidden() const { return m_isGridHidden; }
    void setGridHidden(bool hidden);
    // The grid button: opens the grid's description (with its switch) or closes it when open. A
    // snapshot without grid opens nothing.
    void toggleGridPopover();
    Popover* gridPopover() const { return m_gridPopover; }

    // Fetches the version's snapshot document (when it has an address) and shows it.
    void reloadSnapshot();
    // Saves the cached snapshot image into a folder the user picks.
    void downloadImage();
    // The pop-out overlay of the shown snapshot: one window per snapshot, raised when it is open.
    void openOverlay();
    OverlayWindowController* overlayWindow() const;
    QToolButton* overlayButton() const { return m_overlayButton; }
    // The label at the foot of the canvas while an older version shows; hidden for the latest.
    QLabel* earlierVersionLabel() const { return m_earlierVersionLabel; }
    static QString earlierVersionText(const QDateTime& created);

    // The analytics properties of a component panel opened over the canvas; computed here on
    // the GUI thread, where the model lives.
    QVariantMap componentSelectionProperties(
        const std::shared_ptr<Quendle::Component>& component, const QString& popUpOn) const;

Q_SIGNALS:
    void layerSelected(
        const std::shared_ptr<Quendle::Layer>& layer, const std::shared_ptr<Quendle::Snapshot>& snapshot);
    void componentLayerSelected(const std::shared_ptr<Quendle::Layer>& layer,
        const std::shared_ptr<Quendle::Snapshot>& snapshot, const std::shared_ptr<Quendle::Component>& component);
    void layerDeselected();
    void snapshotShown();
    void snapshotFailed(const QString& message);
    void imageDownloaded(const QString& path);
    void componentsChanged();
    void componentSelectionCleared();
    void dotResolved();
    void routeRequested(const std::shared_ptr<Route>& route);
    void versionsToggled();
    void onboardingTipClosed();
    void variantRequested(int index, bool usingKeyboardShortcut);
    // Show (or refresh) the connected-component panel for a component of the screen; close it.
    void connectedComponentPanelRequested(
        const ScreenComponent& component, bool hasSelectedLayer, bool isHighlighted);
    void connectedComponentPanelCloseRequested();
    // The variant panel is another area's; whoever shows it hears this.
    void componentVariantPanelRequested(const std::shared_ptr<Quendle::Component>& component, const QString& source);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewDidDisappear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Times the screen's loading: a request of that step started (true) or is over (false).
    void loadingDidChange(PerformanceTransactions::ScreenStep step, bool isRunning);
    void beginNavigationTiming();
    void showSnapshot();
    void updateLinks();
    void observeScreen();
    void updateLinksVisibility(bool linksShown);
    void updateLayersVisibility();
    void placeFlowLinks();
    void updateEarlierVersionInformation();
    // The project and the styleguides it inherits components from, nearest first.
    std::vector<std::shared_ptr<Quendle::Barrel>> componentBarrels() const;
    void componentsOfBarrelDidChange(const Quendle::Barrel* barrel);
    void placeEarlierVersionInformation();
    void showHighlightMenu();
    void layerWasSelected(const std::shared_ptr<Quendle::Layer>& layer);
    std::optional<Quendle::Identifier> signedInUserIdentifier() const;
    bool hasDeveloperAccess() const;
    bool shouldShowHint(const QString& name) const;
    bool opensConnectedComponentPanelAutomatically() const;
    // Whether a selection may open the panel by itself now; counts a display of the hint that
    // allowed it when the preference did not.
    bool mayOpenConnectedComponentPanel();
    const ScreenComponent* screenComponent(const Quendle::Identifier& componentIdentifier) const;
    void showConnectedComponentPanel(const ScreenComponent& component, bool hasSelectedLayer, bool isHighlighted);
    void closeConnectedComponentPanel();
    // The project screen of the member at an index of the shown screen's group, with the group.
    struct VariantMember;
    std::optional<VariantMember> variantMember(int index) const;
    void reportVariantFailure(const QString& title, const std::optional<Error>& error);
    void loadImage();
    void updateZoomControls();
    void trackComponentSelection(
        const std::shared_ptr<Quendle::Component>& component, const QString& popUpOn);
    QWidget* onboardingAnchor(ScreenOnboardingTooltips::Anchor anchor) const;
    void showVersionDiffHint(const QString& step);
    void closeOnboardingTip();

    std::shared_ptr<Quendle::Screen> m_screen;
    std::shared_ptr<Quendle::Version> m_version;
    Services m_services;
    ScreenCanvasView* m_canvas = nullptr;
    QToolButton* m_zoomOutButton = nullptr;
    QToolButton* m_zoomInButton = nullptr;
    QToolButton* m_gridButton = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    QToolButton* m_overlayButton = nullptr;
    // "Earlier version from …" at the foot of the canvas while an older version shows.
    QLabel* m_earlierVersionLabel = nullptr;
    QToolButton* m_versionsButton = nullptr;
    QToolButton* m_highlightButton = nullptr;
    QAction* m_copyAction = nullptr;
    VersionSummaryStackView* m_versionSummary = nullptr;
    BadgeView* m_versionsBadge = nullptr;
    QPointer<Popover> m_gridPopover;
    SnapshotLinksLayer* m_linksLayer = nullptr;
    ScreenComponents m_components;
    std::optional<Quendle::Identifier> m_selectedLayerSourceIdentifier;
    std::optional<QString> m_activeOnboardingStep;
    QPointer<Popover> m_onboardingPopover;
    QPointer<QWidget> m_versionDiffHint;
    bool m_recentlyDisplayedAnnotationTooltip = false;
    // A later choice replaces a presentation still waiting for its turn.
    int m_onboardingGeneration = 0;
    bool m_isConnectedComponentPanelShown = false;
    std::optional<std::uint64_t> m_screenObserver;
    std::optional<std::uint64_t> m_versionsObserver;
    // Declared before the tasks: they are cancelled first, then what is still timed ends.
    std::unique_ptr<ScreenLoadingSpans> m_loadingSpans;
    ScopedTask m_snapshotTask;
    ScopedTask m_imageTask;
    ScopedTask m_virtualComponentsTask;
    ScopedTask m_assetsURLTask;
    ScopedTask m_assetsTask;
    bool m_isLoadingSnapshot = false;
    bool m_isGridHidden = false;
    bool m_displaysVersionsButton = true;
    Attachments m_attachments;
};

} // namespace Moxary
