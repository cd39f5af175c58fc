/*
 * Runs the workspace's styleguides list: a tree-layout collection view of cards, a floating search
 * header, an inline empty header and a full empty-state view. Change notifications schedule one
 * queued rebuild. reloadStyleguides feeds the source's styleguides and the query to
 * StyleguidesListContent::build, stores the sections, highlights and search ranges, then reloads
 * the collection view; the nested data source and delegate read those members back. Opening,
 * joining, leaving, menu choices and routes use the injected Services where set, falling back to
 * shared controllers, Tracker and the built-in sheet.
 */
#include "StyleguidesViewController.h"

#include <Moxary/Views/Alerts/ErrorAlert.h>

#include "StyleguideCardCell.h"
#include "StyleguideConnectionsCell.h"
#include "StyleguidesEmptyStateView.h"

#include <Moxary/Dashboard/Common/BarrelItemView.h>

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Actions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Dashboard/Common/BarrelCardLooks.h>
#include <Moxary/Dashboard/Common/BarrelsSectionHeaderView.h>
#include <Moxary/Dashboard/Common/WorkspaceEmptyStateHeaderView.h>
#include <Moxary/Dashboard/Projects/ProjectsListHostCell.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Dashboard/Create/CreateStyleguideViewController.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Collection/CollectionElementKind.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewDataSource.h>
#include <Moxary/Views/Collection/CollectionViewDelegate.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Layouts/CollectionViewTreeLayout.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace Moxary {

namespace {

// Cards are registered under this identifier in loadView and dequeued under it in cellForItem, so
// both places must use the same string.
const QString cardIdentifier = QStringLiteral("StyleguideBarrelItem");

// Where the header and the cards start: below the workspace's own header, which slides away
// with the content, or at a fixed place in the personal space.
constexpr int workspaceHeaderTop = 163;
constexpr int personalHeaderTop = 72;
// Each content top sits 60 below its header top (223 − 163 = 132 − 72 = 60).
constexpr qreal workspaceContentTop = 223;
constexpr qreal personalContentTop = 132;

// Wraps a name in typographic quotes for alert texts, e.g. Brand becomes “Brand”.
QString quotedName(const std::string& name)
{
    return QStringLiteral("“") + QString::fromStdString(name) + QStringLiteral("”");
}

} // namespace

// Counts, cards, tree lines and the archived header, read from the list's sections.
class StyleguidesViewController::DataSource : public CollectionViewDataSource
{
public:
    // The data source keeps a reference to the list, not copies of its state, so each answer
    // reflects the last rebuild.
    explicit DataSource(StyleguidesViewController& list)
        : CollectionViewDataSource(&list)
        , m_list(list)
    { }

    int numberOfSections(const CollectionViewBase&) const override { return int(m_list.m_sections.size()); }

    int numberOfItems(const CollectionViewBase&, int section) const override
    {
        // Negative or out-of-range sections answer zero instead of indexing past m_sections.
        if (section < 0 || std::size_t(section) >= m_list.m_sections.size())
            return 0;
        return int(m_list.m_sections[std::size_t(section)].styleguides.size());
    }

    CollectionViewCell* cellForItem(CollectionViewBase& view, const IndexPath& path) override
    {
        const auto styleguide = m_list.styleguide(path);
        // A cell is dequeued even when the path names no styleguide, and it is then returned
        // unconfigured so the view still receives a cell.
        auto* cell = static_cast<StyleguideCardCell*>(view.dequeueCell(cardIdentifier, path));
        if (!styleguide)
            return cell;
        BarrelItem& card = cell->item();
        // The list becomes the card's delegate for opening, joining, menu and appearance calls;
        // the cell's prepareForReuse clears it again.
        card.setDelegate(&m_list);
        BarrelItem::Configuration configuration;
        configuration.barrel = styleguide;
        configuration.signedInUser = m_list.signedInUser();
        // Organization and role are filled in only for a team source; for a personal source they
        // stay at their defaults.
        if (const auto& identifier = m_list.m_source.organizationIdentifier()) {
            configuration.organization = m_list.organizations().organization(*identifier);
            if (const auto profile = m_list.memberProfile())
                configuration.workspaceRole = profile->role;
        }
        // Statuses belong to projects; a status the service sends for a styleguide is not offered.
        configuration.shouldDisplayWorkflowStatusButton = false;
        // The highlight maps are filled only by a search; outside one they are empty and the card
        // keeps its defaults.
        if (auto ranges = m_list.m_nameHighlightRanges.find(styleguide->identifier); ranges != m_list.m_nameHighlightRanges.end())
            configuration.nameHighlightRanges = ranges->second;
        if (auto type = m_list.m_typeHighlights.find(styleguide->identifier); type != m_list.m_typeHighlights.end())
            configuration.highlightsKind = type->second;
        configuration.isHighlighted = std::find(m_list.m_highlighted.begin(), m_list.m_highlighted.end(), styleguide)
            != m_list.m_highlighted.end();
        // The parent is looked for among all listed cards, not just this section, so a parent
        // shown in another section counts, while one hidden by the search does not.
        if (styleguide->parentIdentifier) {
            const auto all = m_list.allStyleguides();
            configuration.hasLoadedParent = std::any_of(all.begin(), all.end(),
                [&](const auto& other) { return other->identifier == *styleguide->parentIdentifier; });
        }
        card.configure(std::move(configuration));
        card.setSelected(view.isSelected(path));
        card.setEmphasized(view.isEmphasized());
        // Cells are reused, so the earlier connection is dropped first; without this, each reuse
        // would add another handler and the lines would be recoloured several times.
        QObject::disconnect(cell, &StyleguideCardCell::appearanceChanged, &m_list, nullptr);
        QObject::connect(cell, &StyleguideCardCell::appearanceChanged, &m_list,
            [list = &m_list, cell] { list->recolourConnection(cell->indexPath()); });
        return cell;
    }

    CollectionViewCell* supplementaryView(CollectionViewBase& view, const QString& kind, const IndexPath& path) override
    {
        if (path.section < 0 || std::size_t(path.section) >= m_list.m_sections.size())
            return nullptr;
        const Section& section = m_list.m_sections[std::size_t(path.section)];
        if (kind == CollectionViewTreeLayout::sectionHeaderKind) {
            if (!section.header)
                return nullptr;
            // Headers live in the ProjectsListHostCell made in loadView; contentAs returns the
            // BarrelsSectionHeaderView created there.
            auto* cell = static_cast<ProjectsListHostCell*>(view.dequeueCell(kind, path));
            auto* header = cell->contentAs<BarrelsSectionHeaderView>();
            header->configure(section.header->title, section.header->description,
                section.header->isShort ? BarrelsSectionHeaderView::State::shortTitle
                                        : BarrelsSectionHeaderView::State::normal);
            return cell;
        }
        if (kind == CollectionElementKind::treeConnections) {
            // The layout decides which paths have connection lines; a path without one gets no
            // view.
            const auto connection = m_list.m_layout->connection(path);
            if (!connection)
                return nullptr;
            auto* cell = static_cast<StyleguideConnectionsCell*>(view.dequeueCell(kind, path));
            cell->setConnection(connection->connection.root, connection->connection.nodes, connection->bottomMargin);
            // Lowering puts the lines behind the sibling cards they join.
            cell->lower();
            // The lines take their colour from the card at the same index path.
            m_list.recolourConnection(path);
            return cell;
        }
        return nullptr;
    }

private:
    StyleguidesViewController& m_list;
};

class StyleguidesViewController::Delegate : public CollectionViewDelegate
{
public:
    explicit Delegate(StyleguidesViewController& list)
        : CollectionViewDelegate(&list)
        , m_list(list)
    { }

    // Key presses in the collection view go to handleKeyDown; a true result marks the event as
    // handled.
    bool keyPressed(CollectionViewBase&, QKeyEvent* event) override { return m_list.handleKeyDown(event); }

private:
    StyleguidesViewController& m_list;
};

StyleguidesViewController::StyleguidesViewController(Services services, QObject* parent)
    : ViewController(parent)
    , m_services(std::move(services))
    , m_routing(StyleguidesListRouting::Seams {})
{
    StyleguidesListRouting::Seams seams;
    // The seams are the callbacks routing uses to reach the list: find a barrel, open or preview a
    // styleguide, show a route on the opened one, highlight cards and finish navigation.
    seams.barrelWithIdentifier = [this](const QString& identifier) -> std::shared_ptr<Quendle::Barrel> {
        const auto lookup = barrels().barrel(Quendle::Identifier(identifier.toStdString()));
        return lookup ? lookup->barrel : nullptr;
    };
    // The list's own pointer is passed when the styleguide is listed; otherwise the barrel
    // controller's entry is used.
    seams.openStyleguide = [this](const Quendle::Styleguide& styleguide) {
        return openStyleguide(loadedStyleguide(styleguide));
    };
    seams.showOnOpenedStyleguide = [this](const std::shared_ptr<Route>& route) {
        if (m_services.showRouteOnStyleguide)
            m_services.showRouteOnStyleguide(route);
    };
    // Routed highlights scroll to the first highlighted card when none of them is fully visible.
    seams.highlightStyleguides = [this](const QStringList& identifiers) { highlightStyleguides(identifiers, true); };
    seams.finishNavigation = [this] {
        if (m_services.finishNavigation)
            m_services.finishNavigation();
    };
    m_routing = StyleguidesListRouting(std::move(seams));

    // The header offers tree sorting only and hides the sorting button, which leaves the search
    // field and the right accessory used for the create button.
    m_header = new HeaderViewController({ HeaderViewController::SortingKind::Kind::tree },
        QStringLiteral("Search for a styleguide"), HeaderViewController::Style::center, true, false, this);
    m_header->setDisplaysSortingKindButton(false);
    m_header->setDelegate(this);
    setTitle(QStringLiteral("Styleguides"));
    // Observers are registered before any view exists, so reloadStyleguides can run while the view
    // is not loaded.
    observeChanges();
}

StyleguidesViewController::~StyleguidesViewController()
{
    // Detaching first keeps the collection view from calling back into the data source and
    // delegate while the controller is torn down.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

BarrelController& StyleguidesViewController::barrels() const
{
    // An injected controller is used when set; otherwise the shared instance is.
    return m_services.barrels ? *m_services.barrels : BarrelController::shared();
}

OrganizationController& StyleguidesViewController::organizations() const
{
    return m_services.organizations ? *m_services.organizations : OrganizationController::shared();
}

std::shared_ptr<Quendle::BarrelMember> StyleguidesViewController::memberProfile() const
{
    // A personal source has no profile. An injected lookup is used when set; otherwise the
    // organization controller's map keyed by organization identifier is searched.
    const auto& identifier = m_source.organizationIdentifier();
    if (!identifier)
        return nullptr;
    if (m_services.memberProfile)
        return m_services.memberProfile(*identifier);
    const auto profiles = organizations().memberProfilesByOrganizationIdentifier();
    const auto found = profiles.find(*identifier);
    return found == profiles.end() ? nullptr : found->second;
}

std::optional<Quendle::Identifier> StyleguidesViewController::signedInUser() const
{
    return m_services.signedInUser ? m_services.signedInUser() : std::nullopt;
}

std::shared_ptr<Quendle::Styleguide> StyleguidesViewController::loadedStyleguide(const Quendle::Barrel& barrel) const
{
    // The pointer held in m_sections for the same object is preferred, so pointer comparisons in
    // highlights and indexPath match. Otherwise the barrel controller is asked, and the result is
    // null when that barrel is not a styleguide.
    for (const auto& section : m_sections)
        for (const auto& styleguide : section.styleguides)
            if (styleguide.get() == &barrel)
                return styleguide;
    const auto lookup = barrels().barrel(barrel.identifier);
    return lookup ? std::dynamic_pointer_cast<Quendle::Styleguide>(lookup->barrel) : nullptr;
}

void StyleguidesViewController::track(const QString& event, const QVariantMap& properties) const
{
    if (m_services.track)
        m_services.track(event, properties);
    else
        Tracker::track(event, properties);
}

void StyleguidesViewController::showFailure(const QString& title, const QString& detail)
{
    Dialogs::Alert alert;
    alert.style = Dialogs::Alert::Style::warning;
    alert.messageText = title;
    alert.informativeText = detail;
    QWidget* root = viewIfLoaded();
    // Without a loaded view the alert gets no parent window.
    Dialogs::shared().showAlert(root ? root->window() : nullptr, alert, nullptr, {});
}

QWidget* StyleguidesViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("StyleguidesList"));
    // m_isViewGone records that the root was destroyed; resetForSource, updateCreateButton and
    // openStyleguide check it before touching the header.
    connect(root, &QObject::destroyed, this, [this] { m_isViewGone = true; });

    m_collectionView = new CollectionViewBase(root);
    m_collectionView->setSelectionMode(CollectionViewBase::SelectionMode::single);
    m_collectionView->setHorizontallyScrollable(true);
    auto layout = std::make_unique<CollectionViewTreeLayout>(QSizeF(itemSize), QMarginsF(36, 12, 36, 48), 24, 64);
    // Only a raw pointer is kept; after setCollectionLayout the collection view holds the
    // unique_ptr.
    m_layout = layout.get();
    // The layout asks about cards through these callbacks, and each one bounds-checks the section
    // before reading m_sections.
    m_layout->setSource({
        .isActive = [this](const IndexPath& path) {
            const auto found = styleguide(path);
            return found && StyleguidesListContent::isActive(*found);
        },
        .level = [this](const IndexPath& path) {
            if (path.section < 0 || std::size_t(path.section) >= m_sections.size())
                return 0;
            return StyleguidesListContent::level(m_sections[std::size_t(path.section)], path.item);
        },
        .parentIndex = [this](const IndexPath& path) -> std::optional<int> {
            if (path.section < 0 || std::size_t(path.section) >= m_sections.size())
                return std::nullopt;
            return StyleguidesListContent::parentIndex(m_sections[std::size_t(path.section)], path.item);
        },
        .header = [this](int section) -> std::optional<TreeLayoutGeometry::Header> {
            if (section < 0 || std::size_t(section) >= m_sections.size() || !m_sections[std::size_t(section)].header)
                return std::nullopt;
            const auto& header = *m_sections[std::size_t(section)].header;
            // A short header (used while searching) maps to shortHeader, and topMargin passes
            // through unchanged, e.g. 140 when no active card is listed.
            return TreeLayoutGeometry::Header { header.isShort ? TreeLayoutGeometry::HeaderState::shortHeader
                                                               : TreeLayoutGeometry::HeaderState::normal,
                header.topMargin };
        },
    });
    m_collectionView->setCollectionLayout(std::move(layout));
    // The three cell kinds are cards, tree lines and section headers; each identifier must match
    // the one DataSource dequeues.
    m_collectionView->registerCell(cardIdentifier, [] { return new StyleguideCardCell; });
    m_collectionView->registerCell(CollectionElementKind::treeConnections, [] { return new StyleguideConnectionsCell; });
    m_collectionView->registerCell(CollectionViewTreeLayout::sectionHeaderKind,
        [] { return new ProjectsListHostCell(new BarrelsSectionHeaderView); });
    m_dataSource = new DataSource(*this);
    m_collectionDelegate = new Delegate(*this);
    m_collectionView->setDataSource(m_dataSource);
    m_collectionView->setDelegate(m_collectionDelegate);
    // Scrolling moves the floating header, and the owner receives the offset clamped to 0 …
    // viewport height: a value of 900 with a 600-high viewport reports 600.
    connect(m_collectionView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        updateTopPositions();
        if (m_services.didScroll)
            m_services.didScroll(std::clamp<double>(value, 0, std::max(0, m_collectionView->viewport()->height())));
    });
    // The scroll bar comes and goes with the content; the header leaves it free.
    connect(m_collectionView->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateTopPositions(); });
    // Selecting a card clears the highlights; an empty selection keeps them.
    connect(m_collectionView, &CollectionViewBase::selectionChanged, this, [this] {
        if (m_collectionView->selectedIndexPaths().empty() || m_highlighted.empty())
            return;
        m_highlighted.clear();
        updateHighlightedItems();
    });

    QWidget* headerView = m_header->view();
    headerView->setParent(root);
    headerView->setFixedHeight(headerHeight);

    // The inline empty header is a child of the viewport rather than the root; updateTopPositions
    // moves it with each scroll.
    m_workspaceEmptyHeader = new WorkspaceEmptyStateHeaderView(false, m_collectionView->viewport());
    m_workspaceEmptyHeader->setObjectName(QStringLiteral("WorkspaceEmptyState"));
    m_workspaceEmptyHeader->setURLOpener([this](const QUrl& url) {
        if (m_services.openURL)
            m_services.openURL(url);
    });
    m_workspaceEmptyHeader->hide();

    m_emptyStateView = new StyleguidesEmptyStateView(root);
    m_emptyStateView->setObjectName(QStringLiteral("StyleguidesEmptyState"));
    m_emptyStateView->headerView()->setURLOpener([this](const QUrl& url) {
        if (m_services.openURL)
            m_services.openURL(url);
    });
    // The index is checked against organizations() before choosing; a negative, out-of-range or
    // null entry does nothing.
    connect(m_emptyStateView->headerView(), &WorkspaceEmptyStateHeaderView::didSelectSuggestedWorkspace, this, [this](int index) {
        const auto& all = organizations().organizations();
        if (!all || index < 0 || std::size_t(index) >= all->size() || !(*all)[std::size_t(index)])
            return;
        if (m_services.chooseWorkspace)
            m_services.chooseWorkspace((*all)[std::size_t(index)]->identifier);
    });
    connect(m_emptyStateView->headerView(), &WorkspaceEmptyStateHeaderView::didClickAction, this,
        [this] { createStyleguide(); });
    m_emptyStateView->hide();
    // Attaches or drops the create button according to the current permission.
    updateCreateButton();
    return root;
}

void StyleguidesViewController::viewDidLayout()
{
    ViewController::viewDidLayout();
    QWidget* root = viewIfLoaded();
    if (!root)
        return;
    // The collection view fills the root; the header and the empty views are placed over it by
    // updateTopPositions.
    m_collectionView->setGeometry(root->rect());
    updateTopPositions();
}

// --- Rebuilding ---

void StyleguidesViewController::resetForSource()
{
    // Both scroll positions return to zero so the new source's list starts at the top-left.
    if (m_collectionView) {
        m_collectionView->horizontalScrollBar()->setValue(0);
        m_collectionView->verticalScrollBar()->setValue(0);
    }
    // The header's view may have gone with the root, and m_isViewGone keeps the code from touching
    // it.
    if (!m_isViewGone)
        m_header->resetSortingAndSearch();
    m_query.clear();
    m_shouldTrackSearchEvent = false;
    m_highlighted.clear();
    updateCreateButton();
    reloadStyleguides();
}

void StyleguidesViewController::scheduleReload()
{
    // Many changes in one turn of the event loop give one rebuild.
    if (m_isReloadScheduled)
        return;
    m_isReloadScheduled = true;
    // Because the functor is queued on this object, the rebuild runs on a later event-loop turn
    // and is dropped if the controller is deleted first.
    QMetaObject::invokeMethod(this, [this] {
        m_isReloadScheduled = false;
        reloadStyleguides();
    }, Qt::QueuedConnection);
}

void StyleguidesViewController::reloadStyleguides()
{
    const auto bySource = barrels().styleguidesBySource();
    const auto found = bySource.find(m_source);
    // When the source has no loaded styleguides, or the status is not succeeded, the list is
    // emptied and the empty-state views keep whatever they last showed.
    if (found == bySource.end() || m_status != Status::succeeded) {
        m_sections.clear();
        m_nameHighlightRanges.clear();
        m_typeHighlights.clear();
        if (m_collectionView)
            m_collectionView->reloadData();
        updateLayoutTopMargin();
        return;
    }

    StyleguidesListContent::Inputs inputs;
    inputs.styleguides.assign(found->second.begin(), found->second.end());
    inputs.query = m_query;
    inputs.isPersonal = m_source.isPersonal();
    std::shared_ptr<Quendle::Organization> workspace;
    if (const auto& identifier = m_source.organizationIdentifier())
        workspace = organizations().organization(*identifier);
    // This is true only for a team source whose organization is loaded; a personal source always
    // gives false.
    inputs.isKnownWorkspace = bool(workspace);
    inputs.canCreate = canCreateStyleguide();
    inputs.rolesArticle = m_services.rolesArticle;
    auto result = StyleguidesListContent::build(inputs);

    if (m_emptyStateView && m_collectionView) {
        const bool isEmpty = !result.hasStyleguides;
        if (isEmpty) {
            std::optional<QStringList> teams;
            // Names are offered only when organizations are loaded and non-empty; otherwise teams
            // stays unset.
            if (const auto& all = organizations().organizations(); all && !all->empty()) {
                teams = QStringList();
                for (const auto& organization : *all)
                    if (organization)
                        teams->append(QString::fromStdString(organization->name));
            }
            m_emptyStateView->update(!m_source.isPersonal(), inputs.canCreate, teams, m_services.rolesArticle);
        }
        // With no styleguides at all, the full empty-state view replaces both the cards and the
        // search header. A search with no hits keeps the cards' view, which shows the inline empty
        // header instead.
        m_emptyStateView->setVisible(isEmpty);
        m_collectionView->setVisible(!isEmpty);
        m_header->view()->setVisible(!isEmpty);
    }
    if (m_workspaceEmptyHeader) {
        if (result.workspaceEmptyHeader) {
            m_workspaceEmptyHeader->apply(*result.workspaceEmptyHeader);
            m_workspaceEmptyHeader->show();
        } else {
            m_workspaceEmptyHeader->hide();
        }
    }

    // The event fires once per new query: headerViewControllerDidSearch sets the flag and it is
    // cleared here, so rebuilds caused by notifications do not repeat it.
    if (!m_query.isEmpty() && m_shouldTrackSearchEvent) {
        m_shouldTrackSearchEvent = false;
        track(QStringLiteral("Filtered by search term"),
            { { QStringLiteral("source"), QStringLiteral("Workspace - Styleguides") },
                { QStringLiteral("searchTerm"), m_query }, { QStringLiteral("hasResult"), result.hasSearchResults } });
    }

    m_sections = std::move(result.sections);
    m_nameHighlightRanges = std::move(result.nameHighlightRanges);
    m_typeHighlights = std::move(result.typeHighlights);
    // Highlights keep only styleguides that are still listed.
    const auto all = allStyleguides();
    // The comparison is by pointer, so a styleguide that the controller replaced with a new object
    // loses its highlight.
    std::erase_if(m_highlighted, [&all](const auto& styleguide) {
        return std::find(all.begin(), all.end(), styleguide) == all.end();
    });
    // The reload comes after the members are updated, because the data source reads them during
    // it.
    if (m_collectionView)
        m_collectionView->reloadData();
    updateLayoutTopMargin();
}

qreal StyleguidesViewController::contentTopMargin() const
{
    // Personal sources start the cards at 132, team workspaces at 223.
    return m_source.isPersonal() ? personalContentTop : workspaceContentTop;
}

void StyleguidesViewController::updateLayoutTopMargin()
{
    if (!m_layout || !m_collectionView)
        return;
    m_layout->setTopMargin(contentTopMargin());
    // Invalidating before setNeedsLayout makes the next layout pass recompute positions with the
    // new margin.
    m_layout->invalidate();
    m_collectionView->setNeedsLayout();
    updateTopPositions();
}

int StyleguidesViewController::headerTop() const
{
    return m_header->isViewLoaded() ? m_header->view()->y() : 0;
}

void StyleguidesViewController::updateTopPositions()
{
    QWidget* root = viewIfLoaded();
    if (!root || !m_collectionView)
        return;
    const int offset = m_collectionView->verticalScrollBar()->value();
    // The workspace header slides up with the scroll: offset 0 gives 163, offset 100 gives 63, and
    // offset 200 gives 0 after clamping. The personal header stays at 72.
    const int top = m_source.isPersonal() ? personalHeaderTop : std::clamp(workspaceHeaderTop - offset, 0, workspaceHeaderTop);
    // The header floats over the cards but leaves their scroll bar free.
    const int width = std::min(root->width(), m_collectionView->viewport()->width());
    QWidget* header = m_header->view();
    header->setGeometry(0, top, width, headerHeight);
    header->raise();
    if (m_workspaceEmptyHeader && m_workspaceEmptyHeader->isVisible()) {
        // Scrolls with the cards, above the archived ones.
        const int height = std::max(m_workspaceEmptyHeader->sizeHint().height(), 120);
        // x follows the horizontal scroll and y is the content top minus the vertical offset: at
        // 223 with an offset of 100 the header sits at 123.
        m_workspaceEmptyHeader->setGeometry(
            -m_collectionView->horizontalScrollBar()->value(), int(contentTopMargin()) - offset, m_collectionView->viewport()->width(), height);
        m_workspaceEmptyHeader->raise();
    }
    if (m_emptyStateView) {
        // The empty-state view is pinned at the unscrolled header top and fills the rest of the
        // root; its height never goes below 0.
        const int emptyTop = m_source.isPersonal() ? personalHeaderTop : workspaceHeaderTop;
        m_emptyStateView->setGeometry(0, emptyTop, root->width(), std::max(0, root->height() - emptyTop));
        m_emptyStateView->raise();
    }
}

void StyleguidesViewController::updateCreateButton()
{
    // The header deletes an accessory it drops, so the button is made again when it comes back.
    if (m_isViewGone)
        return;
    if (!canCreateStyleguide()) {
        if (m_createButton) {
            m_createButton->hide();
            m_header->setRightAccessoryView(nullptr);
        }
        // The pointer is cleared even if no button existed, so the next permitted call builds a
        // new one.
        m_createButton = nullptr;
        return;
    }
    if (!m_createButton) {
        auto* button = new Button;
        button->setObjectName(QStringLiteral("CreateStyleguide"));
        button->applyStyle(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent());
        button->setTitleMarginLeft(12);
        button->setTitleMarginRight(12);
        button->setTitle(QStringLiteral("Create Styleguide"));
        button->setFixedHeight(24);
        connect(button, &QAbstractButton::clicked, this, [this] { createStyleguide(); });
        m_createButton = button;
        m_header->setRightAccessoryView(button);
    }
    // A reused button is enabled again on every call.
    m_createButton->setEnabled(true);
}

bool StyleguidesViewController::canCreateStyleguide() const
{
    // The personal space always permits creating. A team member whose profile or role is not
    // loaded is also treated as permitted.
    if (m_source.isPersonal())
        return true;
    const auto profile = memberProfile();
    if (!profile || !profile->role)
        return true;
    return isActionPermitted(MemberAction::createStyleguide, profile->role);
}

void StyleguidesViewController::createStyleguide()
{
    // Creating is ignored until the list's status is succeeded.
    if (m_status != Status::succeeded)
        return;
    // An injected createStyleguide takes over completely; the built-in sheet is used only without
    // it.
    if (m_services.createStyleguide) {
        m_services.createStyleguide(m_source);
        return;
    }
    CreateSheetServices services;
    services.barrels = m_services.barrels;
    services.signedInUser = m_services.signedInUser;
    // The adapter drops the barrel argument the sheet passes, because the list's track takes only
    // the event and properties.
    if (m_services.track)
        services.track = [track = m_services.track](const QString& event, const QVariantMap& properties,
                             const Quendle::Barrel&) { track(event, properties); };
    // The sheet reports a created styleguide through createStyleguideViewController, which opens
    // it.
    auto* sheet = new CreateStyleguideViewController(m_source, std::move(services));
    sheet->setDelegate(this);
    presentAsSheet(sheet);
}

void StyleguidesViewController::createStyleguideViewController(
    CreateStyleguideViewController*, const std::shared_ptr<Quendle::Styleguide>& styleguide)
{
    openStyleguide(styleguide);
}

// --- Lookups ---

std::vector<std::shared_ptr<Quendle::Styleguide>> StyleguidesViewController::allStyleguides() const
{
    // The result is in display order: sections in order, and each section's cards in order.
    std::vector<std::shared_ptr<Quendle::Styleguide>> all;
    for (const auto& section : m_sections)
        all.insert(all.end(), section.styleguides.begin(), section.styleguides.end());
    return all;
}

std::shared_ptr<Quendle::Styleguide> StyleguidesViewController::styleguide(const IndexPath& path) const
{
    if (path.section < 0 || std::size_t(path.section) >= m_sections.size())
        return nullptr;
    const auto& cards = m_sections[std::size_t(path.section)].styleguides;
    if (path.item < 0 || std::size_t(path.item) >= cards.size())
        return nullptr;
    return cards[std::size_t(path.item)];
}

std::optional<IndexPath> StyleguidesViewController::indexPath(const Quendle::Styleguide& styleguide) const
{
    // The match is by object identity, so only pointers held in m_sections (for example via
    // loadedStyleguide) are found.
    for (std::size_t s = 0; s < m_sections.size(); ++s)
        for (std::size_t i = 0; i < m_sections[s].styleguides.size(); ++i)
            if (m_sections[s].styleguides[i].get() == &styleguide)
                return IndexPath { int(s), int(i) };
    return std::nullopt;
}

std::shared_ptr<Quendle::Styleguide> StyleguidesViewController::selectedStyleguide() const
{
    if (!m_collectionView)
        return nullptr;
    const auto selected = m_collectionView->selectedIndexPaths();
    // Only the first selected path is used; the view is in single-selection mode.
    return selected.empty() ? nullptr : styleguide(selected.front());
}

void StyleguidesViewController::selectStyleguide(const Quendle::Styleguide& styleguide)
{
    const auto path = indexPath(styleguide);
    if (!path || !m_collectionView)
        return;
    // Focus comes first so that keys after the selection go to the list.
    m_collectionView->setFocus();
    m_collectionView->setSelectedIndexPaths({ *path });
}

// --- Highlights ---

void StyleguidesViewController::highlightStyleguides(const QStringList& identifiers, bool scrollsToVisible)
{
    // The call replaces rather than adds: a list with no listed identifier clears every highlight.
    m_highlighted.clear();
    std::vector<IndexPath> paths;
    for (const auto& styleguide : allStyleguides())
        if (identifiers.contains(QString::fromStdString(styleguide->identifier.rawValue))) {
            m_highlighted.push_back(styleguide);
            if (const auto path = indexPath(*styleguide))
                paths.push_back(*path);
        }
    updateHighlightedItems();
    // It scrolls only when no highlighted card is fully visible, and then to the first one in
    // display order.
    if (scrollsToVisible && !paths.empty() && m_collectionView && !m_collectionView->isAnyItemFullyVisible(paths))
        m_collectionView->scrollToItem(paths.front());
}

void StyleguidesViewController::updateHighlightedItems()
{
    if (!m_collectionView)
        return;
    // Only visible cells are updated; other cards get the flag from cellForItem when they are next
    // configured.
    for (auto* cell : m_collectionView->visibleCells()) {
        auto* card = qobject_cast<StyleguideCardCell*>(cell);
        if (!card || !card->item().barrel())
            continue;
        const bool highlighted = std::any_of(m_highlighted.begin(), m_highlighted.end(),
            [&](const auto& styleguide) { return styleguide.get() == card->item().barrel().get(); });
        card->item().setHighlighted(highlighted);
        recolourConnection(card->indexPath());
    }
}

void StyleguidesViewController::recolourConnection(const IndexPath& path)
{
    if (!m_collectionView)
        return;
    // When the path has no lines view, nothing is done.
    auto* lines = qobject_cast<StyleguideConnectionsCell*>(
        m_collectionView->supplementaryView(CollectionElementKind::treeConnections, path));
    if (!lines)
        return;
    auto* card = qobject_cast<StyleguideCardCell*>(m_collectionView->cellForItem(path));
    std::optional<ColorRef> colour;
    if (card && card->item().barrel())
        colour = BarrelCardLooks::selectionColor(card->item().barrel()->status, card->item().appearanceState());
    // Without a card, or when BarrelCardLooks gives no colour, the lines return to the grey (0, 0,
    // 0, 40) the connections cell starts with.
    lines->setLineColor(colour ? colour->resolve() : QColor(0, 0, 0, 40));
}

void StyleguidesViewController::barrelItemDidUpdateAppearance(BarrelItem* item, const Quendle::Barrel& barrel)
{
    (void)item;
    // Only barrels that are listed styleguides are recoloured; any other barrel is ignored.
    if (const auto* styleguide = dynamic_cast<const Quendle::Styleguide*>(&barrel))
        if (const auto path = indexPath(*styleguide))
            recolourConnection(*path);
}

// --- Opening, joining and the card's requests ---

bool StyleguidesViewController::openStyleguide(const std::shared_ptr<Quendle::Styleguide>& styleguide)
{
    // An inactive or null styleguide never opens, and the call reports false.
    if (!styleguide || !StyleguidesListContent::isActive(*styleguide))
        return false;
    const auto user = signedInUser();
    // Membership is matched by user identifier. Without a signed-in user nobody is a member, so
    // the preview is shown instead.
    const bool isMember = user && std::any_of(styleguide->members().begin(), styleguide->members().end(),
        [&](const auto& member) { return member && member->user && member->user->identifier == *user; });
    if (!isMember) {
        if (m_services.showPreview)
            m_services.showPreview(styleguide);
        return false;
    }
    // The search and sorting are reset before the styleguide is handed over.
    if (!m_isViewGone)
        m_header->resetSortingAndSearch();
    // Without a showStyleguide service the call reports false.
    return m_services.showStyleguide && m_services.showStyleguide(styleguide);
}

void StyleguidesViewController::openFromPreview(const std::shared_ptr<Quendle::Barrel>& barrel)
{
    m_routing.openFromPreview(barrel);
}

void StyleguidesViewController::openBarrel(BarrelItem*, const Quendle::Barrel& barrel)
{
    openStyleguide(loadedStyleguide(barrel));
}

void StyleguidesViewController::join(BarrelItem*, const Quendle::Barrel& barrel)
{
    joinStyleguide(loadedStyleguide(barrel));
}

void StyleguidesViewController::joinStyleguide(const std::shared_ptr<Quendle::Styleguide>& styleguide)
{
    if (!styleguide)
        return;
    // The guard becomes null if the controller is destroyed before addMember completes.
    QPointer<StyleguidesViewController> guard(this);
    const QString name = quotedName(styleguide->name);
    addMember(barrels(), styleguide, MemberInvitation {}, [guard, styleguide, name](const auto&, const std::optional<Error>& error) {
        if (error) {
            // The alert shows even when the list has gone.
            QWidget* root = guard ? guard->viewIfLoaded() : nullptr;
            showErrorAlert(root ? root->window() : nullptr, QStringLiteral("Joining ") + name + QStringLiteral(" failed"), *error);
            return;
        }
        if (!guard)
            return;
        guard->track(QStringLiteral("Joined styleguide"));
        // The reload comes before openFromPreview so that the joined membership is listed when
        // routing opens the styleguide.
        guard->reloadStyleguides();
        // A route kept for this styleguide is shown now; one kept for another stays kept.
        guard->openFromPreview(styleguide);
    });
}

void StyleguidesViewController::confirmThenRun(const QString& question, const QString& actionTitle,
    const QString& failureTitle, std::function<void(BarrelController&, BarrelController::Completion)> run,
    std::function<void(StyleguidesViewController&)> succeeded)
{
    Dialogs::Alert alert;
    alert.style = Dialogs::Alert::Style::warning;
    alert.messageText = question;
    alert.buttonTitles = { actionTitle, QStringLiteral("Cancel") };
    QWidget* root = viewIfLoaded();
    QPointer<StyleguidesViewController> guard(this);
    Dialogs::shared().showAlert(root ? root->window() : nullptr, alert, this,
        [guard, failureTitle, run = std::move(run), succeeded = std::move(succeeded)](int button) {
            // Button 0 is the action; Cancel, or a controller that is gone, does nothing.
            if (button != 0 || !guard)
                return;
            run(guard->barrels(), [guard, failureTitle, succeeded](const std::optional<Error>& error) {
                // A failure is told even when the list has gone.
                if (error) {
                    // The error alert gets no parent window here.
                    showErrorAlert(nullptr, failureTitle, *error);
                    return;
                }
                if (guard)
                    succeeded(*guard);
            });
        });
}

void StyleguidesViewController::removeParent(const std::shared_ptr<Quendle::Styleguide>& styleguide)
{
    // A styleguide without a parent has nothing to remove, so no question is asked.
    if (!styleguide || !styleguide->parentIdentifier)
        return;
    const QString name = quotedName(styleguide->name);
    confirmThenRun(QStringLiteral("Remove parent styleguide of ") + name + QStringLiteral("?"),
        QStringLiteral("Remove Parent"), QStringLiteral("Removing ") + name + QStringLiteral("'s parent failed"),
        [styleguide](BarrelController& barrels, BarrelController::Completion done) {
            barrels.removeParent(styleguide, std::move(done));
        },
        [](StyleguidesViewController& list) {
            list.track(QStringLiteral("Removed styleguide parent"));
            list.reloadStyleguides();
        });
}

void StyleguidesViewController::leave(const std::shared_ptr<Quendle::Styleguide>& styleguide)
{
    if (!styleguide)
        return;
    const QString name = quotedName(styleguide->name);
    confirmThenRun(QStringLiteral("Leave styleguide ") + name + QStringLiteral("?"), QStringLiteral("Leave"),
        QStringLiteral("Leaving ") + name + QStringLiteral(" failed"),
        [styleguide](BarrelController& barrels, BarrelController::Completion done) {
            barrels.leaveBarrel(styleguide, std::move(done));
        },
        [](StyleguidesViewController& list) { list.reloadStyleguides(); });
}

namespace {

// The card entries whose sheets come from the owner.
const std::vector<BarrelCardAction>& sheetActions()
{
    static const std::vector<BarrelCardAction> actions { BarrelCardAction::invite, BarrelCardAction::makeCopy,
        BarrelCardAction::transferOwnership, BarrelCardAction::changeParentStyleguide, BarrelCardAction::deleteBarrel };
    return actions;
}

} // namespace

std::vector<BarrelCardAction> StyleguidesViewController::unavailableMenuActions() const
{
    // With an injected showSheet every entry is offered; otherwise the five sheet entries are
    // reported as unavailable.
    if (m_services.showSheet)
        return {};
    return sheetActions();
}

void StyleguidesViewController::performMenuChoice(BarrelItem* item, const Quendle::Barrel& barrel, const BarrelCardMenu::Choice& choice, QPoint point)
{
    const auto styleguide = loadedStyleguide(barrel);
    if (!styleguide)
        return;
    const QString identifier = QString::fromStdString(styleguide->identifier.rawValue);
    switch (choice.action) {
    case BarrelCardAction::copyWebLink:
    case BarrelCardAction::copyAppURI: {
        const auto route = Route::styleguide(identifier);
        // The app URI and the web link come from the same styleguide route; the web link is built
        // with false for webURL's argument.
        QGuiApplication::clipboard()->setText(
            choice.action == BarrelCardAction::copyAppURI ? route->url() : route->webURL(false).toString());
        Toast::showFrom(*this, QStringLiteral("Copied to clipboard"));
        break;
    }
    case BarrelCardAction::activate:
    case BarrelCardAction::archive: {
        QPointer<StyleguidesViewController> guard(this);
        // The list reloads whether or not the call failed; the error itself is not shown.
        const auto completion = [guard](const std::optional<Error>&) {
            if (guard)
                guard->reloadStyleguides();
        };
        if (choice.action == BarrelCardAction::activate)
            barrels().activateBarrel(styleguide, completion);
        else
            barrels().archiveBarrel(styleguide, completion);
        break;
    }
    case BarrelCardAction::join:
        joinStyleguide(styleguide);
        break;
    case BarrelCardAction::removeParentStyleguide:
        removeParent(styleguide);
        break;
    case BarrelCardAction::leave:
        leave(styleguide);
        break;
    case BarrelCardAction::invite:
    case BarrelCardAction::makeCopy:
    case BarrelCardAction::transferOwnership:
    case BarrelCardAction::changeParentStyleguide:
    case BarrelCardAction::deleteBarrel:
        // Without showSheet these entries do nothing, and unavailableMenuActions reports them as
        // unavailable in that case.
        if (m_services.showSheet) {
            QPoint place = point;
            // point is in the card view's coordinates and is converted to the collection view's
            // through global coordinates; without a view the raw point is passed on.
            if (item && item->view() && m_collectionView)
                place = m_collectionView->mapFromGlobal(item->view()->mapToGlobal(point));
            m_services.showSheet(styleguide, choice.action, place);
        }
        break;
    default:
        // Sections, statuses and pins are the projects list's; the sheets and popovers of the
        // other entries are not part of the list.
        break;
    }
}

std::vector<Quendle::Identifier> StyleguidesViewController::selectedBarrelIdentifiers() const
{
    if (const auto selected = selectedStyleguide())
        return { selected->identifier };
    return {};
}

// --- Header and keys ---

void StyleguidesViewController::headerViewControllerDidSearch(HeaderViewController*, const QString& text)
{
    // Only a non-empty query that differs from the previous one is tracked, so clearing or
    // repeating a search is not counted.
    m_shouldTrackSearchEvent = !text.isEmpty() && text != m_query;
    m_query = text;
    reloadStyleguides();
}

void StyleguidesViewController::headerViewControllerDidCancelSearch(HeaderViewController*)
{
    if (m_collectionView)
        m_collectionView->setFocus();
}

void StyleguidesViewController::headerViewControllerDidMoveDown(HeaderViewController*)
{
    const auto all = allStyleguides();
    // Moving down from the search field selects the first card in display order.
    if (!all.empty())
        selectStyleguide(*all.front());
}

bool StyleguidesViewController::handleKeyDown(QKeyEvent* event)
{
    // The keypad modifier is removed so that Enter on the keypad and Ctrl+F typed alongside it
    // still match.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F && modifiers == Qt::ControlModifier) {
        if (auto* field = m_header->searchTextField())
            field->setFocus();
        return true;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        const auto selected = selectedStyleguide();
        // Returning false lets Enter on an archived card, or with nothing selected, go to other
        // handlers.
        if (!selected || !StyleguidesListContent::isActive(*selected))
            return false;
        openStyleguide(selected);
        return true;
    }
    return false;
}

// --- Routes ---

bool StyleguidesViewController::canRoute(const Route& route)
{
    return StyleguidesListRouting::canRoute(route);
}

void StyleguidesViewController::route(const std::shared_ptr<Route>& route)
{
    m_routing.route(route);
}

std::shared_ptr<Route> StyleguidesViewController::currentRoute() const
{
    std::optional<QString> workspace;
    if (const auto& identifier = m_source.organizationIdentifier())
        workspace = QString::fromStdString(identifier->rawValue);
    // The route carries the workspace identifier, and none for the personal space.
    return Route::styleguides(workspace);
}

// --- Change notifications ---

void StyleguidesViewController::observeChanges()
{
    NotificationCenter& center = barrels().notificationCenter();
    setNotificationCenter(center);
    auto& observers = notificationObservers();
    observers.observe({ BarrelController::styleguidesDidChangeNotification }, nullptr, this, [this](const Notification& notification) {
        // The notification's object is compared with the interned instance of m_source, so only
        // this source's list changes cause a reload.
        if (notification.object == BarrelSource::interned(m_source))
            scheduleReload();
    });
    observers.observe({ QStringLiteral("BarrelDidChangeNotification"), QStringLiteral("BarrelMembersDidChangeNotification"),
                          BarrelController::styleguideDidChangeNotification },
        nullptr, this, [this](const Notification& notification) {
            // A single barrel's change causes a reload only when its object is one of the listed
            // styleguides, matched by pointer.
            for (const auto& section : m_sections)
                for (const auto& styleguide : section.styleguides)
                    if (styleguide.get() == notification.object) {
                        scheduleReload();
                        return;
                    }
        });
    observers.observe({ OrganizationController::organizationDidChangeNotification,
                          OrganizationController::organizationUserRoleDidChangeNotification,
                          QStringLiteral("UserDidChangeNotification") },
        nullptr, this, [this](const Notification&) {
            // Organization and user changes are ignored until a load has succeeded; after that
            // they refresh the create button and schedule a reload.
            if (m_status != Status::succeeded)
                return;
            updateCreateButton();
            scheduleReload();
        });
}

} // namespace Moxary
