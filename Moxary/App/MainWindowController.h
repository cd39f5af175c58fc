#pragma once

#include "ProfilePopoverViewController.h"
#include "RecentBarrelsMenu.h"
#include "SupportViewController.h"
#include "SurveyPresenter.h"
#include "WindowServices.h"

#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/Window.h>

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QMenu;

namespace Quendle {
class Barrel;
}
class QMenuBar;

namespace Moxary {

class AccessoryView;
class CommandAction;
class ComponentRepresenting;
class EditingCommandRules;
class ViewController;
class PreferencesController;
class ProjectTabController;
class NavigationController;
class Route;
class RoutePlaceholderViewController;
class Routing;
class SecondaryWindows;

// One main window: the menu bar, the navigation controller and, at the bottom of its stack, the
// view controller that takes routes (the workspace). Routes reach it through `orderRoute`; the
// page being left is kept so that the back button can return to it.
class MainWindowController : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowController(WindowServices services = {}, QObject* parent = nullptr);
    ~MainWindowController() override;

    Window* window() const { return m_window; }
    NavigationController* navigationController() const { return m_navigation; }
    QMenuBar* menuBar() const { return m_menuBar; }
    // The commands of the menu bar, shared with their shortcuts.
    QList<CommandAction*> commands() const { return m_commands; }
    CommandAction* command(const QString& objectName) const;

    // The route on screen, asked of the navigation controller's children.
    std::shared_ptr<Route> currentRoute() const;
    // Shows the route; a "previousRoute" in its user info goes onto the back stack first.
    void orderRoute(const std::shared_ptr<Route>& route, bool clearsPreviousRoutes);
    void showWindow();
    // Adds the File menu's "Open Recent" submenu, fed by the recent lists and the loaded barrels.
    void installRecentBarrelsMenu(PreferencesController& preferences,
        std::function<std::optional<QList<RecentBarrelsMenu::LoadedBarrel>>(bool styleguides)>
            loadedBarrels);
    QMenu* fileMenu() const { return m_fileMenu; }
    // Shows the overlay of a snapshot (the one open for it, else a new one from `make`), placed
    // on the simulator by `snap` when asked.
    void showOverlay(const QString& snapshotIdentifier, bool snapsToSimulator,
        const std::function<QWidget*()>& make, const std::function<void(QWidget*)>& snap = {});
    // The members, extensions, overlay, member-details and attachment windows opened from here;
    // they close with the main window.
    SecondaryWindows& secondaryWindows() const { return *m_secondaryWindows; }
    // The row of buttons at the right end of the navigation bar.
    AccessoryView* accessoryView() const { return m_accessory; }
    // The bell: opens the notification center, or leaves it for the page it covered.
    void notificationButtonClicked();
    // The help button: opens the support popover for the page on screen, or closes it.
    void supportButtonClicked();
    // The avatar: opens the signed-in user's profile in a popover, or closes it.
    void profileButtonClicked();
    ProfilePopoverViewController* profilePopoverViewController() const
    {
        return m_profilePopoverViewController;
    }
    // Closes the popover and opens the web application's notification settings.
    void showNotificationSettings();
    // The popover open from this window, if any (one at a time).
    Popover* popover() const { return m_popover; }
    SupportViewController* supportViewController() const { return m_supportViewController; }
    // The satisfaction survey, offered after the views' triggering actions.
    SurveyPresenter& survey() const { return *m_survey; }
    // The project shown in the window (the first open project's), none on the workspace.
    const std::shared_ptr<Quendle::Barrel>& presentBarrel() const { return m_presentBarrel; }
    static inline const QString presentBarrelDidChangeNotification
        = QStringLiteral("presentBarrelDidChangeNotification");
    static inline const QString presentBarrelClassKindDidChangeNotification
        = QStringLiteral("presentBarrelClassKindDidChangeNotification");
    // The open project's tabs, when a project is on the navigation stack.
    ProjectTabController* projectTabController() const;
    // Whether the window speaks of styleguides: it shows one, or the workspace's styleguides.
    bool isStyleguideContext() const;
    // The view controller the menu commands act on.
    ViewController* activeViewController() const;

    // The search window, made on first use and re-scoped to the project or styleguide on
    // screen afterwards.
    void showSearch();
    QWidget* searchWindow() const { return m_searchWindow; }
    // The overlay of the version on screen, or of the one selected screen's latest version.
    void showOverlayOfSelection();
    void showPhotoshopPluginWindow();
    // The components view's commands, run by the window with its own questions and messages.
    void deleteSelectedComponents(ComponentRepresenting& view);
    void renameSelectedComponent(ComponentRepresenting& view, ViewController* presentingFrom);
    void setSelectedComponentAsThumbnail(ComponentRepresenting& view);
    // The import button: opens the import queue's popover, or closes it.
    void importButtonClicked();
    void showImportPopover();
    // The accessory's badges and import button, from the state the services report; the
    // application calls these when that state changes.
    void updateProfileBadge();
    void updateNotificationBadge();
    void updateImportButton();
    // The menus rebuilt each time they open: the barrel menu's "Assets" and the extensions.
    QMenu* barrelMenu() const { return m_barrelMenu; }
    QMenu* extensionsMenu() const { return m_extensionsMenu; }

    // Leaving, archiving, activating, pinning and unpinning the barrel the acting view shows.
    // Leaving is offered only where the member's role permits it, and asks first. The result
    // handlers are the requests' completions: a failure is an alert titled after the step, a
    // success a toast (leave, pin, unpin) or an analytics event (archive, activate).
    void leaveRepresentedBarrel();
    void toggleRepresentedBarrelArchived();
    void toggleRepresentedBarrelPinned();
    void handleLeaveBarrelResult(
        const std::optional<Error>& error, const std::shared_ptr<Quendle::Barrel>& barrel);
    void handleArchiveBarrelResult(
        const std::optional<Error>& error, const std::shared_ptr<Quendle::Barrel>& barrel);
    void handleActivateBarrelResult(
        const std::optional<Error>& error, const std::shared_ptr<Quendle::Barrel>& barrel);
    // The toast goes over the given view controller's view; none shows no toast.
    void handlePinBarrelResult(const std::optional<Error>& error,
        const std::shared_ptr<Quendle::Barrel>& barrel, ViewController* viewController);
    void handleUnpinBarrelResult(const std::optional<Error>& error,
        const std::shared_ptr<Quendle::Barrel>& barrel, ViewController* viewController);

Q_SIGNALS:
    void newWindowRequested();
    // The user closed the window (it is hidden, not deleted: its owner decides).
    void willClose(MainWindowController* controller);
    void didBecomeKey(MainWindowController* controller);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CommandAction* addCommand(const QString& objectName, const QString& text,
        const QKeySequence& shortcut, std::function<bool()> rule, std::function<void()> perform);
    void buildMenus();
    // Opens the screen window of the route in the placeholder's place once its project's details
    // have loaded, if the placeholder is still on top then.
    void openScreenWindowWhenLoaded(const std::shared_ptr<Route>& route, ViewController* placeholder);
    // The commands acting on the view on screen (the file, edit and view menus' editing and
    // navigation items, the barrel and extensions menus).
    void buildContentCommands(QMenu* file, QMenu* edit, QMenu* view);
    void buildBarrelMenu();
    void buildExtensionsMenu();
    void rebuildBarrelMenuTail();
    // The barrel menu's archive and pin commands.
    void buildBarrelStatusCommands(QMenu* menu);
    void reportStatusChange(const std::optional<Error>& error,
        const std::shared_ptr<Quendle::Barrel>& barrel, const QString& verb, const QString& event);
    void reportPinChange(const std::optional<Error>& error,
        const std::shared_ptr<Quendle::Barrel>& barrel, ViewController* viewController,
        const QString& verb, const QString& done);
    void rebuildExtensionsMenuTail();
    void updateBarrelMenuTitle();
    void connectAccessory();
    bool isSignedIn() const;
    template <class Role> Role* activeRole() const;
    // The barrel the acting view shows, else the open project page's.
    std::shared_ptr<Quendle::Barrel> representedBarrel() const;
    // Whether the acting view itself shows a barrel (and so runs the barrel's own operations).
    bool hasBarrelView() const;
    bool runsForeignBarrelGuard(ComponentRepresenting& view);
    bool canRenderWebLink() const;
    void updateNotificationButtonImage();
    SurveyPresenter::Sources surveySources();
    void updatePresentBarrel();
    void updateProfileImage();

    QPointer<Window> m_window;
    NavigationController* m_navigation = nullptr;
    // The dashboard when the services make one, else a placeholder that takes every route.
    ViewController* m_workspace = nullptr;
    Routing* m_workspaceRouting = nullptr;
    bool m_hasDashboard = false;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QList<CommandAction*> m_commands;
    SecondaryWindows* m_secondaryWindows = nullptr;
    AccessoryView* m_accessory = nullptr;
    SurveyPresenter* m_survey = nullptr;
    std::shared_ptr<Quendle::Barrel> m_presentBarrel;
    QPointer<Popover> m_popover;
    QPointer<SupportViewController> m_supportViewController;
    WindowServices m_services;
    QPointer<QWidget> m_searchWindow;
    QPointer<QWidget> m_photoshopPluginWindow;
    QPointer<QWidget> m_importView;
    QMenu* m_barrelMenu = nullptr;
    QMenu* m_extensionsMenu = nullptr;
    QAction* m_barrelMenuBoundary = nullptr;
    QAction* m_extensionsMenuBoundary = nullptr;
    QMenu* m_namingConventionMenu = nullptr;
    QPointer<ProfilePopoverViewController> m_profilePopoverViewController;
};

} // namespace Moxary
