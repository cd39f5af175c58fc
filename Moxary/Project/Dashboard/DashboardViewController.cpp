#include "DashboardViewController.h"

#include "CollectionViewFooterView.h"
#include "DashboardCollectionViewGridLayout.h"
#include "DashboardSectionHeaderView.h"
#include "TagGroup+SortingMenu.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Organizations/Project+SectionActions.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Common/LoadingContentViews.h>
#include <Moxary/Dashboard/Common/WorkspaceEmptyStateHeaderView.h>
#include <Moxary/Foundation/Calendar.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewDataSource.h>
#include <Moxary/Views/Collection/CollectionViewSectionDivideIndicator.h>
#include <Moxary/Views/Collection/DraggedItemPlaceholderView.h>
#include <Moxary/Views/Collection/SectionCollapseIndicator.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/States/LoadingView.h>

#include <Quendle/Flow.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

namespace Moxary {

namespace {

const QString screenItemIdentifier = QStringLiteral("ScreenCollectionViewItem");

QString text(const Quendle::Identifier& identifier)
{
    return QString::fromStdString(identifier.rawValue);
}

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
    explicit CollapseState(std::shared_ptr<DashboardSection> section)
        : section(std::move(section))
    { }
    bool isCollapsed() const override { return section->isCollapsed; }
    const std::shared_ptr<DashboardSection> section;
};

} // namespace

// The grid's counts and views, read from the dashboard's sections on every call.
class DashboardViewController::GridDataSource : public CollectionViewDataSource
{
public:
    explicit GridDataSource(DashboardViewController& owner)
        : CollectionViewDataSource(&owner)
        , m_owner(owner)
    { }

    int numberOfSections(const CollectionViewBase&) const override
    {
        return int(m_owner.visibleSections().size());
    }

    int numberOfItems(const CollectionViewBase&, int section) const override
    {
        const auto visible = m_owner.visibleSections();
        if (section < 0 || section >= int(visible.size()) || visible[section]->isCollapsed)
            return 0;
        return int(visible[section]->screens.size());
    }

    CollectionViewCell* cellForItem(CollectionViewBase& view, const IndexPath& path) override
    {
        auto* item = static_cast<ScreenCollectionViewItem*>(view.dequeueCell(screenItemIdentifier, path));
        item->setDelegate(&m_owner);
        const auto screen = m_owner.screen(path);
        std::optional<QList<TextRange>> ranges;
        std::shared_ptr<Quendle::Tag> tag;
        if (screen) {
            if (m_owner.m_screenNameHighlightRanges) {
                const auto found = m_owner.m_screenNameHighlightRanges->find(screen->identifier());
                if (found != m_owner.m_screenNameHighlightRanges->end())
                    ranges = found->second;
            }
            tag = m_owner.statusTag(*screen);
        }
        const auto request = m_owner.contentRequest();
        item->configure(screen, ranges, m_owner.m_clipScreenThumbnails, request.groupsScreenVariants(), tag);
        const auto& highlighted = m_owner.m_highlightedScreens;
        item->setHighlighted(
            screen && std::find(highlighted.cbegin(), highlighted.cend(), screen) != highlighted.cend());
        return item;
    }

    CollectionViewCell* supplementaryView(
        CollectionViewBase& view, const QString& kind, const IndexPath& path) override
    {
        const auto visible = m_owner.visibleSections();
        const auto section = path.section >= 0 && path.section < int(visible.size())
            ? visible[path.section]
            : nullptr;
        const qreal margin = m_owner.m_layout ? m_owner.m_layout->calculatedHorizontalMargin() : 0;
        if (kind == CollectionElementKind::sectionHeader) {
            auto* cell = view.dequeueCell(kind, path);
            if (m_owner.m_services.configureSectionHeader) {
                m_owner.m_services.configureSectionHeader(cell, section, margin);
            } else if (auto* header = qobject_cast<DashboardSectionHeaderView*>(cell)) {
                header->configure(section, m_owner.canArrange());
                header->setButtonColor(
                    section && section->level() == 0 ? Colors::labelColor() : Colors::secondaryLabelColor());
                header->setHorizontalMargin(margin);
            }
            return cell;
        }
        if (kind == CollectionElementKind::sectionFooter) {
            auto* footer = static_cast<CollectionViewFooterView*>(view.dequeueCell(kind, path));
            footer->setIndex(path.section);
            footer->setAcceptsDraggingSection(path.section == int(visible.size()) - 1);
            footer->setDraggingEnabled(m_owner.canArrange());
            footer->setLineInsets(12 + margin, margin + 12);
            return footer;
        }
        if (kind == CollectionElementKind::divideIndicatorBefore
            || kind == CollectionElementKind::divideIndicatorAfter) {
            auto* indicator = static_cast<CollectionViewSectionDivideIndicator*>(view.dequeueCell(kind, path));
            indicator->setItemIndexPath(path);
            indicator->setPosition(kind == CollectionElementKind::divideIndicatorBefore
                    ? CollectionViewSectionDivideIndicator::Position::before
                    : CollectionViewSectionDivideIndicator::Position::after);
            indicator->setVisible(dividerShows(visible, path));
            return indicator;
        }
        if (kind == CollectionElementKind::sectionCollapseIndicator) {
            auto* indicator = static_cast<SectionCollapseIndicator*>(view.dequeueCell(kind, path));
            indicator->configure(section ? std::make_shared<CollapseState>(section) : nullptr);
            return indicator;
        }
        return nullptr;
    }

private:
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
        m_services.moveProjectSection = [this](const std::shared_ptr<Quendle::Section>& section, int position,
                                            const std::optional<Quendle::Identifier>& parent,
                                            Services::FetchCompletion completion) {
            const ProjectSectionContext context { NotificationCenter::defaultCenter(), nullptr, this, nullptr };
            Moxary::moveSection(m_project, section, position, parent, context, std::move(completion));
        };
    }
    m_header = new HeaderViewController(
        { HeaderViewController::SortingKind::Kind::sections, HeaderViewController::SortingKind::Kind::lastUpdated,
            HeaderViewController::SortingKind::Kind::name },
        tr("Search"), HeaderViewController::Style::normal, true, false, this);
    addChild(m_header);
}

DashboardViewController::~DashboardViewController() = default;

LoadingView* DashboardViewController::loadingView() const
{
    return m_loadingView;
}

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
    if (m_services.makeTagsColumn) {
        m_tagsColumn = m_services.makeTagsColumn(root);
        if (m_tagsColumn)
            layout->addWidget(m_tagsColumn);
    }
    m_emptyStateView = new DashboardEmptyStateView(root);
    m_emptyStateView->hide();
    layout->addWidget(m_emptyStateView);

    m_collectionView = new CollectionViewBase(root);
    m_collectionView->setObjectName(QStringLiteral("screensGrid"));
    auto gridLayout = std::make_unique<DashboardCollectionViewGridLayout>(
        static_cast<DashboardCollectionViewGridLayoutDelegate*>(this));
    m_layout = gridLayout.get();
    m_layout->setHeaderHeightProvider([this](int section) { return headerHeightFor(section); });
    m_layout->setFooterHeightProvider([this](int section) { return footerHeightFor(section); });
    m_layout->setItemSizeProvider([this](const IndexPath& path) { return itemSizeFor(path); });
    m_collectionView->setCollectionLayout(std::move(gridLayout));
    m_collectionView->registerCell(screenItemIdentifier, [] { return new ScreenCollectionViewItem; });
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
    layout->addWidget(m_collectionView, 1);
    root->installEventFilter(this);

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
    return root;
}

void DashboardViewController::viewDidLoad()
{
    m_header->setDelegate(this);
    m_header->setSelectedSortingKind(HeaderViewController::SortingKind::Kind::sections);
    m_header->updateSortingKindButton();
    m_elevator->setDelegate(this);
    connect(m_elevatorButton, &Button::clicked, this, [this] { refreshAndShowElevator(true); });
    connect(m_emptyStateView, &DashboardEmptyStateView::resetClicked, this, [this] {
        m_header->resetSortingAndSearch();
        m_query.clear();
        updateContent();
    });
    loadContent();
}

bool DashboardViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize)
        layoutOverlays();
    return ViewController::eventFilter(watched, event);
}

void DashboardViewController::layoutOverlays()
{
    if (m_loadingView && viewIfLoaded())
        m_loadingView->setGeometry(viewIfLoaded()->rect());
}

void DashboardViewController::loadContent()
{
    QWidget* root = view();
    if (!m_loadingView) {
        m_loadingView = new LoadingView(new DashboardLoadingContentView, root);
        m_loadingView->setObjectName(QStringLiteral("loadingView"));
    }
    m_loadingView->setGeometry(root->rect());
    m_loadingView->raise();
    m_loadingView->show();
    m_loadingView->setStatus(LoadingView::Executing {});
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

void DashboardViewController::contentDidLoad()
{
    m_contentLoaded = true;
    updateContent();
    if (m_loadingView) {
        m_loadingView->hide();
        m_loadingView->deleteLater();
        m_loadingView = nullptr;
    }
    applyPendingRoute();
}

void DashboardViewController::contentDidFail(const Error& error)
{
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
    QPointer<DashboardViewController> guard(this);
    m_loadingView->setStatus(LoadingView::FailedWithError { error, tr("Fetching project failed"), [guard] {
        if (guard)
            guard->loadContent();
    } });
}

void DashboardViewController::applyPendingRoute()
{
    if (!m_postponedRoute)
        return;
    const auto route = std::move(m_postponedRoute);
    m_postponedRoute = nullptr;
    this->route(route);
}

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
        if (kind.group())
            request.sortingTagGroupIdentifier = kind.group()->identifier;
        break;
    default:
        request.sorting = DashboardContentRequest::Sorting::sections;
        break;
    }
    request.searchText = m_query;
    request.canMoveScreenSection = canArrange();
    if (m_project && m_project->flows()) {
        for (const auto& flow : *m_project->flows()) {
            if (flow)
                request.flowNamesByIdentifiers.emplace_back(flow->identifier(), QString::fromStdString(flow->name()));
        }
    }
    return request;
}

DashboardSections DashboardViewController::visibleSections() const
{
    return visibleDashboardSections(m_sections);
}

std::shared_ptr<Quendle::Screen> DashboardViewController::screen(const IndexPath& path) const
{
    const auto visible = visibleSections();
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
    for (const auto& path : m_collectionView->selectedIndexPaths()) {
        if (auto screen = this->screen(path))
            screens.push_back(std::move(screen));
    }
    return screens;
}

std::vector<IndexPath> DashboardViewController::indexPaths(
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens) const
{
    std::vector<IndexPath> paths;
    const auto visible = visibleSections();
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
    if (!m_project || !m_project->screensByIdentifier() || !m_project->sectionsByIdentifier())
        return;
    loadViewIfNeeded();
    const auto remembered = selectedScreens();
    const auto request = contentRequest();
    DashboardContentBuilder builder(*m_project, request);
    builder.setClock(&Calendar::posixGregorian(), QDateTime::currentDateTimeUtc());
    m_sections = builder.build();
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
    updateStatusTags();
    m_collectionView->reloadData();
    m_collectionView->layoutIfNeeded();
    std::set<IndexPath> selection;
    for (const auto& path : indexPaths(remembered))
        selection.insert(path);
    m_collectionView->setSelectedIndexPaths(selection);
    updateEmptyState(request);
    refreshAndShowElevator(false);
    const bool hasScreens = !m_project->screensByIdentifier()->empty();
    m_header->view()->setVisible(hasScreens);
    if (m_tagsColumn)
        m_tagsColumn->setVisible(hasScreens);
    Q_EMIT contentDidUpdate();
}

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

void DashboardViewController::updateStatusTags()
{
    m_statusTagIdentifiersByScreenIdentifiers.clear();
    if (!m_project->tagGroups() || !m_project->screensByIdentifier())
        return;
    std::unordered_set<Quendle::Identifier> statusTags;
    for (const auto& group : *m_project->tagGroups()) {
        if (group && group->kind == Quendle::TagGroup::Kind::status)
            statusTags.insert(group->tagIdentifiers.cbegin(), group->tagIdentifiers.cend());
    }
    if (statusTags.empty())
        return;
    for (const auto& [identifier, screen] : *m_project->screensByIdentifier()) {
        if (!screen || !screen->tagIdentifiers())
            continue;
        for (const auto& tag : *screen->tagIdentifiers()) {
            if (statusTags.contains(tag)) {
                m_statusTagIdentifiersByScreenIdentifiers.emplace(identifier, tag);
                break;
            }
        }
    }
}

std::shared_ptr<Quendle::Tag> DashboardViewController::statusTag(const Quendle::Screen& screen) const
{
    const auto found = m_statusTagIdentifiersByScreenIdentifiers.find(screen.identifier());
    if (found == m_statusTagIdentifiersByScreenIdentifiers.end() || !m_project->tagsByIdentifier())
        return nullptr;
    const auto tag = m_project->tagsByIdentifier()->find(found->second);
    return tag == m_project->tagsByIdentifier()->end() ? nullptr : tag->second;
}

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

bool DashboardViewController::canArrange() const
{
    const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr;
    return m_project && isActionPermitted(MemberAction::reorder, user.get(), *m_project);
}

qreal DashboardViewController::headerHeightFor(int section) const
{
    const auto visible = visibleSections();
    if (section < 0 || section >= int(visible.size()) || visible[section]->isDefault())
        return 0;
    const auto& record = *visible[section];
    const bool hasDescription = record.description && !record.description->isEmpty();
    qreal height = !record.isCollapsed && (hasDescription || record.isAddingDescription) ? 100 : 77;
    if (!record.isCollapsed && record.jiraAttachments && !record.jiraAttachments->empty())
        height += 10 + 24 * std::min<qreal>(3, qreal(record.jiraAttachments->size()));
    return height;
}

qreal DashboardViewController::footerHeightFor(int section) const
{
    const auto visible = visibleSections();
    if (section == int(visible.size()) - 1)
        return 18;
    if (section < 0 || section >= int(visible.size()) || visible[section]->isCollapsed
        || visible[section]->screens.empty())
        return 0;
    return 18;
}

QSizeF DashboardViewController::itemSizeFor(const IndexPath& path) const
{
    const auto screen = this->screen(path);
    if (!screen)
        return QSizeF(0, 0);
    return QSizeF(DashboardCollectionViewGridLayout::itemWidth,
        ScreenCollectionViewItem::thumbnailHeight(screen.get(), m_clipScreenThumbnails) + 24 + 35);
}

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

bool DashboardViewController::canDropOnItem(const IndexPath& path) const
{
    if (!canArrange() || !m_collectionView)
        return false;
    const auto screen = this->screen(path);
    return screen && !m_collectionView->isSelected(path);
}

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

void DashboardViewController::headerViewControllerDidSelectSortingKind(
    HeaderViewController*, const HeaderViewController::SortingKind&)
{
    updateContent();
}

void DashboardViewController::headerViewControllerDidSearch(HeaderViewController*, const QString& text)
{
    m_query = text;
    updateContent();
}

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
    const auto groups = sortableTagGroups();
    if (index < 0 || index >= int(groups.size()))
        return;
    m_header->setSelectedSortingKind(HeaderViewController::SortingKind::tagGroup(groups[index]));
    m_header->updateSortingKindButton();
    updateContent();
}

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

void DashboardViewController::elevatorViewControllerDidSelectSection(const SectionRepresenting& section)
{
    if (section.owner() != SectionRepresenting::Owner::dashboard)
        return;
    const auto visible = visibleSections();
    for (int index = 0; index < int(visible.size()); ++index) {
        if (visible[index]->identifier() != section.identifier())
            continue;
        if (const auto attributes = m_layout->attributesForSupplementary(CollectionElementKind::sectionHeader, { index, 0 });
            attributes && !section.isDefault())
            m_collectionView->verticalScrollBar()->setValue(int(attributes->frame.top()));
        else
            m_collectionView->scrollToItem({ index, 0 });
        return;
    }
}

bool DashboardViewController::elevatorViewControllerMoveSection(int from, int to)
{
    // Rows map through the list the elevator was given, whether or not it starts with
    // "No Section".
    if (from < 0 || from >= int(m_elevatorSections.size()) || to < 0)
        return false;
    int position = int(m_sections.size());
    if (to < int(m_elevatorSections.size())) {
        const auto found = std::find(m_sections.cbegin(), m_sections.cend(), m_elevatorSections[to]);
        position = int(found - m_sections.cbegin());
    }
    return moveSection(*m_elevatorSections[from], position, std::nullopt);
}

void DashboardViewController::elevatorViewControllerMoveSection(const SectionRepresenting& section, int index,
    const std::optional<Quendle::Identifier>& parentIdentifier)
{
    if (const auto* record = dynamic_cast<const DashboardSection*>(&section))
        moveSection(*record, index, parentIdentifier);
}

bool DashboardViewController::moveSection(const DashboardSection& section, int position,
    const std::optional<Quendle::Identifier>& parentIdentifier)
{
    const auto identifier = section.actionableSectionIdentifier();
    if (!identifier || !m_project || !m_project->sectionsByIdentifier())
        return false;
    const auto found = m_project->sectionsByIdentifier()->find(*identifier);
    if (found == m_project->sectionsByIdentifier()->end() || !found->second)
        return false;
    QPointer<DashboardViewController> guard(this);
    m_services.moveProjectSection(found->second, position, parentIdentifier,
        [guard](const std::optional<Error>& error) {
            if (guard && error && guard->viewIfLoaded())
                showErrorAlert(guard->viewIfLoaded()->window(), tr("Reordering section failed"), *error, guard);
        });
    return true;
}

void DashboardViewController::openScreen(const std::shared_ptr<Quendle::Screen>& screen)
{
    // A screen whose project went away while it was shown has no route: nothing opens.
    const auto route = screen ? screenRoute(*screen) : nullptr;
    if (route && m_services.openRoute)
        m_services.openRoute(route);
}

void DashboardViewController::showScreenContextualMenu(
    const std::shared_ptr<Quendle::Screen>& screen, const QPoint& globalPosition)
{
    if (!screen || !m_services.showScreenMenu)
        return;
    auto screens = selectedScreens();
    if (std::find(screens.cbegin(), screens.cend(), screen) == screens.cend())
        screens = { screen };
    m_services.showScreenMenu(screens, globalPosition);
}

bool DashboardViewController::canRoute(const Route& route) const
{
    return route.destination() == Route::Destination::project && route.barrelIdentifier && m_project
        && route.barrelIdentifier->identifier == text(m_project->identifier);
}

void DashboardViewController::route(const std::shared_ptr<Route>& route)
{
    if (!route)
        return;
    if (!m_contentLoaded) {
        m_postponedRoute = route;
        return;
    }
    if (!route->highlightedScreenIdentifiers || !m_project->screensByIdentifier())
        return;
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    for (const auto& identifier : *route->highlightedScreenIdentifiers) {
        const auto found = m_project->screensByIdentifier()->find(Quendle::Identifier(identifier.toStdString()));
        if (found != m_project->screensByIdentifier()->end() && found->second)
            screens.push_back(found->second);
    }
    setHighlightedScreens(screens);
    if (const auto paths = indexPaths(screens); !paths.empty())
        m_collectionView->scrollToItem(paths.front());
}

std::shared_ptr<Route> DashboardViewController::currentRoute() const
{
    return m_project ? Route::project(text(m_project->identifier)) : nullptr;
}

} // namespace Moxary
