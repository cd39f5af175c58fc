/*
 * Runs the application's lifetime. At launch it starts services in a fixed order, it switches
 * between a login window and main windows as the signed-in user changes, and at termination it
 * saves the route and last user. Services it does not own arrive as callbacks in Seams; these are
 * tested for emptiness before use, so a missing one is skipped. Main window controllers are kept
 * in a list whose last element is the most recently focused, which activeMainWindowController
 * falls back to when no window is active. As the external request target, it turns incoming
 * routes, links and notifications into window navigation.
 */
#include "AppDelegate.h"


#include "ExternalRequestHandler.h"
#include "LinkHandling.h"
#include "MainMenuController.h"
#include "MainWindowController.h"
#include "NavigationController.h"
#include "PreferencesController.h"
#include "UserDefaults.h"

#include <Moxary/Controllers/Logging/LogController.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Window.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLoggingCategory>
#include <QNetworkInformation>
#include <QVBoxLayout>

namespace Moxary {

namespace {

Q_LOGGING_CATEGORY(lcApp, "moxary.app")

const QString lastUserIdentifierKey = QStringLiteral("LastUserIdentifier");

// The login window used when Seams supplies no makeLoginWindow: a centred plain-text label in a
// 480 by 560 window.
QWidget* makePlaceholderLoginWindow()
{
    auto* window = new Window;
    window->setObjectName(QStringLiteral("LoginWindow"));
    window->setWindowTitle(QApplication::applicationDisplayName());
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* label = new QLabel(QObject::tr("Sign in to Moxary"), content);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    window->setContent(content);
    window->resize(480, 560);
    return window;
}

} // namespace

// The menu is made after the preferences controller it is given. Its logout callback tests the
// seam only when invoked, so an empty seam makes that item do nothing.
AppDelegate::AppDelegate(UserDefaults& defaults, Seams seams, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_seams(std::move(seams))
    , m_preferences(std::make_unique<PreferencesController>(defaults))
    , m_requests(std::make_unique<ExternalRequestHandler>(*this))
{
    registerDefaults();
    MainMenuController::Sources menuSources;
    menuSources.requestLogout = [this] {
        if (m_seams.requestLogout)
            m_seams.requestLogout();
    };
    menuSources.showLogFiles = [this] { LogController::showLogsInFinder(this); };
    menuSources.openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    m_mainMenu = std::make_unique<MainMenuController>(*m_preferences, std::move(menuSources));
    // A session expiry is passed on to showSessionExpired when that callback exists.
    connect(&m_sessionTimer, &SessionTimer::expired, this, [this] {
        if (m_seams.showSessionExpired)
            m_seams.showSessionExpired();
    });
    // The Settings menu's Appearance items change the preference; the look follows at once.
    const auto appearance = NotificationCenter::defaultCenter().addObserver(
        PreferencesController::appearanceDidChange, nullptr, this, [this](const Notification&) { applyAppearance(); });
    // The observer token is captured by value and removed when the delegate is destroyed, so the
    // callback, which uses this, stops being called once the delegate is gone.
    connect(this, &QObject::destroyed, [appearance] { NotificationCenter::defaultCenter().removeObserver(appearance); });
}

// Maps the appearance preference and the desktop's lightness to dark or light mode.
void AppDelegate::applyAppearance()
{
    // The desktop's own look, read once before our palette replaces the application's: Qt 6.4
    // names no colour scheme, so a dark window colour stands for a dark desktop.
    static const bool systemIsDark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    Appearance::shared().setMode(PreferencesController::isDarkAppearance(m_preferences->appearance(), systemIsDark)
            ? Appearance::Mode::dark
            : Appearance::Mode::light);
}

AppDelegate::~AppDelegate()
{
    // An entry whose controller is already gone reads as null, and deleting null does nothing.
    for (const auto& controller : std::as_const(m_mainWindowControllers))
        delete controller.data();
    delete m_loginWindow.data();
}

void AppDelegate::registerDefaults()
{
    m_defaults.registerResourceDefaults();
}

// The step name is recorded before running, even when the callback is empty, so m_launchSteps
// lists every step reached, in order.
void AppDelegate::run(const char* name, const std::function<void()>& step)
{
    m_launchSteps.append(QString::fromLatin1(name));
    if (step)
        step();
}

void AppDelegate::finishLaunching(const QStringList& arguments, const QString& workingDirectory)
{
    // Before any window shows, so that none paints in the other look first.
    applyAppearance();
    run("crashReporting", m_seams.startCrashReporting);
    run("logging", m_seams.startLogging);
    // Reachability uses the seam when one is given, else the delegate's own QNetworkInformation
    // watcher.
    run(
        "reachability", m_seams.startReachability ? m_seams.startReachability : [this] {
            startNetworkReachability();
        });
    // Windows are shown before the launch event and the network work. The user comes from the
    // seam, and no user means the login window.
    run("windows", [this] {
        showWindows(
            m_seams.signedInUserIdentifier ? m_seams.signedInUserIdentifier() : std::nullopt);
    });
    run("launchEvent", m_seams.sendLaunchEvent);
    // Network time starts only when the preference does not ask for the system clock, and the
    // userProfile step runs only while signed in. Neither name appears in m_launchSteps otherwise.
    if (!m_preferences->useSystemTime())
        run("networkTime", m_seams.startNetworkTime);
    run("configuration", m_seams.fetchConfiguration);
    run("plugins", m_seams.installPlugins);
    if (isSignedIn())
        run("userProfile", m_seams.refreshSignedInUser);
    run("database", m_seams.prepareDatabase);
    run("experiments", m_seams.startExperiments);
    run("onboarding", m_seams.startOnboarding);
    // Links the views open go through the same handling as links given on the command line.
    LinkHandling::install([this](const QString& appURI) { m_requests->handleURL(appURI); });
    m_requests->handleArguments(arguments, workingDirectory);
}

// Builds and wires a controller but does not add it to m_mainWindowControllers; each caller
// appends it.
MainWindowController* AppDelegate::makeMainWindowController()
{
    auto* controller = new MainWindowController(m_seams.windowServices);
    controller->installRecentBarrelsMenu(*m_preferences, m_seams.loadedBarrels);
    m_mainMenu->install(controller->menuBar(), controller->window());
    connect(
        controller, &MainWindowController::newWindowRequested, this, &AppDelegate::newMainWindow);
    // The last main window stays when it closes, so that it can come back as it was.
    connect(
        controller, &MainWindowController::willClose, this, [this](MainWindowController* closing) {
            // With one or no controller left, the closing one stays listed and alive. For example,
            // closing either of two windows removes that one and deletes it later, while the
            // survivor is kept when it closes.
            if (mainWindowControllers().size() < 2)
                return;
            m_mainWindowControllers.removeOne(closing);
            closing->deleteLater();
        });
    // The last of the list is the most recently used window when none is active.
    connect(
        controller, &MainWindowController::didBecomeKey, this, [this](MainWindowController* key) {
            // Moving the focused controller to the end keeps the list ordered by last focus.
            m_mainWindowControllers.removeOne(key);
            m_mainWindowControllers.append(key);
        });
    return controller;
}

MainWindowController* AppDelegate::newMainWindow()
{
    // The new window copies the active window's route, or opens projects, and starts with no back
    // history. It is offset 20 by 20 pixels from the active window.
    MainWindowController* active = activeMainWindowController();
    auto* controller = makeMainWindowController();
    const auto route = active ? active->currentRoute() : nullptr;
    controller->orderRoute(route ? route : Route::projects(std::nullopt), true);
    controller->navigationController()->clearPreviousRoutes();
    m_mainWindowControllers.append(controller);
    if (active)
        controller->window()->setGeometry(active->window()->geometry().translated(20, 20));
    controller->showWindow();
    return controller;
}

void AppDelegate::showWindows(const std::optional<QString>& userIdentifier)
{
    // Signed out: the login window is made once and reused, every main window is dismissed and
    // deleted later, and the list is emptied.
    if (!userIdentifier) {
        if (!m_loginWindow)
            m_loginWindow = m_seams.makeLoginWindow ? m_seams.makeLoginWindow()
                                                    : makePlaceholderLoginWindow();
        m_loginWindow->show();
        qCInfo(lcApp) << "Showing the login window";
        for (const auto& controller : std::as_const(m_mainWindowControllers)) {
            if (!controller)
                continue;
            controller->window()->dismiss();
            controller->deleteLater();
        }
        m_mainWindowControllers.clear();
        return;
    }
    // Signed in with no main window: the saved route is restored only when the saved last user
    // matches this one. Otherwise the saved user and route are wiped, so another user never opens
    // them.
    if (!activeMainWindowController()) {
        auto* controller = makeMainWindowController();
        m_mainWindowControllers.append(controller);
        const QJsonValue lastUser = m_defaults.value(lastUserIdentifierKey);
        std::shared_ptr<Route> saved;
        if (lastUser.isString() && lastUser.toString() == *userIdentifier)
            saved = Route::fromURL(m_preferences->routeURLString(), false);
        if (!saved) {
            m_defaults.remove(lastUserIdentifierKey);
            m_preferences->setRouteURLString({});
        }
        // Restarted even when armed, so the timer follows the new session's token.
        updateSessionTimer(true);
        if (m_seams.signedInTitle)
            controller->window()->setWindowTitle(m_seams.signedInTitle());
        controller->showWindow();
        controller->orderRoute(saved ? saved : Route::projects(std::nullopt), true);
        qCInfo(lcApp) << "Showing the main window";
    } else {
        activeMainWindowController()->showWindow();
    }
    // Once a user is signed in, any login window is closed and scheduled for deletion.
    if (m_loginWindow) {
        m_loginWindow->close();
        m_loginWindow->deleteLater();
    }
}

void AppDelegate::startNetworkReachability()
{
    // Without a backend or instance nothing is ever reported from here.
    if (!QNetworkInformation::loadDefaultBackend() || !QNetworkInformation::instance()) {
        qCInfo(lcApp) << "No network reachability information on this system";
        return;
    }
    // Online maps to reachable and Unknown to unknown. Every other state, such as Disconnected,
    // Local or Site, counts as not reachable.
    const auto report = [this](QNetworkInformation::Reachability reachability) {
        switch (reachability) {
        case QNetworkInformation::Reachability::Online:
            reachabilityStatusDidChange(ReachabilityGate::Status::reachable);
            break;
        case QNetworkInformation::Reachability::Unknown:
            reachabilityStatusDidChange(ReachabilityGate::Status::unknown);
            break;
        default:
            reachabilityStatusDidChange(ReachabilityGate::Status::notReachable);
            break;
        }
    };
    connect(
        QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this, report);
    // Reports the current state at once instead of waiting for the first change.
    report(QNetworkInformation::instance()->reachability());
}

void AppDelegate::notificationActivated(const QVariantMap& userInfo)
{
    const auto route = Route::fromUserNotification(userInfo);
    MainWindowController* controller = activeMainWindowController();
    // Does nothing when the notification names no route or no main window exists.
    if (route && controller)
        controller->orderRoute(route, false);
}

void AppDelegate::reachabilityStatusDidChange(ReachabilityGate::Status status)
{
    // Controllers are reset and the restore notification is posted only when the gate's report
    // returns true.
    if (!m_reachability.report(status))
        return;
    if (m_seams.resetControllers)
        m_seams.resetControllers();
    NotificationCenter::defaultCenter().post(reachabilityDidRestoreNotification);
}

void AppDelegate::updateSessionTimer(bool restart)
{
    // Without restart, an armed timer is left as it is. Otherwise the timer is armed at the
    // token's expiry when signed in with a known expiry, and disarmed in every other case.
    if (m_sessionTimer.isArmed() && !restart)
        return;
    const auto expiry = isSignedIn() && m_seams.tokenExpiry ? m_seams.tokenExpiry() : std::nullopt;
    if (expiry)
        m_sessionTimer.arm(*expiry);
    else
        m_sessionTimer.disarm();
}

void AppDelegate::willTerminate()
{
    const auto* controller = activeMainWindowController();
    const auto route = controller ? controller->currentRoute() : nullptr;
    // An empty string is saved when there is no window or route.
    m_preferences->setRouteURLString(route ? route->url() : QString());
    const auto user
        = m_seams.signedInUserIdentifier ? m_seams.signedInUserIdentifier() : std::nullopt;
    if (user)
        m_defaults.setValue(lastUserIdentifierKey, *user);
    else
        m_defaults.remove(lastUserIdentifierKey);
    // The connected-components local configuration is turned off at every termination.
    m_preferences->setUseConnectedComponentsLocalConfiguration(false);
}

QList<MainWindowController*> AppDelegate::mainWindowControllers() const
{
    QList<MainWindowController*> result;
    for (const auto& controller : m_mainWindowControllers) {
        if (controller)
            result.append(controller);
    }
    return result;
}

// Returns the first controller whose window is active.
MainWindowController* AppDelegate::activeMainWindowController() const
{
    const auto controllers = mainWindowControllers();
    for (MainWindowController* controller : controllers) {
        if (controller->window()->isActiveWindow())
            return controller;
    }
    // Without an active window (offscreen, or another application in front) the newest one.
    return controllers.isEmpty() ? nullptr : controllers.last();
}

// False when the seam is missing, as well as when it returns no user.
bool AppDelegate::isSignedIn() const
{
    return m_seams.signedInUserIdentifier && m_seams.signedInUserIdentifier().has_value();
}

ExternalRequestTarget::Sheet AppDelegate::attachedSheet() const
{
    // Sheets arrive with the session and the feature windows.
    return Sheet::none;
}

void AppDelegate::dismissSheet()
{ }

// With no main window, one is created and listed first. The route's userInfo is modified in place
// to carry the current route and the top view's title as the previous route, so the caller's Route
// object sees that entry too.
void AppDelegate::openRoute(const std::shared_ptr<Route>& route)
{
    MainWindowController* controller = activeMainWindowController();
    if (!controller) {
        controller = makeMainWindowController();
        m_mainWindowControllers.append(controller);
    }
    // No previous-route entry is added when the window has no current route.
    if (const auto current = controller->currentRoute()) {
        if (!route->userInfo)
            route->userInfo = QHash<QString, std::any> {};
        const auto* top = controller->navigationController()->topViewController();
        route->userInfo->insert(Route::previousRouteKey,
            Route::PreviousRoute {
                current, top ? std::optional<QString>(top->title()) : std::nullopt });
    }
    controller->orderRoute(route, false);
    controller->showWindow();
}

void AppDelegate::redeemLoginCode(const QString& code)
{
    if (!m_seams.redeemLoginCode) {
        qCInfo(lcApp) << "A sign-in link arrived; browser sign-in is not available";
        return;
    }
    m_seams.redeemLoginCode(code);
}

void AppDelegate::authenticationDidChange(const QVariantHash& userInfo)
{
    // Windows are switched first, so the alert below shows only when the change left a login
    // window.
    showWindows(m_seams.signedInUserIdentifier ? m_seams.signedInUserIdentifier() : std::nullopt);
    updateSessionTimer(true);
    const QString message = userInfo.value(QStringLiteral("expireMessage")).toString();
    // Only a non-empty expiry message with a login window to attach to raises the alert.
    if (message.isEmpty() || !m_loginWindow)
        return;
    Dialogs::Alert alert;
    alert.messageText = tr("Your session has expired");
    alert.informativeText = message;
    Dialogs::shared().showAlert(m_loginWindow, alert, m_loginWindow, {});
}

void AppDelegate::addToSlack(const QString& code, const QString& state)
{
    // Passes the code and state to observers of the named notification; nothing else is done here.
    NotificationCenter::defaultCenter().post(QStringLiteral("AddToSlackActionDidReachNotification"),
        nullptr, { { QStringLiteral("code"), code }, { QStringLiteral("state"), state } });
}

void AppDelegate::exportFromXDPlugin(const QString&)
{
    qCInfo(lcApp) << "An XD export request arrived; the export window is not available yet";
}

bool AppDelegate::openSketchDirectiveFile(const QString&)
{
    qCInfo(lcApp) << "A Sketch directive file arrived; the export window is not available yet";
    return false;
}

void AppDelegate::openPhotoshopDump(const QString&)
{
    qCInfo(lcApp) << "A Photoshop dump arrived; Photoshop import is not available yet";
}

// True only when the API configuration gives a valid update address.
bool AppDelegate::mayCheckForUpdates() const
{
    return feedURLString().has_value();
}

std::optional<QString> AppDelegate::feedURLString() const
{
    const auto url = APIConfigurationController::shared().updateURL();
    if (!url || !url->isValid())
        return std::nullopt;
    return url->toString();
}

void AppDelegate::checkForUpdates()
{
    // The desktop's package manager installs new versions; the feed is only reported.
    qCInfo(lcApp) << "Updates come from the system's packages; feed:"
                  << feedURLString().value_or(QStringLiteral("none"));
}

void AppDelegate::installPhotoshopPlugin()
{ }

} // namespace Moxary
