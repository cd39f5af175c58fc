/*
 * Drives the screen view: one version of a screen drawn on a ScreenCanvasView under a toolbar of
 * zoom, overlay, grid, component highlight and versions controls. loadView builds the widgets and
 * wires them to the slots below. viewDidLoad, and setScreen for a later screen, observe the
 * screen, begin navigation timing, draw what the version has with showSnapshot and fetch the rest
 * with reloadSnapshot. Each request reports its loading step to m_loadingSpans, which ends the
 * navigation once none runs. The rest covers layer and component selection, links, the grid, the
 * versions badge, onboarding buttons and overlay windows.
 */
#include "ScreenViewController.h"

#include "ScreenHints.h"
#include "ScreenImageDownload.h"
#include "ScreenSnapshotTileSource.h"
#include "VersionSummaryStackView.h"

#include <Moxary/Controllers/Components/ComponentNotifications.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Controllers/Analytics/Tracker+EventOperations.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+InheritedValues.h>
#include <Moxary/Controllers/Barrels/Barrel+MemberLookup.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/Project+Additions.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Controllers/Preferences/PreferenceValues.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Controllers/Screens/Snapshot+Links.h>
#include <Moxary/Controllers/Session/User+Additions.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/Calendar.h>
#include <Moxary/Foundation/Date+RelativeTime.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Foundation/StringHelpers.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/States/BadgeView.h>
#include <Moxary/Views/States/TextBadgeView.h>
#include <Moxary/Views/Text/LinkPolicy.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Images/ImageCache.h>
#include <Moxary/Controllers/Images/ImageManager.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Screens/VersionCollection+VersionActions.h>
#include <Moxary/Screen/Canvas/OverlayWindowController.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/ScreenGridDescriptionView.h>
#include <Moxary/Screen/Canvas/ScreenGridLayer.h>
#include <Moxary/Screen/Canvas/SnapshotImageLayer.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Canvas/SnapshotLinksLayer.h>
#include <Moxary/Screen/ScreenZoom.h>

#include <Quendle/Barrel.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/Destination.h>
#include <Quendle/Layer.h>
#include <Quendle/Link.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Snapshot.h>
#include <Quendle/SnapshotTilingInfo.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QAction>
#include <QClipboard>
#include <QHash>
#include <QLocale>
#include <QSettings>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QUrlQuery>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace Moxary {

namespace {

// A flat tool button with text and a tooltip, owned by parent.
QToolButton* makeToolButton(const QString& text, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    return button;
}

// Hint names are checked through the hints service; the two step names match those the onboarding
// tips use.
const QString highlightChangesBadgeHint = QStringLiteral("HighlightChangesButtonBadge");
const QString layerConnectedComponentHint = QStringLiteral("LayerConnectedComponent");
const QString viewConnectedComponentsStep = QStringLiteral("viewConnectedComponents");
const QString viewVersionDiffStep = QStringLiteral("viewVersionDiff");

// Every mode but hiding counts as highlighting.
bool isHighlighting(ComponentHighlightMode mode)
{
    return mode != ComponentHighlightMode::hideAllComponents;
}

// Converts to milliseconds since the epoch; any finer remainder is truncated.
QDateTime dateTime(Quendle::Date date)
{
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

} // namespace

// Built once, in menu order. Each entry pairs a mode with its menu title and the value tracked
// when it is chosen; setComponentHighlightMode ignores any mode not listed here.
const std::vector<ScreenViewController::HighlightMenuItem>& ScreenViewController::highlightMenuItems()
{
    static const std::vector<HighlightMenuItem> items {
        { ComponentHighlightMode::highlightAllComponents, tr("Show All Components"), QStringLiteral("All") },
        { ComponentHighlightMode::highlightConnectedComponents, tr("Show Components Connected to Code"),
            QStringLiteral("Connected components") },
        { ComponentHighlightMode::highlightNotConnectedComponents,
            tr("Show Components Not Connected to Code"), QStringLiteral("Components with no connection") },
        { ComponentHighlightMode::hideAllComponents, tr("Hide Components"), QStringLiteral("None") },
    };
    return items;
}

QString ScreenViewController::highlightButtonTitle(ComponentHighlightMode mode)
{
    // The title names what the canvas shows now.
    return isHighlighting(mode) ? tr("Show Components") : tr("Hide Components");
}

// The loading spans report to the injected performance transactions, or to the shared ones. The
// grid preference is read here so that loadView can check the grid button to match.
ScreenViewController::ScreenViewController(std::shared_ptr<Quendle::Screen> screen,
    std::shared_ptr<Quendle::Version> version, Services services, QObject* parent)
    : ViewController(parent)
    , m_screen(std::move(screen))
    , m_version(std::move(version))
    , m_services(std::move(services))
    , m_loadingSpans(std::make_unique<ScreenLoadingSpans>(
          m_services.performance ? *m_services.performance : PerformanceTransactions::shared()))
{
    if (m_screen)
        setTitle(QString::fromStdString(m_screen->name()));
    if (m_services.isGridHiddenPreference)
        m_isGridHidden = m_services.isGridHiddenPreference();
}

ScreenViewController::~ScreenViewController()
{
    // The tip lives in the window, not in this view.
    if (m_onboardingPopover)
        m_onboardingPopover->close();
    // The observers call back into this view, so they are removed before it goes.
    if (m_screenObserver)
        m_services.context.notifications().removeObserver(*m_screenObserver);
    if (m_versionsObserver)
        m_services.context.notifications().removeObserver(*m_versionsObserver);
}

void ScreenViewController::loadingDidChange(PerformanceTransactions::ScreenStep step, bool isRunning)
{
    m_loadingSpans->taskDidChange(step, isRunning);
}

void ScreenViewController::beginNavigationTiming()
{
    // Without a screen no navigation is begun.
    if (m_screen)
        m_loadingSpans->beginNavigation(
            QString::fromStdString(m_screen->identifier().rawValue), QString::fromStdString(m_screen->name()));
}

void ScreenViewController::observeScreen()
{
    auto& center = m_services.context.notifications();
    // Earlier observers are removed first, so a view moved to another screen stops hearing about
    // the old one.
    if (m_screenObserver)
        center.removeObserver(*m_screenObserver);
    m_screenObserver.reset();
    if (m_versionsObserver)
        center.removeObserver(*m_versionsObserver);
    m_versionsObserver.reset();
    if (!m_screen)
        return;
    // The filter object is the screen seen through its VersionCollection base, whose address can
    // differ from the Screen pointer.
    m_versionsObserver = center.addObserver(VersionNotification::screenVersionsDidChange,
        static_cast<const Quendle::VersionCollection*>(m_screen.get()), this,
        [this](const Notification&) { updateVersionsBadge(); });
    m_screenObserver = center.addObserver(ScreenNotification::screenDidChange, m_screen.get(), this,
        [this](const Notification& notification) {
            const auto keyPaths = ModelChangeNotification::keyPaths(notification);
            // Changes that do not touch the name are ignored.
            if (!keyPaths || !keyPaths->contains(ScreenKeyPath::name) || !m_screen)
                return;
            setTitle(QString::fromStdString(m_screen->name()));
            // A selection of the whole screen was the screen itself, not one of its layers.
            if (m_canvas)
                m_canvas->layersView()->deselectLayerIfScreenSized();
        });
}

QWidget* ScreenViewController::loadView()
{
    auto* view = new QWidget;
    // Toolbar over canvas, with no margins or spacing. showVersionDiffHint relies on this being a
    // QVBoxLayout when it inserts at index 0.
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(view);
    toolbar->setObjectName(QStringLiteral("screenToolbar"));
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(8, 4, 8, 4);
    m_zoomOutButton = makeToolButton(QStringLiteral("−"), tr("Zoom Out"), toolbar);
    m_zoomLabel = new QLabel(toolbar);
    m_zoomLabel->setTextFormat(Qt::PlainText);
    m_zoomLabel->setMinimumWidth(44);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    m_zoomInButton = makeToolButton(QStringLiteral("+"), tr("Zoom In"), toolbar);
    auto* fitButton = makeToolButton(tr("Fit"), tr("Zoom to Fit"), toolbar);
    m_overlayButton = makeToolButton(tr("Pop Out"), tr("Show the screen in an overlay window"), toolbar);
    m_overlayButton->setObjectName(QStringLiteral("overlayButton"));
    m_gridButton = makeToolButton(tr("Grid"), tr("The layout grid"), toolbar);
    m_gridButton->setObjectName(QStringLiteral("gridButton"));
    // Checked while the grid shows; the button itself opens the grid's description.
    m_gridButton->setCheckable(true);
    m_gridButton->setChecked(!m_isGridHidden);
    toolbarLayout->addWidget(m_zoomOutButton);
    toolbarLayout->addWidget(m_zoomLabel);
    toolbarLayout->addWidget(m_zoomInButton);
    toolbarLayout->addWidget(fitButton);
    toolbarLayout->addSpacing(12);
    toolbarLayout->addWidget(m_overlayButton);
    toolbarLayout->addWidget(m_gridButton);
    // Titled as for the hiding mode until setComponentHighlightMode gives it the title of a chosen
    // mode.
    m_highlightButton = makeToolButton(highlightButtonTitle(ComponentHighlightMode::hideAllComponents),
        tr("Highlight the components of the screen (Ctrl+Alt+C)"), toolbar);
    m_highlightButton->setObjectName(QStringLiteral("highlightComponentsButton"));
    toolbarLayout->addWidget(m_highlightButton);
    toolbarLayout->addSpacing(12);
    m_versionsButton = makeToolButton(tr("Versions"), tr("Show or hide the versions"), toolbar);
    toolbarLayout->addWidget(m_versionsButton);
    // Follows m_displaysVersionsButton, which setDisplaysVersionsButton may set before the view
    // exists.
    m_versionsButton->setVisible(m_displaysVersionsButton);
    m_versionsBadge = new BadgeView(toolbar);
    // Hidden until updateVersionsBadge finds unseen versions.
    m_versionsBadge->setShown(false);
    toolbarLayout->addWidget(m_versionsBadge, 0, Qt::AlignTop);
    // Asks the hints whether the highlight changes badge hint is still due; the answer is false
    // without a hints service.
    m_versionSummary = new VersionSummaryStackView(
        [hints = m_services.hints] { return hints && hints->shouldShowHint(highlightChangesBadgeHint); },
        toolbar);
    toolbarLayout->addWidget(m_versionSummary, 1);
    toolbarLayout->addStretch();
    m_messageLabel = new QLabel(toolbar);
    m_messageLabel->setTextFormat(Qt::PlainText);
    toolbarLayout->addWidget(m_messageLabel);
    layout->addWidget(toolbar);

    m_canvas = new ScreenCanvasView(view);
    m_canvas->setMagnificationLimits(ScreenZoom::minimumMagnification, ScreenZoom::maximumMagnification);
    layout->addWidget(m_canvas, 1);
    // These attachment points are handed to the notes and flow links services in viewDidLoad.
    m_attachments.canvas = m_canvas;
    m_attachments.toolbar = toolbarLayout;
    // Two floating columns, left and right. They are children of the view but outside its layout,
    // and placeFlowLinks sizes and places them over the canvas.
    for (QWidget** side : { &m_attachments.leftFlowLinks, &m_attachments.rightFlowLinks }) {
        auto* column = new QWidget(view);
        column->setObjectName(side == &m_attachments.leftFlowLinks ? QStringLiteral("leftFlowLinks")
                                                                   : QStringLiteral("rightFlowLinks"));
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        column->hide();
        // Shown while it holds something, placed whenever it or the canvas changes.
        column->installEventFilter(this);
        *side = column;
    }
    // Canvas moves and resizes reposition the flow link columns and the earlier version label.
    m_canvas->installEventFilter(this);
    // Also outside the layout; placeEarlierVersionInformation puts it near the bottom of the
    // canvas.
    m_earlierVersionLabel = new QLabel(view);
    m_earlierVersionLabel->setObjectName(QStringLiteral("earlierVersionLabel"));
    m_earlierVersionLabel->setTextFormat(Qt::PlainText);
    m_earlierVersionLabel->setAlignment(Qt::AlignCenter);
    m_earlierVersionLabel->setContentsMargins(12, 0, 12, 0);
    m_earlierVersionLabel->setFixedHeight(22);
    // A white box under a light yellow wash, over the canvas.
    m_earlierVersionLabel->setStyleSheet(QStringLiteral(
        "QLabel#earlierVersionLabel { color: rgb(85, 77, 86); font-size: 12px; background-color: rgb(255, 250, 226);"
        " border: 1px solid rgba(0, 0, 0, 40); border-radius: 2px; }"));
    m_earlierVersionLabel->hide();
    // Prototype links are drawn above the snapshot at the canvas's links depth. A click routes to
    // the link's target, and showing or hiding them moves the layers and grid aside.
    m_linksLayer = new SnapshotLinksLayer(m_canvas);
    m_canvas->addLayer(m_linksLayer, ScreenCanvasView::linksZ);
    connect(m_linksLayer, &SnapshotLinksLayer::linkClicked, this, &ScreenViewController::followLink);
    connect(m_linksLayer, &SnapshotLinksLayer::linksShownChanged, this,
        &ScreenViewController::updateLinksVisibility);

    // Copies the selected layer's text. The shortcut reaches it only while focus is within this
    // view.
    m_copyAction = new QAction(tr("Copy"), view);
    m_copyAction->setShortcut(QKeySequence::Copy);
    m_copyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(m_copyAction);
    connect(m_copyAction, &QAction::triggered, this, [this] { copySelectedText(); });
    // Ctrl+Alt+C is claimed from the view itself: as a shortcut it would tie with the window's
    // command of the same keys and neither would run.
    view->installEventFilter(this);
    // The highlight button opens a menu of modes; the toggle lives on Ctrl+Alt+C.
    connect(m_highlightButton, &QToolButton::clicked, this, &ScreenViewController::showHighlightMenu);
    connect(m_versionsButton, &QToolButton::clicked, this, &ScreenViewController::toggleVersions);

    connect(m_zoomOutButton, &QToolButton::clicked, this, &ScreenViewController::zoomOut);
    connect(m_zoomInButton, &QToolButton::clicked, this, &ScreenViewController::zoomIn);
    connect(fitButton, &QToolButton::clicked, this, &ScreenViewController::zoomToFit);
    connect(m_overlayButton, &QToolButton::clicked, this, &ScreenViewController::openOverlay);
    connect(m_gridButton, &QToolButton::clicked, this, &ScreenViewController::toggleGridPopover);
    connect(m_canvas, &CanvasScrollView::magnificationChanged, this,
        &ScreenViewController::updateZoomControls);

    auto* layers = m_canvas->layersView();
    // One answer for the whole view: the layers, their hits and the highlight button.
    layers->setDeveloperAccess([this](const Quendle::Barrel&) { return hasDeveloperAccess(); });
    connect(layers, &SnapshotLayersView::layerSelected, this, &ScreenViewController::layerWasSelected);
    // Forgetting the source identifier keeps the next showSnapshot from reselecting the layer.
    connect(layers, &SnapshotLayersView::layerDeselected, this, [this] {
        m_selectedLayerSourceIdentifier.reset();
        closeConnectedComponentPanel();
        Q_EMIT componentSelectionCleared();
        Q_EMIT layerDeselected();
    });
    // Returns whether the key was used, so an unused one goes on to others.
    layers->setVariantShortcutHandler([this] { return handleVariantShortcut(); });
    connect(layers, &SnapshotLayersView::downloadImageRequested, this,
        [this](const std::shared_ptr<Quendle::Snapshot>&) { downloadImage(); });
    // Tracked with popUpOn "Variant", while the panel is requested with "Header".
    connect(layers, &SnapshotLayersView::variantButtonClicked, this,
        [this](const std::shared_ptr<Quendle::Component>& component) {
            trackComponentSelection(component, QStringLiteral("Variant"));
            Q_EMIT componentVariantPanelRequested(component, QStringLiteral("Header"));
        });
    connect(layers, &SnapshotLayersView::navigateButtonClicked, this,
        [this](const std::shared_ptr<Quendle::Component>& component) {
            navigateToComponent(component, QStringLiteral("Header"));
        });
    connect(layers, &SnapshotLayersView::connectedComponentButtonClicked, this,
        [this](const std::shared_ptr<Quendle::Component>& component, bool isHighlighted) {
            // Tracked only when the highlight turns on. The hint is retired on any click, and the
            // panel opens only for a component among this screen's components.
            if (isHighlighted)
                trackComponentSelection(component, QStringLiteral("Connected Component"));
            if (m_services.hints)
                m_services.hints->hideHint(layerConnectedComponentHint);
            if (const auto* entry = component ? screenComponent(component->identifier()) : nullptr)
                showConnectedComponentPanel(
                    *entry, m_canvas->layersView()->selectedLayer() != nullptr, isHighlighted);
        });
    connect(layers, &SnapshotLayersView::componentHighlightCleared, this,
        &ScreenViewController::closeConnectedComponentPanel);
    return view;
}

void ScreenViewController::placeFlowLinks()
{
    if (!m_canvas)
        return;
    // For example, a canvas at (0, 40) sized 800×600 with a visible 15 px scroll bar gives an area
    // 785 wide. Each column is then at most 392 wide and 560 high, with its top at y 80; the left
    // column sits at x 0 and the right column ends at x 784.
    QRect area = m_canvas->geometry();
    // The right column keeps clear of the vertical scroll bar.
    if (const QScrollBar* bar = m_canvas->verticalScrollBar(); bar && bar->isVisible())
        area.setRight(area.right() - bar->width());
    constexpr int topInset = 40;
    for (QWidget* column : { m_attachments.leftFlowLinks, m_attachments.rightFlowLinks }) {
        if (!column)
            continue;
        // A view put into the column may hide itself while it has nothing to show.
        bool holds = false;
        for (int index = 0; column->layout() && index < column->layout()->count(); ++index) {
            const QWidget* item = column->layout()->itemAt(index)->widget();
            // A child counts unless hide() was called on it; one merely not shown yet, as inside a
            // hidden column, still counts.
            holds = holds || (item && !(item->isHidden() && item->testAttribute(Qt::WA_WState_ExplicitShowHide)));
        }
        // An empty column is hidden and not placed.
        column->setVisible(holds);
        if (!holds)
            continue;
        const QSize size = column->sizeHint().boundedTo(QSize(area.width() / 2, area.height() - topInset));
        const int x = column == m_attachments.leftFlowLinks ? area.left() : area.right() + 1 - size.width();
        column->setGeometry(x, area.top() + topInset, size.width(), size.height());
        // Raised above the canvas, its sibling in the view.
        column->raise();
    }
}

void ScreenViewController::viewDidLoad()
{
    // Components renamed, added or removed in the project or its styleguides.
    setNotificationCenter(m_services.context.notifications());
    auto& observers = notificationObservers();
    // A null sender filter hears every component's change. componentsOfBarrelDidChange gets the
    // barrel of the changed component, or null.
    observers.addObservers({ ComponentNotification::componentDidChange }, nullptr, this,
        [this](const Notification& notification) {
            const auto* component = static_cast<const Quendle::Component*>(notification.object);
            componentsOfBarrelDidChange(component ? component->barrel().get() : nullptr);
        });
    observers.addObservers({ ComponentNotification::componentSectionComponentsDidChange }, nullptr, this,
        [this](const Notification& notification) {
            const auto* section = static_cast<const Quendle::ComponentSection*>(notification.object);
            componentsOfBarrelDidChange(section ? section->barrel().get() : nullptr);
        });

    // Members who may not inspect layers get no highlight button for the life of the view.
    m_highlightButton->setVisible(hasDeveloperAccess());
    // Screens of a project open at the magnification last used for the project.
    if (const auto barrel = m_screen ? m_screen->barrel() : nullptr; barrel && m_canvas && m_services.storedMagnification) {
        const auto level = m_services.storedMagnification(*barrel);
        // A stored level is used only if it is finite and positive.
        if (level && std::isfinite(*level) && *level > 0)
            m_canvas->setMagnification(*level);
    }
    // Refreshes the zoom label and buttons for the restored level, and stores it again.
    updateZoomControls();
    observeScreen();
    updateVersionsBadge();
    // The navigation begins before the snapshot is shown and fetched, so the loading steps they
    // start belong to it. finishIfSettled then ends it at once if none started.
    beginNavigationTiming();
    showSnapshot();
    reloadSnapshot();
    m_loadingSpans->finishIfSettled();
    // Notes and flow links are attached once the snapshot is on the canvas; the columns are then
    // placed around whatever was added to them.
    if (m_services.attachNotes)
        m_services.attachNotes(*this, m_attachments);
    if (m_services.attachFlowLinks)
        m_services.attachFlowLinks(*this, m_attachments);
    placeFlowLinks();
}

bool ScreenViewController::canZoomIn() const
{
    // True while ScreenZoom has a level above the current one; canZoomOut below asks for one
    // beneath it.
    return m_canvas && ScreenZoom::zoomedIn(m_canvas->magnification()).has_value();
}

bool ScreenViewController::canZoomOut() const
{
    return m_canvas && ScreenZoom::zoomedOut(m_canvas->magnification()).has_value();
}

void ScreenViewController::zoomIn()
{
    if (!m_canvas)
        return;
    if (const auto level = ScreenZoom::zoomedIn(m_canvas->magnification()))
        m_canvas->setMagnification(*level);
}

void ScreenViewController::zoomOut()
{
    if (!m_canvas)
        return;
    if (const auto level = ScreenZoom::zoomedOut(m_canvas->magnification()))
        m_canvas->setMagnification(*level);
}

void ScreenViewController::zoomToFit()
{
    // There is nothing to fit before a snapshot occupies the canvas.
    if (m_canvas && !m_canvas->snapshotRect().isEmpty())
        m_canvas->magnifyToFit(m_canvas->snapshotRect());
}

void ScreenViewController::zoomToActualSize()
{
    if (m_canvas)
        m_canvas->setMagnification(1);
}

void ScreenViewController::setGridHidden(bool hidden)
{
    m_isGridHidden = hidden;
    // Written only when it changes: the keeper tells every view, this one included.
    if (m_services.setGridHiddenPreference
        && (!m_services.isGridHiddenPreference || m_services.isGridHiddenPreference() != hidden))
        m_services.setGridHiddenPreference(hidden);
    // The button shows checked while the grid shows, and is changed only when it disagrees.
    if (m_gridButton && m_gridButton->isChecked() == hidden)
        m_gridButton->setChecked(!hidden);
    // An open grid description is kept in step with the new state.
    if (auto* description = m_gridPopover ? qobject_cast<ScreenGridDescriptionView*>(m_gridPopover->content()) : nullptr)
        description->setGridHidden(hidden);
    if (m_canvas) {
        const auto snapshot = m_canvas->snapshot();
        // A hidden grid, or no snapshot, leaves the grid layer empty. showSnapshot calls this
        // method to give a new snapshot its grid.
        m_canvas->gridLayer()->setGrid(hidden || !snapshot ? nullptr : snapshot->grid());
        m_canvas->invalidateStaticLayers();
    }
}

void ScreenViewController::toggleGridPopover()
{
    // A click flips a checkable button; it shows the grid's state, not the click.
    if (m_gridButton)
        m_gridButton->setChecked(!m_isGridHidden);
    // A second click on an open popover dismisses it.
    if (m_gridPopover && m_gridPopover->isVisible()) {
        m_gridPopover->dismiss();
        return;
    }
    const auto snapshot = m_canvas ? m_canvas->snapshot() : nullptr;
    // A snapshot without a grid gets no popover.
    if (!snapshot || !snapshot->grid())
        return;
    // Toggles in the description come back through setGridHidden.
    auto* description = new ScreenGridDescriptionView(snapshot->grid(), snapshot, m_isGridHidden);
    connect(description, &ScreenGridDescriptionView::gridHiddenToggled, this, &ScreenViewController::setGridHidden);
    // Any earlier popover is deleted before the new one takes the field.
    delete m_gridPopover.data();
    m_gridPopover = new Popover(m_gridButton);
    m_gridPopover->setAttribute(Qt::WA_DeleteOnClose);
    m_gridPopover->setContent(description);
    m_gridPopover->showFor(m_gridButton, Qt::BottomEdge);
}

void ScreenViewController::updateZoomControls()
{
    if (!m_canvas)
        return;
    const double magnification = m_canvas->magnification();
    // For example, a magnification of 1.256 shows "126%"; a non-finite one shows a dash.
    m_zoomLabel->setText(
        std::isfinite(magnification) ? QStringLiteral("%1%").arg(std::lround(magnification * 100))
                                     : QStringLiteral("–"));
    m_zoomInButton->setEnabled(canZoomIn());
    m_zoomOutButton->setEnabled(canZoomOut());
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    // Each usable level is stored for the barrel; viewDidLoad restores that value for the barrel's
    // next screen.
    if (barrel && m_services.storeMagnification && std::isfinite(magnification) && magnification > 0)
        m_services.storeMagnification(*barrel, magnification);
}

void ScreenViewController::reloadSnapshot()
{
    if (!m_version)
        return;
    // The document is asked for once per version: a second copy would only replace the one the
    // assets and the selection were given.
    if (const auto snapshot = m_version->snapshot(); snapshot && snapshot->layers()) {
        // Drops any pending fetch and stops its step, since the document already has its layers.
        m_snapshotTask = ScopedTask();
        loadingDidChange(PerformanceTransactions::ScreenStep::detailSnapshot, false);
        m_isLoadingSnapshot = false;
        fetchAssetsURL();
        fetchVirtualComponents();
        return;
    }
    // The flag stays set until the reply, or the missing request below, clears it.
    m_isLoadingSnapshot = true;
    QPointer<ScreenViewController> guard(this);
    const auto version = m_version;
    const auto context = m_services.context;
    // run returns no request when nothing was started.
    const auto request = m_services.activity.run(
        [version, context](ActionCompletion completion) {
            return fetchSnapshot(version, std::move(completion), context);
        },
        [guard, version](const std::optional<Error>& error) {
            // Replies reach their completion also after the view has gone.
            if (!guard)
                return;
            guard->m_isLoadingSnapshot = false;
            if (error) {
                // A cancelled request was replaced or dropped by the view, which timed that itself.
                if (!error->isCancelled()) {
                    guard->loadingDidChange(PerformanceTransactions::ScreenStep::detailSnapshot, false);
                    Logger::log(Logger::Level::error, QStringLiteral("Fetching snapshot failed"), *error);
                    Q_EMIT guard->snapshotFailed(error->localizedDescription().value_or(error->description()));
                }
                return;
            }
            // A fresh document comes without the assets an earlier one was given: they are asked
            // for again rather than lost.
            if (const auto snapshot = version->snapshot(); snapshot && !snapshot->assets())
                version->areOptimizedAssetsFetched = false;
            // The new document is drawn before its assets are asked for.
            guard->showSnapshot();
            guard->fetchAssetsURL();
            // After the assets' requests have started, so that the navigation runs on through them.
            guard->loadingDidChange(PerformanceTransactions::ScreenStep::detailSnapshot, false);
        });
    // Timed only when a request exists.
    if (request) {
        m_snapshotTask = ScopedTask(*request);
        loadingDidChange(PerformanceTransactions::ScreenStep::detailSnapshot, true);
    } else
        m_isLoadingSnapshot = false;
    // Virtual components are asked for whether or not the document is being fetched;
    // fetchVirtualComponents itself needs the version's snapshot address.
    fetchVirtualComponents();
}

void ScreenViewController::showSnapshot()
{
    if (!m_canvas)
        return;
    const auto snapshot = m_version ? m_version->snapshot() : nullptr;
    // The canvas's highlight mode is carried over to the new snapshot.
    const auto mode = m_canvas->layersView()->componentHighlightMode();
    // Read before the canvas lets go of the old selection.
    const auto kept = m_selectedLayerSourceIdentifier;
    m_canvas->setSnapshot(snapshot, m_screen ? m_screen->barrel() : nullptr);
    m_canvas->layersView()->setComponentHighlightMode(mode);
    // The selection follows the layer by its design-tool identifier into the new snapshot.
    if (kept && snapshot && snapshot->flattenedLayers()) {
        // The first layer whose source identifier matches is selected; without a match nothing is.
        for (const auto& layer : *snapshot->flattenedLayers()) {
            if (layer && layer->sourceIdentifier == *kept) {
                m_canvas->layersView()->setSelectedLayer(layer);
                break;
            }
        }
    }
    // Each update below reads the new snapshot from the canvas or the version. updateComponents
    // comes before the onboarding tip because the tip's facts read m_components.
    setGridHidden(m_isGridHidden);
    updateLayersVisibility();
    updateEarlierVersionInformation();
    updateComponents();
    updateLinks();
    loadImage();
    Q_EMIT snapshotShown();
    showNextOnboardingTooltip();
}

void ScreenViewController::loadImage()
{
    const auto snapshot = m_version ? m_version->snapshot() : nullptr;
    if (!snapshot)
        return;
    // A large snapshot drawn tile by tile once the service has made its tiles.
    if (const auto& tiling = snapshot->tilingInfo; tiling && tiling->isReady()) {
        // Created on first use and kept in the services, so later snapshots in this view reuse it.
        if (!m_services.tileSource)
            m_services.tileSource = std::make_shared<ScreenSnapshotTileSource>();
        std::vector<QString> urls;
        for (const auto& each : *tiling->urls)
            urls.push_back(QString::fromStdString(each));
        m_canvas->imageLayer()->setTiles(std::move(urls),
            QSizeF(tiling->size->width, tiling->size->height),
            QSizeF(tiling->snapshotSize->width, tiling->snapshotSize->height), m_services.tileSource.get());
        // The static layers are redrawn with the tiles in place.
        m_canvas->invalidateStaticLayers();
        return;
    }
    if (!snapshot->url)
        return;
    const QUrl url(QString::fromStdString(*snapshot->url));
    const QString scheme = url.scheme();
    // Only web addresses are loaded; any other address, or none, leaves the image as it is.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    QPointer<ScreenViewController> guard(this);
    // Ends the image step whether or not an image came, and never draws a null image. The URL
    // string is the image's key.
    auto show = [guard, key = url.toString()](const QImage& image) {
        if (guard)
            guard->loadingDidChange(PerformanceTransactions::ScreenStep::retrieveImage, false);
        if (guard && guard->m_canvas && !image.isNull()) {
            guard->m_canvas->imageLayer()->setImage(image, key);
            guard->m_canvas->invalidateStaticLayers();
        }
    };
    // Drops the earlier load and stops its step before starting a new one.
    m_imageTask = ScopedTask();
    loadingDidChange(PerformanceTransactions::ScreenStep::retrieveImage, false);
    // An injected loader takes over, and its task, if any, is timed like the default one.
    if (m_services.loadImage) {
        auto task = m_services.loadImage(url, this, std::move(show));
        if (task) {
            m_imageTask = ScopedTask(std::move(task));
            loadingDidChange(PerformanceTransactions::ScreenStep::retrieveImage, true);
        }
        return;
    }
    ImageManager::Options options;
    // The default load goes through the snapshot image cache, the one downloadImage reads back.
    options.targetCache = &ImageCache::snapshot();
    auto task = ImageManager::shared().retrieve(
        url, options, this, [show = std::move(show)](const ImageManager::Result& result) {
            const auto* image = std::get_if<ImageManager::Image>(&result);
            // A failed retrieval passes a null image so that the step still ends.
            show(image ? image->image : QImage());
        });
    if (task) {
        m_imageTask = ScopedTask(std::move(task));
        loadingDidChange(PerformanceTransactions::ScreenStep::retrieveImage, true);
    }
}

void ScreenViewController::downloadImage()
{
    const auto snapshot = m_version ? m_version->snapshot() : nullptr;
    if (!m_screen || !snapshot || !snapshot->url)
        return;
    const QUrl url(QString::fromStdString(*snapshot->url));
    // The cached file comes from the injected lookup, or else from the snapshot image cache.
    std::optional<QString> cached;
    if (m_services.cachedImageFile) {
        cached = m_services.cachedImageFile(url);
    } else if (const auto file = ImageCache::snapshot().cachedImageFileURL(url)) {
        cached = file->toLocalFile();
    }
    // Nothing is downloaded here: only the image the canvas has shown is saved.
    if (!cached)
        return;
    std::optional<QString> folder;
    // An injected chooser decides the folder. Otherwise a directory dialog does, where cancelling
    // gives an empty path and so no folder.
    if (m_services.chooseDownloadFolder) {
        folder = m_services.chooseDownloadFolder(view());
    } else {
        const QString chosen = QFileDialog::getExistingDirectory(view(),
            tr("Pick the directory where you want to download the images to (Will override if a "
               "file with the same name already exists)."));
        if (!chosen.isEmpty())
            folder = chosen;
    }
    if (!folder)
        return;
    // The file name is made from the screen name. save returns a failure to log, or nothing on
    // success.
    const QString name = ScreenImageDownload::fileName(QString::fromStdString(m_screen->name()));
    if (const auto failure = ScreenImageDownload::save(*cached, *folder, name)) {
        Logger::log(Logger::Level::error, QStringLiteral("Copying screen image failed"), *failure);
        return;
    }
    // Reports the saved file's full path.
    Q_EMIT imageDownloaded(*folder + QLatin1Char('/') + name);
}

QVariantMap ScreenViewController::componentSelectionProperties(
    const std::shared_ptr<Quendle::Component>& component, const QString& popUpOn) const
{
    QVariantMap properties;
    // A null component is tracked as Non-styleguide, with every link flag false and no
    // componentIdentifier.
    properties.insert(QStringLiteral("componentType"),
        component ? QStringLiteral("Styleguide") : QStringLiteral("Non-styleguide"));
    if (m_screen)
        properties.insert(QStringLiteral("screenIdentifier"), QString::fromStdString(m_screen->identifier().rawValue));
    properties.insert(QStringLiteral("popUpOn"), popUpOn);
    // Where the component's code connections lead, over every connected component that points
    // at it; connections of no known kind count for nothing.
    bool storybook = false, storybookFromCode = false, github = false, custom = false;
    if (component) {
        const auto barrel = m_screen ? m_screen->barrel() : nullptr;
        ConnectedComponentList connected;
        // The injected lookup wins; otherwise the barrel is searched, and with neither the list
        // stays empty.
        if (m_services.connectedComponents)
            connected = m_services.connectedComponents(*component);
        else if (barrel)
            connected = connectedComponents(*barrel, *component, BarrelController::shared());
        using Kind = Quendle::ConnectedComponent::Connection::Kind;
        for (const auto& entry : connected) {
            if (!entry)
                continue;
            for (const auto& connection : entry->connections()) {
                // A storybook connection with metadata sets hasStorybookLink; one without sets
                // hasStorybookLinkFromCoCo. For example, a connected component with a metadata
                // storybook link and a GitHub link yields true for those two flags and false for
                // the other two.
                if (connection.kind == Kind::storybook) {
                    (connection.metadata ? storybook : storybookFromCode) = true;
                } else if (connection.kind == Kind::github) {
                    github = true;
                } else if (connection.kind == Kind::custom) {
                    custom = true;
                }
            }
        }
    }
    properties.insert(QStringLiteral("hasStorybookLink"), storybook);
    properties.insert(QStringLiteral("hasStorybookLinkFromCoCo"), storybookFromCode);
    properties.insert(QStringLiteral("hasGitHubLinkFromCoCo"), github);
    properties.insert(QStringLiteral("hasCustomLinkFromCoCo"), custom);
    if (component)
        properties.insert(
            QStringLiteral("componentIdentifier"), QString::fromStdString(component->identifier().rawValue));
    return properties;
}

void ScreenViewController::trackComponentSelection(
    const std::shared_ptr<Quendle::Component>& component, const QString& popUpOn)
{
    // Read here, on the GUI thread: the model is not safe to read from a worker.
    const auto properties = componentSelectionProperties(component, popUpOn);
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    // Grouped by the barrel when there is one.
    Tracker::track(QStringLiteral("Selected a component"), properties,
        barrel ? std::optional(analyticsGroup(*barrel)) : std::nullopt);
}

void ScreenViewController::setScreen(
    std::shared_ptr<Quendle::Screen> screen, std::shared_ptr<Quendle::Version> version)
{
    m_screen = std::move(screen);
    m_version = std::move(version);
    // The image and document requests of the old screen are dropped and their steps stopped. The
    // other fetches drop their own requests when they run again.
    m_imageTask = ScopedTask();
    m_snapshotTask = ScopedTask();
    loadingDidChange(PerformanceTransactions::ScreenStep::retrieveImage, false);
    loadingDidChange(PerformanceTransactions::ScreenStep::detailSnapshot, false);
    if (m_screen)
        setTitle(QString::fromStdString(m_screen->name()));
    // Before the view loads, only the screen, version and title change; viewDidLoad does the rest.
    if (!viewIfLoaded())
        return;
    // The same sequence as viewDidLoad, so the new screen gets fresh observers, timing and
    // requests.
    observeScreen();
    updateVersionsBadge();
    beginNavigationTiming();
    showSnapshot();
    reloadSnapshot();
    // A version that had everything already ends its navigation here: no request will.
    m_loadingSpans->finishIfSettled();
}

std::optional<Quendle::Identifier> ScreenViewController::signedInUserIdentifier() const
{
    // An injected identifier source wins over the signed-in user.
    if (m_services.signedInUserIdentifier)
        return m_services.signedInUserIdentifier();
    if (const auto& user = UserController::shared().user())
        return user->user.identifier;
    return std::nullopt;
}

bool ScreenViewController::hasDeveloperAccess() const
{
    // The injected answer comes first. Otherwise the signed-in user needs permission to inspect
    // layers in the screen's barrel, and with no barrel or no user the answer is no.
    if (m_services.hasDeveloperAccess)
        return m_services.hasDeveloperAccess();
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    const auto& user = UserController::shared().user();
    return barrel && user && isActionPermitted(MemberAction::inspectLayers, &user->user, *barrel);
}

bool ScreenViewController::shouldShowHint(const QString& name) const
{
    // False without a hints service.
    return m_services.hints && m_services.hints->shouldShowHint(name);
}

void ScreenViewController::updateComponents()
{
    if (!m_canvas)
        return;
    const auto snapshot = m_canvas->snapshot();
    ComponentCandidates candidates;
    // Candidates come from the injected source, or else from the first flattened layer of the
    // snapshot; an empty snapshot gives none.
    if (m_services.componentCandidates) {
        candidates = m_services.componentCandidates();
    } else if (snapshot && snapshot->flattenedLayers() && !snapshot->flattenedLayers()->empty()) {
        candidates = componentCandidates(*snapshot->flattenedLayers()->front(), BarrelController::shared());
    }
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    // Connected components come from the injected lookup, or else from the barrel; with neither,
    // the function stays empty.
    std::function<ConnectedComponentList(const Quendle::Component&)> connected = m_services.connectedComponents;
    if (!connected && barrel) {
        connected = [barrel](const Quendle::Component& component) {
            return connectedComponents(*barrel, component, BarrelController::shared());
        };
    }
    // Rebuilt as a whole, which invalidates pointers that screenComponent returned into the old
    // list. The layers view gets the new maps.
    m_components = ScreenComponents::make(snapshot, ComponentCandidateIndex(candidates), connected);
    m_canvas->layersView()->setComponentLayers(
        m_components.componentLayersByLayerIdentifier, m_components.connectedComponentsByComponentIdentifier);
    Q_EMIT componentsChanged();
}

void ScreenViewController::selectScreenComponent(const ScreenComponent& component)
{
    if (m_canvas)
        m_canvas->layersView()->highlightComponentLayers(component.layerIdentifiers);
    trackComponentSelection(component.component, QStringLiteral("Components List"));
    // The panel opens for a component connected to code when panels open automatically or the hint
    // is still due; an opening through the hint counts as a hint display. Otherwise the panel
    // closes.
    if (!component.connectedComponents.empty()
        && (opensConnectedComponentPanelAutomatically() || shouldShowHint(layerConnectedComponentHint))) {
        if (!opensConnectedComponentPanelAutomatically())
            m_services.hints->incrementDisplayCount(layerConnectedComponentHint);
        showConnectedComponentPanel(component, false, true);
    } else {
        closeConnectedComponentPanel();
    }
}

bool ScreenViewController::handleVariantShortcut()
{
    // Handled only when the selected layer is an instance of a real component; otherwise false
    // lets the key go on.
    const auto layer = m_canvas ? m_canvas->layersView()->selectedLayer() : nullptr;
    const auto* instance = layer ? m_components.componentLayersByLayerIdentifier.find(layer->identifier) : nullptr;
    const auto component = instance ? instance->componentKind.component() : nullptr;
    if (!component)
        return false;
    Q_EMIT componentVariantPanelRequested(component, QStringLiteral("Shortcut"));
    return true;
}

const ScreenComponent* ScreenViewController::screenComponent(const Quendle::Identifier& componentIdentifier) const
{
    // Linear search; the first match wins. The pointer stays valid only until updateComponents
    // replaces the list.
    for (const auto& each : m_components.components) {
        if (each.component && each.component->identifier() == componentIdentifier)
            return &each;
    }
    return nullptr;
}

bool ScreenViewController::opensConnectedComponentPanelAutomatically() const
{
    // Without settings from the context, the application's default QSettings is read. An unset or
    // unreadable value means the panel opens automatically.
    QSettings defaults;
    QSettings& settings = m_services.context.settings ? *m_services.context.settings : defaults;
    return PreferenceValues::boolean(settings.value(openConnectedComponentPanelKey)).value_or(true);
}

bool ScreenViewController::mayOpenConnectedComponentPanel()
{
    // Checked in order: an open panel may stay; hiding components forbids opening; automatic
    // opening allows it; otherwise the hint decides, counting a display when it allows.
    if (m_isConnectedComponentPanelShown)
        return true;
    if (componentHighlightMode() == ComponentHighlightMode::hideAllComponents)
        return false;
    if (opensConnectedComponentPanelAutomatically())
        return true;
    if (!shouldShowHint(layerConnectedComponentHint))
        return false;
    m_services.hints->incrementDisplayCount(layerConnectedComponentHint);
    return true;
}

void ScreenViewController::showConnectedComponentPanel(
    const ScreenComponent& component, bool hasSelectedLayer, bool isHighlighted)
{
    m_isConnectedComponentPanelShown = true;
    // Showing the panel turns automatic opening back on; setConnectedComponentPanelShown turns it
    // off when the user closes the panel.
    m_services.context.storeSetting(openConnectedComponentPanelKey, true);
    Q_EMIT connectedComponentPanelRequested(component, hasSelectedLayer, isHighlighted);
}

void ScreenViewController::closeConnectedComponentPanel()
{
    if (!m_isConnectedComponentPanelShown)
        return;
    m_isConnectedComponentPanelShown = false;
    Q_EMIT connectedComponentPanelCloseRequested();
}

void ScreenViewController::setConnectedComponentPanelShown(bool shown, bool closedByUser)
{
    m_isConnectedComponentPanelShown = shown;
    // The panel reports its state here. Only a close by the user stores the preference as off.
    if (!shown && closedByUser)
        m_services.context.storeSetting(openConnectedComponentPanelKey, false);
}

void ScreenViewController::highlightComponentPropertyLayers(
    const std::optional<std::vector<Quendle::Identifier>>& identifiers)
{
    if (!m_canvas)
        return;
    // No list clears the highlight.
    if (!identifiers) {
        m_canvas->layersView()->setHighlightedComponentPropertyLayers(LayerList {});
        return;
    }
    const auto snapshot = m_canvas->snapshot();
    // Before the layers are loaded there is nothing to point at.
    if (!snapshot || !snapshot->flattenedLayers())
        return;
    LayerList layers;
    // Each flattened layer is checked against the whole list, so cost grows with layers times
    // identifiers.
    for (const auto& layer : *snapshot->flattenedLayers()) {
        if (layer && std::find(identifiers->begin(), identifiers->end(), layer->identifier) != identifiers->end())
            layers.push_back(layer);
    }
    m_canvas->layersView()->setHighlightedComponentPropertyLayers(std::move(layers));
}

ComponentHighlightMode ScreenViewController::componentHighlightMode() const
{
    return m_canvas ? m_canvas->layersView()->componentHighlightMode() : ComponentHighlightMode::hideAllComponents;
}

void ScreenViewController::setComponentHighlightMode(ComponentHighlightMode mode)
{
    if (!m_canvas)
        return;
    const auto& items = highlightMenuItems();
    const auto item = std::find_if(items.begin(), items.end(), [mode](const auto& each) { return each.mode == mode; });
    // A mode absent from the menu list changes nothing and tracks nothing.
    if (item == items.end())
        return;
    QVariantMap properties;
    if (m_screen)
        properties.insert(QStringLiteral("screenIdentifier"), QString::fromStdString(m_screen->identifier().rawValue));
    properties.insert(QStringLiteral("highlighted"), item->analyticsValue);
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    Tracker::track(QStringLiteral("Highlighted components"), properties,
        barrel ? std::optional(analyticsGroup(*barrel)) : std::nullopt);
    // Choosing a mode completes the connected components step.
    if (m_services.hints)
        m_services.hints->markStepCompleted(viewConnectedComponentsStep, true);
    m_canvas->layersView()->setComponentHighlightMode(mode);
    // The button title follows the mode, as highlightButtonTitle gives it.
    m_highlightButton->setText(highlightButtonTitle(mode));
}

bool ScreenViewController::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    const bool isFlowLinks = watched == m_attachments.leftFlowLinks || watched == m_attachments.rightFlowLinks;
    if ((watched == m_canvas && (type == QEvent::Resize || type == QEvent::Move))
        || (isFlowLinks && (type == QEvent::LayoutRequest || type == QEvent::ChildAdded || type == QEvent::ChildRemoved))) {
        // Placed after the event is through, when the column's layout knows its children.
        QMetaObject::invokeMethod(this, &ScreenViewController::placeFlowLinks, Qt::QueuedConnection);
    }
    // The earlier version label follows the canvas at once, not queued.
    if (watched == m_canvas && (type == QEvent::Resize || type == QEvent::Move))
        placeEarlierVersionInformation();
    if (watched == viewIfLoaded() && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped, so only Ctrl and Alt must be held with C.
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_C && modifiers == (Qt::ControlModifier | Qt::AltModifier)
            && hasDeveloperAccess()) {
            // Accepting the override makes the press arrive here as a key event rather than firing
            // a shortcut, and only the press itself toggles. Without developer access the keys
            // pass on.
            if (type == QEvent::KeyPress)
                toggleComponentHighlighting();
            event->accept();
            return true;
        }
    }
    return ViewController::eventFilter(watched, event);
}

bool ScreenViewController::toggleComponentHighlighting()
{
    if (!m_canvas || !hasDeveloperAccess())
        return false;
    // Any highlighting mode turns to hiding, and hiding turns to highlighting all.
    setComponentHighlightMode(isHighlighting(componentHighlightMode())
            ? ComponentHighlightMode::hideAllComponents
            : ComponentHighlightMode::highlightAllComponents);
    return true;
}

void ScreenViewController::showHighlightMenu()
{
    // Opening the menu counts toward the connected components step, passing false where a chosen
    // mode passes true.
    if (m_services.hints)
        m_services.hints->markStepCompleted(viewConnectedComponentsStep, false);
    // Deleted on close. Each entry is checked when it is the current mode, and the menu pops up
    // below the button.
    auto* menu = new QMenu(m_highlightButton);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto current = componentHighlightMode();
    for (const auto& item : highlightMenuItems()) {
        QAction* action = menu->addAction(item.title);
        action->setCheckable(true);
        action->setChecked(item.mode == current);
        connect(action, &QAction::triggered, this, [this, mode = item.mode] { setComponentHighlightMode(mode); });
    }
    menu->popup(m_highlightButton->mapToGlobal(QPoint(0, m_highlightButton->height())));
}

bool ScreenViewController::copySelectedText()
{
    const auto layer = m_canvas ? m_canvas->layersView()->selectedLayer() : nullptr;
    // Only a text layer has something to copy; otherwise the result is false and the clipboard is
    // left alone.
    const auto* text = layer ? layer->text() : nullptr;
    if (!text)
        return false;
    QGuiApplication::clipboard()->setText(QString::fromStdString(text->content));
    return true;
}

void ScreenViewController::layerWasSelected(const std::shared_ptr<Quendle::Layer>& layer)
{
    if (!layer)
        return;
    // Remembered by design-tool identifier so that a reloaded snapshot reselects the same layer.
    m_selectedLayerSourceIdentifier = layer->sourceIdentifier;
    const auto* instance = m_components.componentLayersByLayerIdentifier.find(layer->identifier);
    std::shared_ptr<Quendle::Component> component;
    if (instance)
        component = instance->componentKind.component();
    // Only a component of the project (or its styleguides) connected to code has a panel.
    const auto* entry = component ? screenComponent(component->identifier()) : nullptr;
    if (entry && !entry->connectedComponents.empty() && mayOpenConnectedComponentPanel())
        showConnectedComponentPanel(*entry, true, false);
    else
        closeConnectedComponentPanel();
    // Tracked for any component instance; a virtual one has a null component here.
    if (instance)
        trackComponentSelection(component, QStringLiteral("Layer"));
    Q_EMIT layerSelected(layer, m_canvas->snapshot());
    // Statistics for the selected layer's component are fetched on every selection.
    fetchComponentStatistics(layer);
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    TrackerEvents::trackInspectedLayer(TrackerValues::InspectedLayerSource::screen, layer->layout() != nullptr,
        layer->constraints() != nullptr, QString::fromStdString(layer->identifier.rawValue),
        component ? std::optional(QString::fromStdString(component->identifier().rawValue)) : std::nullopt,
        m_screen ? std::optional(QString::fromStdString(m_screen->identifier().rawValue)) : std::nullopt,
        barrel ? std::optional(analyticsGroup(*barrel)) : std::nullopt);
    if (m_services.hints)
        m_services.hints->markStepCompleted(QStringLiteral("inspectLayer"), true);
}

bool ScreenViewController::canRoute(const Route& route) const
{
    using Destination = Route::Destination;
    const auto destination = route.destination();
    // Only screen, annotation and dot routes can land here, and only for this screen.
    if (destination != Destination::screen && destination != Destination::annotation
        && destination != Destination::dot)
        return false;
    if (!m_screen || !m_version || !route.screenIdentifier
        || *route.screenIdentifier != QString::fromStdString(m_screen->identifier().rawValue))
        return false;
    // Only the collection's latest version takes a route; an earlier version cannot.
    const auto collection = m_version->collection();
    return collection && collection->latestVersion()
        && collection->latestVersion()->identifier() == m_version->identifier();
}

void ScreenViewController::updateLinks()
{
    if (!m_linksLayer)
        return;
    const auto snapshot = m_canvas->snapshot();
    const auto project = std::dynamic_pointer_cast<Quendle::Project>(m_screen ? m_screen->barrel() : nullptr);
    // Links are placed relative to the snapshot's top-left on the canvas; a missing project is
    // passed to followableLinks as null.
    m_linksLayer->setLinks(
        snapshot ? followableLinks(*snapshot, project.get()) : std::vector<std::shared_ptr<Quendle::Link>> {},
        m_canvas->snapshotRect().topLeft());
}

void ScreenViewController::updateLayersVisibility()
{
    if (!m_canvas)
        return;
    // Without developer access the layers are not shown at all; otherwise they step aside while
    // the prototype links show.
    const bool linksShown = m_linksLayer && m_linksLayer->areLinksShown();
    m_canvas->layersView()->setHidden(linksShown || !hasDeveloperAccess());
}

void ScreenViewController::updateLinksVisibility(bool linksShown)
{
    // While the links show, the layers and the grid under them step aside.
    m_canvas->layersView()->setHidden(linksShown || !hasDeveloperAccess());
    // The grid also stays hidden when the user has hidden it.
    m_canvas->gridLayer()->setHidden(linksShown || m_isGridHidden);
    m_canvas->invalidateStaticLayers();
}

void ScreenViewController::followLink(const std::shared_ptr<Quendle::Link>& link)
{
    if (!link || !link->destination || !link->destination->kind || !m_screen)
        return;
    const auto project = std::dynamic_pointer_cast<Quendle::Project>(m_screen->barrel());
    if (!project)
        return;
    std::shared_ptr<Quendle::Screen> target;
    // A Previous destination pops the screen stack and needs a non-empty one. Other destinations
    // push the current screen, so a later Previous returns here.
    if (std::holds_alternative<Quendle::Destination::Previous>(*link->destination->kind)) {
        if (!m_services.screenStack || m_services.screenStack->screens.empty())
            return;
        target = m_services.screenStack->screens.back();
        m_services.screenStack->screens.pop_back();
    } else {
        target = Moxary::screen(*project, *link->destination);
        if (!target)
            return;
        if (m_services.screenStack)
            m_services.screenStack->screens.push_back(m_screen);
    }
    if (!target)
        return;
    auto route = Route::screen(QString::fromStdString(project->identifier.rawValue),
        QString::fromStdString(target->identifier().rawValue));
    // Flags the route as one that went through the screen stack.
    route->userInfo = QHash<QString, std::any> { { QStringLiteral("pushesScreenStack"), true } };
    Q_EMIT routeRequested(route);
}

void ScreenViewController::toggleVersions()
{
    // Opening the versions retires the highlight changes hint, and the new badge stays emphasized
    // only while that hint is still due.
    if (m_services.hints)
        m_services.hints->hideHint(highlightChangesBadgeHint);
    if (m_versionSummary)
        m_versionSummary->newBadge()->setEmphasized(shouldShowHint(highlightChangesBadgeHint));
    Q_EMIT versionsToggled();
    // The versions list may now be there to point at.
    showNextOnboardingTooltip();
}

void ScreenViewController::setDisplaysVersionsButton(bool displays)
{
    // The same value changes nothing. A null button or badge means the view is not loaded yet.
    if (displays == m_displaysVersionsButton)
        return;
    m_displaysVersionsButton = displays;
    if (m_versionsButton)
        m_versionsButton->setVisible(displays);
    // Hiding the button hides the badge; showing it recomputes the badge.
    if (!displays && m_versionsBadge)
        m_versionsBadge->setShown(false);
    else
        updateVersionsBadge();
}

void ScreenViewController::updateVersionSummary()
{
    if (!m_versionSummary)
        return;
    // Without a version the summary reads as fetching.
    if (!m_version) {
        m_versionSummary->setTexts(tr("Fetching…"), {}, {});
        m_versionSummary->updateHighlightChanges(std::nullopt);
        return;
    }
    QString name = tr("Anonymous");
    // The creator's first name is used only when the creator has a username; otherwise the name is
    // Anonymous.
    if (const auto& creator = m_version->creator(); creator && creator->username) {
        if (const auto first = UserAdditions::firstName(*creator))
            name = *first;
    }
    const auto collection = m_version->collection();
    QString description;
    // The count is added only when the collection has its versions loaded.
    if (collection && collection->versions())
        StringHelpers::appendCount(description, static_cast<qint64>(collection->versions()->size()),
            tr("version"), tr("versions"));
    m_versionSummary->setTexts(
        name, description, relativeTimeText(dateTime(m_version->createDate()), Calendar::posixGregorian(), false));
    // Highlight changes get the collection's version count, or nothing without a collection.
    m_versionSummary->updateHighlightChanges(
        collection ? std::optional(static_cast<int>(collection->versionCount())) : std::nullopt);
}

void ScreenViewController::dismissOnboardingTip()
{
    // With a step on screen, the step is marked dismissed and a screen tooltip is marked seen, and
    // the dismissal is tracked under the step's title.
    if (m_activeOnboardingStep) {
        const QString step = *m_activeOnboardingStep;
        if (m_services.hints) {
            m_services.hints->markStepDismissed(step);
            m_services.hints->markScreenTooltipSeen();
        }
        Tracker::track(QStringLiteral("Dismissed onboarding guidance"),
            { { QStringLiteral("onboardingGuideFlowType"), QStringLiteral("Onboarding Tips") },
                { QStringLiteral("onboardingGuideStepName"),
                    m_services.hints ? m_services.hints->stepTitle(step) : step } });
    }
    m_activeOnboardingStep.reset();
    closeOnboardingTip();
    // Listeners learn that the tip is gone whether or not a step was active.
    Q_EMIT onboardingTipClosed();
}

void ScreenViewController::performOnboardingTipAction()
{
    if (m_activeOnboardingStep) {
        const QString step = *m_activeOnboardingStep;
        bool opened = true;
        // The connected components step opens its article if one is set, and counts as opened
        // either way.
        if (step == viewConnectedComponentsStep) {
            if (m_services.highlightingComponentsArticle.isValid())
                LinkPolicy::open(m_services.highlightingComponentsArticle);
        } else if (step == viewVersionDiffStep) {
            // The version diff step counts only if the latest version's web address was built. It
            // then opens that address with diff=true, tracks the diff and completes the step.
            opened = false;
            const auto latest = m_screen ? m_screen->latestVersion() : nullptr;
            const auto barrel = m_screen ? m_screen->barrel() : nullptr;
            if (latest && barrel) {
                const auto route = Route::screenVersion(QString::fromStdString(barrel->identifier.rawValue),
                    QString::fromStdString(m_screen->identifier().rawValue),
                    QString::fromStdString(latest->identifier().rawValue));
                QUrl url = route->webURL(true);
                if (url.isValid() && !url.isEmpty()) {
                    QUrlQuery query(url);
                    query.addQueryItem(QStringLiteral("diff"), QStringLiteral("true"));
                    url.setQuery(query);
                    LinkPolicy::open(url);
                    Tracker::track(QStringLiteral("Enabled version diff"),
                        { { QStringLiteral("source"), QStringLiteral("Diff widget") } },
                        analyticsGroup(*barrel));
                    if (m_services.hints)
                        m_services.hints->markStepCompleted(viewVersionDiffStep, false);
                    opened = true;
                }
            }
        }
        // Other steps have no action but are still tracked as a learn-more click.
        if (opened)
            Tracker::track(QStringLiteral("Clicked learn more"),
                { { QStringLiteral("onboardingGuideFlowType"), QStringLiteral("Onboarding Tips") },
                    { QStringLiteral("onboardingGuideStepName"),
                        m_services.hints ? m_services.hints->stepTitle(step) : step } });
    }
    m_activeOnboardingStep.reset();
    closeOnboardingTip();
    Q_EMIT onboardingTipClosed();
}

void ScreenViewController::updateVersionsBadge()
{
    if (!m_versionSummary || !m_versionsBadge)
        return;
    // Before the screen's versions load, the summary reads as fetching and the badge is hidden.
    if (!m_screen || !m_screen->versions()) {
        m_versionSummary->setTexts(tr("Fetching…"), {}, {});
        m_versionSummary->updateHighlightChanges(std::nullopt);
        m_versionsBadge->setShown(false);
        return;
    }
    // Last-seen dates come from the services, or there are none; unseenVersions compares them with
    // the screen's versions for the signed-in user.
    const QHash<QString, QDateTime> dates
        = m_services.lastSeenVersionDates ? m_services.lastSeenVersionDates() : QHash<QString, QDateTime> {};
    const auto unseen = unseenVersions(*m_screen->versions(), dates, signedInUserIdentifier());
    const QString unseenHint = QStringLiteral("UnseenVersions");
    // New versions with the hint still due get a big, emphasized badge and a new-version text,
    // counted as a hint display. Otherwise the usual summary shows, with a medium, plain badge.
    if (!unseen.empty() && shouldShowHint(unseenHint)) {
        const auto latest = m_screen->latestVersion();
        m_versionSummary->setTexts(tr("New version added!"), {},
            latest ? relativeTimeText(dateTime(latest->createDate()), Calendar::posixGregorian(), false) : QString());
        m_versionSummary->updateHighlightChanges(static_cast<int>(m_screen->versionCount()));
        m_versionsBadge->setStyle({ BadgeView::Style::Size::big, true });
        m_services.hints->incrementDisplayCount(unseenHint);
    } else {
        updateVersionSummary();
        m_versionsBadge->setStyle({ BadgeView::Style::Size::medium, false });
    }
    // The badge shows only when there are unseen versions and the versions button is displayed.
    m_versionsBadge->setShown(!unseen.empty() && m_displaysVersionsButton);
    m_versionsBadge->update();
}

} // namespace Moxary

namespace Moxary {

namespace {

// One overlay per snapshot, across screen views.
QHash<QString, QPointer<OverlayWindowController>>& openOverlays()
{
    // Values turn null when an overlay closes and deletes itself, so overlayWindow then finds
    // none; the stale key stays until the next open replaces its value.
    static QHash<QString, QPointer<OverlayWindowController>> overlays;
    return overlays;
}

QString overlayKey(const Quendle::Snapshot& snapshot)
{
    // Overlays are keyed by snapshot identifier.
    return QString::fromStdString(snapshot.identifier.rawValue);
}

} // namespace

QString ScreenViewController::earlierVersionText(const QDateTime& created)
{
    // Always in English (United States): the full month name, the day and a four-digit year, after
    // "Earlier version from ".
    return QStringLiteral("Earlier version from ") + QLocale(QLocale::English, QLocale::UnitedStates)
                                                         .toString(created.date(), QStringLiteral("MMMM d, yyyy"));
}

void ScreenViewController::updateEarlierVersionInformation()
{
    if (!m_earlierVersionLabel)
        return;
    const auto collection = m_version ? m_version->collection() : nullptr;
    const auto latest = collection ? collection->latestVersion() : nullptr;
    // Without its screen the version cannot be told to be the latest: the label shows.
    const bool isLatest = !m_version || (latest && latest->identifier() == m_version->identifier());
    // Without a version the text stays as it was.
    if (m_version) {
        m_earlierVersionLabel->setText(earlierVersionText(dateTime(m_version->createDate())));
    }
    // Hidden for the latest version. A version whose collection has no latest version shows the
    // label.
    m_earlierVersionLabel->setVisible(!isLatest);
    // Placed right away, since the canvas may not move again.
    placeEarlierVersionInformation();
}

void ScreenViewController::placeEarlierVersionInformation()
{
    if (!m_earlierVersionLabel || !m_canvas || m_earlierVersionLabel->isHidden())
        return;
    const QRect area = m_canvas->geometry();
    // The width is capped at the canvas width less 24. For example, a 500-wide canvas and a
    // 600-wide hint give 476; the label is centred and sits 12 above the canvas bottom.
    const int width = qMin(m_earlierVersionLabel->sizeHint().width(), qMax(0, area.width() - 24));
    m_earlierVersionLabel->setGeometry(area.center().x() - width / 2,
        area.bottom() + 1 - 12 - m_earlierVersionLabel->height(), width, m_earlierVersionLabel->height());
    m_earlierVersionLabel->raise();
}

OverlayWindowController* ScreenViewController::overlayWindow() const
{
    const auto snapshot = m_version ? m_version->snapshot() : nullptr;
    // Null when no overlay is open for this version's snapshot.
    return snapshot ? openOverlays().value(overlayKey(*snapshot)).data() : nullptr;
}

void ScreenViewController::openOverlay()
{
    const auto snapshot = m_version ? m_version->snapshot() : nullptr;
    if (!snapshot)
        return;
    // An open overlay for the same snapshot, opened from any screen view, is brought forward
    // instead of opening a second.
    if (auto* open = overlayWindow()) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    // Parented to the view's window, or to none before the view loads, and deleted on close.
    auto* overlay = new OverlayWindowController(snapshot, viewIfLoaded() ? viewIfLoaded()->window() : nullptr);
    overlay->setAttribute(Qt::WA_DeleteOnClose);
    openOverlays().insert(overlayKey(*snapshot), overlay);
    // The overlay shows the whole image; a tiled snapshot's image address is read like any other.
    if (snapshot->url) {
        const QUrl url(QString::fromStdString(*snapshot->url));
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
            const QPointer<OverlayWindowController> guard(overlay);
            auto show = [guard, key = url.toString()](const QImage& image) {
                if (guard && !image.isNull())
                    guard->setImage(image, key);
            };
            if (m_services.loadImage) {
                // The load has the overlay as its context, and its task is cancelled when the
                // overlay is destroyed.
                auto task = m_services.loadImage(url, overlay, std::move(show));
                // The load lives as long as the overlay does.
                connect(overlay, &QObject::destroyed, [task] {
                    if (task)
                        task->cancel();
                });
            } else {
                ImageManager::Options options;
                options.targetCache = &ImageCache::snapshot();
                auto task = ImageManager::shared().retrieve(
                    url, options, overlay, [show = std::move(show)](const ImageManager::Result& result) {
                        // A failed retrieval leaves the overlay without an image; no loading step
                        // is timed for it.
                        if (const auto* image = std::get_if<ImageManager::Image>(&result))
                            show(image->image);
                    });
                connect(overlay, &QObject::destroyed, [task] {
                    if (task)
                        task->cancel();
                });
            }
        }
    }
    overlay->show();
}

} // namespace Moxary
