/*
 * Connects the application delegate to the signed-in session through the shared user, network,
 * barrel and organization controllers. Every hook is a lambda that looks its singleton up when
 * called. configureNetwork gives the shared network client its session and API address, and
 * fillSeams fills the delegate's launch and window hooks and installs the barrel controller's
 * cross-cutting rules. observe binds all of this to one delegate. It stores the delegate in a
 * file-level guarded pointer that the session-expired sheet and project-page routing read, so
 * those hooks find no window before observe runs or after the delegate is destroyed. Analytics
 * identification and support-chat reporting run on each authentication change, once after launch,
 * and, without identification, on each activation.
 */
#include "SessionWiring.h"

#include "ProjectPageRoute.h"
#include "ScreenWindowRoute.h"
#include "WorkspaceWiring.h"

#include <Moxary/App/AppConfiguration.h>
#include <Moxary/App/AppInfo.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/PushWiring.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+InheritedValues.h>
#include <Moxary/Controllers/Barrels/Barrel+MemberLookup.h>
#include <Moxary/Controllers/Barrels/Barrel+StyleImports.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/Project+VersionFetch.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Controllers/Session/UserSessionContext.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Onboarding/LoginWindow.h>
#include <Moxary/Onboarding/TokenExpiredView.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Sheet.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace Moxary {

namespace {

// The delegate whose windows the session's sheets go over.
QPointer<AppDelegate> observedDelegate;
// Analytics identify the user as the main window comes for a signed-in user; each identification
// also tells the support chat the versions in use. The support chat hears of a working session at
// most once a day (the controller keeps the day).
void reportToSupportChat(bool identify)
{
    UserController& users = UserController::shared();
    const auto& user = users.user();
    // With no signed-in user, neither analytics nor the support chat is told anything.
    if (!user)
        return;
    // identify is false only for activations, which reopen the support chat without identifying
    // the user again.
    if (identify) {
        const auto& privacy = user->user.privacyPreferences;
        // With no privacy preferences, the opt-out is passed as unknown rather than as false.
        Tracker::identify({ QString::fromStdString(user->user.identifier.rawValue),
            privacy ? std::optional<bool>(privacy->trackingOptedOut) : std::nullopt });
    }
    users.startIntercomSession(NetworkClient::shared());
}

// The barrel controller's rules that reach into other parts of the application: suggested colours
// the barrels gain meanwhile are dropped, and a project moved to another owner refetches the
// versions of its loaded screens without anyone waiting for them.
void wireBarrelController()
{
    // Installed from fillSeams, so it runs each time the seams are filled.
    BarrelController& barrels = BarrelController::shared();
    installCandidateColorReconciler(barrels);
    barrels.setScreenVersionsRefresher([](const std::shared_ptr<Quendle::Project>& project) {
        // A null project, or one whose screens map was never loaded, has nothing to refresh.
        if (!project || !project->screensByIdentifier())
            return;
        fetchVersions(BarrelController::shared(), project->screensByIdentifier(),
            [](const std::optional<Error>& error) {
                // A failed refresh is only logged; nothing retries it.
                if (error) {
                    Logger::log(Logger::Level::error, QStringLiteral("Updating screen versions failed"), *error);
                }
            });
    });
}

} // namespace

void SessionWiring::configureNetwork()
{
    // The tracker's support-chat events and the application's own go out the same way.
    Tracker::setIntercomSender([](const QString& name, const std::optional<QVariantMap>& metadata) {
        UserController::shared().sendIntercomEvent(NetworkClient::shared(), name, metadata);
    });
    NetworkClient::Configuration configuration;
    // The session context is built over the shared user controller and asks PushWiring for the
    // push socket identifier.
    auto session = std::make_shared<UserSessionContext>(UserController::shared());
    session->setPushSocketIdentifierProvider(PushWiring::socketIdentifier);
    configuration.session = std::move(session);
    // A function rather than a fixed address, so the client reads the API configuration's current
    // URL each time it calls it.
    configuration.apiBaseURL = [] { return APIConfigurationController::shared().apiURL(); };
    NetworkClient::configureShared(std::move(configuration));
}

void SessionWiring::fillSeams(AppDelegate::Seams& seams)
{
    // Nullopt while signed out; otherwise the identifier's raw string.
    seams.signedInUserIdentifier = []() -> std::optional<QString> {
        const auto& user = UserController::shared().user();
        if (!user)
            return std::nullopt;
        return QString::fromStdString(user->user.identifier.rawValue);
    };
    seams.refreshSignedInUser = [] {
        UserController& users = UserController::shared();
        // Passes whatever user() currently holds, which may be empty.
        users.fetchUserProfile(NetworkClient::shared(), users.user());
    };
    seams.tokenExpiry = []() -> std::optional<QDateTime> {
        // No token payload, or a payload without an expiry, gives nullopt.
        const auto payload = UserController::shared().tokenPayload();
        return payload ? payload->expireDate : std::nullopt;
    };
    seams.signedInTitle = [] {
        const auto& user = UserController::shared().user();
        // Uses a non-empty full name, falls back to the email, and gives an empty string when
        // signed out. For example, full name "A B" gives "A B — <display name>", while an empty
        // name and an empty email give just the display name.
        const QString name = user && user->user.fullName && !user->user.fullName->empty()
            ? QString::fromStdString(*user->user.fullName)
            : user ? QString::fromStdString(user->user.email)
                   : QString();
        return name.isEmpty()
            ? QApplication::applicationDisplayName()
            : name + QStringLiteral(" — ") + QApplication::applicationDisplayName();
    };
    // Each call creates a new window without a parent argument and hands it to the caller.
    seams.makeLoginWindow = []() -> QWidget* {
        LoginView::Environment environment;
        environment.webAppURL = [] { return APIConfigurationController::shared().webAppURL(); };
        environment.multiFactorHelpURL = [] {
            return AppConfiguration::supportArticleURL(
                QStringLiteral("access-and-security/two-factor-authentication"));
        };
        auto* window = new LoginWindow(
            UserController::shared(), NetworkClient::shared(), std::move(environment));
        // Only a non-empty MOXARY_LOGIN_HANDLE prefills the handle field; an unset or empty
        // variable leaves the field untouched.
        const QString handle = qEnvironmentVariable("MOXARY_LOGIN_HANDLE");
        if (!handle.isEmpty())
            window->loginView()->handleField()->setText(handle);
        return window;
    };
    seams.showSessionExpired = [] {
        MainWindowController* front
            = observedDelegate ? observedDelegate->activeMainWindowController() : nullptr;
        // The sheet appears over the active main window only, and at most once. A window that
        // already contains a TokenExpiredView gets no second sheet, and with no observed delegate
        // or no active window nothing is shown.
        if (!front || front->window()->findChild<TokenExpiredView*>())
            return;
        UserController& users = UserController::shared();
        auto* sheet = new Sheet(front->window());
        // The view is given the session length in minutes from the user controller.
        sheet->setContent(new TokenExpiredView(users, users.sessionDurationInMinutes()));
        sheet->present();
    };
    wireBarrelController();
    WindowServices& window = seams.windowServices;
    // The aliasing constructor points at the nested user field while holding the whole signed-in
    // record; the result is null when signed out.
    window.signedInUser = []() -> std::shared_ptr<const Quendle::User> {
        const auto& signedIn = UserController::shared().user();
        // Shares the signed-in record's lifetime.
        return signedIn ? std::shared_ptr<const Quendle::User>(signedIn, &signedIn->user) : nullptr;
    };
    window.organizations = [] { return OrganizationController::shared().organizations(); };
    window.isDetailed = [](const Quendle::Barrel& barrel) {
        return BarrelController::shared().isDetailed(barrel.identifier);
    };
    window.hasDeveloperAccess
        = [](const Quendle::Barrel& barrel) { return hasDeveloperAccess(barrel); };
    window.enabledExtensions
        = [](const Quendle::Barrel& barrel) { return enabledExtensions(barrel); };
    // True if the barrel has a non-empty colour list, otherwise if any non-null ancestor
    // styleguide has one. For example, a project with no colours under a styleguide with three
    // colours gives true.
    window.hasColors = [](const Quendle::Barrel& barrel) {
        const auto has
            = [](const Quendle::Barrel& from) { return from.colors && !from.colors->empty(); };
        if (has(barrel))
            return true;
        const auto ancestors = BarrelController::shared().ancestorStyleguides(barrel);
        return std::any_of(ancestors.cbegin(), ancestors.cend(),
            [&has](const auto& ancestor) { return ancestor && has(*ancestor); });
    };
    // The barrel commands of the main windows; the shared controller undoes a refused change.
    const auto barrelAction
        = [](BarrelController::Task (BarrelController::*start)(
                 const std::shared_ptr<Quendle::Barrel>&, BarrelController::Completion)) {
              // barrelAction turns a BarrelController member function into a window-service
              // command. The closure starts it on the shared controller and forwards the resulting
              // error to the completion, which may be empty.
              return [start](const std::shared_ptr<Quendle::Barrel>& barrel,
                         WindowServices::Completion completion) {
                  (BarrelController::shared().*start)(barrel,
                      [completion = std::move(completion)](const std::optional<Error>& error) {
                          if (completion)
                              completion(error);
                      });
              };
          };
    // Leave, archive, activate and pin share one signature. Unpin takes an extra argument, so it
    // is wired by hand below.
    window.leaveBarrel = barrelAction(&BarrelController::leaveBarrel);
    window.archiveBarrel = barrelAction(&BarrelController::archiveBarrel);
    window.activateBarrel = barrelAction(&BarrelController::activateBarrel);
    window.pinBarrel = barrelAction(&BarrelController::pinBarrel);
    window.unpinBarrel = [](const std::shared_ptr<Quendle::Barrel>& barrel,
                             WindowServices::Completion completion) {
        BarrelController::shared().unpinBarrel(barrel, true,
            [completion = std::move(completion)](const std::optional<Error>& error) {
                if (completion)
                    completion(error);
            });
    };
    window.makeScreenWindow = screenWindowMaker();
    window.loadProjectDetails = [](const QString& identifier, QObject* context, std::function<void(bool)> done) {
        BarrelController& barrels = BarrelController::shared();
        const auto project = barrels.loadedProject(identifier);
        // Only a project the controller has already loaded can be fetched; otherwise done(false)
        // is called at once, synchronously.
        if (!project) {
            done(false);
            return;
        }
        // If the context object is destroyed during the fetch, done is skipped but errors are
        // still logged. A null context means done is never called.
        QPointer<QObject> guard = context;
        barrels.fetchBarrel(project, nullptr, false,
            [guard, done = std::move(done)](const std::optional<Error>& error) {
                if (error)
                    Logger::log(Logger::Level::error, QStringLiteral("Fetching the project of a screen link failed"), *error);
                if (guard)
                    done(!error);
            });
    };
    window.makeWorkspace = WorkspaceWiring::workspaceMaker();
    // The preferences provider and the route opener both resolve observedDelegate when called, so
    // they give null or do nothing without a live delegate.
    window.makeProjectPage = projectPageMaker(
        []() -> PreferencesController* { return observedDelegate ? &observedDelegate->preferences() : nullptr; },
        [](const std::shared_ptr<Route>& route) {
            if (auto* front = observedDelegate ? observedDelegate->activeMainWindowController() : nullptr)
                front->orderRoute(route, false);
        });
    window.pinStatus = [](const Quendle::Barrel& barrel) {
        return BarrelController::shared().pinStatus(barrel);
    };
    // Works in two steps: the code is exchanged for a token, then the token signs the user in.
    seams.redeemLoginCode = [](const QString& code) {
        UserController& users = UserController::shared();
        users.grantToken(NetworkClient::shared(), code,
            [&users](std::optional<QString> token, std::optional<Error> error) {
                if (error || !token) {
                    // A reply with neither an error nor a token is reported as the client's object
                    // error. It is logged and shown in a dialog without a parent window.
                    const Error shown = error
                        ? *error
                        : NetworkClient::clientError(NetworkClient::ClientError::object);
                    Logger::log(Logger::Level::error, QStringLiteral("Fetching user token failed"),
                        shown.description());
                    Dialogs::shared().showError(nullptr, shown);
                    return;
                }
                users.loginWithToken(NetworkClient::shared(), {}, *token,
                    [](std::shared_ptr<Quendle::SignedInUser>, std::optional<Error> failed) {
                        // A failed sign-in is only shown, not logged.
                        if (failed)
                            Dialogs::shared().showError(nullptr, *failed);
                    });
            });
    };
}

void SessionWiring::observe(AppDelegate& delegate)
{
    // Only one delegate is kept; a second call replaces the first.
    observedDelegate = &delegate;
    // After each analytics identification, the support chat receives the bundle info and the build
    // configuration.
    Tracker::setAfterIdentify([] {
        UserController::shared().updateIntercomAttributes(NetworkClient::shared(),
            AppInfo::bundleInfo(), ApplicationIdentity::buildConfiguration());
    });
    // Registered with the delegate as context. The returned token is kept for the removal on
    // destruction below.
    const auto token = NotificationCenter::defaultCenter().addObserver(
        QLatin1String(UserController::authenticationDidChangeNotification), nullptr, &delegate,
        [&delegate](const Notification& notification) {
            // The delegate handles the change first, then the user is identified; if no user is
            // held by then, reportToSupportChat does nothing.
            delegate.authenticationDidChange(notification.userInfo);
            reportToSupportChat(true);
        });
    // A session restored at start: reported once the launch has shown its main window.
    QTimer::singleShot(0, &delegate, [] { reportToSupportChat(true); });
    QObject::connect(
        qApp, &QGuiApplication::applicationStateChanged, &delegate, [](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                reportToSupportChat(false);
        });
    // The connection has no separate context; it fires while the delegate is destroyed and uses
    // the token captured by value.
    QObject::connect(&delegate, &QObject::destroyed,
        [token] { NotificationCenter::defaultCenter().removeObserver(token); });
}

} // namespace Moxary
