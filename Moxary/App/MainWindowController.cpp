/*
 * Runs one main application window: the constructor builds a Window whose content is an in-window
 * menu bar over a NavigationController stack, with an AccessoryView of notification, support and
 * profile buttons on its navigation bar. The bottom of the stack is a workspace from the injected
 * WindowServices, or a RoutePlaceholderViewController when that workspace cannot route. orderRoute
 * is the entry used by the navigation controller, the menu commands and the recent-barrels menu:
 * it pops to the workspace and then either routes there or pushes a page built by the services.
 * Each change of the top view controller refreshes the notification button, the present barrel
 * with its title and notifications, and the survey presenter. Menu commands are CommandActions
 * kept in m_commands, enabled and checked by rules that read the current route and the stack.
 */
#include "MainWindowController.h"

#include "AccessoryView.h"
#include "AppConfiguration.h"
#include "CommandAction.h"
#include "HelpMenu.h"
#include "NavigationController.h"
#include "ProfilePopoverViewController.h"
#include "ProjectTabController.h"
#include "RoutePlaceholderViewController.h"
#include "SecondaryWindows.h"
#include "SupportViewController.h"
#include "SurveyPresenter.h"
#include "WebAppPage.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Foundation/Routing/Routing.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/NavigationBar.h>
#include <Moxary/Views/Controls/UserImageView.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/Window.h>
#include <Quendle/APIConfiguration.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace Moxary {

// Order matters here: the window must exist before buildMenus adds shortcut actions to it, and the
// navigation view must be in the layout before its bar takes the accessory; buildMenus comes last
// because its commands read the window, the stack and the accessory.
MainWindowController::MainWindowController(WindowServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    m_window = new Window;
    m_window->setObjectName(QStringLiteral("MainWindow"));
    m_window->setMainWindow(true);
    // The filter only turns activation of this window into didBecomeKey; see eventFilter.
    m_window->installEventFilter(this);
    m_secondaryWindows = new SecondaryWindows(this);
    // A close by the user takes the secondary windows along before owners hear willClose, so they
    // go with the main window.
    connect(m_window, &ContentWindow::closedByUser, this, [this] {
        m_secondaryWindows->closeAll();
        Q_EMIT willClose(this);
    });
    m_window->setWindowTitle(QGuiApplication::applicationDisplayName());
    m_window->resize(1200, 800);

    m_navigation = new NavigationController(this);
    // A workspace counts as a dashboard only if it implements Routing; one that does not is
    // discarded below.
    if (m_services.makeWorkspace) {
        const WindowServices::Workspace made = m_services.makeWorkspace(*this);
        m_workspace = made.controller;
        m_workspaceRouting = dynamic_cast<Routing*>(m_workspace);
        m_hasDashboard = m_workspaceRouting != nullptr;
        // Values the caller already set in the services win; the workspace only fills the gaps.
        if (!m_services.workspaceSource)
            m_services.workspaceSource = made.source;
        // The sheet callback takes a bool that this adapter ignores, so the workspace's
        // parameterless create is reused as is.
        if (!m_services.showCreateBarrelSheet && made.createNewBarrel)
            m_services.showCreateBarrelSheet = [create = made.createNewBarrel](bool) { create(); };
    }
    // The placeholder is both the workspace and its router, so orderRoute can route to it
    // unconditionally while m_hasDashboard is false.
    if (!m_hasDashboard) {
        delete m_workspace;
        auto* placeholder = new RoutePlaceholderViewController;
        m_workspace = placeholder;
        m_workspaceRouting = placeholder;
    }
    // The workspace stays at the bottom of the stack; orderRoute and the Workspace command pop
    // back to it.
    m_navigation->push(m_workspace);
    connect(m_navigation, &NavigationController::routeRequested, this,
        &MainWindowController::orderRoute);

    m_accessory = new AccessoryView;
    // Until the import queue reports, there is nothing to import.
    m_accessory->setImportState({});
    connect(m_accessory, &AccessoryView::notificationClicked, this,
        &MainWindowController::notificationButtonClicked);
    connect(m_accessory, &AccessoryView::supportClicked, this,
        &MainWindowController::supportButtonClicked);
    connect(m_accessory, &AccessoryView::profileClicked, this,
        &MainWindowController::profileButtonClicked);
    updateProfileImage();
    // Either notification can change the signed-in user or its picture, so both refresh the
    // profile button.
    for (const char* name : { UserController::userDidChangeNotification,
             UserController::authenticationDidChangeNotification }) {
        const auto token = NotificationCenter::defaultCenter().addObserver(QLatin1String(name),
            nullptr, this, [this](const Notification&) { updateProfileImage(); });
        // Each observer token is removed when this object is destroyed, so the center stops
        // calling into a destroyed controller.
        connect(this, &QObject::destroyed,
            [token] { NotificationCenter::defaultCenter().removeObserver(token); });
    }
    // Three listeners follow the top of the stack: the notification button state, the present
    // barrel and the survey presenter.
    connect(m_navigation, &NavigationController::topViewControllerChanged, this,
        &MainWindowController::updateNotificationButtonImage);
    connect(m_navigation, &NavigationController::topViewControllerChanged, this,
        &MainWindowController::updatePresentBarrel);
    // surveySources captures this and reads m_survey only when a panel is made, by which time this
    // assignment has completed.
    m_survey = new SurveyPresenter(surveySources(), this);
    connect(m_navigation, &NavigationController::topViewControllerChanged, m_survey,
        &SurveyPresenter::topViewDidChange);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // The menu bar is part of the content, set as the layout's menu bar so it sits above the
    // navigation view.
    m_menuBar = new QMenuBar(content);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_navigation->view());
    // The bar exists once the navigation controller's view is loaded.
    m_navigation->navigationBar()->setAccessoryView(m_accessory);
    m_window->setContent(content);
    buildMenus();
}

MainWindowController::~MainWindowController()
{
    // The window was created without a parent, so nothing else deletes it; deleteLater lets any
    // event it is handling finish first.
    if (m_window)
        m_window->deleteLater();
}

// Linear search in the order addCommand registered the commands; the first with that object name
// wins, and nullptr means no such command, which notificationButtonClicked treats as nothing to
// do.
CommandAction* MainWindowController::command(const QString& objectName) const
{
    for (CommandAction* action : m_commands) {
        if (action->objectName() == objectName)
            return action;
    }
    return nullptr;
}

// The whole stack, bottom first, is handed to Routing::currentChildRoute, which picks the route to
// report; the result can be null, so callers here test it before dereferencing or rely on a
// command rule that does.
std::shared_ptr<Route> MainWindowController::currentRoute() const
{
    QList<QObject*> children;
    for (ViewController* child : m_navigation->viewControllers())
        children.append(child);
    return Routing::currentChildRoute(children);
}

// A null route is ignored; clearsPreviousRoutes empties the back history first, so a previous
// route carried in userInfo then becomes its only entry.
void MainWindowController::orderRoute(
    const std::shared_ptr<Route>& route, bool clearsPreviousRoutes)
{
    if (!route)
        return;
    if (clearsPreviousRoutes)
        m_navigation->clearPreviousRoutes();
    if (route->userInfo) {
        // A Route::PreviousRoute stored under previousRouteKey records where the user came from,
        // as the notifications command does; a value of any other type fails the any_cast and is
        // ignored.
        const auto previous = route->userInfo->constFind(Route::previousRouteKey);
        if (previous != route->userInfo->constEnd()) {
            if (const auto* pair = std::any_cast<Route::PreviousRoute>(&previous.value());
                pair && pair->route) {
                // Marked as previous before it joins the history that the Back command and
                // backButtonClicked walk.
                pair->route->isPrevious = true;
                m_navigation->appendPreviousRoute({ pair->route, pair->title });
            }
        }
    }
    // Routes go to the workspace at the bottom of the stack; what was stacked above it is left.
    m_navigation->popToViewController(m_workspace);
    // Either the workspace handles the route itself, always the case for the placeholder, or a
    // page is pushed above it; for example, a screen route the dashboard refuses and
    // makeScreenWindow cannot build yet gets a placeholder that waits for project details.
    if (!m_hasDashboard || m_workspaceRouting->canRoute(*route)) {
        m_workspaceRouting->route(route);
        // The placeholder workspace only shows the route, so real project and screen pages are
        // still pushed on top when the services can make them.
        if (!m_hasDashboard && route->destination() == Route::Destination::project
            && m_services.makeProjectPage) {
            if (auto* page = m_services.makeProjectPage(route))
                m_navigation->push(page);
        }
        if (!m_hasDashboard && route->destination() == Route::Destination::screen
            && m_services.makeScreenWindow) {
            if (auto* screenWindow = m_services.makeScreenWindow(route))
                m_navigation->push(screenWindow);
        }
    } else {
        ViewController* page = nullptr;
        // A route has one destination, so at most one factory is asked.
        if (route->destination() == Route::Destination::project && m_services.makeProjectPage)
            page = m_services.makeProjectPage(route);
        if (route->destination() == Route::Destination::screen && m_services.makeScreenWindow)
            page = m_services.makeScreenWindow(route);
        if (!page) {
            // Pages the dashboard cannot open yet show their route above it.
            auto* placeholder = new RoutePlaceholderViewController;
            placeholder->route(route);
            page = placeholder;
            if (route->destination() == Route::Destination::screen)
                openScreenWindowWhenLoaded(route, placeholder);
        }
        m_navigation->push(page);
    }
    // Routing inside the workspace can change the current route without changing the top view
    // controller, so the button is refreshed here as well.
    updateNotificationButtonImage();
}

void MainWindowController::openScreenWindowWhenLoaded(
    const std::shared_ptr<Route>& route, ViewController* placeholder)
{
    // A link to a screen usually comes before anyone opened its project: its screens arrive
    // with the project's details, and the window takes the place of the placeholder then.
    if (!m_services.loadProjectDetails || !m_services.makeScreenWindow || !route->barrelIdentifier
        || !route->barrelIdentifier->isProject())
        return;
    // The QPointer turns null if the placeholder is deleted while the details load, which the
    // callback checks.
    QPointer<ViewController> waiting = placeholder;
    m_services.loadProjectDetails(route->barrelIdentifier->identifier, placeholder,
        [this, route, waiting](bool loaded) {
            // The user went elsewhere meanwhile: the route is not theirs anymore.
            if (!loaded || !waiting || m_navigation->topViewController() != waiting)
                return;
            ViewController* window = m_services.makeScreenWindow(route);
            // Making the window can still fail after loading; the placeholder then stays where it
            // is.
            if (!window)
                return;
            // The placeholder is popped and the window pushed in its place, so Back does not
            // return to the placeholder.
            m_navigation->popViewController();
            m_navigation->push(window);
            updateNotificationButtonImage();
        });
}

void MainWindowController::updateNotificationButtonImage()
{
    const auto route = currentRoute();
    // The button shows as active only while the current route is the notification center.
    m_accessory->setNotificationCenterShown(
        route && route->destination() == Route::Destination::notifications);
}

// Acts as a toggle: a click while the support popover is showing only closes it, and any other
// open popover, such as the profile one, is closed before support opens so one popover shows at a
// time.
void MainWindowController::supportButtonClicked()
{
    const bool showsSupport = m_popover && m_popover->isVisible() && m_supportViewController;
    if (m_popover)
        m_popover->close();
    if (showsSupport)
        return;
    auto* support = new SupportViewController(currentRoute(), std::nullopt);
    connect(support, &SupportViewController::articleRequested, this, [this](const QUrl& url) {
        if (m_popover)
            m_popover->close();
        QDesktopServices::openUrl(url);
    });
    // The support chat is the help centre in the browser here.
    connect(support, &SupportViewController::intercomRequested, this, [this] {
        if (m_popover)
            m_popover->close();
        QDesktopServices::openUrl(AppConfiguration::supportURL());
    });
    auto* popover = new Popover(m_window);
    // The popover deletes itself when closed and, as parent, takes the support controller with it;
    // a fresh pair is built for every opening.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    support->setParent(popover);
    popover->setContent(support->view());
    m_popover = popover;
    m_supportViewController = support;
    // Anchored below the accessory's support button.
    popover->showFor(m_accessory->supportButton(), Qt::BottomEdge);
}

void MainWindowController::updateProfileImage()
{
    // A missing user clears both the picture and the status.
    const auto& user = UserController::shared().user();
    m_accessory->profileImageView()->setUser(
        user ? std::optional<Quendle::User>(user->user) : std::nullopt);
    m_accessory->setUserStatus(user ? user->user.status : std::nullopt);
}

void MainWindowController::profileButtonClicked()
{
    // Same toggle as support, but nothing opens when no user is signed in; an open popover is
    // still closed in that case.
    const bool showsProfile = m_popover && m_popover->isVisible() && m_profilePopoverViewController;
    if (m_popover)
        m_popover->close();
    const auto& user = UserController::shared().user();
    if (showsProfile || !user)
        return;
    ProfileViewController::Environment environment;
    // Appends profile to the web app path whatever its trailing slash: a path of /app/ or /app
    // both give /app/profile, and an empty path gives /profile.
    environment.profileURL = [] {
        QUrl url = Route::webAppURL();
        url.setPath(url.path().endsWith(QLatin1Char('/')) ? url.path() + QStringLiteral("profile")
                                                          : url.path() + QStringLiteral("/profile"));
        return url;
    };
    // A new profile for every opening, so that it starts on the user's current data.
    auto* profile = new ProfilePopoverViewController(user, UserController::shared(),
        OrganizationController::shared(), NetworkClient::shared(), std::move(environment));
    // The profile's request for notification settings goes the same way as the menu command,
    // closing this popover first.
    connect(profile, &ProfilePopoverViewController::notificationSettingsRequested, this,
        &MainWindowController::showNotificationSettings);
    auto* popover = new Popover(m_window);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    profile->setParent(popover);
    popover->setContent(profile->view());
    m_popover = popover;
    m_profilePopoverViewController = profile;
    popover->showFor(m_accessory->profileImageView(), Qt::BottomEdge);
}

void MainWindowController::showNotificationSettings()
{
    if (m_popover)
        m_popover->close();
    // The web application's own page, in the browser: there is no embedded web view.
    QDesktopServices::openUrl(WebAppPage::notificationSettings().url(Route::webAppURL()));
}

// Toggles the notification center: away from it, the notifications command runs so the page being
// left is recorded as the previous route; on it, the same step as the navigation back button.
void MainWindowController::notificationButtonClicked()
{
    const auto route = currentRoute();
    if (!route || route->destination() != Route::Destination::notifications) {
        if (CommandAction* open = command(QStringLiteral("notifications")))
            open->trigger();
        return;
    }
    // Leaving the notification center goes back to the page it covered, or pops it.
    m_navigation->backButtonClicked();
}

// Only activation of this controller's own window is reported; the event then continues to the
// base filter, which does not consume it.
bool MainWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::WindowActivate)
        Q_EMIT didBecomeKey(this);
    return QObject::eventFilter(watched, event);
}

// raise and activateWindow bring an already open window to the front with focus, not only make it
// visible.
void MainWindowController::showWindow()
{
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// Needs buildMenus to have run, since it inserts into m_fileMenu.
void MainWindowController::installRecentBarrelsMenu(PreferencesController& preferences,
    std::function<std::optional<QList<RecentBarrelsMenu::LoadedBarrel>>(bool styleguides)>
        loadedBarrels)
{
    QMenu* recent = new QMenu(tr("Open Recent"), m_fileMenu);
    recent->setObjectName(QStringLiteral("recentBarrelsMenu"));
    // Inserted before the second File action, which is Close Window as buildMenus orders them;
    // with fewer than two actions value(1) yields null and the submenu is appended.
    m_fileMenu->insertMenu(m_fileMenu->actions().value(1), recent);
    RecentBarrelsMenu::Sources sources;
    sources.isStyleguideContext = [this] { return isStyleguideContext(); };
    sources.loadedBarrels = std::move(loadedBarrels);
    // Opening a recent barrel keeps the back history.
    sources.open = [this](const std::shared_ptr<Route>& route) { orderRoute(route, false); };
    // Owned through its parent, this controller, so no field keeps it.
    new RecentBarrelsMenu(recent, preferences, std::move(sources), this);
}

// Each command carries a rule for whether it can run now and the work it does; registration order
// also decides which of two equally named commands command() returns.
CommandAction* MainWindowController::addCommand(const QString& objectName, const QString& text,
    const QKeySequence& shortcut, std::function<bool()> rule, std::function<void()> perform)
{
    auto* action = new CommandAction(text, std::move(rule), std::move(perform), this);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    // WindowShortcut ties each shortcut to this window, so several main windows do not compete for
    // the same keys.
    action->setShortcutContext(Qt::WindowShortcut);
    // Shortcuts work with the menu bar hidden or native, so the window holds the actions too.
    m_window->addAction(action);
    m_commands.append(action);
    return action;
}

void MainWindowController::showOverlay(const QString& snapshotIdentifier, bool snapsToSimulator,
    const std::function<QWidget*()>& make, const std::function<void(QWidget*)>& snap)
{
    QWidget* overlay
        = m_secondaryWindows->showKeyed(SecondaryWindows::Keyed::overlay, snapshotIdentifier, make);
    // A null from showKeyed ends here, so nothing is snapped or tracked.
    if (!overlay)
        return;
    if (snapsToSimulator && snap)
        snap(overlay);
    std::optional<Tracker::GroupSource> group;
    // The event is grouped under the present project when one is open, otherwise tracked without a
    // group.
    if (m_presentBarrel) {
        group = Tracker::GroupSource { Tracker::GroupSource::Kind::project,
            QString::fromStdString(m_presentBarrel->identifier.rawValue), std::nullopt,
            std::nullopt };
    }
    Tracker::track(QStringLiteral("Popped screen out"),
        { { QStringLiteral("Snap To Simulator"), snapsToSimulator } }, group);
}

// Runs on every top change; the present barrel is the project of the ProjectTabController found in
// the stack, or none.
void MainWindowController::updatePresentBarrel()
{
    ProjectTabController* project = projectTabController();
    std::shared_ptr<Quendle::Barrel> barrel = project ? project->project() : nullptr;
    // Compared by identity: the same object again announces nothing.
    if (barrel == m_presentBarrel)
        return;
    m_presentBarrel = std::move(barrel);
    // The window title follows the barrel's name and falls back to the application's display name.
    m_window->setWindowTitle(m_presentBarrel ? QString::fromStdString(m_presentBarrel->name)
                                             : QGuiApplication::applicationDisplayName());
    // Both notifications go out only on a real change; the first carries the barrel pointer, which
    // is null when no project is open.
    NotificationCenter::defaultCenter().post(
        presentBarrelDidChangeNotification, m_presentBarrel.get());
    NotificationCenter::defaultCenter().post(presentBarrelClassKindDidChangeNotification);
    updateBarrelMenuTitle();
}

SurveyPresenter::Sources MainWindowController::surveySources()
{
    SurveyPresenter::Sources sources;
    // Empty means no configured delay: no API configuration yet, or none of its quantity counts.
    sources.configuredDelayMs = []() -> std::optional<int> {
        const auto configuration = APIConfigurationController::shared().configuration();
        if (!configuration || !configuration->quantityCount)
            return std::nullopt;
        return int(configuration->quantityCount->surveyDelayTimeInMilliseconds);
    };
    sources.fetchCanSurveyBeShown
        = [](QObject* context, std::function<void(std::optional<bool>)> answer) {
              NetworkClient::shared().sendForData(
                  { .path = QStringLiteral("users/surveys/delighted/info") }, context,
                  [answer](NetworkResult<QByteArray> result) {
                      const auto* body = std::get_if<QByteArray>(&result);
                      const QJsonValue value = body ? QJsonDocument::fromJson(*body).object().value(
                                                   QStringLiteral("canSurveyBeShown"))
                                                    : QJsonValue();
                      // A reply without the flag is a failed request, not a no.
                      answer(value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt);
                  });
          };
    // Empty when no route is current.
    sources.currentDestination = [this]() -> std::optional<Route::Destination> {
        const auto route = currentRoute();
        return route ? std::optional(route->destination()) : std::nullopt;
    };
    if (m_services.makeSurveyPanel) {
        // Set only when the services can make a panel; otherwise the presenter gets no factory.
        sources.makePanel = [this](const SurveyPresenter::Request& request) -> QWidget* {
            // The panel's finish callback can run after the presenter is gone, so it holds a
            // QPointer and then does nothing.
            QPointer<SurveyPresenter> survey = m_survey;
            return m_services.makeSurveyPanel(request, [survey] {
                if (survey)
                    survey->finish();
            });
        };
    }
    // The top view's widget, or null on an empty stack.
    sources.topView = [this]() -> QWidget* {
        ViewController* top = m_navigation->topViewController();
        return top ? top->view() : nullptr;
    };
    return sources;
}

ProjectTabController* MainWindowController::projectTabController() const
{
    return ProjectTabController::find(m_navigation->viewControllers());
}

// Web links are offered for any current route except the extensions and extension options pages;
// Copy Web Link and Open in Browser use this as their rule, and their actions dereference
// currentRoute() relying on it.
bool MainWindowController::canRenderWebLink() const
{
    const auto route = currentRoute();
    return route && route->destination() != Route::Destination::extensions
        && route->destination() != Route::Destination::extensionOptions;
}

// Builds File, Edit, View and Help with their commands; the content, accessory, barrel and
// extensions builders run between View and Help, and the final loop includes m_barrelMenu and
// m_extensionsMenu, so it comes after their builders.
void MainWindowController::buildMenus()
{
    QMenu* file = m_menuBar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    // Kept for installRecentBarrelsMenu, which inserts into this menu later.
    m_fileMenu = file;
    file->addAction(addCommand(QStringLiteral("newWindow"), tr("New Window"), QKeySequence::New, {},
        [this] { Q_EMIT newWindowRequested(); }));
    file->addAction(addCommand(QStringLiteral("closeWindow"), tr("Close Window"),
        QKeySequence::Close, {}, [this] { m_window->close(); }));

    QMenu* edit = m_menuBar->addMenu(tr("&Edit"));
    // The rule ensures a current route exists before the action dereferences it.
    edit->addAction(addCommand(
        QStringLiteral("copyAppURI"), tr("Copy App URI"), QKeySequence(tr("Ctrl+Alt+C")),
        [this] { return currentRoute() != nullptr; },
        [this] { QGuiApplication::clipboard()->setText(currentRoute()->url()); }));
    edit->addAction(addCommand(
        QStringLiteral("copyWebLink"), tr("Copy Web Link"), QKeySequence(tr("Ctrl+Shift+C")),
        [this] { return canRenderWebLink(); },
        [this] {
            QGuiApplication::clipboard()->setText(currentRoute()->webURL(false).toString());
        }));

    QMenu* view = m_menuBar->addMenu(tr("&View"));
    CommandAction* workspace = addCommand(
        QStringLiteral("workspace"), tr("Workspace"), QKeySequence(tr("Ctrl+Shift+H")), {}, [this] {
            // Pops to the bottom of the stack, the workspace pushed in the constructor; the state
            // rule checks the command while that is all the stack holds.
            const auto stack = m_navigation->viewControllers();
            if (!stack.isEmpty())
                m_navigation->popToViewController(stack.first());
        });
    workspace->setStateRule([this] { return m_navigation->viewControllers().size() == 1; });
    view->addAction(workspace);
    // The open project's tabs: each checked while the project is on top showing it.
    const struct
    {
        const char* name;
        const char* text;
        const char* shortcut;
        int position;
    } tabs[] = {
        { "dashboard", QT_TR_NOOP("Dashboard"), "Ctrl+Shift+D", ProjectTabController::dashboard },
        { "flow", QT_TR_NOOP("Flows"), "Ctrl+Shift+L", ProjectTabController::flows },
        { "styleguide", QT_TR_NOOP("Styleguide"), "Ctrl+Shift+G",
            ProjectTabController::styleguide },
    };
    // Shortcuts are fixed Latin-1 strings, while the texts pass through QT_TR_NOOP and tr to be
    // translated.
    for (const auto& tab : tabs) {
        // tabs is a local array, so each lambda copies position instead of referring to tab, which
        // would dangle once buildMenus returns.
        const int position = tab.position;
        CommandAction* command = addCommand(
            QString::fromLatin1(tab.name), tr(tab.text),
            QKeySequence(QString::fromLatin1(tab.shortcut)),
            [this] { return projectTabController() != nullptr; },
            [this, position] {
                ProjectTabController* project = projectTabController();
                if (!project)
                    return;
                // The tab is selected before the pop, so the project already shows it when it
                // comes back on top.
                project->setIndex(position);
                m_navigation->popToViewController(project);
                // The dashboard and flows start a fresh history; the styleguide keeps it.
                if (position != ProjectTabController::styleguide)
                    m_navigation->clearPreviousRoutes();
            });
        // Checked only while the project is the top view and on this tab; a page pushed above it
        // unchecks all three.
        command->setStateRule([this, position] {
            ProjectTabController* project = projectTabController();
            return project && m_navigation->topViewController() == project
                && project->index() == position;
        });
        view->addAction(command);
    }
    view->addSeparator();
    view->addAction(addCommand(
        QStringLiteral("back"), tr("Back"), QKeySequence::Back,
        [this] {
            // Back is possible with a view controller below the top or with a recorded previous
            // route, such as the page the notification center covered.
            return m_navigation->previousViewController()
                || !m_navigation->previousRoutes().isEmpty();
        },
        [this] { m_navigation->backButtonClicked(); }));
    view->addAction(addCommand(
        QStringLiteral("openInBrowser"), tr("Open in Browser"), QKeySequence(tr("Ctrl+Shift+O")),
        [this] { return canRenderWebLink(); },
        [this] { QDesktopServices::openUrl(currentRoute()->webURL(true)); }));
    view->addAction(addCommand(QStringLiteral("notifications"), tr("Notifications"),
        QKeySequence(tr("Ctrl+Shift+N")), {}, [this] {
            // The current route and the top's title go along as the previous route, so Back can
            // return from the notification center to that page; with no current route nothing is
            // attached.
            auto route = Route::notifications();
            if (const auto current = currentRoute()) {
                route->userInfo = QHash<QString, std::any> { { Route::previousRouteKey,
                    Route::PreviousRoute {
                        current, m_navigation->topViewController()->title() } } };
            }
            // false keeps the existing history so the previous route is added to it.
            orderRoute(route, false);
        }));

    // The web application's own pages open in the browser: there is no embedded web view.
    view->addAction(addCommand(QStringLiteral("notificationSettings"), tr("Notification Settings…"),
        QKeySequence(), {}, [this] { showNotificationSettings(); }));

    buildContentCommands(file, edit, view);
    connectAccessory();
    buildBarrelMenu();
    buildExtensionsMenu();

    QMenu* help = m_menuBar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    // Opens the support site in the browser; HelpMenu then appends the bundled support categories,
    // each opening its own URL.
    help->addAction(
        addCommand(QStringLiteral("support"), tr("Moxary Help"), QKeySequence::HelpContents, {},
            [] { QDesktopServices::openUrl(AppConfiguration::supportURL()); }));
    HelpMenu::appendCategories(
        help, SupportCategory::bundled(), [](const QUrl& url) { QDesktopServices::openUrl(url); });

    // A menu shows what its commands can do now; the rule is asked again when one runs.
    for (QMenu* menu : { file, edit, view, help, m_barrelMenu, m_extensionsMenu })
        CommandAction::followMenu(menu);
}

} // namespace Moxary
