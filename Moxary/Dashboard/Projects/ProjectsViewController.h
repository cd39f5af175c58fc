#pragma once

#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Monitoring/PerformanceTransactions.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Dashboard/Common/BarrelItem.h>
#include <Moxary/Dashboard/Common/BarrelsSectionHeaderView.h>
#include <Moxary/Dashboard/Common/ElevatorViewController.h>
#include <Moxary/Dashboard/Common/HeaderViewController.h>
#include <Moxary/Dashboard/Create/CreateProjectViewControllerDelegate.h>
#include <Moxary/Dashboard/Projects/ProjectsListBuilder.h>
#include <Moxary/Dashboard/Projects/ProjectsListSection.h>
#include <Moxary/Foundation/DateSectionKind.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/IndexPath.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/ViewController.h>
#include <Moxary/Views/Menus/MenuItem.h>

#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>
#include <Quendle/WorkflowStatus.h>

#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

class QKeyEvent;
class QLabel;

namespace Moxary {
class Route;
}

namespace Moxary {

class BarrelController;
class CollectionViewBase;
class CollectionViewGridLayout;
class Button;
class CompoundMenuButtonView;
class OpaqueView;
class ProjectsEmptyStateView;
class WorkspaceEmptyStateHeaderView;
class DottedButton;
class MenuController;
class NetworkClient;
class OrganizationController;
class CollectionViewFooterView;
class ProjectsListHintView;
class ProjectsViewControllerDelegate;
class ProjectsListSectionHeaders;
class WorkspaceSectionEmptyStateView;
class WorkspacePreferencesController;

// The "Projects" tab of a workspace: the projects of one source (a workspace or the personal
// space) as cards, a pinned area first, then the workspace's sections or date, letter or flat
// groups by the stored sorting, filtered by archive state, workflow status and search. The owner
// sets the source and how far it is loaded, then calls sourceDidChange(); from then on the list
// follows the model's change notifications.
class ProjectsViewController : public ViewController,
                               public HeaderViewControllerDelegate,
                               public BarrelItemDelegate,
                               public ElevatorViewControllerDelegate,
                               public BarrelsSectionHeaderViewDelegate,
                               public CreateProjectViewControllerDelegate
{
    Q_OBJECT
public:
    enum class Status { pending, fetching, succeeded, failed };

    // The workspace's workflow statuses offered beside `anchor`: to filter the list by (no
    // barrel) or as the status of one project. The status picked comes back through `picked`.
    struct WorkflowStatusRequest
    {
        std::shared_ptr<Quendle::Organization> organization;
        std::shared_ptr<Quendle::Barrel> barrel;
        std::shared_ptr<Quendle::WorkflowStatus> currentWorkflowStatus;
        std::map<std::string, int> countsByIdentifier;
        QPointer<QWidget> anchor;
        std::function<void(const std::shared_ptr<Quendle::WorkflowStatus>&)> picked;
    };

    // What the list reads and what it hands on. Null controllers mean the shared ones.
    struct Services
    {
        BarrelController* barrels = nullptr;
        OrganizationController* organizations = nullptr;
        WorkspacePreferencesController* preferences = nullptr;
        std::function<std::optional<Quendle::Identifier>()> signedInUser;
        // The signed-in user's membership of a workspace; the organization controller's cached
        // profile unless set.
        std::function<std::shared_ptr<Quendle::BarrelMember>(const Quendle::Identifier& workspace)> memberProfile;
        // Shows a project the user is a member of (the navigation pushes its dashboard); the holding it, if any.
        // workspace section holding it, if any, and the route to follow inside it, if any.
        std::function<void(const std::shared_ptr<Quendle::Project>&, const std::shared_ptr<Quendle::Organization::Section>&,
            bool hasRecentlyJoined, const std::shared_ptr<Route>& route)>
            openProject;
        // Offers a project the user is not a member of to join.
        std::function<void(const std::shared_ptr<Quendle::Project>&)> showJoinPreview;
        // Opens a web address in the browser (the onboarding project lives in the web application).
        std::function<void(const QUrl&)> openURL;
        // The help-centre article on assigning roles, offered to a member who may not create.
        QUrl rolesArticle;
        // The signed-in user's profession, for the personal space's empty state.
        std::function<std::optional<Quendle::User::Profession>()> profession;
        // The date groups; the user's calendar and the clock unless set.
        std::function<DateSectionKind(const QDateTime&)> dateSectionKind;
        // Starts a new project in the list's source ("Create Project") or a new workspace section.
        // Without `createProject` the list shows its own create sheet.
        std::function<void(const BarrelSource&)> createProject;
        std::function<void(const BarrelSource&)> createSection;
        // The workspace's statuses popover; without it the list offers its statuses in a menu.
        std::function<void(WorkflowStatusRequest)> showWorkflowStatuses;
        // The client of the workspace's section changes; the shared one when null.
        NetworkClient* client = nullptr;
        // Where analytics events go; none sends them to the tracker.
        std::function<void(const QString& event, const QVariantMap& properties)> track;
        // The application's hints: whether one is due, and dismissing it for good. Without them
        // no hint is due.
        std::function<bool(const QString& hint)> shouldShowHint;
        std::function<void(const QString& hint)> hideHint;
        // Whether the signed-in user takes part in onboarding; the configured threshold unless set.
        std::function<bool()> isEligibleForOnboarding;
        // Where opening a project and following a link are timed; none: the app's shared
        // transactions.
        PerformanceTransactions* performance = nullptr;
    };

    static constexpr int headerHeight = 60;
    static QString pasteboardType();

    explicit ProjectsViewController(QObject* parent = nullptr);
    explicit ProjectsViewController(Services services, QObject* parent = nullptr);
    ~ProjectsViewController() override;

    void setDelegate(ProjectsViewControllerDelegate* delegate) { m_delegate = delegate; }
    const BarrelSource& source() const { return m_source; }
    void setSource(BarrelSource source) { m_source = std::move(source); }
    Status status() const { return m_status; }
    void setStatus(Status status) { m_status = status; }
    // After the owner changed the source or its load state.
    void sourceDidChange();

    void reloadProjects(bool animated, bool restoringSelection);

    const std::vector<ProjectsListSection>& sections() const { return m_sections; }
    bool hasFocusArea() const { return m_hasFocusArea; }
    const QString& query() const { return m_query; }
    const std::shared_ptr<Quendle::WorkflowStatus>& selectedWorkflowStatus() const { return m_selectedWorkflowStatus; }
    void setSelectedWorkflowStatus(std::shared_ptr<Quendle::WorkflowStatus> status);
    HeaderViewController& headerViewController() const { return *m_header; }
    CollectionViewBase* collectionView() const { return m_collectionView; }
    ProjectsEmptyStateView* emptyStateView() const { return m_emptyStateView; }
    WorkspaceEmptyStateHeaderView* workspaceEmptyStateHeaderView() const { return m_workspaceEmptyHeader; }
    WorkspaceSectionEmptyStateView* sectionEmptyStateView() const { return m_sectionEmptyState; }

    // Lookups shared by the list's actions.
    std::shared_ptr<Quendle::Barrel> barrel(const IndexPath& path) const;
    std::optional<IndexPath> indexPath(const Quendle::Barrel& barrel) const;
    bool isEmptyItem(const IndexPath& path) const;
    const ProjectsListContent::Item* item(const IndexPath& path) const;
    std::vector<std::shared_ptr<Quendle::Barrel>> selectedProjects() const;
    std::vector<std::shared_ptr<Quendle::Project>> displayedProjects() const;
    std::optional<IndexPath> indexPathInPinnedArea(const Quendle::Barrel& barrel) const;
    int numberOfItems(int section) const;

    bool isActionPermittedForWorkspaceMember(int action) const;
    bool canCreateProject() const;
    // Once the projects have loaded: the create sheet for the list's source, in a workspace
    // section when one is given. The new project is then selected and opened.
    void createProject(const std::optional<Quendle::Identifier>& section = std::nullopt);
    // CreateProjectViewControllerDelegate
    void createProjectViewController(
        CreateProjectViewController* sheet, const std::shared_ptr<Quendle::Project>& project) override;
    bool canUpdateWorkspaceSections() const;
    // 0 created, 1 last updated, 2 name, 3 sections.
    qint64 projectsSortingType() const;
    static std::vector<HeaderViewController::SortingKind> sortingKinds(const BarrelSource& source);

    // Sections.
    void expandSections(const std::set<int>& indexes);
    void collapseSections(const std::set<int>& indexes);
    void setSectionsCollapsed(const std::set<int>& indexes, bool collapsed);
    void collapseSectionDescriptions(const std::set<int>& indexes);
    void expandSectionDescriptions(const std::set<int>& indexes);
    void expandAllSections();
    void collapseAllSections();
    bool canExpandAllSections() const;
    bool canCollapseAllSections() const;
    void jumpToSection(const Quendle::Identifier& workspaceSection);

    // Opening. Nothing opens for an archived or status-less project; the onboarding project
    // opens in the browser; a project the user is not a member of offers to join.
    // Answers whether the project was shown; `route` goes on to the project.
    bool openProject(const std::shared_ptr<Quendle::Project>& project, bool hasRecentlyJoined,
        const std::shared_ptr<Route>& route = nullptr);

    // Routes: into a project (its card is selected, then it opens), or to the list itself (a
    // section flashed, projects highlighted). A route to a project that cannot open now is kept.
    static bool canRoute(const Route& route);
    void route(const std::shared_ptr<Route>& route);
    const std::shared_ptr<Route>& postponedRoute() const { return m_postponedRoute; }

    // The owner of the workspace sections' headers (grouped sections only).
    ProjectsListSectionHeaders& sectionHeaders() const { return *m_sectionHeaders; }

    // Dragging cards between and inside workspace sections. Cards drag only outside the pinned
    // area, never an empty section's line, and only for a member who may change the sections;
    // they drop only into a gap of a named workspace section while the list shows all projects
    // by sections.
    bool canDragItems(const std::vector<IndexPath>& paths) const;
    // Whether cards may be dropped to reorder the workspace now: only for a member who may change
    // the sections, who is told by a toast what to reset first while the list is searched,
    // filtered by status or sorted otherwise than by sections.
    bool canStartReorder() const;
    bool validateProjectDrop(const IndexPath& proposed) const;
    void beginDraggingCards(const std::vector<IndexPath>& paths);
    void endDraggingCards();
    // A failure is reported under `failureTitle`.
    void reorderProjects(const std::vector<IndexPath>& dragged, const IndexPath& destination,
        const QString& failureTitle = QStringLiteral("Reordering projects failed"));

    // A restricted member is asked before cards leave their sections, only when the move takes the
    // last cards of a named section they see; `confirmed` runs once they agreed (at once when not
    // asked). The question's "don't ask again" box is remembered per workspace.
    void confirmMovingProjectsOutOfSections(const std::vector<IndexPath>& paths, std::function<void()> confirmed);
    // The section a move of these cards leaves without a card: a named workspace section whose
    // every card is among them.
    std::optional<int> sectionEmptiedByMove(int sectionIndex, const std::vector<IndexPath>& paths) const;
    static QString warnBeforeReorderingProjectKey();
    static QString warnBeforeMovingProjectKey();
    static QString warnBeforeReorderingSectionKey();

    // The list's own menu: "Expand All Sections" while a workspace section is folded, "Collapse
    // All Sections" while one is open, and "Jump To" the workspace's sections. It is rebuilt
    // before it opens, only while the list is sorted by sections; otherwise it keeps what it last
    // held (nothing before its first rebuild) and opens only when it holds something.
    const std::vector<MenuItem>& contextMenuItems() const { return m_contextMenuItems; }
    void menuNeedsUpdate();
    void showContextMenu(const QPoint& point);
    void performContextMenuItem(int index, const std::optional<std::vector<int>>& path);
    // The title of the "Jump To" submenu.
    static QString jumpMenuTitle();
    MenuController* contextMenu() const { return m_contextMenu.get(); }
    bool didNavigateToProjectDashboard() const { return m_didNavigateToProjectDashboard; }
    bool isSearchResetPending() const { return m_searchResetTimer.isActive(); }

    // Highlights (a pinned card, a card scrolled to).
    const std::vector<IndexPath>& highlightedIndexPaths() const { return m_highlightedIndexPaths; }
    void setHighlightedIndexPaths(std::vector<IndexPath> paths, bool scrollsToVisible);

    // The placeholder of a just-unpinned card.
    void scrollToUnpinnedProject(const IndexPath& placeholder);
    void dismissPlaceholder(const IndexPath& placeholder);

    // The workflow-status filter in the header (a workspace with statuses only): "All", "No status"
    // and the workspace's statuses, each with its count of projects.
    DottedButton* workflowStatusButton() const { return m_workflowStatusButton; }
    CompoundMenuButtonView* createProjectButtonView() const { return m_createButton; }
    std::vector<std::shared_ptr<Quendle::WorkflowStatus>> workflowStatusChoices() const;
    std::unordered_map<Quendle::Identifier, int> projectCountsByWorkflowStatus() const;

    bool handleKeyDown(QKeyEvent* event);
    void resetSearch();

    // The hints beside a card: the pin limit and the missing permission to change a status. Both
    // close when the list scrolls.
    Popover* workflowStatusHintPopover() const { return m_workflowStatusHintPopover; }
    // The pin-limit hint beside the card whose pin was pressed: "Pin anyway" pins it all the same.
    Popover* hintPopover() const { return m_hintPopover; }
    // The welcome above the cards of a new member's workspace.
    ProjectsListHintView* onboardingHintView() const { return m_onboardingHintView; }
    void onboardingHintViewCreateButtonClicked();
    void onboardingHintViewHideButtonClicked();

    // The top margin of the cards and where the header sits, as the last update left them.
    qreal contentTopMargin() const;
    int headerTop() const;

    // HeaderViewControllerDelegate
    void headerViewControllerDidSelectSortingKind(HeaderViewController*, const HeaderViewController::SortingKind& kind) override;
    void headerViewControllerDidSearch(HeaderViewController*, const QString& text) override;
    std::vector<MenuItem> headerViewControllerAdditionalSortingMenuItems(HeaderViewController*) override;
    void headerViewControllerDidSelectAdditionalMenuItem(HeaderViewController*, const MenuItem&, int) override;

    void headerViewControllerDidCancelSearch(HeaderViewController*) override;
    void headerViewControllerDidMoveDown(HeaderViewController*) override;

    // The floating list of sections: shown by the header's button once three sections or more
    // follow the pinned area; a row jumps to its section, a dragged row reorders the workspace's
    // sections.
    ElevatorViewController* elevatorViewController() const { return m_elevator; }
    Button* elevatorButton() const { return m_elevatorButton; }
    void updateElevator();
    void scrollToSection(int index);
    bool reorderSection(int from, int to, const std::optional<QString>& source);
    void elevatorViewControllerDidSelectSection(const SectionRepresenting& section) override;
    bool elevatorViewControllerMoveSection(int from, int to) override;

    // A workspace section dragged by its header's handle: it shows folded while it is dragged,
    // and the floating section list opens beside it; a drop on another section's header moves it
    // there. Ending the drag, however it ends, gives the section back its own folding.
    void beginDraggingSection(int index);
    std::optional<int> draggingSectionIndex() const override { return m_draggingSectionIndex; }
    void clearDraggingSectionIndex() override;
    // A dragged workspace section dropped on the footer of a section goes right after that section;
    // only the last section's footer takes it. Answers whether a move was started.
    bool moveDraggedSection(int footerIndex);
    void configureFooter(CollectionViewFooterView& footer, int section);
    // Drops on a section's header: cards go to the start of that section.
    bool moveDraggedBarrels(int toSection) override;
    void restoreCollapseStateOfDraggedSection() override;
    void reloadSection(int index) override;
    bool moveSection(int from, int to) override;

    // BarrelItemDelegate
    void openBarrel(BarrelItem* item, const Quendle::Barrel& barrel) override;
    void performMenuChoice(BarrelItem* item, const Quendle::Barrel& barrel, const BarrelCardMenu::Choice& choice, QPoint point) override;
    std::vector<BarrelCardAction> unavailableMenuActions() const override;
    void barrelItemWillShowMenu(BarrelItem* item, const Quendle::Barrel& barrel) override;
    void togglePin(BarrelItem* item, const Quendle::Barrel& barrel, QWidget* sourceView) override;
    std::vector<Quendle::Identifier> selectedBarrelIdentifiers() const override;
    void join(BarrelItem* item, const Quendle::Barrel& barrel) override;
    void showWorkflowStatuses(BarrelItem* item, const Quendle::Barrel& barrel, QWidget* sourceView) override;

    // The card menu's moves: the selected projects (or the card's own) go to the end of a named
    // workspace section, or back to the workspace's default section.
    void moveSelectedProjects(const Quendle::Barrel& clicked, const std::optional<Quendle::Identifier>& section);
    // The statuses a card's project may take: "No status" and the workspace's statuses.
    std::vector<std::shared_ptr<Quendle::WorkflowStatus>> assignableWorkflowStatuses() const;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void viewDidLayout() override;
    void viewDidAppear() override;

private:
    class DataSource;
    class Delegate;
    friend class DataSource;
    friend class Delegate;
    friend class ProjectsListSectionHeaders;

    BarrelController& barrels() const;
    PerformanceTransactions& performance() const;
    OrganizationController& organizations() const;
    WorkspacePreferencesController& preferences() const;
    std::optional<QString> preferencesKey() const;
    std::shared_ptr<Quendle::Organization> workspace() const;
    std::shared_ptr<Quendle::BarrelMember> memberProfile() const;
    void track(const QString& event, const QVariantMap& properties = {}) const;

    void observeChanges();
    void updateHeader();
    void updateContentInsets();
    void updateHeaderPosition();
    // The footers' drop lines line up with the cards at the layout's margin.
    void updateFooterLines();
    void updateHeaderMargins();
    void updateOnboardingHintView();
    bool isOnboardingHintShown() const;
    QSize onboardingHintSize() const;
    Popover* showHintPopover(ProjectsListHintView* content, QWidget* anchor);
    void closeHintPopovers();
    void showPinLimitHint(QWidget* anchor, std::function<void()> pinAnyway);
    // Asks with the "don't ask again" box; agreeing stores the box's choice under `preference`.
    void askSuppressibly(Dialogs::Alert alert, const QString& preference, std::function<void()> confirmed);
    void updateWorkspaceEmptyState(const ProjectsListContent::ListResult& result);
    // The introduction to sections, for a member who may make them in a workspace that has none.
    void updateSectionEmptyState();
    int sectionEmptyStateHeight() const;
    void updateHighlightedItems();
    void updateWorkflowStatusButton();
    void showWorkflowStatusMenu();
    // Asks before archiving; activating does not ask. Only a project member whose role allows it.
    void changeArchiveState(const Quendle::Barrel& clicked, bool archives);
    void leaveProject(const Quendle::Barrel& clicked);
    std::shared_ptr<Quendle::Barrel> permittedCardTarget(const Quendle::Barrel& clicked, MemberAction action) const;
    void changeWorkflowStatus(const std::shared_ptr<Quendle::Barrel>& barrel, const std::shared_ptr<Quendle::WorkflowStatus>& status);
    std::map<std::string, int> workflowStatusCounts() const;
    void selectProjects(const std::vector<std::shared_ptr<Quendle::Barrel>>& projects);
    void focusBarrelsDidChange(int changeType, const std::shared_ptr<Quendle::Barrel>& child);
    void restartSearchResetTimer();
    void keepContentOffsetIfNeeded();
    void moveProjects(const std::vector<IndexPath>& dragged, const IndexPath& destination, const QString& failureTitle);
    void reloadSectionsOrAll(const std::set<int>& sections);
    qreal headerHeightForSection(int section) const;
    qreal footerHeightForSection(int section) const;
    std::optional<Quendle::Identifier> signedInUser() const;
    // The route to this list with one of its workspace sections highlighted.
    std::shared_ptr<Route> sectionRoute(const Quendle::Identifier& section) const;
    // Gives the list the keyboard and selects exactly the cards of these projects that it shows,
    // the first scrolled into view.
    void selectAndReveal(const std::vector<std::shared_ptr<Quendle::Barrel>>& projects);

    Services m_services;
    ProjectsViewControllerDelegate* m_delegate = nullptr;
    BarrelSource m_source;
    Status m_status = Status::pending;
    std::vector<ProjectsListSection> m_sections;
    ProjectsListContent::IndexPaths m_indexPathsByIdentifier;
    bool m_didNavigateToProjectDashboard = false;
    bool m_hasFocusArea = false;
    std::shared_ptr<Quendle::WorkflowStatus> m_selectedWorkflowStatus;
    QString m_query;
    bool m_shouldTrackSearchEvent = false;
    std::vector<IndexPath> m_highlightedIndexPaths;
    std::optional<qreal> m_contentHeightToKeepContentOffset;
    QTimer m_searchResetTimer;
    std::shared_ptr<Route> m_postponedRoute;
    std::optional<std::vector<IndexPath>> m_draggingSessionIndexPaths;
    std::optional<int> m_draggingSectionIndex;
    // The dragged section's own folding, shown again once the drag ends.
    bool m_draggedSectionWasCollapsed = false;
    Quendle::Identifier m_draggedSectionIdentifier;

    HeaderViewController* m_header = nullptr;
    // Holds the header's view and makes its whole band opaque.
    OpaqueView* m_headerHolder = nullptr;
    // Owned by the view, which its owner may delete before this controller.
    QPointer<CollectionViewBase> m_collectionView;
    CollectionViewGridLayout* m_layout = nullptr;
    DataSource* m_dataSource = nullptr;
    Delegate* m_collectionDelegate = nullptr;
    ProjectsEmptyStateView* m_emptyStateView = nullptr;
    WorkspaceEmptyStateHeaderView* m_workspaceEmptyHeader = nullptr;
    WorkspaceSectionEmptyStateView* m_sectionEmptyState = nullptr;
    std::unique_ptr<MenuController> m_contextMenu;
    enum class ContextMenuEntry { expandAll, collapseAll, jumpTo };
    std::vector<MenuItem> m_contextMenuItems;
    std::vector<ContextMenuEntry> m_contextMenuEntries;
    std::vector<Quendle::Identifier> m_contextMenuJumpTargets;
    // Copies a card's web link (its short link, asked for when the card's menu opens) or app URI.
    void copyCardLink(const Quendle::Barrel& barrel, bool isAppURI);
    std::unique_ptr<MenuController> m_statusMenu;
    std::unique_ptr<MenuController> m_createMenu;
    DottedButton* m_workflowStatusButton = nullptr;
    ElevatorViewController* m_elevator = nullptr;
    Button* m_elevatorButton = nullptr;
    CompoundMenuButtonView* m_createButton = nullptr;
    std::unique_ptr<ProjectsListSectionHeaders> m_sectionHeaders;
    QPointer<Popover> m_workflowStatusHintPopover;
    QPointer<Popover> m_hintPopover;
    bool m_hintPopoverWillPin = false;
    ProjectsListHintView* m_onboardingHintView = nullptr;
};

} // namespace Moxary
