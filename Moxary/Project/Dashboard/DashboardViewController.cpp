/*
 * Drives a project's dashboard: a header with sorting and search, an optional tags column, a grid
 * of screen thumbnails grouped into sections, overlays for loading and empty states, and a section
 * elevator. viewDidLoad asks the fetch service for the project. On success, updateContent turns
 * the header's choices into a DashboardContentRequest, builds the sections and reloads the grid.
 * GridDataSource and GridDelegate read m_visibleSections and the other members on every call
 * instead of keeping copies, so a change to those members must be followed by a reload or a
 * reconfigure of the grid. Section collapse, moves of sections and screens, flows, menus, key
 * shortcuts and links all act on the sections and then report to the tracker.
 */
#include "DashboardViewController.h"

#include "DashboardCollectionViewGridLayout.h"
#include "DashboardEmptyStatePreviewView.h"
#include "DashboardHintRules.h"
#include "DashboardMenuCommandRules.h"
#include "DashboardRestrictedMemberHintView.h"
#include "DashboardSectionHeaderView.h"

#include <Moxary/Project/Tags/DashboardTagsViewController.h>
#include <Moxary/Views/Preview/PreviewWindow.h>
#include "TagGroup+SortingMenu.h"

#include <Moxary/Controllers/Flows/FlowNotifications.h>
#include <Moxary/Dashboard/Common/CollectionViewFooterView.h>
#include <Moxary/Controllers/Analytics/Tracker+EventOperations.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Barrels/Project+Additions.h>
#include <Moxary/Controllers/Components/VariantGroupNotifications.h>
#include <Moxary/Controllers/Flows/Project+FlowBoardActions.h>
#include <Moxary/Controllers/Organizations/ProjectTagNotifications.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Controllers/Network/ShortLinks.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Organizations/Project+SectionActions.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Common/LoadingContentViews.h>
#include <Moxary/Dashboard/Common/MenuText.h>
#include <Moxary/Dashboard/Common/WorkspaceEmptyStateHeaderView.h>
#include <Moxary/Foundation/Calendar.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewDataSource.h>
#include <Moxary/Views/Collection/CollectionViewDelegate.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/Views/Collection/CollectionViewSectionDivideIndicator.h>
#include <Moxary/Views/Collection/DraggedItemPlaceholderView.h>
#include <Moxary/Views/Collection/SectionCollapseIndicator.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Views/States/LoadingView.h>

#include <Quendle/Flow.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>
#include <Quendle/VariantGroup.h>

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <unordered_set>

namespace Moxary {

namespace {

// Reuse identifier shared by registerCell in loadView and dequeueCell in cellForItem; both sides
// must use this one value.
const QString screenItemIdentifier = QStringLiteral("ScreenCollectionViewItem");

// Turns a model identifier into the QString form that Route and the short-link lookups take.
QString text(const Quendle::Identifier& identifier)
{
    return QString::fromStdString(identifier.rawValue);
}

// True only for the five listed sorting kinds. dividerShows offers section splits only under these
// kinds; lastUpdated, name and any other kind give false.
bool keepsCustomOrder(HeaderViewController::SortingKind::Kind kind)
{
    using Kind = HeaderViewController::SortingKind::Kind;
    return kind == Kind::created || kind == Kind::hierarchy || kind == Kind::lastExported
        || kind == Kind::sections || kind == Kind::tree;
}

// What the collapse bar reads of a section.
class CollapseState : public SectionHeaderViewSectionRepresenting
{
public:
    // Holds the section by shared pointer, so the toggle lambda in supplementaryView can find it
    // again by pointer identity in the current visible list.
    explicit CollapseState(std::shared_ptr<DashboardSection> section)
        : section(std::move(section))
    { }
    // Reads the section's flag at call time rather than a copy taken at construction.
    bool isCollapsed() const override { return section->isCollapsed; }
    const std::shared_ptr<DashboardSection> section;
};

} // namespace

// The grid's counts and views, read from the dashboard's sections on every call.
class DashboardViewController::GridDataSource : public CollectionViewDataSource
{
public:
    // Keeps a reference to the dashboard, which must stay valid for as long as this data source is
    // used.
    explicit GridDataSource(DashboardViewController& owner)
        : CollectionViewDataSource(&owner)
        , m_owner(owner)
    { }

    int numberOfSections(const CollectionViewBase&) const override
    {
        // m_visibleSections, not m_sections, defines the grid's sections, so every section index
        // the grid hands back is an index into that list.
        return int(m_owner.visibleSections().size());
    }

    int numberOfItems(const CollectionViewBase&, int section) const override
    {
        const auto& visible = m_owner.visibleSections();
        // A collapsed section keeps its screens but reports none, so only its header and other
        // supplementary views are laid out; an out-of-range section also gives zero.
        if (section < 0 || section >= int(visible.size()) || visible[section]->isCollapsed)
            return 0;
        return int(visible[section]->screens.size());
    }

    CollectionViewCell* cellForItem(CollectionViewBase& view, const IndexPath& path) override
    {
        // The cast relies on screenItemIdentifier being registered with a ScreenCollectionViewItem
        // factory in loadView.
        auto* item = static_cast<ScreenCollectionViewItem*>(view.dequeueCell(screenItemIdentifier, path));
        configure(*item, path);
        return item;
    }

    // Shared by cellForItem, reconfigureItem and reconfigureVisibleItems, so a fresh cell and a
    // redrawn one get the same state. A path that no longer names a screen configures the item
    // with a null screen and no ranges, tag or highlight.
    void configure(ScreenCollectionViewItem& shown, const IndexPath& path)
    {
        auto* item = &shown;
        item->setDelegate(&m_owner);
        const auto screen = m_owner.screen(path);
        std::optional<QList<TextRange>> ranges;
        std::shared_ptr<Quendle::Tag> tag;
        if (screen) {
            // Highlight ranges exist only while a search is active; without an entry for this
            // screen, ranges stays empty and nothing is marked.
            if (m_owner.m_screenNameHighlightRanges) {
                const auto found = m_owner.m_screenNameHighlightRanges->find(screen->identifier());
                if (found != m_owner.m_screenNameHighlightRanges->end())
                    ranges = found->second;
            }
            tag = m_owner.statusTag(*screen);
        }
        // The request is rebuilt from the header on every call, and it also decides whether
        // variants are grouped into one item.
        const auto request = m_owner.contentRequest();
        item->configure(screen, ranges, m_owner.m_clipScreenThumbnails, request.groupsScreenVariants(), tag);
        const auto& highlighted = m_owner.m_highlightedScreens;
        // Highlighting compares shared pointers, so the screen must be the same object that
        // setHighlightedScreens received, not merely one with the same identifier.
        item->setHighlighted(
            screen && std::find(highlighted.cbegin(), highlighted.cend(), screen) != highlighted.cend());
    }

    CollectionViewCell* supplementaryView(
        CollectionViewBase& view, const QString& kind, const IndexPath& path) override
    {
        // Paths past the last visible section give a null section, and the header and collapse
        // indicator are configured with that null.
        const auto& visible = m_owner.visibleSections();
        const auto section = path.section >= 0 && path.section < int(visible.size())
            ? visible[path.section]
            : nullptr;
        // The margin is 0 until the grid layout exists.
        const qreal margin = m_owner.m_layout ? m_owner.m_layout->calculatedHorizontalMargin() : 0;
        if (kind == CollectionElementKind::sectionHeader) {
            auto* cell = view.dequeueCell(kind, path);
            // An injected header configurator replaces the built-in one entirely. Otherwise only a
            // DashboardSectionHeaderView is connected and configured; any other cell is returned
            // as dequeued.
            if (m_owner.m_services.configureSectionHeader) {
                m_owner.m_services.configureSectionHeader(cell, section, margin);
            } else if (auto* header = qobject_cast<DashboardSectionHeaderView*>(cell)) {
                m_owner.connectSectionHeader(header);
                header->configure(section,
                    section ? m_owner.sectionHeaderOptions(*section) : SectionHeaderView::Options {});
                header->setHorizontalMargin(margin);
            }
            return cell;
        }
        if (kind == CollectionElementKind::sectionFooter) {
            auto* footer = static_cast<CollectionViewFooterView*>(view.dequeueCell(kind, path));
            footer->setIndex(path.section);
            footer->setAcceptsDraggingSection(path.section == int(visible.size()) - 1);
            footer->setDraggingEnabled(m_owner.canArrange());
            // Example: with a layout margin of 20, the footer line is inset 32 on each side.
            footer->setLineInsets(12 + margin, margin + 12);
            return footer;
        }
        if (kind == CollectionElementKind::divideIndicatorBefore
            || kind == CollectionElementKind::divideIndicatorAfter) {
            auto* indicator = static_cast<CollectionViewSectionDivideIndicator*>(view.dequeueCell(kind, path));
            // Dequeued indicators are reused, so the dynamic property marks one that is already
            // connected. Without it, each reuse would add another connection, and one request
            // would open the split menu several times.
            if (!indicator->property("dashboardConnected").toBool()) {
                indicator->setProperty("dashboardConnected", true);
                QObject::connect(indicator, &CollectionViewSectionDivideIndicator::divideRequested, &m_owner,
                    [this, indicator](const IndexPath& at) { m_owner.showSplitMenu(at, indicator); });
            }
            indicator->setItemIndexPath(path);
            indicator->setPosition(kind == CollectionElementKind::divideIndicatorBefore
                    ? CollectionViewSectionDivideIndicator::Position::before
                    : CollectionViewSectionDivideIndicator::Position::after);
            // Visibility is decided per path on every dequeue, because a reused indicator may have
            // been visible for a different path.
            indicator->setVisible(dividerShows(visible, path));
            return indicator;
        }
        if (kind == CollectionElementKind::sectionCollapseIndicator) {
            auto* indicator = static_cast<SectionCollapseIndicator*>(view.dequeueCell(kind, path));
            if (!indicator->property("dashboardConnected").toBool()) {
                indicator->setProperty("dashboardConnected", true);
                // The toggle looks the section up again when the request arrives. A request from
                // an indicator whose section has been rebuilt away finds nothing and is ignored,
                // instead of acting on a stale position.
                const auto toggle = [this](const SectionCollapseIndicator::Section& shown, bool expand) {
                    const auto* state = dynamic_cast<const CollapseState*>(shown.get());
                    if (!state)
                        return;
                    const auto visible = m_owner.visibleSections();
                    const auto found = std::find(visible.cbegin(), visible.cend(), state->section);
                    if (found == visible.cend())
                        return;
                    // The position is the section's index in the visible list at request time,
                    // which is what expandSections and collapseSections take.
                    const std::set<int> positions { int(found - visible.cbegin()) };
                    if (expand) {
                        m_owner.expandSections(positions, SectionToggleSource::sectionLine);
                        return;
                    }
                    m_owner.collapseSections(positions, SectionToggleSource::sectionLine);
                    // The line may reach far below the header: bring the header back into view.
                    const int index = *positions.begin();
                    if (auto* header = m_owner.sectionHeaderView(index); !header || !header->isVisible()
                        || header->geometry().top() < 0)
                        m_owner.scrollToSectionHeader(index);
                };
                QObject::connect(indicator, &SectionCollapseIndicator::expandRequested, this,
                    [toggle](const SectionCollapseIndicator::Section& shown) { toggle(shown, true); });
                QObject::connect(indicator, &SectionCollapseIndicator::collapseRequested, this,
                    [toggle](const SectionCollapseIndicator::Section& shown) { toggle(shown, false); });
            }
            // Each configure wraps the section afresh; the toggle later casts this wrapper back to
            // find the section.
            indicator->configure(section ? std::make_shared<CollapseState>(section) : nullptr);
            return indicator;
        }
        return nullptr;
    }

private:
    // Split dividers appear only on an unfiltered, unsearched grid, under a custom-order sorting,
    // for a user allowed to arrange. Any selected tag, the untagged filter or a query hides every
    // one.
    bool dividerShows(const DashboardSections& visible, const IndexPath& path) const
    {
        // Before the first screen of the grid only the default section may be split.
        if (path.section == 0 && path.item == 0 && (visible.empty() || !visible.front()->isDefault()))
            return false;
        const auto request = m_owner.contentRequest();
        return request.selectedTagIdentifiers.empty() && !request.untaggedSelected
            && m_owner.m_query.isEmpty() && m_owner.keepsCustomOrder() && m_owner.canArrange();
    }

    DashboardViewController& m_owner;
};

// The grid's keys go to the dashboard first.
class DashboardViewController::GridDelegate : public CollectionViewDelegate
{
public:
    // Keeps a reference to the dashboard, which must stay valid while the grid uses this delegate.
    explicit GridDelegate(DashboardViewController& owner)
        : CollectionViewDelegate(&owner)
        , m_owner(owner)
    { }

    // Returning false lets the grid handle the key itself; handleGridKey returns true only for
    // keys it consumed.
    bool keyPressed(CollectionViewBase&, QKeyEvent* event) override
    {
        return m_owner.handleGridKey(event->key(), event->modifiers());
    }

    // The dashboard builds drag data from the dragged index paths, and validateDrop and acceptDrop
    // read that data back.
    QMimeData* mimeDataForItems(CollectionViewBase&, const std::vector<IndexPath>& paths) override
    {
        return m_owner.screenDragData(paths);
    }

    Qt::DropAction validateDrop(CollectionViewBase&, const QMimeData* data, DropTarget& target) override
    {
        return m_owner.validateScreenDrop(data, target);
    }

    bool acceptDrop(CollectionViewBase&, const QMimeData* data, const DropTarget& target, Qt::DropAction) override
    {
        return m_owner.acceptScreenDrop(data, target);
    }

    void mousePressed(CollectionViewBase& view, QMouseEvent* event) override
    {
        const QPoint position = event->position().toPoint();
        // Only a right click on empty space opens the background menu; a press on an item is left
        // to the grid.
        if (event->button() == Qt::RightButton && !view.indexPathForItemAt(position))
            m_owner.showBackgroundMenu(position);
    }

private:
    DashboardViewController& m_owner;
};

// Each service left empty is filled with a default that goes through the shared controllers, so
// callers need to supply only the services they replace.
DashboardViewController::DashboardViewController(
    std::shared_ptr<Quendle::Project> project, Services services, QObject* parent)
    : ViewController(parent)
    , m_project(std::move(project))
    , m_services(std::move(services))
{
    setTitle(tr("Dashboard"));
    if (!m_services.fetchProject) {
        m_services.fetchProject = [](const std::shared_ptr<Quendle::Project>& project,
                                      Services::FetchCompletion completion) {
            BarrelController::shared().fetchBarrel(project, nullptr, false, std::move(completion));
        };
    }
    if (!m_services.signedInUser) {
        m_services.signedInUser = []() -> std::shared_ptr<const Quendle::User> {
            const auto& user = UserController::shared().user();
            return user ? user->userRecord() : nullptr;
        };
    }
    if (!m_services.moveProjectSection) {
        // The default move goes through the shared section operations with this dashboard as
        // context and the injected section client, if any.
        m_services.moveProjectSection = [this](const std::shared_ptr<Quendle::Section>& section, int position,
                                            const std::optional<Quendle::Identifier>& parent,
                                            Services::FetchCompletion completion) {
            const ProjectSectionContext context { NotificationCenter::defaultCenter(), m_services.sectionClient, this, nullptr };
            Moxary::moveSection(m_project, section, position, parent, context, std::move(completion));
        };
    }
    // The header offers three built-in sortings; tag-group sortings are added through
    // headerViewControllerAdditionalSortingMenuItems.
    m_header = new HeaderViewController(
        { HeaderViewController::SortingKind::Kind::sections, HeaderViewController::SortingKind::Kind::lastUpdated,
            HeaderViewController::SortingKind::Kind::name },
        tr("Filter by name"), HeaderViewController::Style::normal, true, false, this);
    addChild(m_header);
}

DashboardViewController::~DashboardViewController()
{
    // The view goes after the sections: a header whose editing ends as it goes must not reach them.
    m_isTearingDown = true;
    // A fetch that never answers here must not leave the window looking busy.
    setIndicatesLoading(false);
    // The preview window is deleted here together with the dashboard that opened it.
    if (auto* preview = previewWindow())
        delete preview;
    // The tip belongs to the window, not to this view: it would stay over the next page.
    if (QWidget* popover = m_onboardingPopover) {
        // The member is cleared before deleting, so nothing reached during the deletion sees a
        // dangling pointer.
        m_onboardingPopover = nullptr;
        delete popover;
    }
}

// Null before loadContent runs, and null again once contentDidLoad has removed it.
LoadingView* DashboardViewController::loadingView() const
{
    return m_loadingView;
}

// Builds the view tree from top to bottom: the fixed-height header, the optional tags column, the
// hidden empty-state view, then the grid, which takes all remaining height with stretch 1. The
// empty-state preview and the loading view are children of the root but outside the layout.
// layoutOverlays sizes them to the root on each resize, seen through the event filter installed
// here.
QWidget* DashboardViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("dashboard"));
    root->setMinimumWidth(minimumContentWidth);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header->view()->setFixedHeight(headerHeight);
    layout->addWidget(m_header->view());
    // The tags column exists only when its factory is supplied and returns a widget.
    if (m_services.makeTagsColumn) {
        m_tagsColumn = m_services.makeTagsColumn(root);
        if (m_tagsColumn) {
            layout->addWidget(m_tagsColumn);
            connectTagsColumn();
        }
    }
    m_emptyStateView = new DashboardEmptyStateView(root);
    m_emptyStateView->hide();
    layout->addWidget(m_emptyStateView);

    m_collectionView = new CollectionViewBase(root);
    m_collectionView->setObjectName(QStringLiteral("screensGrid"));
    // The layout is created with the dashboard as its delegate. m_layout keeps a plain pointer to
    // it after ownership moves to the grid.
    auto gridLayout = std::make_unique<DashboardCollectionViewGridLayout>(
        static_cast<DashboardCollectionViewGridLayoutDelegate*>(this));
    m_layout = gridLayout.get();
    // Sizes are asked for through these callbacks, so headerHeightFor, footerHeightFor and
    // itemSizeFor must agree with what the data source reports for the same paths.
    m_layout->setHeaderHeightProvider([this](int section) { return headerHeightFor(section); });
    m_layout->setFooterHeightProvider([this](int section) { return footerHeightFor(section); });
    m_layout->setItemSizeProvider([this](const IndexPath& path) { return itemSizeFor(path); });
    m_collectionView->setCollectionLayout(std::move(gridLayout));
    m_collectionView->registerCell(screenItemIdentifier, [] { return new ScreenCollectionViewItem; });
    // A supplied factory replaces the built-in DashboardSectionHeaderView for every section
    // header.
    m_collectionView->registerCell(CollectionElementKind::sectionHeader, [this]() -> CollectionViewCell* {
        if (m_services.makeSectionHeader)
            return m_services.makeSectionHeader();
        return new DashboardSectionHeaderView;
    });
    m_collectionView->registerCell(CollectionElementKind::sectionFooter, [] { return new CollectionViewFooterView; });
    m_collectionView->registerCell(CollectionElementKind::divideIndicatorBefore,
        [] { return new CollectionViewSectionDivideIndicator; });
    m_collectionView->registerCell(CollectionElementKind::divideIndicatorAfter,
        [] { return new CollectionViewSectionDivideIndicator; });
    m_collectionView->registerCell(CollectionElementKind::sectionCollapseIndicator,
        [] { return new SectionCollapseIndicator; });
    m_collectionView->registerCell(CollectionElementKind::draggedItemPlaceholder,
        [] { return new DraggedItemPlaceholderView; });
    m_dataSource = new GridDataSource(*this);
    m_collectionView->setDataSource(m_dataSource);
    m_gridDelegate = new GridDelegate(*this);
    m_collectionView->setDelegate(m_gridDelegate);
    layout->addWidget(m_collectionView, 1);
    root->installEventFilter(this);
    m_emptyStatePreviewView = new DashboardEmptyStatePreviewView(root);
    m_emptyStatePreviewView->hide();

    // The elevator reads section frames lazily; before the layout has computed frames, it gets
    // nullopt instead of an empty list.
    m_elevator = new ElevatorViewController(
        m_collectionView,
        [this]() -> std::optional<std::vector<SectionFrames>> {
            if (!m_layout || !m_layout->frames())
                return std::nullopt;
            return m_layout->frames()->sections();
        },
        headerHeight, true, this);
    addChild(m_elevator);
    m_elevator->attach(root);
    m_elevatorButton = new Button;
    m_elevatorButton->setObjectName(QStringLiteral("elevatorButton"));
    m_elevatorButton->setImage(QStringLiteral("icSectionDragElevator"));
    m_elevatorButton->setImageColor(Colors::secondaryLabelColor());
    m_elevatorButton->setToolTip(tr("Jump to a section"));
    m_header->setLeftAccessoryView(m_elevatorButton);
    m_jiraFilterButton = new Button;
    m_jiraFilterButton->setObjectName(QStringLiteral("jiraFilterButton"));
    m_jiraFilterButton->setTitle(tr("Jira Issues"));
    m_jiraFilterButton->setToolTip(tr("Filter by Jira issue"));
    // Stays hidden until updateContent finds issue groups in the project.
    m_jiraFilterButton->hide();
    m_header->setRightAccessoryView(m_jiraFilterButton);
    return root;
}

void DashboardViewController::viewDidLoad()
{
    // Usage counts of components are asked for again by the screens opened from here.
    if (m_project) {
        m_project->componentUsageStatisticsBySourceIdentifiers.clear();
        m_project->virtualComponentUsageStatisticsBySourceIdentifiers.clear();
        m_project->virtualComponentsBySourceIdentifiers.clear();
    }
    m_header->setDelegate(this);
    // Every load starts with the sections sorting selected.
    m_header->setSelectedSortingKind(HeaderViewController::SortingKind::Kind::sections);
    m_header->updateSortingKindButton();
    m_elevator->setDelegate(this);
    connect(m_elevatorButton, &Button::clicked, this, [this] { refreshAndShowElevator(true); });
    connect(m_jiraFilterButton, &Button::clicked, this, [this] {
        // Nothing pops up when the filter menu has no items.
        auto menu = jiraFilterMenu();
        if (menu.items.empty())
            return;
        // Stored in m_backgroundMenu, which keeps the menu alive while it shows and replaces any
        // earlier menu.
        m_backgroundMenu = std::make_unique<MenuController>(menu.items);
        m_backgroundMenu->popUp(m_jiraFilterButton->rect().bottomLeft(), m_jiraFilterButton, this,
            [actions = std::move(menu.actions)](int index, std::optional<MenuController::IndexPath>) {
                // Actions sit at the same index as their items; a missing action or an
                // out-of-range index does nothing.
                if (index >= 0 && index < int(actions.size()) && actions[index])
                    actions[index](std::nullopt);
            });
    });
    connect(m_emptyStateView, &DashboardEmptyStateView::resetClicked, this, [this] {
        // Resetting clears both the header's state and m_query, since contentRequest reads m_query
        // as the search text.
        m_header->resetSortingAndSearch();
        m_query.clear();
        updateContent();
    });
    // A change that can move screens between groups ends in one rebuild on the next turn of the
    // event loop, however many notifications it posts; the others refresh what they touch.
    notificationObservers().addObservers(
        { ScreenNotification::screenDidChange, ScreenNotification::projectScreensDidChange,
            ScreenNotification::sectionDidChange, BarrelController::projectSectionsDidChangeNotification,
            VariantGroupNotification::variantGroupDidChange, VariantGroupNotification::variantGroupsDidChange,
            ProjectTagNotification::tagsDidChange,
            ProjectTagNotification::tagGroupsDidChange, ProjectTagNotification::tagGroupShownOnThumbnailDidChange },
        nullptr, this, [this](const Notification& notification) { modelDidChange(notification); });
    observeProjectChanges();
    notificationObservers().addObservers({ FlowNotification::flowsDidChange, FlowNotification::flowNodesDidChange },
        nullptr, this, [this](const Notification&) {
            // Flow notifications before the first load are ignored; contentDidLoad updates the
            // flow view itself.
            if (m_contentLoaded)
                updateFlowAccessView();
        });
    // The control a tooltip points at announces its use (the flows bar, the inspector's Share).
    notificationObservers().addObservers({ FlowAccessViewController::onboardingActionDidHappenNotification() }, nullptr,
        this, [this](const Notification& notification) {
            // Only notifications whose step string maps to a known dashboard step are acted on.
            if (const auto step = dashboardOnboardingStep(notification.userInfo.value(QStringLiteral("step")).toString()))
                onboardingActionDidHappen(*step);
        });
    // Loading starts only after every observer and connection above is in place.
    loadContent();
}

void DashboardViewController::reconfigureItem(const IndexPath& path)
{
    // Out of view there is nothing to draw again: the item is configured when it shows.
    if (auto* item = m_collectionView ? qobject_cast<ScreenCollectionViewItem*>(m_collectionView->cellForItem(path)) : nullptr)
        m_dataSource->configure(*item, path);
}

// Only visible cells are redrawn; the rest pick up the current state from configure when they are
// dequeued.
void DashboardViewController::reconfigureVisibleItems()
{
    if (!m_collectionView)
        return;
    for (auto* cell : m_collectionView->visibleCells()) {
        if (auto* item = qobject_cast<ScreenCollectionViewItem*>(cell))
            m_dataSource->configure(*item, item->indexPath());
    }
}

// Coalesces updates: the flag stays set until the queued call runs, so three calls in one turn of
// the event loop cause a single updateContent. Before the first successful load nothing is
// scheduled, since contentDidLoad builds the content itself.
void DashboardViewController::scheduleUpdateContent()
{
    if (m_updateScheduled || !m_contentLoaded)
        return;
    m_updateScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before updating, so a change posted during updateContent schedules a new
            // pass instead of being dropped.
            m_updateScheduled = false;
            updateContent();
        },
        Qt::QueuedConnection);
}

bool DashboardViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the root view move the overlays; every event, including those, still passes
    // on to the base filter.
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize)
        layoutOverlays();
    return ViewController::eventFilter(watched, event);
}

void DashboardViewController::layoutOverlays()
{
    if (m_emptyStatePreviewView && viewIfLoaded())
        m_emptyStatePreviewView->setGeometry(viewIfLoaded()->rect());
    if (m_loadingView && viewIfLoaded())
        m_loadingView->setGeometry(viewIfLoaded()->rect());
}

// Shows the loading view over the whole root and asks the fetch service for the project; the
// answer goes to contentDidLoad or contentDidFail. A retry from the failure view calls this again
// and reuses the same loading view.
void DashboardViewController::loadContent()
{
    // view() loads the view if needed, so the loading view always has a root to cover.
    QWidget* root = view();
    if (!m_loadingView) {
        m_loadingView = new LoadingView(new DashboardLoadingContentView, root);
        m_loadingView->setObjectName(QStringLiteral("loadingView"));
    }
    m_loadingView->setGeometry(root->rect());
    m_loadingView->raise();
    m_loadingView->show();
    m_loadingView->setStatus(LoadingView::Executing {});
    setIndicatesLoading(true);
    // The guard turns a completion that arrives after the dashboard was destroyed into a no-op.
    QPointer<DashboardViewController> guard(this);
    m_services.fetchProject(m_project, [guard](const std::optional<Error>& error) {
        if (!guard)
            return;
        if (error)
            guard->contentDidFail(*error);
        else
            guard->contentDidLoad();
    });
}

// Forwards only real changes, so the injected indicator sees one start and one stop however often
// this is called, including the extra stop from the destructor.
void DashboardViewController::setIndicatesLoading(bool loading)
{
    if (loading == m_indicatesLoading)
        return;
    m_indicatesLoading = loading;
    if (m_services.setLoadingIndicatorAnimating)
        m_services.setLoadingIndicatorAnimating(loading);
}

// Content is built before the onboarding hint, flow view and follow-ups that read it. The pending
// route is applied last, so it finds the loaded sections and screens.
void DashboardViewController::contentDidLoad()
{
    setIndicatesLoading(false);
    m_contentLoaded = true;
    updateContent();
    updateOnboardingHint();
    // The navigation to the project ends when its dashboard shows the loaded project.
    (m_services.performance ? m_services.performance() : PerformanceTransactions::shared())
        .finishProjectNavigationTransaction();
    updateFlowAccessView();
    startLoadingFollowUps();
    if (m_loadingView) {
        m_loadingView->hide();
        // The loading view is hidden at once and freed later by the event loop.
        m_loadingView->deleteLater();
        m_loadingView = nullptr;
    }
    applyPendingRoute();
}

void DashboardViewController::contentDidFail(const Error& error)
{
    setIndicatesLoading(false);
    // A failure that arrives while no loading view exists shows nothing.
    if (!m_loadingView)
        return;
    if (NetworkFailure::decodingError(error)) {
        // Fetching again would fail the same way: no Retry, a way to reach us instead.
        m_loadingView->setStatus(LoadingView::FailedWithDescription {
            tr("Decoding project failed with an unusual error, please contact us at")
                + QStringLiteral(" support@moxary.app."),
            tr("Decoding project failed") });
        return;
    }
    // Any other error offers a retry that runs loadContent again, guarded like the fetch itself.
    QPointer<DashboardViewController> guard(this);
    m_loadingView->setStatus(LoadingView::FailedWithError { error, tr("Fetching project failed"), [guard] {
        if (guard)
            guard->loadContent();
    } });
}

// Hands the route stored in m_postponedRoute to route() once content exists; with none stored,
// nothing happens.
void DashboardViewController::applyPendingRoute()
{
    if (!m_postponedRoute)
        return;
    const auto route = std::move(m_postponedRoute);
    // The member is cleared before routing, so route() can store a new postponed route without it
    // being wiped afterwards.
    m_postponedRoute = nullptr;
    this->route(route);
}

// Rebuilt on every call from the header, m_query, the selected tags and issues, the saved
// collapsed sections and the project's flows, so it always reflects the current state; the data
// source calls it for each cell.
DashboardContentRequest DashboardViewController::contentRequest() const
{
    using Kind = HeaderViewController::SortingKind::Kind;
    DashboardContentRequest request;
    const auto& kind = m_header->selectedSortingKind();
    switch (kind.kind()) {
    case Kind::lastUpdated:
        request.sorting = DashboardContentRequest::Sorting::lastUpdated;
        break;
    case Kind::name:
        request.sorting = DashboardContentRequest::Sorting::name;
        break;
    case Kind::tagGroup:
        request.sorting = DashboardContentRequest::Sorting::tagGroup;
        // A tag-group sorting without a group keeps no group identifier; the builder receives the
        // tagGroup sorting alone.
        if (kind.group())
            request.sortingTagGroupIdentifier = kind.group()->identifier;
        break;
    // Every other kind, including created, hierarchy and tree, falls back to sections order.
    default:
        request.sorting = DashboardContentRequest::Sorting::sections;
        break;
    }
    request.searchText = m_query;
    for (const auto& [key, identifiers] : m_selectedJiraIssues)
        request.selectedJiraIdentifiersByIssueKeys.emplace(key, identifiers);
    for (const auto& tag : m_selectedTags) {
        // The untagged button sets a flag instead of adding an identifier; other button kinds, and
        // screen-tag buttons without a tag, add nothing.
        if (tag.kind == TagButton::Kind::Case::untagged)
            request.untaggedSelected = true;
        else if (tag.kind == TagButton::Kind::Case::screenTag && tag.tag)
            request.selectedTagIdentifiers.push_back(tag.tag->identifier);
    }
    if (m_project) {
        // Collapsed state is stored per barrel in preferences as strings, which are turned back
        // into identifiers here.
        for (const auto& identifier :
            BarrelPreferencesController::shared().collapsedSectionIdentifiers(preferencesBarrel(*m_project)))
            request.collapsedSectionIdentifiers.insert(Quendle::Identifier(identifier.toStdString()));
    }
    request.canMoveScreenSection = canArrange();
    if (m_project && m_project->flows()) {
        for (const auto& flow : *m_project->flows()) {
            if (flow)
                request.flowNamesByIdentifiers.emplace_back(flow->identifier(), QString::fromStdString(flow->name()));
        }
    }
    return request;
}

// Returns null for any path outside the visible sections or their screen lists. Collapse is not
// checked, since collapsed sections report no items to the grid.
std::shared_ptr<Quendle::Screen> DashboardViewController::screen(const IndexPath& path) const
{
    const auto& visible = visibleSections();
    if (path.section < 0 || path.section >= int(visible.size()))
        return nullptr;
    const auto& screens = visible[path.section]->screens;
    if (path.item < 0 || path.item >= int(screens.size()))
        return nullptr;
    return screens[path.item];
}

std::vector<std::shared_ptr<Quendle::Screen>> DashboardViewController::selectedScreens() const
{
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    if (!m_collectionView)
        return screens;
    // Paths that no longer name a screen are skipped, so the result can be shorter than the grid's
    // selection.
    for (const auto& path : m_collectionView->selectedIndexPaths()) {
        if (auto screen = this->screen(path))
            screens.push_back(std::move(screen));
    }
    return screens;
}

// Finds each screen by identifier rather than by pointer, so screens from before a rebuild still
// map to the new sections. Collapsed sections are skipped and the first match wins; a screen shown
// nowhere gives no path. Paths follow the order of the input.
std::vector<IndexPath> DashboardViewController::indexPaths(
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens) const
{
    std::vector<IndexPath> paths;
    const auto& visible = visibleSections();
    for (const auto& screen : screens) {
        if (!screen)
            continue;
        for (int s = 0; s < int(visible.size()); ++s) {
            if (visible[s]->isCollapsed)
                continue;
            const auto& list = visible[s]->screens;
            const auto found = std::find_if(list.cbegin(), list.cend(),
                [&](const auto& candidate) { return candidate && candidate->identifier() == screen->identifier(); });
            if (found != list.cend()) {
                paths.push_back({ s, int(found - list.cbegin()) });
                break;
            }
        }
    }
    return paths;
}

void DashboardViewController::updateContent()
{
    // Nothing is built until the project's screens and sections are both loaded.
    if (!m_project || !m_project->screensByIdentifier() || !m_project->sectionsByIdentifier())
        return;
    loadViewIfNeeded();
    // The selection is remembered as screens before the rebuild, because its index paths lose
    // their meaning once the sections change.
    const auto remembered = selectedScreens();
    const auto request = contentRequest();
    DashboardContentBuilder builder(*m_project, request);
    builder.setClock(&Calendar::posixGregorian(), QDateTime::currentDateTimeUtc());
    // A rebuild while a header is being edited keeps what the edit began with.
    std::unordered_map<Quendle::Identifier, std::pair<bool, bool>> editing;
    // Flags are keyed by section identifier, so they can be matched against the section objects
    // that build() returns.
    for (const auto& section : m_sections) {
        if (section->isNew || section->isAddingDescription)
            editing.emplace(section->identifier(), std::pair { section->isNew, section->isAddingDescription });
    }
    m_sections = builder.build();
    for (const auto& section : m_sections) {
        if (const auto found = editing.find(section->identifier()); found != editing.end())
            std::tie(section->isNew, section->isAddingDescription) = found->second;
    }
    m_visibleSections = visibleDashboardSections(m_sections);
    // Ranges are computed for every screen of the project, not only the shown ones, and kept by
    // identifier for configure to look up.
    if (!request.trimmedSearchText().isEmpty()) {
        m_screenNameHighlightRanges.emplace();
        for (const auto& [identifier, screen] : *m_project->screensByIdentifier()) {
            if (!screen)
                continue;
            if (auto ranges = DashboardContentBuilder::wordRanges(
                    QString::fromStdString(screen->name()), request.trimmedSearchText()))
                m_screenNameHighlightRanges->emplace(identifier, *ranges);
        }
    } else {
        m_screenNameHighlightRanges.reset();
    }
    // headerViewControllerDidSearch sets this flag and it is consumed here, so one search text
    // sends at most one event.
    if (m_shouldTrackSearchEvent) {
        m_shouldTrackSearchEvent = false;
        // found tells whether the search kept any screen after the other filters.
        const bool found = !builder.searchedScreens(builder.filteredScreens()).empty();
        QString mode = QStringLiteral("sections");
        if (request.sorting == DashboardContentRequest::Sorting::lastUpdated)
            mode = QStringLiteral("updated");
        else if (request.sorting == DashboardContentRequest::Sorting::name)
            mode = QStringLiteral("name");
        else if (request.sorting == DashboardContentRequest::Sorting::tagGroup)
            mode = sortingLabel(m_header->selectedSortingKind()) == QLatin1String("Status")
                ? QStringLiteral("status tag group")
                : QStringLiteral("tag group");
        TrackerEvents::trackSearchFilter(
            TrackerValues::SearchFilterSource::projectDashboard, request.trimmedSearchText(), found, mode);
    }
    // Status tags must be ready before reloadData, since configure reads them through statusTag
    // for each cell.
    updateStatusTags();
    m_collectionView->reloadData();
    // Layout runs before the selection is restored, so the remembered paths exist in the grid when
    // they are set.
    m_collectionView->layoutIfNeeded();
    std::set<IndexPath> selection;
    for (const auto& path : indexPaths(remembered))
        selection.insert(path);
    m_collectionView->setSelectedIndexPaths(selection);
    updateEmptyState(request);
    refreshAndShowElevator(false);
    const bool hasScreens = !m_project->screensByIdentifier()->empty();
    // Without any screen, the header and the tags column hide, leaving room for the empty-project
    // views.
    m_header->view()->setVisible(hasScreens);
    m_jiraFilterButton->setVisible(!jiraIssueGroups(*m_project).empty());
    // With two sections or fewer there is nothing to jump between.
    m_elevatorButton->setVisible(m_sections.size() > 2);
    if (m_tagsColumn) {
        m_tagsColumn->setVisible(hasScreens);
        if (auto* tags = qobject_cast<DashboardTagsViewController*>(m_tagsColumn)) {
            tags->setSelectedTags(m_selectedTags);
            tags->reloadTagGroups();
        }
    }
    updateEmptyProjectViews();
    Q_EMIT contentDidUpdate();
}

// Shown only when the build produced no sections, with the first matching cause in this order:
// search, untagged, issue filter, selected tags, tag-group sorting. Example: a search made while
// tags are also selected shows the search state. With no cause, as for a sections sorting with
// nothing to show, the view stays hidden.
void DashboardViewController::updateEmptyState(const DashboardContentRequest& request)
{
    if (!m_sections.empty()) {
        m_emptyStateView->hide();
        return;
    }
    using Case = EmptyStateContent::DashboardKind::Case;
    std::optional<EmptyStateContent::DashboardKind> kind;
    if (!request.trimmedSearchText().isEmpty())
        kind = { Case::search, std::nullopt };
    else if (request.untaggedSelected)
        kind = { Case::untagged, std::nullopt };
    else if (!request.selectedJiraIdentifiersByIssueKeys.empty())
        kind = { Case::filter, std::nullopt };
    else if (!request.selectedTagIdentifiers.empty())
        kind = { Case::tags, std::nullopt };
    else if (request.sorting == DashboardContentRequest::Sorting::tagGroup) {
        std::optional<Quendle::TagGroup::Kind> groupKind;
        if (const auto& group = m_header->selectedSortingKind().group())
            groupKind = group->kind;
        kind = { Case::tagGroup, groupKind };
    }
    if (kind)
        m_emptyStateView->configure(*kind);
    // A project without any screen shows its hints instead of a filter's empty state.
    m_emptyStateView->setVisible(kind.has_value());
}

// The empty-project views are computed only for a signed-in user and a project with no screens. In
// every other case, views keeps its default values and those are applied.
void DashboardViewController::updateEmptyProjectViews()
{
    const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr;
    DashboardHintRules::EmptyProjectViews views;
    if (user && m_project->screensByIdentifier()->empty()) {
        const auto projectSource = source(*m_project);
        DashboardHintRules::EmptyProjectFacts facts;
        // A project of nobody's space cannot be told apart: nothing is shown instead of guessing.
        facts.isWorkspaceProject = projectSource && !projectSource->isPersonal();
        facts.mayPublish = isActionPermitted(MemberAction::manageScreens, user.get(), *m_project);
        facts.profession = user->profession;
        facts.role = DashboardHintRules::membership(*m_project, user.get()).role;
        views = DashboardHintRules::emptyProjectViews(facts);
    }
    const bool showsPreview = views.showsPreview;
    m_emptyStatePreviewView->setVisible(showsPreview);
    updateExportHintView(showsPreview);
    updateRestrictedMemberHint(views.roleNotice);
    if (showsPreview) {
        // The preview sits outside the layout, so it is sized and raised above the grid each time
        // it shows.
        layoutOverlays();
        m_emptyStatePreviewView->raise();
    }
}

// Rebuilds the screen-to-status-tag map from scratch; with no group shown on thumbnails, the map
// stays empty and no thumbnail gets a mark.
void DashboardViewController::updateStatusTags()
{
    m_statusTagIdentifiersByScreenIdentifiers.clear();
    if (!m_project->tagGroups() || !m_project->screensByIdentifier())
        return;
    std::unordered_set<Quendle::Identifier> statusTags;
    for (const auto& group : *m_project->tagGroups()) {
        // Only the group chosen to show on thumbnails marks them; turning that off takes the marks away.
        if (group && group->shouldShowOnThumbnails.value_or(false))
            statusTags.insert(group->tagIdentifiers.cbegin(), group->tagIdentifiers.cend());
    }
    if (statusTags.empty())
        return;
    for (const auto& [identifier, screen] : *m_project->screensByIdentifier()) {
        if (!screen || !screen->tagIdentifiers())
            continue;
        // A screen's first tag, in its own order, that belongs to a shown group wins. Example:
        // tags [a, b] checked against shown tags {b, c} give b.
        for (const auto& tag : *screen->tagIdentifiers()) {
            if (statusTags.contains(tag)) {
                m_statusTagIdentifiersByScreenIdentifiers.emplace(identifier, tag);
                break;
            }
        }
    }
}

// Null when the screen has no mark or its tag is no longer in the project.
std::shared_ptr<Quendle::Tag> DashboardViewController::statusTag(const Quendle::Screen& screen) const
{
    const auto found = m_statusTagIdentifiersByScreenIdentifiers.find(screen.identifier());
    if (found == m_statusTagIdentifiersByScreenIdentifiers.end() || !m_project->tagsByIdentifier())
        return nullptr;
    const auto tag = m_project->tagsByIdentifier()->find(found->second);
    return tag == m_project->tagsByIdentifier()->end() ? nullptr : tag->second;
}

// The layout is invalidated as well as reloaded, because itemSizeFor uses the clip flag to compute
// each item's height.
void DashboardViewController::setClipsScreenThumbnails(bool clips)
{
    if (clips == m_clipScreenThumbnails)
        return;
    m_clipScreenThumbnails = clips;
    if (m_collectionView) {
        m_collectionView->collectionLayout()->invalidate();
        m_collectionView->reloadData();
    }
}

// Only visible cells update here; the others read m_highlightedScreens when configure runs on
// dequeue. Matching is by pointer, as in configure.
void DashboardViewController::setHighlightedScreens(std::vector<std::shared_ptr<Quendle::Screen>> screens)
{
    m_highlightedScreens = std::move(screens);
    if (!m_collectionView)
        return;
    for (auto* cell : m_collectionView->visibleCells()) {
        if (auto* item = qobject_cast<ScreenCollectionViewItem*>(cell)) {
            const auto& screen = item->screen();
            item->setHighlighted(screen
                && std::find(m_highlightedScreens.cbegin(), m_highlightedScreens.cend(), screen)
                    != m_highlightedScreens.cend());
        }
    }
}

// A section counts as saved when it has an identifier that actions can use; only such sections are
// expanded, collapsed or moved here.
bool DashboardViewController::isSaved(const DashboardSection& section)
{
    return section.actionableSectionIdentifier().has_value();
}

namespace {

// Label for the tracker's source property. The all and silent sources are handled separately by
// the callers and fall to the empty string.
QString toggleSourceText(DashboardViewController::SectionToggleSource source)
{
    using Source = DashboardViewController::SectionToggleSource;
    switch (source) {
    case Source::headerFocus:
        return QStringLiteral("Section header focus");
    case Source::headerToggle:
        return QStringLiteral("Section header toggle");
    case Source::sectionLine:
        return QStringLiteral("Section line");
    default:
        return {};
    }
}

} // namespace

// Positions are indexes into the visible list as it stands at each step. Each expanded section is
// removed from the saved collapsed set and its position reloaded. Sections that are not saved, or
// already expanded, are skipped. When none changes, nothing is stored, reloaded or tracked.
void DashboardViewController::expandSections(const std::set<int>& positions, SectionToggleSource source)
{
    // The count before any change lets reloadToggledSections tell whether the number of grid
    // sections changed.
    const int previousCount = m_collectionView ? m_collectionView->numberOfSections() : 0;
    std::set<int> expanded;
    QStringList identifiers;
    for (int position : positions) {
        // Earlier expansions may reveal the sections later positions name.
        const auto visible = visibleSections();
        if (position < 0 || position >= int(visible.size()))
            continue;
        auto& section = *visible[position];
        if (!isSaved(section) || !section.isCollapsed)
            continue;
        section.isCollapsed = false;
        // Recomputed after each section, so the next position is read against the list that now
        // includes what this one revealed.
        m_visibleSections = visibleDashboardSections(m_sections);
        expanded.insert(position);
        identifiers << QString::fromStdString(section.actionableSectionIdentifier()->rawValue);
    }
    if (expanded.empty())
        return;
    BarrelPreferencesController::shared().removeCollapsedSectionIdentifiers(identifiers, preferencesBarrel(*m_project));
    reloadToggledSections(previousCount, expanded);
    if (source == SectionToggleSource::all)
        Tracker::track(QStringLiteral("Expanded all screen sections"));
    else if (source != SectionToggleSource::silent)
        Tracker::track(QStringLiteral("Expanded screen section"), { { QStringLiteral("source"), toggleSourceText(source) } });
}

// Unlike expanding, every position is read against one snapshot taken before any change, and all
// sections are then marked at once.
void DashboardViewController::collapseSections(const std::set<int>& positions, SectionToggleSource source)
{
    const int previousCount = m_collectionView ? m_collectionView->numberOfSections() : 0;
    const auto visible = visibleSections();
    std::set<int> collapsed;
    QStringList identifiers;
    for (int position : positions) {
        if (position < 0 || position >= int(visible.size()))
            continue;
        const auto& section = *visible[position];
        // "No Section" has no header to expand it again: it never collapses.
        if (!isSaved(section) || section.isCollapsed || section.isDefault())
            continue;
        collapsed.insert(position);
        identifiers << QString::fromStdString(section.actionableSectionIdentifier()->rawValue);
    }
    // Marking happens after the loop, so that one collapse cannot shift the positions the others
    // refer to.
    for (int position : collapsed)
        visible[position]->isCollapsed = true;
    m_visibleSections = visibleDashboardSections(m_sections);
    if (collapsed.empty())
        return;
    BarrelPreferencesController::shared().insertCollapsedSectionIdentifiers(identifiers, preferencesBarrel(*m_project));
    reloadToggledSections(previousCount, collapsed);
    if (source == SectionToggleSource::all)
        Tracker::track(QStringLiteral("Collapsed all screen sections"));
    else if (source != SectionToggleSource::silent)
        Tracker::track(QStringLiteral("Collapsed screen section"), { { QStringLiteral("source"), toggleSourceText(source) } });
}

// Reloads only the toggled sections when the number of grid sections is unchanged and every
// position is still in range; otherwise everything reloads. Example: if a toggle changes the
// visible count from 6 to 4, the positions cannot be reused and reloadData runs. An empty set
// always reloads everything.
void DashboardViewController::reloadToggledSections(int previousCount, const std::set<int>& positions)
{
    if (!m_collectionView)
        return;
    const int count = int(visibleSections().size());
    if (previousCount == count && !positions.empty() && *positions.rbegin() < count) {
        // Header heights change with the state: the layout is prepared again either way.
        m_collectionView->collectionLayout()->invalidate();
        m_collectionView->reloadSections(positions);
    } else {
        m_collectionView->reloadData();
    }
    m_collectionView->layoutIfNeeded();
    // The elevator is refreshed without being shown, since the section headers and frames changed.
    refreshAndShowElevator(false);
}

// Collects the index of each saved, non-default, collapsed section and expands them as one tracked
// action.
void DashboardViewController::expandAllSections()
{
    std::set<int> positions;
    for (int index = 0; index < int(m_sections.size()); ++index) {
        const auto& section = *m_sections[index];
        if (isSaved(section) && !section.isDefault() && section.isCollapsed)
            positions.insert(index);
    }
    expandSections(positions, SectionToggleSource::all);
}

// Positions come from one snapshot of the visible list; default and unsaved sections are left out,
// the same rules collapseSections applies again.
void DashboardViewController::collapseAllSections()
{
    std::set<int> positions;
    const auto visible = visibleSections();
    for (int index = 0; index < int(visible.size()); ++index) {
        const auto& section = *visible[index];
        if (isSaved(section) && !section.isDefault() && !section.isCollapsed)
            positions.insert(index);
    }
    collapseSections(positions, SectionToggleSource::all);
}

// Permission is checked against the current signed-in user each time; with no user,
// isActionPermitted receives null.
bool DashboardViewController::canArrange() const
{
    const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr;
    return m_project && isActionPermitted(MemberAction::reorder, user.get(), *m_project);
}

// The default section has no header and gets height 0. Worked example: an expanded section with a
// description and five attachments gets 100 + 10 + 24 × 3 = 182, since at most three attachments
// add height; the same section collapsed gets 77.
qreal DashboardViewController::headerHeightFor(int section) const
{
    const auto& visible = visibleSections();
    if (section < 0 || section >= int(visible.size()) || visible[section]->isDefault())
        return 0;
    const auto& record = *visible[section];
    const bool hasDescription = record.description && !record.description->isEmpty();
    qreal height = !record.isCollapsed && (hasDescription || record.isAddingDescription) ? 100 : 77;
    if (!record.isCollapsed && record.jiraAttachments && !record.jiraAttachments->empty())
        height += 10 + 24 * std::min<qreal>(3, qreal(record.jiraAttachments->size()));
    return height;
}

// The last visible section always gets a footer, even when collapsed or empty; other sections get
// one only when expanded with screens. Example: three sections with the middle one collapsed give
// 18, 0, 18.
qreal DashboardViewController::footerHeightFor(int section) const
{
    const auto& visible = visibleSections();
    if (section == int(visible.size()) - 1)
        return 18;
    if (section < 0 || section >= int(visible.size()) || visible[section]->isCollapsed
        || visible[section]->screens.empty())
        return 0;
    return 18;
}

// The width is fixed by the layout. The height is this screen's thumbnail height under the current
// clip setting plus 24 + 35 = 59. Paths without a screen get an empty size.
QSizeF DashboardViewController::itemSizeFor(const IndexPath& path) const
{
    const auto screen = this->screen(path);
    if (!screen)
        return QSizeF(0, 0);
    return QSizeF(DashboardCollectionViewGridLayout::itemWidth,
        ScreenCollectionViewItem::thumbnailHeight(screen.get(), m_clipScreenThumbnails) + 24 + 35);
}

// One level per visible section, in grid order.
std::vector<int> DashboardViewController::visibleSectionLevels() const
{
    std::vector<int> levels;
    for (const auto& section : visibleSections())
        levels.push_back(section->level());
    return levels;
}

bool DashboardViewController::keepsCustomOrder() const
{
    return Moxary::keepsCustomOrder(m_header->selectedSortingKind().kind());
}

// Only status-kind groups qualify, and only those whose tags appear on at least one screen. The
// order follows the project's tag groups, which both the sorting menu and
// headerViewControllerDidSelectAdditionalMenuItem index.
std::vector<std::shared_ptr<Quendle::TagGroup>> DashboardViewController::sortableTagGroups() const
{
    std::vector<std::shared_ptr<Quendle::TagGroup>> groups;
    if (!m_project || !m_project->tagGroups() || !m_project->screensByIdentifier())
        return groups;
    for (const auto& group : *m_project->tagGroups()) {
        if (!group || group->kind != Quendle::TagGroup::Kind::status)
            continue;
        const std::unordered_set<Quendle::Identifier> tags(group->tagIdentifiers.cbegin(), group->tagIdentifiers.cend());
        const bool carried = std::any_of(m_project->screensByIdentifier()->cbegin(),
            m_project->screensByIdentifier()->cend(), [&](const auto& entry) {
                const auto& screen = entry.second;
                return screen && screen->tagIdentifiers()
                    && std::any_of(screen->tagIdentifiers()->cbegin(), screen->tagIdentifiers()->cend(),
                        [&](const auto& tag) { return tags.contains(tag); });
            });
        if (carried)
            groups.push_back(group);
    }
    return groups;
}

QString DashboardViewController::sortingLabel(const HeaderViewController::SortingKind& kind)
{
    // Tag groups are counted by their kind, not their name; the rest by the menu's title.
    if (kind.kind() == HeaderViewController::SortingKind::Kind::tagGroup)
        return kind.group() && kind.group()->kind == Quendle::TagGroup::Kind::status ? QStringLiteral("Status")
                                                                                      : QStringLiteral("Tag Group");
    return kind.title();
}

// The header already holds the chosen kind, so contentRequest picks it up during the rebuild.
void DashboardViewController::headerViewControllerDidSelectSortingKind(
    HeaderViewController*, const HeaderViewController::SortingKind& kind)
{
    updateContent();
    Tracker::track(QStringLiteral("Sorted screens"), { { QStringLiteral("Type"), sortingLabel(kind) } });
}

void DashboardViewController::headerViewControllerDidSearch(HeaderViewController*, const QString& text)
{
    // One event per new search text; repeated reports of the same text and the end of a search
    // send none.
    m_shouldTrackSearchEvent = !text.isEmpty() && text != m_query;
    m_query = text;
    updateContent();
}

// Focus moves back to the grid only when the grid is in a window.
void DashboardViewController::headerViewControllerDidCancelSearch(HeaderViewController*)
{
    if (m_collectionView && m_collectionView->window())
        m_collectionView->setFocus(Qt::OtherFocusReason);
}

// Moving down from the search field selects the first screen of the first visible section, when
// that section has screens.
void DashboardViewController::headerViewControllerDidMoveDown(HeaderViewController*)
{
    if (!m_collectionView || !m_collectionView->window())
        return;
    m_collectionView->setFocus(Qt::OtherFocusReason);
    const auto visible = visibleSections();
    if (!visible.empty() && !visible.front()->screens.empty())
        m_collectionView->setSelectedIndexPaths({ { 0, 0 } });
}

// The current group is passed so the menu can mark it; the const cast hands the const group over
// as the non-const type that sortingMenuItems takes.
std::vector<MenuItem> DashboardViewController::headerViewControllerAdditionalSortingMenuItems(HeaderViewController*)
{
    std::shared_ptr<Quendle::TagGroup> selected;
    if (const auto& group = m_header->selectedSortingKind().group())
        selected = std::const_pointer_cast<Quendle::TagGroup>(group);
    return sortingMenuItems(sortableTagGroups(), selected);
}

void DashboardViewController::headerViewControllerDidSelectAdditionalMenuItem(
    HeaderViewController*, const MenuItem&, int index)
{
    // The index maps into the same list that sortableTagGroups gave the menu; an index outside it
    // does nothing.
    const auto groups = sortableTagGroups();
    if (index < 0 || index >= int(groups.size()))
        return;
    m_header->setSelectedSortingKind(HeaderViewController::SortingKind::tagGroup(groups[index]));
    m_header->updateSortingKindButton();
    updateContent();
    Tracker::track(QStringLiteral("Sorted screens"),
        { { QStringLiteral("Type"), sortingLabel(m_header->selectedSortingKind()) } });
}

// Gives the elevator raw pointers into m_elevatorSections, a member, so those pointers stay valid
// until the next refresh. A first section without screens is left out. When the user opens the
// elevator, reordering is also refused while tags, the untagged filter or a query narrow the grid;
// automatic refreshes check only permission.
void DashboardViewController::refreshAndShowElevator(bool userInitiated)
{
    if (!m_elevator)
        return;
    m_elevatorSections = m_sections;
    if (!m_elevatorSections.empty() && m_elevatorSections.front()->screens.empty())
        m_elevatorSections.erase(m_elevatorSections.begin());
    std::vector<const SectionRepresenting*> rows;
    for (const auto& section : m_elevatorSections)
        rows.push_back(section.get());
    bool canReorder = canArrange();
    if (userInitiated) {
        const auto request = contentRequest();
        canReorder = canReorder && request.selectedTagIdentifiers.empty() && !request.untaggedSelected
            && m_query.isEmpty();
    }
    m_elevator->update(std::move(rows), m_header->selectedSortingKind(), canReorder);
    if (userInitiated)
        m_elevator->show();
}

// Example: with m_sections [No Section, A, B, C] and an empty No Section left out, the rows are
// [A, B, C]. Moving row 0 to row 2 gives position 3, the index of C in m_sections. A target past
// the last row moves to the end.
bool DashboardViewController::elevatorViewControllerMoveSection(int from, int to)
{
    // Rows map through the list the elevator was given, whether or not it starts with
    // "No Section".
    if (from < 0 || from >= int(m_elevatorSections.size()) || to < 0)
        return false;
    // Positions count in m_sections, which is what moveSection passes on.
    int position = int(m_sections.size());
    if (to < int(m_elevatorSections.size())) {
        const auto found = std::find(m_sections.cbegin(), m_sections.cend(), m_elevatorSections[to]);
        position = int(found - m_sections.cbegin());
    }
    return moveSection(*m_elevatorSections[from], position, std::nullopt, QStringLiteral("Section elevator"));
}

void DashboardViewController::elevatorViewControllerMoveSection(const SectionRepresenting& section, int index,
    const std::optional<Quendle::Identifier>& parentIdentifier)
{
    // Only DashboardSection rows can move; any other representation is ignored.
    if (const auto* record = dynamic_cast<const DashboardSection*>(&section))
        moveSection(*record, index, parentIdentifier, QStringLiteral("Section elevator"));
}

// Returns true once the request is sent, not once it succeeds; an error shows an alert, and only
// success is tracked. Returns false early when the section has no usable identifier or is not in
// the project.
bool DashboardViewController::moveSection(const DashboardSection& section, int position,
    const std::optional<Quendle::Identifier>& parentIdentifier, const QString& source)
{
    const auto identifier = section.actionableSectionIdentifier();
    if (!identifier || !m_project || !m_project->sectionsByIdentifier())
        return false;
    const auto found = m_project->sectionsByIdentifier()->find(*identifier);
    if (found == m_project->sectionsByIdentifier()->end() || !found->second)
        return false;
    // The levels as they are before the move: the section's own and the one it goes to.
    const QString fromLevel = levelText(*found->second);
    QString toLevel = QStringLiteral("L1");
    if (parentIdentifier) {
        const auto parent = m_project->sectionsByIdentifier()->find(*parentIdentifier);
        // Example: a parent at depth 0 gives toLevel L2; a parent that is not found keeps L1.
        if (parent != m_project->sectionsByIdentifier()->end() && parent->second)
            toLevel = QStringLiteral("L") + QString::number(sectionDepth(*m_project, *parent->second) + 2);
    }
    const Tracker::Properties properties { { QStringLiteral("fromLevel"), fromLevel },
        { QStringLiteral("toLevel"), toLevel }, { QStringLiteral("sortedBy"), sortingLabel(m_header->selectedSortingKind()) },
        { QStringLiteral("source"), source.isEmpty() ? QStringLiteral("Project dashboard") : source } };
    QPointer<DashboardViewController> guard(this);
    // The guard drops the answer once the dashboard is gone, so a closed dashboard shows no alert
    // and sends no event.
    m_services.moveProjectSection(found->second, position, parentIdentifier,
        [guard, properties, group = analyticsGroup(*m_project)](const std::optional<Error>& error) {
            if (!guard)
                return;
            if (error) {
                if (guard->viewIfLoaded())
                    showErrorAlert(guard->viewIfLoaded()->window(), tr("Reordering section failed"), *error, guard);
                return;
            }
            Tracker::track(QStringLiteral("Reordered screen section"), properties, group);
        });
    return true;
}

// Builds items and actions as parallel lists, each item paired with one action at the same index.
// Expand All and Collapse All appear only when some saved, non-default section is in the matching
// state. Jump To lists the project's sections by depth, leaving out the first root.
DashboardViewController::BackgroundMenu DashboardViewController::backgroundMenu()
{
    BackgroundMenu menu;
    bool anyCollapsed = false;
    bool anyExpanded = false;
    for (const auto& section : m_sections) {
        if (section->isDefault() || !isSaved(*section))
            continue;
        (section->isCollapsed ? anyCollapsed : anyExpanded) = true;
    }
    DashboardMenuCommandRules::State state;
    // The signed-in state is read fresh; DashboardMenuCommandRules combines it with the collapse
    // flags to enable each command.
    state.isSignedIn = m_services.signedInUser && m_services.signedInUser();
    state.anySavedSectionCollapsed = anyCollapsed;
    state.anySavedSectionExpanded = anyExpanded;
    using Command = DashboardMenuCommandRules::Command;
    if (anyCollapsed) {
        menu.items.push_back(MenuItem::item(tr("Expand All Sections"), false,
            DashboardMenuCommandRules::isEnabled(Command::expandAllSections, state)));
        menu.actions.push_back([this](std::optional<int>) { expandAllSections(); });
    }
    if (anyExpanded) {
        menu.items.push_back(MenuItem::item(tr("Collapse All Sections"), false,
            DashboardMenuCommandRules::isEnabled(Command::collapseAllSections, state)));
        menu.actions.push_back([this](std::optional<int>) { collapseAllSections(); });
    }
    if (!m_project)
        return menu;
    auto outline = sectionsWithDepth(*m_project);
    const auto& roots = m_project->rootSectionIdentifiers;
    if (roots && !roots->empty()) {
        // The default section is "No Section": nothing to jump to by name.
        std::erase_if(outline, [&](const auto& entry) { return entry.first->identifier == roots->front(); });
    }
    if (outline.empty())
        return menu;
    std::vector<MenuItem> entries;
    std::vector<Quendle::Identifier> targets;
    for (const auto& [section, depth] : outline) {
        // Each level indents two spaces; example: depth 2 gives four spaces before the name.
        // Negative depths indent nothing.
        entries.push_back(MenuItem::item(
            QString(2 * std::max(0, depth), u' ') + menuText(QString::fromStdString(section->name))));
        targets.push_back(section->identifier);
    }
    menu.items.push_back(MenuItem::menu(tr("Jump To"), std::move(entries)));
    // One action serves the whole submenu and receives the chosen subitem's index, which picks the
    // section to jump to.
    menu.actions.push_back([this, targets](std::optional<int> subitem) {
        if (subitem && *subitem >= 0 && *subitem < int(targets.size()))
            jumpToSection(targets[*subitem]);
    });
    return menu;
}

void DashboardViewController::showBackgroundMenu(const QPoint& viewportPosition)
{
    auto menu = backgroundMenu();
    if (menu.items.empty())
        return;
    m_backgroundMenu = std::make_unique<MenuController>(menu.items);
    // The popup answers with a path when a submenu item is picked: its first element chooses the
    // top-level action, and index is the subitem. Otherwise index chooses the action directly.
    m_backgroundMenu->popUp(viewportPosition, m_collectionView->viewport(), this,
        [actions = std::move(menu.actions)](int index, std::optional<MenuController::IndexPath> path) {
            if (path && !path->empty()) {
                const int top = path->front();
                if (top >= 0 && top < int(actions.size()))
                    actions[top](index);
                return;
            }
            if (index >= 0 && index < int(actions.size()))
                actions[index](std::nullopt);
        });
}

void DashboardViewController::showAddToFlowMenu(const std::shared_ptr<DashboardSection>& section, QWidget* anchor)
{
    if (!section)
        return;
    const auto& flows = m_project ? m_project->flows() : std::nullopt;
    // A project without flows skips the menu and starts a new flow at once.
    if (!flows || flows->empty()) {
        addSectionScreensToFlow(section, nullptr);
        return;
    }
    std::vector<MenuItem> items;
    std::vector<std::shared_ptr<Quendle::Flow>> targets;
    for (const auto& flow : *flows) {
        if (!flow)
            continue;
        items.push_back(MenuItem::item(menuText(QString::fromStdString(flow->name()))));
        targets.push_back(flow);
    }
    items.push_back(MenuItem::separator());
    items.push_back(MenuItem::item(tr("New Flow")));
    targets.push_back(nullptr);
    m_backgroundMenu = std::make_unique<MenuController>(items);
    m_backgroundMenu->popUp(anchor ? anchor->rect().bottomLeft() : QPoint(), anchor ? anchor : view(), this,
        [this, section, targets](int index, std::optional<MenuController::IndexPath>) {
            // Entries: the flows, a separator, then "New Flow".
            const int flowCount = int(targets.size()) - 1;
            // Example: two flows give targets of size 3 and flowCount 2; index 2 is the separator
            // and does nothing, and index 3 is New Flow.
            if (index >= 0 && index < flowCount)
                addSectionScreensToFlow(section, targets[index]);
            else if (index == flowCount + 1)
                addSectionScreensToFlow(section, nullptr);
        });
}

void DashboardViewController::addSectionScreensToFlow(
    const std::shared_ptr<DashboardSection>& section, const std::shared_ptr<Quendle::Flow>& flow)
{
    // Goes through the onboarding sheet; only the three-argument form called with skipsOnboarding
    // set bypasses it.
    addSectionScreensToFlow(section, flow, false);
}

void DashboardViewController::addSectionScreensToFlow(
    const std::shared_ptr<DashboardSection>& section, const std::shared_ptr<Quendle::Flow>& flow, bool skipsOnboarding)
{
    if (!section || !m_project)
        return;
    // When the sheet is shown, this call stops here.
    if (!skipsOnboarding && showAddScreensToFlowSheet(section, flow))
        return;
    const auto start = std::find(m_sections.cbegin(), m_sections.cend(), section);
    if (start == m_sections.cend())
        return;
    std::unordered_set<Quendle::Identifier> added;
    std::vector<std::shared_ptr<Quendle::Screen>> collected;
    // Walks forward from the section through the following sections deeper than it, stopping at
    // the first one at the same or a shallower level, so nested sections' screens are included.
    // Example: levels [1, 2, 2, 1], starting at the first, collect three sections.
    for (auto it = start; it != m_sections.cend(); ++it) {
        if (it != start && (*it)->level() <= section->level())
            break;
        // Screens already in a flow, from any section of the subtree, are excluded below.
        for (const auto& screen : (*it)->screensAddedToFlow)
            added.insert(screen->identifier());
        collected.insert(collected.end(), (*it)->screens.cbegin(), (*it)->screens.cend());
    }
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    for (const auto& screen : collected) {
        if (screen && !added.contains(screen->identifier()))
            screens.push_back(screen);
    }
    // Nothing is sent or marked loading when every collected screen is already in a flow.
    if (screens.empty())
        return;
    section->flowStatus = DashboardSection::FlowStatus::loading;
    // Empty positions force a full reload, so the section shows its loading state.
    reloadToggledSections(m_collectionView ? m_collectionView->numberOfSections() : 0, {});
    sendScreensToFlow(screens, flow, QStringLiteral("Section"));
    // The experiment counts first flows started from a section.
    if (DashboardHintRules::flowScreenNodeCount(*m_project) == 0)
        Tracker::track(QStringLiteral("Clicked Add to Flows from Dashboard Section"));
}

void DashboardViewController::sendScreensToFlow(
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, const std::shared_ptr<Quendle::Flow>& flow)
{
    // Contextual-menu entry point: the send is labelled with the screen menu as its source.
    sendScreensToFlow(screens, flow, QStringLiteral("Screen Contextual Menu"));
}

// With variant grouping on, a selected screen in a non-empty group stands for all members found
// for it. Otherwise, or when no member is found, the screen alone is used.
std::vector<std::shared_ptr<Quendle::Screen>> DashboardViewController::previewScreens() const
{
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    const bool groups = contentRequest().groupsScreenVariants();
    for (const auto& screen : selectedScreens()) {
        const auto& group = screen->variantGroup();
        if (!groups || !group || group->screens.empty()) {
            screens.push_back(screen);
            continue;
        }
        // Members are looked up in the screen's project; without it the screen stands alone.
        const auto members = variantGroupMemberScreens(*group, *screen);
        if (members.empty())
            screens.push_back(screen);
        screens.insert(screens.end(), members.cbegin(), members.cend());
    }
    return screens;
}

// Returns true when the key was consumed, false to let the grid handle it.
bool DashboardViewController::handleGridKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Keypad and Caps Lock do not change what a key means here.
    modifiers &= ~Qt::KeypadModifier;
    const auto firstSelected = [this]() -> std::shared_ptr<Quendle::Screen> {
        const auto paths = m_collectionView ? m_collectionView->selectedIndexPaths() : std::vector<IndexPath> {};
        return paths.empty() ? nullptr : screen(paths.front());
    };
    switch (key) {
    case Qt::Key_F: {
        // Only Ctrl+F with no other modifier focuses the search field.
        if (modifiers != Qt::ControlModifier)
            return false;
        if (auto* field = m_header->searchTextField()) {
            field->setFocus(Qt::ShortcutFocusReason);
            if (field->isVisible())
                m_collectionView->verticalScrollBar()->setValue(0);
        }
        // Consumed even when there is no search field, so the shortcut never reaches the grid.
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter and Return open the first selected screen; with no selection, the key passes on.
        const auto screen = firstSelected();
        if (!screen)
            return false;
        openScreen(screen);
        return true;
    }
    case Qt::Key_Slash: {
        const auto screen = firstSelected();
        if (!screen)
            return false;
        // A screen whose project is gone has no page to open.
        const auto route = screenRoute(*screen);
        // The key is still consumed when no route exists.
        if (!route)
            return true;
        QUrl url = route->webURL(true);
        // Appends stage to the web path with exactly one slash. Example: /a/b and /a/b/ both
        // become /a/b/stage.
        url.setPath(url.path() + (url.path().endsWith(u'/') ? QString() : QStringLiteral("/")) + QStringLiteral("stage"));
        if (m_services.openURL)
            m_services.openURL(url);
        else
            QDesktopServices::openUrl(url);
        Tracker::track(QStringLiteral("Enabled stage mode"), { { QStringLiteral("source"), QStringLiteral("Keyboard shortcut") } });
        return true;
    }
    case Qt::Key_Space: {
        if (modifiers != Qt::NoModifier)
            return false;
        // Without all three preview services, the built-in preview window is used: an open window
        // closes; otherwise togglePreview runs when there is something to show.
        if (!m_services.isPreviewVisible || !m_services.showPreview || !m_services.closePreview) {
            if (previewWindow() && previewWindow()->isVisible()) {
                previewWindow()->close();
                return true;
            }
            if (previewScreens().empty())
                return false;
            togglePreview();
            return true;
        }
        // With the services present, Space toggles the injected preview: it closes when shown, and
        // otherwise shows the preview screens.
        if (m_services.isPreviewVisible()) {
            m_services.closePreview();
            return true;
        }
        const auto screens = previewScreens();
        if (screens.empty())
            return false;
        m_services.showPreview(screens);
        return true;
    }
    default:
        return false;
    }
}

void DashboardViewController::openScreen(const std::shared_ptr<Quendle::Screen>& screen)
{
    // A screen whose project went away while it was shown has no route: nothing opens.
    const auto route = screen ? screenRoute(*screen) : nullptr;
    if (route && m_services.openRoute)
        m_services.openRoute(route);
}

// An injected menu gets the whole selection when the clicked screen is part of it, and otherwise
// the clicked screen alone.
void DashboardViewController::showScreenContextualMenu(
    const std::shared_ptr<Quendle::Screen>& screen, const QPoint& globalPosition)
{
    if (!screen)
        return;
    if (m_services.showScreenMenu) {
        auto screens = selectedScreens();
        if (std::find(screens.cbegin(), screens.cend(), screen) == screens.cend())
            screens = { screen };
        m_services.showScreenMenu(screens, globalPosition);
        return;
    }
    auto menu = screenMenu(screen);
    if (menu.items.empty())
        return;
    // Short links are fetched while the menu shows, for a copy that comes later.
    for (const auto& selected : selectedScreens()) {
        // selectedScreenLinks later looks this same web URL up in ShortLinks::shortenedURLs and
        // falls back to the long URL when no short one is there; the empty callback ignores the
        // outcome.
        const QUrl web = Route::screen(text(m_project->identifier), text(selected->identifier()))->webURL(false);
        ShortLinks::shortened(web, m_services.sectionClient ? *m_services.sectionClient : NetworkClient::shared(), this,
            [](std::optional<QUrl>, std::optional<Error>) {});
    }
    m_backgroundMenu = std::make_unique<MenuController>(menu.items);
    // The global position is mapped into viewport coordinates, because the menu pops up relative
    // to the viewport.
    m_backgroundMenu->popUp(m_collectionView->viewport()->mapFromGlobal(globalPosition), m_collectionView->viewport(),
        this, [actions = std::move(menu.actions)](int index, std::optional<MenuController::IndexPath> path) {
            if (path && !path->empty()) {
                const int top = path->front();
                if (top >= 0 && top < int(actions.size()) && actions[top])
                    actions[top](index);
                return;
            }
            if (index >= 0 && index < int(actions.size()) && actions[index])
                actions[index](std::nullopt);
        });
}

// With variant grouping on, only the first screen of each variant group yields a link, so a group
// shown as one item is copied once. Web links use the cached short form when present, and the full
// URL otherwise.
QStringList DashboardViewController::selectedScreenLinks(bool appURIs) const
{
    QStringList links;
    const bool groups = contentRequest().groupsScreenVariants();
    for (const auto& screen : selectedScreens()) {
        if (groups && screen->variantGroup() && !isFirstScreenOfVariantGroup(*screen))
            continue;
        const auto route = Route::screen(text(m_project->identifier), text(screen->identifier()));
        const QUrl web = route->webURL(false);
        links << (appURIs ? route->url() : ShortLinks::shortenedURLs().value(web, web).toString());
    }
    return links;
}

void DashboardViewController::copySelectedScreenLinks(bool appURIs)
{
    const QStringList links = selectedScreenLinks(appURIs);
    if (links.isEmpty())
        return;
    // One entry per link for those who read addresses, one line per link as text.
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const auto& link : links)
        urls << QUrl(link);
    data->setUrls(urls);
    data->setText(links.join(u'\n'));
    // The clipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(data);
    Toast::showFrom(*this, tr("Copied to clipboard"), nullptr, 0, 300);
    Tracker::track(appURIs ? QStringLiteral("Copied app URI") : QStringLiteral("Copied web link"),
        { { QStringLiteral("target"), QStringLiteral("Screen") },
            { QStringLiteral("source"), QStringLiteral("Project dashboard") } });
}

QString DashboardViewController::screenPasteboardType()
{
    // Drag type for screens, prefixed by the application's bundle identifier so it stays distinct
    // from other applications' types.
    return ApplicationIdentity::bundleIdentifier() + QStringLiteral(".dashboard.screen");
}

// Drops target a visible section. The index is the position of the target item's screen in the
// project section's identifier list, or the end of that list. Example: identifiers [s1, s2, s3]
// and a drop on the item for s3 give index 2; a drop past the last item gives 3.
bool DashboardViewController::moveScreens(
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, const IndexPath& target)
{
    const auto visible = visibleSections();
    if (!m_project || !m_project->sectionsByIdentifier() || target.section < 0 || target.section >= int(visible.size()))
        return false;
    const auto& record = *visible[target.section];
    const auto identifier = record.actionableSectionIdentifier();
    if (!identifier)
        return false;
    const auto found = m_project->sectionsByIdentifier()->find(*identifier);
    if (found == m_project->sectionsByIdentifier()->end() || !found->second)
        return false;
    const auto& section = found->second;
    // The grid may show a variant group as one item: place before that item's own screen.
    int index = int(section->screenIdentifiers.size());
    if (target.item >= 0 && target.item < int(record.screens.size()) && record.screens[target.item]) {
        const auto& ids = section->screenIdentifiers;
        const auto at = std::find(ids.cbegin(), ids.cend(), record.screens[target.item]->identifier());
        if (at != ids.cend())
            index = int(at - ids.cbegin());
    }
    QPointer<DashboardViewController> guard(this);
    const auto completion = [guard](const std::optional<Error>& error) {
        if (guard && error && guard->viewIfLoaded())
            showErrorAlert(guard->viewIfLoaded()->window(), tr("Reordering screens failed"), *error, guard);
    };
    // An injected mover takes precedence over the shared section operations; either way, true is
    // returned as soon as the move is requested.
    if (m_services.moveProjectScreens) {
        m_services.moveProjectScreens(screens, section, index, completion);
        return true;
    }
    const ProjectSectionContext context { NotificationCenter::defaultCenter(), m_services.sectionClient, this, nullptr };
    Moxary::moveScreens(m_project, screens, qsizetype(index), section, context, completion);
    return true;
}

// Uses previewScreens, so with variant grouping on the whole group moves, appended at the end of
// the target section. Success is tracked; failure shows an alert.
void DashboardViewController::moveSelectedScreens(const std::shared_ptr<Quendle::Section>& section)
{
    const auto screens = previewScreens();
    if (!section || screens.empty())
        return;
    QPointer<DashboardViewController> guard(this);
    const auto completion = [guard, group = analyticsGroup(*m_project)](const std::optional<Error>& error) {
        if (!guard)
            return;
        if (error) {
            if (guard->viewIfLoaded())
                showErrorAlert(guard->viewIfLoaded()->window(), tr("Moving screens failed"), *error, guard);
            return;
        }
        Tracker::track(QStringLiteral("Moved screen"), {}, group);
    };
    if (m_services.moveProjectScreens) {
        m_services.moveProjectScreens(screens, section, int(section->screenIdentifiers.size()), completion);
        return;
    }
    const ProjectSectionContext context { NotificationCenter::defaultCenter(), m_services.sectionClient, this, nullptr };
    Moxary::moveScreens(m_project, screens, qsizetype(section->screenIdentifiers.size()), section, context, completion);
}

// Accepts project and screen routes only for this dashboard's project, compared by identifier
// text.
bool DashboardViewController::canRoute(const Route& route) const
{
    return (route.destination() == Route::Destination::project || route.destination() == Route::Destination::screen)
        && route.barrelIdentifier && m_project && route.barrelIdentifier->identifier == text(m_project->identifier);
}

// The dashboard's own route is its project's route; with no project there is none.
std::shared_ptr<Route> DashboardViewController::currentRoute() const
{
    return m_project ? Route::project(text(m_project->identifier)) : nullptr;
}

} // namespace Moxary
