#pragma once

#include "ScreenViewController.h"

#include <Moxary/Screen/Inspector/ComponentSectionRequests.h>
#include <Moxary/Screen/ScreenNavigation.h>
#include <Moxary/Foundation/Routing/Routing.h>
#include <Moxary/Screen/ScreenPane.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <Moxary/Foundation/Error.h>

#include <Quendle/AssetContent.h>
#include <Quendle/BarrelMember.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QSplitter;
class QToolButton;
class QLabel;

namespace Quendle {
class Asset;
class BarrelColor;
class BarrelTextStyle;
class Project;
}

namespace Moxary {

class ClickTextField;
struct Notification;
class Route;
class ScreenPaneGrabStrip;
class ScreenStack;
class ScreenVersionsCompacting;
class ScreenTitleView;
class ScreenVariantsNavigatorView;

// The screen window: the versions pane, the screen view and the inspector column side by side.
// It walks the project's screens in the order it was opened with, and keeps its project alive:
// when the project lapses from the loaded lists (a reset after a network outage), the page asks
// whether it came back and closes with a notice if it did not, instead of losing the model under
// the canvas.
class ScreenSplitViewController : public ViewController, public Routing
{
    Q_OBJECT
public:
    static constexpr const char* splitterStateKey = "Screen_2";
    static inline const QString projectUnavailableMessage
        = QStringLiteral("Project not available anymore");
    static inline const QString screenUnavailableMessage = QStringLiteral("Screen not available anymore");
    static inline const QString processingImageTitle = QStringLiteral("Processing image…");
    static inline const QString screenNameCopiedMessage
        = QStringLiteral("Screen name copied to clipboard");

    // The window's menu commands.
    enum class Command { zoomOut, zoomIn, actualSize, zoomToSelection, zoomToFit, versions, screenGrid };

    struct Services
    {
        ScreenViewController::Services screenView;
        // The panes other areas fill; placeholders when none is given.
        std::unique_ptr<ScreenPane> versionsPane;
        std::unique_ptr<ScreenPane> inspectorColumn;
        // Whether the project is still among the loaded ones.
        std::function<bool(const QString& projectIdentifier)> isProjectLoaded;
        // Asks for the project again; answers whether it is back. None: the check is final.
        std::function<void(const QString& projectIdentifier, QObject* context,
            std::function<void(bool isAvailable)>)>
            refetchProject;
        // A route naming a version of the shown screen: the versions pane selects it.
        std::function<void(const std::shared_ptr<Route>&)> showVersionRoute;
        // Fetches the project's connected components from the local configuration together with
        // its missing ancestor styleguides; answers once both are in, or with the first failure.
        // The default asks the barrel controller.
        std::function<void(const std::shared_ptr<Quendle::Project>&, QObject* context,
            std::function<void(const std::optional<Error>&)>)>
            fetchLocalConnectedComponents;
    };

    static inline const QString localConfigurationToastPrefix = QStringLiteral("Local configuration ");

    ScreenSplitViewController(std::shared_ptr<Quendle::Project> project, ScreenList screens,
        const Quendle::Identifier& screenIdentifier, std::shared_ptr<ScreenStack> stack,
        Services services, QObject* parent = nullptr);
    ~ScreenSplitViewController() override;

    const std::shared_ptr<Quendle::Project>& project() const { return m_project; }
    const ScreenIdentifiers& identifiers() const { return m_identifiers; }
    std::shared_ptr<Quendle::Screen> displayedScreen() const;
    ScreenViewController* screenViewController() const { return m_screenView; }
    ScreenPane* versionsPane() const { return m_services.versionsPane.get(); }
    ScreenPane* inspectorColumn() const { return m_services.inspectorColumn.get(); }
    QSplitter* splitter() const { return m_splitter; }
    const std::shared_ptr<ScreenStack>& screenStack() const { return m_stack; }

    bool canShowPrevious() const;
    bool canShowNext() const;
    void showPrevious();
    void showNext();
    // Shows another screen of the project (by any member of its variant group).
    bool showScreen(const Quendle::Identifier& identifier);
    // Shows the member of the base screen's variant group at the index (the base screen for an
    // index outside the group). From the keyboard, an index past the group does nothing.
    void showVariant(int index, bool usingKeyboardShortcut);
    ScreenVariantsNavigatorView* variantsNavigator() const { return m_variantsNavigator; }

    bool validateCommand(Command command) const;
    // The versions command reads "Show Versions" while the pane is collapsed.
    QString commandTitle(Command command) const;
    // Whether the command's item is checked (the grid while it shows).
    bool commandState(Command command) const;
    void performCommand(Command command);
    // The commands' menu, refreshed whenever it opens.
    QMenu* commandsMenu() const { return m_commandsMenu; }

    bool isVersionsPaneCollapsed() const { return m_isVersionsPaneCollapsed; }
    // Whether the versions pane shows its compact form.
    bool isVersionsPaneCompact() const;
    void setVersionsPaneCollapsed(bool collapsed);
    // The toolbar's versions button: opening the pane counts as a visit to it.
    void toggleVersions();
    // The versions pane's width when it opens: the width it asks for, within reason.
    int versionsPaneWidth(int fallback) const;

    // The title's click: the screen's name goes to the clipboard.
    void copyScreenName();
    // The displayed screen's stage mode in the web application.
    void openStageMode();
    ClickTextField* titleField() const;
    ScreenTitleView* titleView() const { return m_titleView; }
    // The strip along the left edge that drags a collapsed versions pane open.
    ScreenPaneGrabStrip* versionsGrabStrip() const { return m_versionsGrabStrip; }
    // The inspector column collapses when its divider is dragged to the window's right edge; the
    // strip along that edge drags it open again.
    bool isInspectorCollapsed() const;
    ScreenPaneGrabStrip* inspectorGrabStrip() const { return m_inspectorGrabStrip; }
    // The hint under the title while the image is processed; none otherwise.
    QWidget* titleHintPopover() const { return m_titleHintPopover; }
    // Shows a version of the displayed screen (the versions pane picked it); a version of another
    // screen is ignored.
    void showVersion(const std::shared_ptr<Quendle::Version>& version);
    const std::shared_ptr<Quendle::Version>& shownVersion() const { return m_shownVersion; }

    // Routes to screens of the order (and their variants), annotations and dots are shown here;
    // prototype links keep the screen stack.
    bool canRoute(const Route& route) const override;
    void route(const std::shared_ptr<Route>& route) override;
    std::shared_ptr<Route> currentRoute() const override;

    // What an onboarding tip of the screen view points at in the window; none when it is not
    // shown.
    QWidget* onboardingAnchor(ScreenOnboardingTooltips::Anchor anchor) const;

    // The first time a comment dot is resolved, the inspector column opens at its first page,
    // where the resolved comments are listed; the "ResolvedDots" hint records that it happened.
    static inline const QString resolvedDotsHint = QStringLiteral("ResolvedDots");
    void revealInspectorForResolvedDots();

    // The application's preference to use the local connected-components configuration changed:
    // a toast says so; turned on, the project's local components are fetched; turned off, those of
    // every barrel are forgotten.
    void localConnectedComponentsConfigurationDidChange(bool enabled);
    void fetchLocalConnectedComponents();

    // Runs when the loaded projects may have changed.
    void checkProjectAvailability();
    bool isClosed() const { return m_isClosed; }

Q_SIGNALS:
    void displayedScreenChanged(const std::shared_ptr<Quendle::Screen>& screen);
    // The page closed itself; the message tells the user why.
    void closed(const QString& message);
    // A move to a neighbour in the order: the back button leads to the dashboard again rather than
    // along routes visited before.
    void movedThroughOrder();
    // A route for the main window (from the inspector column).
    void routeRequested(const std::shared_ptr<Moxary::Route>& route);
    // The floating panels are other areas'; whoever shows them hears these.
    void componentVariantPanelRequested(
        const std::shared_ptr<Quendle::Component>& component, const QString& source);
    void connectedComponentPanelRequested(
        const Moxary::ScreenComponent& component, bool hasSelectedLayer, bool isHighlighted);
    void connectedComponentPanelCloseRequested();
    // The variants navigator's "Manage Variants": the management popover opens at the anchor.
    void manageVariantsRequested(QWidget* anchor);
    // The layer inspector's requests that other areas answer: the Storybook sheets, the "used in
    // screens" panel, a style's page in its styleguide; and a finished asset download.
    void componentsOnboardingRequested(
        const std::shared_ptr<Quendle::Component>& component, const std::shared_ptr<Quendle::Barrel>& barrel);
    void storybookIntegrationRequested(const std::shared_ptr<Quendle::Barrel>& barrel);
    void storybookConnectionsRequested(const Moxary::StorybookConnectionsRequest& request);
    void usedInScreensRequested(
        const Moxary::LayerComponentKind& componentKind, const std::shared_ptr<Quendle::Barrel>& barrel);
    void colorRequested(const std::shared_ptr<Quendle::BarrelColor>& color, const std::shared_ptr<Quendle::Barrel>& barrel);
    void textStyleRequested(
        const std::shared_ptr<Quendle::BarrelTextStyle>& style, const std::shared_ptr<Quendle::Barrel>& barrel);
    void assetExported(const std::shared_ptr<Quendle::Asset>& asset, std::optional<Quendle::AssetContent::Format> format);
    // After a user action that may earn the satisfaction survey ("downloadedAssets" when assets
    // were downloaded), for the project shown; the main window decides whether it shows.
    void satisfactionSurveyRequested(const QString& barrelIdentifier, const QString& triggeringEvent);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewDidDisappear() override;

private:
    void installScreenView();
    void wireInspectorColumn();
    void updateNavigationControls();
    void updateVariantsNavigator();
    void updateFirstResponder();
    void applyVersionsPaneVisibility();
    void placeGrabStrip();
    void dragInspectorOpen(int x);
    // The versions pane's compact form, when the pane has one.
    ScreenVersionsCompacting* compacting() const;
    bool showsLatestVersion() const;
    void firstDividerMoved(int position);
    void dragVersionsPaneOpen(int x);
    void handleScreenViewRoute(const std::shared_ptr<Route>& route);
    void refreshCommandsMenu();
    std::shared_ptr<Quendle::Screen> baseScreen() const;
    std::optional<Quendle::BarrelMember::Role> memberRole() const;
    void closePage(const QString& message, bool showsAlert = true);
    void observeModel();
    void observeDisplayedScreen();
    // The page-visit event of the screen page.
    void trackVisit() const;
    void updateTitle();
    void projectScreensDidChange(const Notification& notification);
    void variantGroupDidChange(const Notification& notification);
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::shared_ptr<Quendle::Project> m_project;
    QString m_projectIdentifier;
    ScreenList m_screens;
    ScreenIdentifiers m_identifiers;
    // The version on the canvas; the latest whenever another screen is shown.
    std::shared_ptr<Quendle::Version> m_shownVersion;
    std::shared_ptr<ScreenStack> m_stack;
    Services m_services;
    QPointer<ScreenViewController> m_screenView;
    QSplitter* m_splitter = nullptr;
    ScreenTitleView* m_titleView = nullptr;
    QLabel* m_positionLabel = nullptr;
    ScreenPaneGrabStrip* m_versionsGrabStrip = nullptr;
    ScreenPaneGrabStrip* m_inspectorGrabStrip = nullptr;
    QPointer<QWidget> m_titleHintPopover;
    QToolButton* m_versionsButton = nullptr;
    QToolButton* m_commandsButton = nullptr;
    QMenu* m_commandsMenu = nullptr;
    ScreenVariantsNavigatorView* m_variantsNavigator = nullptr;
    bool m_isVersionsPaneCollapsed = true;
    bool m_hasSizedPanes = false;
    bool m_isClosed = false;
    bool m_isCheckingProject = false;
    // The page's visit was already counted by whoever brought the application back.
    bool m_isVisitedAppEventHandled = false;
};

} // namespace Moxary
