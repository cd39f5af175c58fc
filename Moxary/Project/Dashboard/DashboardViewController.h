#pragma once

#include "DashboardCollectionViewGridLayoutDelegate.h"
#include "DashboardContentBuilder.h"
#include "DashboardHintView.h"
#include "DashboardHintViewController.h"
#include "DashboardOnboardingStep.h"
#include "FlowAccessViewController.h"
#include "DashboardSection.h"
#include "ScreenCollectionViewItem.h"

#include <Moxary/Controllers/Monitoring/PerformanceTransactions.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/PreviewItem.h>
#include <Moxary/Project/Sections/SectionHeaderView.h>
#include <Moxary/Project/Tags/TagButton.h>

#include <Moxary/Dashboard/Common/ElevatorViewController.h>
#include <Moxary/Dashboard/Common/HeaderViewController.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/Routing/Routing.h>
#include <Moxary/Views/Collection/CollectionViewDelegate.h>
#include <Moxary/Views/Collection/IndexPath.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <QPointer>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace Quendle {
class Extension;
class Flow;
class Project;
class Screen;
class Section;
class User;
} // namespace Quendle

namespace Moxary {

struct Notification;

class Button;
class CollectionViewBase;
class MenuController;
class CollectionViewCell;
class DashboardCollectionViewGridLayout;
class DashboardEmptyStatePreviewView;
class DashboardHints;
class DashboardOnboardingHintView;
class DashboardEmptyStateView;
class DashboardSectionHeaderView;
class LoadingView;
class NetworkClient;
class PreviewWindow;

// One project's dashboard: the grid of its screens in sections (or grouped by last update, name
// or a tag group), under the header with search and sorting and the tags column. A change that
// can move screens between groups ends in updateContent(), a full rebuild; a change of one
// screen's or section's own look refreshes only what shows it.
class DashboardViewController : public ViewController,
                                public Routing,
                                private HeaderViewControllerDelegate,
                                public ElevatorViewControllerDelegate,
                                private ScreenCollectionViewItemDelegate,
                                private DashboardCollectionViewGridLayoutDelegate
{
    Q_OBJECT

public:
    static constexpr int headerHeight = 60;
    static constexpr int minimumContentWidth = 612;

    // The neighbours of the dashboard. Empty entries get working defaults (the shared barrel
    // controller, the signed-in user); the hooks that other areas plug into stay empty until they
    // are given.
    struct Services
    {
        using FetchCompletion = std::function<void(const std::optional<Error>&)>;
        std::function<void(const std::shared_ptr<Quendle::Project>&, FetchCompletion)> fetchProject;
        std::function<std::shared_ptr<const Quendle::User>()> signedInUser;
        // Where routes the dashboard starts go (opening a screen).
        std::function<void(const std::shared_ptr<Route>&)> openRoute;
        // The tags column above the grid; none: no column.
        std::function<QWidget*(QWidget* parent)> makeTagsColumn;
        // The section headers; none: the dashboard's own header view.
        std::function<CollectionViewCell*()> makeSectionHeader;
        std::function<void(CollectionViewCell*, const std::shared_ptr<DashboardSection>&, qreal margin)>
            configureSectionHeader;
        // Moves a section of the project in its tree and answers the request's error; none: the
        // project's section action.
        std::function<void(const std::shared_ptr<Quendle::Section>&, int position,
            const std::optional<Quendle::Identifier>& parent, FetchCompletion)>
            moveProjectSection;
        // The preview window of the selected screens (Space toggles it); none: no preview.
        std::function<bool()> isPreviewVisible;
        std::function<void(const std::vector<std::shared_ptr<Quendle::Screen>>&)> showPreview;
        std::function<void()> closePreview;
        // Opens a web page (stage mode); none: the desktop's browser.
        std::function<void(const QUrl&)> openURL;
        // Moves screens to the end of a section of the project; none: the project's section action.
        std::function<void(const std::vector<std::shared_ptr<Quendle::Screen>>&,
            const std::shared_ptr<Quendle::Section>&, int index, FetchCompletion)>
            moveProjectScreens;
        // Adds screens to a flow of the project, or to a new flow when none is given; none: the
        // project's flow actions.
        std::function<void(const std::vector<std::shared_ptr<Quendle::Screen>>&,
            const std::shared_ptr<Quendle::Flow>&, FetchCompletion)>
            addScreensToFlow;
        // The screens' menu, for a right click or the Menu key on a screen; none: the dashboard's.
        std::function<void(const std::vector<std::shared_ptr<Quendle::Screen>>&, const QPoint&)>
            showScreenMenu;
        // The client the section actions (create, rename, describe, move, delete) send through; none:
        // the process-wide one.
        QPointer<NetworkClient> sectionClient;
        // The folder screen images are downloaded into; none: a folder dialog. Nothing: cancelled.
        std::function<std::optional<QString>(QWidget* window)> chooseDownloadFolder;
        // Moves screens to another project; none: the move-screens popover.
        std::function<void(const std::vector<std::shared_ptr<Quendle::Screen>>&, QWidget* anchor)>
            moveScreensToProject;
        // The hints and onboarding steps; none: nothing is due and nothing is recorded.
        std::shared_ptr<DashboardHints> hints;
        // Makes a snapshot the project's thumbnail; none: the barrel controller's change.
        std::function<void(const std::shared_ptr<Quendle::Project>&, const QUrl&, FetchCompletion)>
            setProjectThumbnail;
        // Opens the conversation about a feature ("nestedSections", "tagGroups"); none: nothing.
        std::function<void(const QString& topic)> openFeedback;
        // What the onboarding steps point at outside the grid: the inspector's share button (none:
        // no inspector beside the dashboard), its Storybook hint, and the navigation's back button.
        std::function<QWidget*()> inspectorShareButton;
        std::function<void()> showStorybookHint;
        std::function<QWidget*()> navigationBackButton;
        // Whether a design tool's desktop application is installed, for the export guide of a
        // project without screens; none: none is found.
        std::function<bool(DashboardHintView::SourceApplication)> isDesignToolInstalled;
        // The window's loading indicator, running while the project's details are fetched; none:
        // nothing shows it.
        std::function<void(bool loading)> setLoadingIndicatorAnimating;
        // Where the navigation to the project is timed; none: the app's shared transactions.
        std::function<PerformanceTransactions&()> performance;
    };

    DashboardViewController(
        std::shared_ptr<Quendle::Project> project, Services services = {}, QObject* parent = nullptr);
    ~DashboardViewController() override;

    const std::shared_ptr<Quendle::Project>& project() const { return m_project; }
    const DashboardSections& sections() const { return m_sections; }
    // The sections the grid shows: nothing inside a collapsed section. Kept from the last rebuild
    // or collapse, since the grid asks for it for every item it lays out.
    const DashboardSections& visibleSections() const { return m_visibleSections; }
    std::shared_ptr<Quendle::Screen> screen(const IndexPath& path) const;
    std::vector<std::shared_ptr<Quendle::Screen>> selectedScreens() const;
    std::vector<IndexPath> indexPaths(const std::vector<std::shared_ptr<Quendle::Screen>>& screens) const;

    // Who asked to expand or collapse sections; decides the analytics event.
    enum class SectionToggleSource { headerFocus = 0, headerToggle = 1, sectionLine = 2, all = 3, silent = 4 };
    // Expand or collapse the stored sections at these positions among the visible sections,
    // remember the collapsed ones for this project on this computer and reload the grid.
    void expandSections(const std::set<int>& positions, SectionToggleSource source);
    void collapseSections(const std::set<int>& positions, SectionToggleSource source);
    void expandAllSections();
    void collapseAllSections();

    // The grid's keys: Ctrl+F searches, Return opens the selected screen, "/" opens it in stage
    // mode, Space shows or hides the preview. Answers whether the key was taken.
    bool handleGridKey(int key, Qt::KeyboardModifiers modifiers);
    // The selected screens, a variant group's item standing for all of its screens.
    std::vector<std::shared_ptr<Quendle::Screen>> previewScreens() const;
    // The window Space opens over the selected screens' images; none until it first opened.
    PreviewWindow* previewWindow() const;

    // The grid's background menu: "Expand All Sections" and "Collapse All Sections" as the
    // stored sections call for them, and "Jump To" with the project's sections but the first.
    struct BackgroundMenu
    {
        std::vector<MenuItem> items;
        // What each top-level entry does; a submenu's entries by their position in it.
        std::vector<std::function<void(std::optional<int> subitem)>> actions;
    };
    BackgroundMenu backgroundMenu();
    void showBackgroundMenu(const QPoint& viewportPosition);
    // The menu of the selected screens (a right click on a screen that is not selected selects it
    // alone first): copying links, stage mode and moving them to a section.
    BackgroundMenu screenMenu(const std::shared_ptr<Quendle::Screen>& clicked);
    // Links of the selected screens, one per line; a variant group shown as one item gives one.
    QStringList selectedScreenLinks(bool appURIs) const;
    void copySelectedScreenLinks(bool appURIs);
    void moveSelectedScreens(const std::shared_ptr<Quendle::Section>& section);
    // Each selected item with all screens of its variant group, once each, in selection order.
    std::vector<std::shared_ptr<Quendle::Screen>> selectedScreensIncludingVariants() const;
    // Adds the selected screens to a flow of the project, or to a new one when none is given.
    void addSelectedScreensToFlow(const std::shared_ptr<Quendle::Flow>& flow);
    // Copies the selected items' images (a variant group's as its archive) into a folder the user
    // picks, replacing files of the same name; answers how many were copied.
    int downloadSelectedScreenImages();
    // The tag window of the selected screens.
    void manageSelectedScreensTags();
    QWidget* tagWindow() const { return m_tagWindow; }
    // Makes the selected items variants of the screen at `target`: into its group when it has one,
    // else into a new group named after it. Nothing with fewer than two items.
    void setAsScreenVariants(const std::vector<IndexPath>& selection, const IndexPath& target);
    // Asks for a new name of the first selected screen's variant group and sends it.
    void renameVariantGroupOfSelection();
    // Dissolves the variant group of the first selected screen.
    void detachVariantGroupOfSelection();
    // The Jira filter: the issues attached to items of the project (not to the project itself), by
    // issue key in plain character order, each with the identifiers of its items. The header's
    // button shows while there are any; choosing a key toggles it in the filter.
    static std::map<QString, std::vector<Quendle::Identifier>> jiraIssueGroups(const Quendle::Project& project);
    BackgroundMenu jiraFilterMenu();
    const std::map<QString, std::vector<Quendle::Identifier>>& selectedJiraIssues() const { return m_selectedJiraIssues; }
    Button* jiraFilterButton() const { return m_jiraFilterButton; }
    // The screens' own commands: the thumbnail of the project from the selected item's latest
    // snapshot, renaming the one selected screen, and deleting the selection after a question
    // that waits for the open-notes check.
    bool canSetSelectedScreenAsThumbnail() const;
    void setSelectedScreenAsThumbnail();
    void renameSelectedScreen();
    void deleteSelectedScreens();
    // The screen-variants card as a sheet: "Set as Screen Variants" with fewer than two items.
    void showScreenVariantHint();

    // Above the grid (DashboardViewController+Hints.cpp): the hint card, the onboarding box, the
    // flows bar and the onboarding tooltips, as the project and the hints call for them.
    void updateOnboardingHint();
    void updateDashboardHint();
    void updateFlowAccessView();
    void showNextOnboardingStepIfNeeded();
    void showOnboardingTooltip(DashboardOnboardingStep step, QWidget* anchor);
    void onboardingTooltipHideButtonClicked();
    // A step's action happened: the tooltip up for that same step is done and closes.
    void onboardingActionDidHappen(DashboardOnboardingStep step);
    DashboardHintViewController* dashboardHintViewController() const { return m_dashboardHint; }
    DashboardOnboardingHintView* onboardingHintView() const { return m_onboardingHintView; }
    FlowAccessViewController* flowAccessViewController() const { return m_flowAccess; }
    // The guide to exporting designs, shown instead of the grid while the project has no screens.
    DashboardHintView* exportHintView() const { return m_exportHintView; }
    QWidget* onboardingPopover() const;
    const std::optional<DashboardOnboardingStep>& activeOnboardingStep() const { return m_activeOnboardingStep; }

    // The move-screens popover for screens of this project (or the service given for it); with a
    // section, the popover moves that whole section with its subsections.
    void moveScreensToProject(const std::vector<std::shared_ptr<Quendle::Screen>>& screens, QWidget* anchor,
        const std::shared_ptr<Quendle::Section>& section = nullptr);
    // Moves screens into the project section a grid section shows, before the item at `item`
    // (its count: at the end); false when that grid section is not a stored project section.
    bool moveScreens(const std::vector<std::shared_ptr<Quendle::Screen>>& screens, const IndexPath& target);
    // The private type of screens dragged inside the dashboard.
    static QString screenPasteboardType();
    // Whether screens may be dragged now: arranging is allowed and the grid shows the project's
    // own order, unfiltered.
    bool canDragScreens() const;

    // Adds the screens of a section and of its subsections that are not in a flow yet to `flow`
    // (none: a new flow); the section shows its flow status as loading meanwhile.
    // Adds the screens to the flow, or makes a new flow of them without one; failures are told.
    void sendScreensToFlow(
        const std::vector<std::shared_ptr<Quendle::Screen>>& screens, const std::shared_ptr<Quendle::Flow>& flow);
    void addSectionScreensToFlow(const std::shared_ptr<DashboardSection>& section,
        const std::shared_ptr<Quendle::Flow>& flow);
    // The flows of the project and "New Flow" under the header's flow button; straight to a new
    // flow when the project has none.
    void showAddToFlowMenu(const std::shared_ptr<DashboardSection>& section, QWidget* anchor);

    // Sections: what their headers report, and the operations behind the settings menu, the
    // split indicators and the screens' menu. A record whose section the service has not stored
    // yet is left alone.
    enum class SectionCreationSource { rightClickMenu = 0, sectionMenu = 1, split = 2 };
    std::shared_ptr<DashboardSection> sectionRecord(const Quendle::Identifier& identifier) const;
    std::optional<int> visibleSectionIndex(const DashboardSection& section) const;
    DashboardSectionHeaderView* sectionHeaderView(int visibleIndex) const;
    void scrollToSectionHeader(int visibleIndex);
    void renameSection(const std::shared_ptr<DashboardSection>& section, const QString& name);
    void updateDescription(const std::shared_ptr<DashboardSection>& section, const QString& description);
    void addDescription(const std::shared_ptr<DashboardSection>& section);
    // Focus moves into a header's field on the next turn of the event loop, once the grid has
    // laid the header out.
    void beginEditingName(int visibleIndex);
    void beginEditingDescription(int visibleIndex);
    void sectionNameEditingDidEnd(const std::shared_ptr<DashboardSection>& section);
    void sectionDescriptionEditingDidEnd(const std::shared_ptr<DashboardSection>& section);
    void createSection(const std::vector<std::shared_ptr<Quendle::Screen>>& screens, bool asSubsection,
        SectionCreationSource source);
    void createSubsection(const std::shared_ptr<DashboardSection>& section);
    void confirmDeletion(const std::shared_ptr<DashboardSection>& section);
    // The screens of a section and of its subsections at every depth, in outline order.
    std::vector<std::shared_ptr<Quendle::Screen>> screensIncludingSubsections(const Quendle::Section& section) const;
    // The settings click fetches the section's short link, which a later copy uses.
    void prepareSectionLinks(const std::shared_ptr<DashboardSection>& section);
    void copySectionLink(const std::shared_ptr<DashboardSection>& section, bool appURI);
    void viewSectionInFlow(const std::shared_ptr<DashboardSection>& section);
    void moveSectionToProject(const std::shared_ptr<DashboardSection>& section, QWidget* anchor);
    void handleSectionMenuEntry(const std::shared_ptr<DashboardSection>& section,
        SectionHeaderMenuEntry::Kind kind, std::optional<int> flowIndex, QWidget* anchor);
    // The screens a split at `path` moves (from its item to the end, variant groups whole) and
    // the menu offering the split.
    std::vector<std::shared_ptr<Quendle::Screen>> screensToSplit(const IndexPath& path) const;
    BackgroundMenu splitMenu(const IndexPath& path);
    void showSplitMenu(const IndexPath& path, QWidget* indicator);

    // Selects a screen of the project and scrolls to it, opening the collapsed sections above it.
    void revealScreen(const Quendle::Identifier& screenIdentifier);
    // Brings a section of the project into view, expanding it and its collapsed ancestors.
    void jumpToSection(const Quendle::Identifier& sectionIdentifier);

    // Rebuilds the sections from the project and the filters and reloads the grid; nothing while
    // the project's screens or sections are not loaded.
    void updateContent();
    // Shows the loading state and fetches the project's details.
    void loadContent();
    // A rebuild on the next turn of the event loop; several requests make one.
    void scheduleUpdateContent();

    bool clipsScreenThumbnails() const { return m_clipScreenThumbnails; }
    void setClipsScreenThumbnails(bool clips);
    const std::vector<std::shared_ptr<Quendle::Screen>>& highlightedScreens() const { return m_highlightedScreens; }
    void setHighlightedScreens(std::vector<std::shared_ptr<Quendle::Screen>> screens);
    // The search text the grid filters by (the header reports it).
    const QString& query() const { return m_query; }
    // Whether the signed-in user may arrange screens and sections.
    bool canArrange() const;

    HeaderViewController* headerViewController() const { return m_header; }
    CollectionViewBase* collectionView() const { return m_collectionView; }
    DashboardEmptyStateView* emptyStateView() const { return m_emptyStateView; }
    // Shown over the dashboard while the project has no screens, to a member who will not publish
    // designs into it and does not design.
    DashboardEmptyStatePreviewView* emptyStatePreviewView() const { return m_emptyStatePreviewView; }
    LoadingView* loadingView() const;
    QWidget* tagsColumn() const { return m_tagsColumn; }
    const std::optional<std::unordered_map<Quendle::Identifier, QList<TextRange>>>& screenNameHighlightRanges() const
    {
        return m_screenNameHighlightRanges;
    }
    std::shared_ptr<Quendle::Tag> statusTag(const Quendle::Screen& screen) const;

    ElevatorViewController* elevatorViewController() const { return m_elevator; }
    Button* elevatorButton() const { return m_elevatorButton; }
    // The sections the elevator lists, in its rows' order: the first ("No Section") only when it
    // has screens. Its positions map through this list, whichever sections it holds.
    const DashboardSections& elevatorSections() const { return m_elevatorSections; }
    // Fills the elevator and, when the user asked, opens it.
    void refreshAndShowElevator(bool userInitiated);
    // Moves a section of the project to a position under a parent (none: the top level); false
    // without a request when the record is not a stored section of the project. `source` names
    // the control that asked, for analytics (none: the dashboard itself).
    bool moveSection(const DashboardSection& section, int position,
        const std::optional<Quendle::Identifier>& parentIdentifier, const QString& source = QString());

    // ElevatorViewControllerDelegate
    void elevatorViewControllerDidSelectSection(const SectionRepresenting& section) override;
    bool elevatorViewControllerMoveSection(int from, int to) override;
    void elevatorViewControllerMoveSection(const SectionRepresenting& section, int index,
        const std::optional<Quendle::Identifier>& parentIdentifier) override;

    // Routing
    bool canRoute(const Route& route) const override;
    void route(const std::shared_ptr<Route>& route) override;
    std::shared_ptr<Route> currentRoute() const override;

    // ScreenCollectionViewItemDelegate
    void openScreen(const std::shared_ptr<Quendle::Screen>& screen) override;
    void showScreenContextualMenu(
        const std::shared_ptr<Quendle::Screen>& screen, const QPoint& globalPosition) override;

Q_SIGNALS:
    void contentDidUpdate();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class GridDataSource;
    friend class GridDataSource;
    class GridDelegate;

    // Model changes (DashboardViewController+Changes.cpp): the smallest refresh that leaves the
    // grid as a rebuild would, else a rebuild on the next turn.
    void modelDidChange(const Notification& notification);
    // True when the change was applied without a rebuild.
    bool applyScreenChange(const Notification& notification);
    bool applySectionChange(const Notification& notification);
    bool applyTagsChange(const Notification& notification);
    void projectIntegrationDidChange(const Notification& notification);
    void projectExtensionsDidChange(const Notification& notification);
    void observeProjectChanges();
    // Shows a section's stored name and description in its header again, after the service
    // refused what the user typed there.
    void restoreSectionHeader(const Quendle::Identifier& identifier);
    // Configures the shown items again (a screen's own look changed, not its place or size).
    void reconfigureItem(const IndexPath& path);
    void reconfigureVisibleItems();
    // Whether the grid shows screens in an order or selection that a screen's name, date or tags
    // decide.
    bool gridDependsOnScreenNames() const;
    bool gridDependsOnScreenTags() const;

    // HeaderViewControllerDelegate
    void headerViewControllerDidSelectSortingKind(
        HeaderViewController* header, const HeaderViewController::SortingKind& kind) override;
    void headerViewControllerDidSearch(HeaderViewController* header, const QString& text) override;
    void headerViewControllerDidCancelSearch(HeaderViewController* header) override;
    void headerViewControllerDidMoveDown(HeaderViewController* header) override;
    std::vector<MenuItem> headerViewControllerAdditionalSortingMenuItems(HeaderViewController*) override;
    void headerViewControllerDidSelectAdditionalMenuItem(HeaderViewController*, const MenuItem&, int) override;

    // DashboardCollectionViewGridLayoutDelegate
    std::vector<int> visibleSectionLevels() const override;
    bool keepsCustomOrder() const override;
    bool canDropOnItem(const IndexPath& path) const override;

    void connectSectionHeader(DashboardSectionHeaderView* header);
    SectionHeaderView::Options sectionHeaderOptions(const DashboardSection& section) const;
    bool dropOnSectionHeader(SectionHeaderDraggedItem item, const Quendle::Identifier& target);
    void deleteConfirmedSection(const std::shared_ptr<Quendle::Section>& section);
    void didCreateSection(const std::optional<Quendle::Identifier>& identifier, const std::optional<Error>& error,
        SectionCreationSource source, bool isSubsection);
    void resetFilters();
    std::shared_ptr<Quendle::Section> projectSection(const DashboardSection& section) const;
    QString levelText(const Quendle::Section& section) const;
    void togglePreview();
    std::optional<PreviewItem> previewItem(int index);
    void connectTagsColumn();

    void contentDidLoad();
    void contentDidFail(const Error& error);
    void applyPendingRoute();
    DashboardContentRequest contentRequest() const;
    std::vector<std::shared_ptr<Quendle::TagGroup>> sortableTagGroups() const;
    void updateStatusTags();
    void updateEmptyState(const DashboardContentRequest& request);
    void updateEmptyProjectViews();
    void reloadToggledSections(int previousCount, const std::set<int>& positions);
    static bool isSaved(const DashboardSection& section);
    // "Sections", "Last Updated", "A-Z", "Status", "Tag Group", ...: how analytics name a sorting.
    static QString sortingLabel(const HeaderViewController::SortingKind& kind);
    void layoutOverlays();
    qreal headerHeightFor(int section) const;
    qreal footerHeightFor(int section) const;
    QSizeF itemSizeFor(const IndexPath& path) const;

    std::shared_ptr<Quendle::Project> m_project;
    Services m_services;
    DashboardSections m_sections;
    DashboardSections m_visibleSections;
    QString m_query;
    bool m_clipScreenThumbnails = false;
    std::optional<std::unordered_map<Quendle::Identifier, QList<TextRange>>> m_screenNameHighlightRanges;
    std::unordered_map<Quendle::Identifier, Quendle::Identifier> m_statusTagIdentifiersByScreenIdentifiers;
    std::vector<std::shared_ptr<Quendle::Screen>> m_highlightedScreens;
    std::shared_ptr<Route> m_postponedRoute;
    bool m_contentLoaded = false;
    bool m_indicatesLoading = false;
    void setIndicatesLoading(bool loading);
    bool m_updateScheduled = false;
    bool m_shouldTrackSearchEvent = false;

    HeaderViewController* m_header = nullptr;
    CollectionViewBase* m_collectionView = nullptr;
    DashboardCollectionViewGridLayout* m_layout = nullptr;
    GridDataSource* m_dataSource = nullptr;
    GridDelegate* m_gridDelegate = nullptr;
    std::unique_ptr<MenuController> m_backgroundMenu;
    DashboardEmptyStateView* m_emptyStateView = nullptr;
    DashboardEmptyStatePreviewView* m_emptyStatePreviewView = nullptr;
    QPointer<LoadingView> m_loadingView;
    QWidget* m_tagsColumn = nullptr;
    ElevatorViewController* m_elevator = nullptr;
    Button* m_elevatorButton = nullptr;
    DashboardSections m_elevatorSections;
    std::shared_ptr<DashboardSection> m_draggingSection;
    bool m_isTearingDown = false;
    QPointer<QWidget> m_tagWindow;
    std::map<QString, std::vector<Quendle::Identifier>> m_selectedJiraIssues;
    Button* m_jiraFilterButton = nullptr;
    std::vector<TagButton::Kind> m_selectedTags;
    QPointer<QWidget> m_previewWindowWidget;

    // Hints and onboarding above the grid.
    DashboardHints& hints() const;
    void placeAboveGrid(QWidget* view, QWidget* before);
    void onboardingPopoverDidClose(QWidget* popover);
    QPointer<DashboardHintViewController> m_dashboardHint;
    QPointer<QWidget> m_dashboardHintHolder;
    DashboardOnboardingHintView* m_onboardingHintView = nullptr;
    QPointer<FlowAccessViewController> m_flowAccess;
    QPointer<QWidget> m_onboardingPopover;
    std::optional<DashboardOnboardingStep> m_activeOnboardingStep;
    void updateExportHintView(bool showsPreview);
    DashboardHintView* m_exportHintView = nullptr;

    // Dragging screens in the grid, routes into the dashboard and the elevator's jumps
    // (DashboardViewController+Drag.cpp, +Routing.cpp).
public:
    // The data of screens dragged from the grid; none when they may not be dragged now.
    QMimeData* screenDragData(const std::vector<IndexPath>& paths);
    // Whether dragged data may land at a target (which may move from a thumbnail to a gap).
    Qt::DropAction validateScreenDrop(const QMimeData* data, CollectionViewDelegate::DropTarget& target);
    bool acceptScreenDrop(const QMimeData* data, const CollectionViewDelegate::DropTarget& target);
    // Whether screens may be reordered now; when not, a toast says what stands in the way.
    bool canReorder();
    // The screens of the grid being dragged; none outside a drag.
    const std::optional<std::set<IndexPath>>& draggingSessionIndexPaths() const { return m_draggingSessionIndexPaths; }
    // Makes the selected items variants of the screen at `target`, reporting where it came from.
    void setAsScreenVariants(const std::vector<IndexPath>& selection, const IndexPath& target, const QString& source);

private:
    // Why reordering is refused: an empty text for a user who may not arrange (said nowhere).
    std::optional<QString> reorderRefusal() const;
    void updateDraggedIndexPaths(std::optional<std::set<IndexPath>> paths);
    void screenDragDidFinish();
    std::optional<std::set<IndexPath>> m_draggingSessionIndexPaths;
    std::optional<QPointF> m_dragPointer;
    QObject* m_dragPointerRecorder = nullptr;
    std::vector<QPointer<QWidget>> m_dragHiddenIndicators;
    // The visible index of the record with this identifier; none while it is hidden.
    std::optional<int> visibleIndexOfRecord(const Quendle::Identifier& identifier) const;
    // Scrolls a section's header to the top, then plays its highlight.
    void showSectionHeader(int visibleIndex);
    // Where dragged screens would land: the line in a gap, or the thumbnail's drop look.
    void updateDropIndicator();
    std::optional<QRectF> dropGapFrame(const IndexPath& before) const;
    std::optional<QRectF> m_dropGapFrame;
    QPointer<QWidget> m_dropGapIndicator;
    QPointer<ScreenCollectionViewItem> m_dropTargetItem;

    // The restricted-member notice, what follows adding screens to a flow, the follow-ups of
    // loading, and what the dashboard does when its page leaves the window.
public:
    struct FollowUpServices
    {
        // Adds screens to a flow (none: a new flow) and answers the flow that holds them and how
        // many nodes the request added; none: `Services::addScreensToFlow`, then the project's
        // flow actions.
        using FlowCompletion = std::function<void(
            const std::shared_ptr<Quendle::Flow>& flow, int addedNodes, const std::optional<Error>& error)>;
        std::function<void(const std::vector<std::shared_ptr<Quendle::Screen>>&,
            const std::shared_ptr<Quendle::Flow>&, FlowCompletion)>
            addScreensToFlow;
        // The project page's hint over its Flows tab, shown instead of the added-to-flow notice
        // the first time a flow gets more than one screen; none: the notice.
        std::function<void()> showFlowsHint;
        std::function<void()> closeFlowsHint;
        // Fetches the project's extensions when it has no list yet; none: not fetched.
        std::function<void(const std::shared_ptr<Quendle::Project>&, Services::FetchCompletion)> fetchExtensions;
        // Asks for the manifest of an extension made from a local manifest; none: not asked.
        std::function<void(const std::shared_ptr<Quendle::Extension>&)> fetchManifest;
        // The project's component sections, connected components and ancestor styleguides with
        // theirs, asked for once its details are in; none: not asked.
        std::function<void(const std::shared_ptr<Quendle::Project>&)> fetchComponentData;
        // Whether connected components are also read from this computer's configuration, and that
        // read for the project and its ancestors; none: not read.
        std::function<bool()> usesLocalConnectedComponents;
        // Fetches the custom emojis of the project's Slack workspace; none: not fetched.
        std::function<void(const std::shared_ptr<Quendle::Project>&, Services::FetchCompletion)>
            fetchIntegrationEmojis;
        std::function<void(const std::shared_ptr<Quendle::Project>&, Services::FetchCompletion)>
            fetchLocalConnectedComponents;
        // Loads the styleguides the project inherits from (with theirs) again, after its link to a
        // styleguide changed; none: not loaded.
        std::function<void(const std::shared_ptr<Quendle::Project>&)> loadAncestorStyleguides;
    };
    void setFollowUpServices(FollowUpServices services);
    // Adds screens to a flow with the source analytics name it after ("Section", "Screen
    // Contextual Menu"); the added-to-flow notice follows a success.
    void sendScreensToFlow(const std::vector<std::shared_ptr<Quendle::Screen>>& screens,
        const std::shared_ptr<Quendle::Flow>& flow, const QString& source);
    // The first time, the sheet explaining flows comes instead; its confirmation adds the screens.
    void addSectionScreensToFlow(const std::shared_ptr<DashboardSection>& section,
        const std::shared_ptr<Quendle::Flow>& flow, bool skipsOnboarding);
    class DashboardAddScreensToFlowSheet* addScreensToFlowSheet() const;
    // The notice over an empty workspace project telling a member without publishing rights their
    // workspace role; none before it was first needed.
    QWidget* restrictedMemberHintView() const { return m_restrictedMemberHintView; }
    // Whether the project's emojis are to be fetched: none are loaded and one of its Slack
    // integrations may read them ("emoji:read" among its comma-separated scopes).
    static bool needsIntegrationEmojis(const Quendle::Project& project);
    void fetchIntegrationEmojisIfNeeded();
    // The project's extensions made from the manifests added on this computer.
    void loadLocalExtensions();
    // What a local extension is called after its manifest's address: a file's path below the home
    // folder (else from the root) in steps joined by " ▸ ", any other address as it is written.
    static QString localExtensionName(const QUrl& manifest, const QString& homePath);

protected:
    void viewDidDisappear() override;

private:
    void didAddScreensToFlow(const std::vector<std::shared_ptr<Quendle::Screen>>& screens,
        const std::shared_ptr<Quendle::Flow>& flow, int previousNodeCount, int addedNodes, const QString& source,
        bool created);
    void updateRestrictedMemberHint(const std::optional<QString>& notice);
    // Shows the sheet when flows were not explained yet; false: go on without it.
    bool showAddScreensToFlowSheet(const std::shared_ptr<DashboardSection>& section,
        const std::shared_ptr<Quendle::Flow>& flow);
    void startLoadingFollowUps();
    FollowUpServices m_followUps;
    QWidget* m_restrictedMemberHintView = nullptr;
    QPointer<QObject> m_addScreensToFlowSheet;
};

} // namespace Moxary
