/*
 * Runs the right pane as a stack of page controllers whose views fill a lazily made stacked
 * widget, with the screen inspector always at the bottom once a screen was shown. Pushing a page
 * first pops everything above its anchor, which is how a new layer inspector or assets tab
 * replaces the old one. Page controllers are children of this object and outlive the pane widget:
 * when the window deletes the pane first, the views are unparented so they stay with their
 * controllers. The column forwards inspector requests as its own signals and listens for asset
 * changes of the shown version.
 */
#include "ScreenInspectorColumn.h"

#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Controllers/Screens/Version+Assets.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Screen/Assets/ScreenAssetsViewController.h>
#include <Moxary/Screen/Information/ScreenComponentsListViewController.h>
#include <Moxary/Screen/Inspector/LayerInspectorViewController.h>
#include <Moxary/Screen/Window/ScreenHints.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <Quendle/Asset.h>
#include <Quendle/Component.h>
#include <Quendle/Layer.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>

#include <QScrollArea>
#include <QStackedWidget>

#include <functional>

namespace Moxary {

namespace {

// The layer object the canvas handed over, as the snapshot shares it.
std::shared_ptr<Quendle::Layer> sharedLayer(
    const Quendle::Layer* layer, const std::shared_ptr<Quendle::Snapshot>& snapshot)
{
    // Matches by pointer identity, first among the flattened layers and then the group layers, so
    // the canvas's raw pointer becomes the owning pointer the snapshot holds; a layer from another
    // snapshot yields null.
    if (!layer || !snapshot)
        return nullptr;
    for (const auto* list : { &snapshot->flattenedLayers(), &snapshot->groupLayers() }) {
        // A snapshot may lack either list; an absent one is skipped rather than dereferenced.
        if (!*list)
            continue;
        for (const auto& candidate : **list) {
            if (candidate.get() == layer)
                return candidate;
        }
    }
    return nullptr;
}

// The pane the window takes over. The window may delete it before the column: the pages' views then
// leave it first, so that each stays its controller's to delete.
class ColumnStack : public QStackedWidget
{
public:
    std::function<void()> willBeDeleted;

    // The callback runs before the base destructor deletes the children, which is the last moment
    // the page views can still be taken out of the stack.
    ~ColumnStack() override
    {
        if (willBeDeleted)
            willBeDeleted();
    }
};

} // namespace

ScreenInspectorColumn::ScreenInspectorColumn(
    std::shared_ptr<Quendle::Project> project, Options options, QObject* parent)
    : QObject(parent)
    , m_project(project)
    , m_options(std::move(options))
{
    // A column made without a screen stack gets its own, so the linked-screen handler can always
    // push onto it.
    if (!m_options.screenStack)
        m_options.screenStack = std::make_shared<ScreenStack>();
    if (m_options.localConfigurationArticle.isEmpty())
        m_options.localConfigurationArticle
            = QUrl(QStringLiteral("https://help.moxary.app/articles/connected-components-local-configuration"));
    if (m_options.highlightComponentsArticle.isEmpty())
        m_options.highlightComponentsArticle
            = QUrl(QStringLiteral("https://help.moxary.app/articles/highlighting-components"));
    // The shown version's assets arrive after the screen: an open assets tab shows them and the
    // information counts them.
    NotificationCenter::defaultCenter().addObserver(AssetNotification::versionAssetsDidChange, nullptr, this,
        [this](const Notification& notification) {
            // Notifications for any other version, or arriving before a version is shown, are
            // ignored.
            if (!m_version || notification.object != m_version.get())
                return;
            // The assets tab exists only while it was opened; the information is refreshed either
            // way, because it counts the assets.
            if (m_assets) {
                m_assets->setVersion(m_version);
                m_assets->reloadAssets();
            }
            if (auto* information = informationViewController())
                information->updateContent();
        });
}

// Called only from the pane's destructor. The information view sits in a scroll area's viewport,
// so the scroll area must release it before it is unparented; otherwise the scroll area would
// delete it along with itself.
void ScreenInspectorColumn::releasePageViews()
{
    for (const auto& page : m_pages) {
        QWidget* view = page ? page->viewIfLoaded() : nullptr;
        if (!view)
            continue;
        if (auto* scroll = qobject_cast<QScrollArea*>(view->parentWidget() ? view->parentWidget()->parentWidget() : nullptr))
            scroll->takeWidget();
        view->setParent(nullptr);
    }
    // With the stack gone, later install and show calls return early instead of touching a deleted
    // widget.
    m_stack = nullptr;
}

ScreenInspectorColumn::~ScreenInspectorColumn()
{
    // Disarms the pane's callback so a pane that outlives this object does not call back into it.
    if (auto* stack = dynamic_cast<ColumnStack*>(m_widget.data()))
        stack->willBeDeleted = nullptr;
    // The pages' views live in the pane widget, which the window may already have deleted; the
    // controllers know their views only weakly and go with this object.
    for (const auto& page : m_pages)
        delete page.data();
}

// Built on first request only. Pages pushed before then are installed here in order, so the stack
// matches the page list.
QWidget* ScreenInspectorColumn::paneWidget()
{
    if (m_widget)
        return m_widget;
    auto* stack = new ColumnStack;
    stack->willBeDeleted = [this] { releasePageViews(); };
    m_stack = stack;
    m_stack->setObjectName(QStringLiteral("inspectorColumn"));
    m_stack->setMinimumWidth(ptInt(260));
    m_widget = m_stack;
    for (const auto& page : m_pages)
        installPage(page);
    showTopPage();
    return m_widget;
}

// Does nothing until the pane exists, because paneWidget installs every page itself when it is
// built.
void ScreenInspectorColumn::installPage(ViewController* page)
{
    if (!m_stack || !page)
        return;
    QWidget* view = page->view();
    if (page == m_screenInspector) {
        // The information grows with its sections; the column scrolls it.
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("informationScrollArea"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->setWidget(view);
        QPalette palette = scroll->palette();
        palette.setColor(QPalette::Window, Colors::secondaryBackgroundColor().resolve());
        scroll->viewport()->setPalette(palette);
        scroll->viewport()->setAutoFillBackground(true);
        m_stack->addWidget(scroll);
        return;
    }
    m_stack->addWidget(view);
}

LayerInspectorViewController* ScreenInspectorColumn::layerInspectorViewController() const
{
    return m_layerInspector;
}

ScreenAssetsViewController* ScreenInspectorColumn::assetsViewController() const
{
    return m_assets;
}

// Pages deleted elsewhere leave null pointers in the list; they are filtered out, so the list and
// the top page cover live pages only.
QList<ViewController*> ScreenInspectorColumn::pages() const
{
    QList<ViewController*> pages;
    for (const auto& page : m_pages) {
        if (page)
            pages.push_back(page);
    }
    return pages;
}

ViewController* ScreenInspectorColumn::topPage() const
{
    const auto all = pages();
    return all.isEmpty() ? nullptr : all.last();
}

// When the anchor is not in the list, popTo does nothing and the page is stacked on top of
// whatever is there.
void ScreenInspectorColumn::push(ViewController* page, ViewController* anchor)
{
    if (anchor)
        popTo(anchor);
    // The column owns the controller from here on; popTo and the destructor delete it.
    page->setParent(this);
    m_pages.push_back(page);
    installPage(page);
    showTopPage();
}

// Example: pages [information, components list, layer inspector] and popTo(information) give index
// 0, so the inspector and then the list are removed, top first. A page not in the list leaves
// everything as it is.
void ScreenInspectorColumn::popTo(ViewController* page)
{
    const auto index = m_pages.indexOf(page);
    if (index < 0)
        return;
    while (m_pages.size() > index + 1) {
        // Taking the pointer out before the checks keeps the loop's bound shrinking even when the
        // controller was already deleted.
        QPointer<ViewController> removed = m_pages.takeLast();
        if (!removed)
            continue;
        if (QWidget* view = removed->viewIfLoaded()) {
            if (m_stack)
                m_stack->removeWidget(view);
            view->hide();
            // The controller deletes its view; the pane may go first.
            view->setParent(nullptr);
        }
        // The deletion is deferred because this can run inside a signal of the very page being
        // removed, such as a back or close button.
        removed->deleteLater();
    }
    showTopPage();
}

void ScreenInspectorColumn::showTopPage()
{
    if (!m_stack)
        return;
    ViewController* top = topPage();
    if (!top)
        return;
    QWidget* view = top->view();
    // The information view's parent is the scroll area's viewport; for any page the climb ends at
    // the direct child of the stack, or at null if the view is not in it.
    QWidget* shown = top == m_screenInspector ? view->parentWidget() : view;
    // A scroll area's widget sits in its viewport: the stack holds the scroll area.
    while (shown && shown->parentWidget() != m_stack)
        shown = shown->parentWidget();
    if (shown)
        m_stack->setCurrentWidget(shown);
}

void ScreenInspectorColumn::showScreen(
    const std::shared_ptr<Quendle::Screen>& screen, const std::shared_ptr<Quendle::Version>& version)
{
    m_screen = screen;
    m_version = version;
    // The information page is made once and reused; later screens or versions only update it.
    if (!m_screenInspector) {
        ScreenInspectorViewController::Options options;
        options.information = m_options.information;
        options.makeInviteViewController = m_options.makeInviteViewController;
        m_screenInspector = new ScreenInspectorViewController(screen, version, std::move(options), this);
        m_screenInspector->setObjectName(QStringLiteral("screenInspectorViewController"));
        // Components that arrived before the information existed are handed over now.
        if (!m_components.empty())
            m_screenInspector->setScreenComponents(m_components);
        auto* information = m_screenInspector->informationViewController();
        connect(information, &ScreenInformationViewController::assetsListRequested, this,
            &ScreenInspectorColumn::showAssets);
        connect(information, &ScreenInformationViewController::routeRequested, this,
            &ScreenInspectorColumn::routeRequested);
        // The components list is a page of its own over the information; layers chosen while it
        // shows open above it, so leaving a layer returns to the list.
        connect(information, &ScreenInformationViewController::componentsListOpened, this,
            [this](ScreenComponentsListViewController* list) {
                // A list already in the column is not pushed again, and UniqueConnection keeps a
                // reopened list from emitting its selection twice.
                if (!list || m_pages.contains(list))
                    return;
                connect(list, &ScreenComponentsListViewController::componentSelected, this,
                    &ScreenInspectorColumn::screenComponentSelected, Qt::UniqueConnection);
                push(list, m_screenInspector);
            });
        // Pushed at the front, not through push, so the information stays at the bottom even when
        // other pages were pushed before the first screen.
        m_pages.push_front(m_screenInspector);
        installPage(m_screenInspector);
    } else {
        m_screenInspector->setScreen(screen, version);
    }
    // Pages above the information belong to the screen or version that was shown.
    popTo(m_screenInspector);
}

void ScreenInspectorColumn::showLayer(
    const Quendle::Layer* layer, const std::shared_ptr<Quendle::Snapshot>& snapshot)
{
    openLayerInspector(layer, snapshot, nullptr);
}

void ScreenInspectorColumn::showComponentLayer(const Quendle::Layer* layer,
    const std::shared_ptr<Quendle::Snapshot>& snapshot, const std::shared_ptr<Quendle::Component>& component)
{
    openLayerInspector(layer, snapshot, component);
}

// Searches in asset order and returns the first match; a missing component, version, snapshot or
// asset list yields null.
std::shared_ptr<Quendle::Asset> ScreenInspectorColumn::componentAsset(
    const std::shared_ptr<Quendle::Component>& component)
{
    const auto version = component ? component->latestVersion() : nullptr;
    const auto snapshot = version ? version->snapshot() : nullptr;
    if (!snapshot || !snapshot->assets())
        return nullptr;
    static const Quendle::Identifier wholeSnapshot("snapshot");
    for (const auto& asset : *snapshot->assets()) {
        if (asset && asset->layerIdentifier() == wholeSnapshot)
            return asset;
    }
    return nullptr;
}

void ScreenInspectorColumn::openLayerInspector(const Quendle::Layer* layer,
    const std::shared_ptr<Quendle::Snapshot>& snapshot, const std::shared_ptr<Quendle::Component>& component)
{
    const auto shared = sharedLayer(layer, snapshot);
    // A layer the snapshot does not hold closes the open layer inspector instead of opening an
    // empty one.
    if (!shared) {
        leaveLayerInspector();
        return;
    }
    const auto project = m_project.lock();
    // Without a living project or a shown screen nothing changes, and any open inspector stays.
    if (!project || !m_screenInspector)
        return;
    LayerInspectorViewController::Options options;
    options.screen = m_screen;
    // With a component given the layer is seen in its variant panel already.
    options.shouldShowVariantPanelButton = !component;
    options.componentAsset = componentAsset(component);
    options.shouldShowUsedInScreens = true;
    options.downloadFinishedSound = m_options.downloadFinishedSound;
    options.pickExportDestination = m_options.pickExportDestination;
    // The hints are read when the inspector rebuilds; the store may be handed over later.
    options.shouldShowHint = [this, guard = QPointer<ScreenInspectorColumn>(this)](const QString& hint) {
        return guard && m_options.hints && m_options.hints->shouldShowHint(hint);
    };
    options.hideHint = [this, guard = QPointer<ScreenInspectorColumn>(this)](const QString& hint) {
        if (guard && m_options.hints)
            m_options.hints->hideHint(hint);
    };
    auto* inspector = new LayerInspectorViewController(shared, project, options);
    inspector->setObjectName(QStringLiteral("layerInspectorViewController"));
    m_layerInspector = inspector;
    connect(inspector, &LayerInspectorViewController::didClose, this, [this, inspector] {
        Q_EMIT layerInspectorClosed();
        // The canvas may have no selection to drop (it went meanwhile): leave anyway.
        if (m_pages.contains(inspector)) {
            const auto index = m_pages.indexOf(inspector);
            if (index > 0)
                popTo(m_pages.at(index - 1));
        }
    });
    connect(inspector, &LayerInspectorViewController::didHighlightPadding, this,
        [this](const std::shared_ptr<Quendle::Layer>&, bool highlighted) {
            Q_EMIT paddingHighlightRequested(highlighted);
        });
    connect(inspector, &LayerInspectorViewController::didHighlightGaps, this,
        [this](const std::shared_ptr<Quendle::Layer>&, bool highlighted) {
            Q_EMIT gapsHighlightRequested(highlighted);
        });
    connect(inspector, &LayerInspectorViewController::didFocusPropertySourceIdentifiers, this,
        &ScreenInspectorColumn::propertyLayersHighlightRequested);
    connect(inspector, &LayerInspectorViewController::didRequestToOpenLinkedScreen, this,
        [this](const std::shared_ptr<Quendle::Screen>& linked,
            const std::shared_ptr<Quendle::Screen>& current) {
            // The current screen goes onto the shared screen stack before the signal, so whoever
            // opens the linked screen can go back to it.
            if (current)
                m_options.screenStack->screens.push_back(current);
            Q_EMIT linkedScreenRequested(linked);
        });
    wireLayerInspector(inspector);
    // The anchor pops any earlier layer inspector or assets tab, so at most one layer inspector
    // sits above the anchor.
    push(inspector, layerInspectorAnchor());
}

ViewController* ScreenInspectorColumn::layerInspectorAnchor() const
{
    // Searches bottom-up, so with several components lists the lowest one is the anchor.
    for (const auto& page : m_pages) {
        if (qobject_cast<ScreenComponentsListViewController*>(page))
            return page;
    }
    return m_screenInspector;
}

void ScreenInspectorColumn::wireLayerInspector(LayerInspectorViewController* inspector)
{
    using Inspector = LayerInspectorViewController;
    using Column = ScreenInspectorColumn;
    connect(inspector, &Inspector::didSelectLayer, this, &Column::layerSelectionRequested);
    connect(inspector, &Inspector::didRequestToShowAllComponents, this, &Column::allComponentsHighlightRequested);
    connect(inspector, &Inspector::didRequestFocus, this, &Column::focusRequested);
    connect(inspector, &Inspector::didRequestToShowComponent, this,
        [this](const std::shared_ptr<Quendle::Component>& component, const std::shared_ptr<Quendle::Barrel>&) {
            Q_EMIT componentRequested(component);
        });
    connect(inspector, &Inspector::didClickVariantButton, this, &Column::componentVariantsRequested);
    connect(inspector, &Inspector::didRequestLocalConfigurationReload, this, &Column::localConnectedComponentsRequested);
    connect(inspector, &Inspector::didRequestComponentsOnboarding, this, &Column::componentsOnboardingRequested);
    connect(inspector, &Inspector::didRequestToAddStorybookIntegration, this, &Column::storybookIntegrationRequested);
    connect(inspector, &Inspector::didRequestToManageStorybookConnections, this, &Column::storybookConnectionsRequested);
    connect(inspector, &Inspector::didRequestToOpenUsedInScreens, this, &Column::usedInScreensRequested);
    connect(inspector, &Inspector::didRequestToShowColor, this, &Column::colorRequested);
    connect(inspector, &Inspector::didRequestToShowTextStyle, this, &Column::textStyleRequested);
    connect(inspector, &Inspector::didExportAsset, this, &Column::assetExported);
    // An export leaves through two signals: one with the asset and format, and a second without
    // arguments that is shared with the assets tab's downloads.
    connect(inspector, &Inspector::didExportAsset, this, &Column::assetsDownloaded);
    // The help articles leave the application; only what the link policy allows opens.
    connect(inspector, &Inspector::didRequestLocalConfigurationArticle, this,
        [this] { LinkPolicy::open(m_options.localConfigurationArticle); });
    connect(inspector, &Inspector::didRequestHighlightComponentsArticle, this,
        [this] { LinkPolicy::open(m_options.highlightComponentsArticle); });
}

void ScreenInspectorColumn::leaveLayerInspector()
{
    // Walks from the top, so only the topmost layer inspector and the pages above it are removed;
    // the page below it becomes the top. An empty list never enters the loop.
    for (auto index = m_pages.size() - 1; index >= 0; --index) {
        if (!qobject_cast<LayerInspectorViewController*>(m_pages.at(index)))
            continue;
        if (index > 0)
            popTo(m_pages.at(index - 1));
        return;
    }
}

void ScreenInspectorColumn::setComponents(std::vector<ScreenComponent> components)
{
    // The canvas may know them before the information exists.
    m_components = std::move(components);
    // The list is kept either way, so an information page created later still receives it in
    // showScreen.
    if (m_screenInspector)
        m_screenInspector->setScreenComponents(m_components);
}

void ScreenInspectorColumn::clearComponentSelection()
{
    // Only the topmost components list is cleared; lower ones keep their selection.
    for (auto index = m_pages.size() - 1; index >= 0; --index) {
        if (auto* list = qobject_cast<ScreenComponentsListViewController*>(m_pages.at(index))) {
            list->clearComponentSelection();
            return;
        }
    }
}

void ScreenInspectorColumn::showAssets()
{
    // The tab needs a version to list, and an information page to sit above.
    if (!m_version || !m_screenInspector)
        return;
    auto* assets = new ScreenAssetsViewController(m_version);
    assets->setObjectName(QStringLiteral("screenAssetsViewController"));
    m_assets = assets;
    assets->setDownloadFinishedSound(m_options.downloadFinishedSound);
    if (m_options.pickExportDestination)
        assets->setDestinationPicker(m_options.pickExportDestination);
    connect(assets, &ScreenAssetsViewController::assetsExported, this, &ScreenInspectorColumn::assetsDownloaded);
    connect(assets, &ScreenAssetsViewController::backRequested, this, [this] { popTo(m_screenInspector); });
    // Anchoring on the information closes any components list or layer inspector before the tab
    // shows.
    push(assets, m_screenInspector);
    // Loading starts after the push, once the tab's view is installed in the stack.
    assets->reloadAssets();
}

} // namespace Moxary
