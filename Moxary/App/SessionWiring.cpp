#include "SessionWiring.h"

#include <Moxary/App/AppInfo.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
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
#include <Quendle/SignedInUser.h>

#include <QApplication>
#include <QPointer>

namespace Moxary {

namespace {

// The delegate whose windows the session's sheets go over.
QPointer<AppDelegate> observedDelegate;
// Whether the support chat has the signed-in user's versions from this run.
bool supportAttributesSent = false;

// The support chat hears of the versions once per signed-in user and run, and of a working session
// at most once a day (the controller keeps the day).
void reportToSupportChat()
{
    UserController& users = UserController::shared();
    if (!users.user())
        return;
    if (!supportAttributesSent) {
        supportAttributesSent = true;
        users.updateIntercomAttributes(NetworkClient::shared(), AppInfo::bundleInfo(),
            ApplicationIdentity::buildConfiguration());
    }
    users.startIntercomSession(NetworkClient::shared());
}

} // namespace

void SessionWiring::configureNetwork()
{
    NetworkClient::Configuration configuration;
    configuration.session = std::make_shared<UserSessionContext>(UserController::shared());
    configuration.apiBaseURL = [] { return APIConfigurationController::shared().apiURL(); };
    NetworkClient::configureShared(std::move(configuration));
}

void SessionWiring::fillSeams(AppDelegate::Seams& seams)
{
    seams.signedInUserIdentifier = []() -> std::optional<QString> {
        const auto& user = UserController::shared().user();
        if (!user)
            return std::nullopt;
        return QString::fromStdString(user->user.identifier.rawValue);
    };
    seams.refreshSignedInUser = [] {
        UserController& users = UserController::shared();
        users.fetchUserProfile(NetworkClient::shared(), users.user());
    };
    seams.tokenExpiry = []() -> std::optional<QDateTime> {
        const auto payload = UserController::shared().tokenPayload();
        return payload ? payload->expireDate : std::nullopt;
    };
    seams.signedInTitle = [] {
        const auto& user = UserController::shared().user();
        const QString name = user && user->user.fullName && !user->user.fullName->empty()
            ? QString::fromStdString(*user->user.fullName)
            : user ? QString::fromStdString(user->user.email)
                   : QString();
        return name.isEmpty()
            ? QApplication::applicationDisplayName()
            : name + QStringLiteral(" — ") + QApplication::applicationDisplayName();
    };
    seams.makeLoginWindow = []() -> QWidget* {
        LoginView::Environment environment;
        environment.webAppURL = [] { return APIConfigurationController::shared().webAppURL(); };
        auto* window = new LoginWindow(
            UserController::shared(), NetworkClient::shared(), std::move(environment));
        const QString handle = qEnvironmentVariable("MOXARY_LOGIN_HANDLE");
        if (!handle.isEmpty())
            window->loginView()->handleField()->setText(handle);
        return window;
    };
    seams.showSessionExpired = [] {
        MainWindowController* front
            = observedDelegate ? observedDelegate->activeMainWindowController() : nullptr;
        if (!front || front->window()->findChild<TokenExpiredView*>())
            return;
        UserController& users = UserController::shared();
        auto* sheet = new Sheet(front->window());
        sheet->setContent(new TokenExpiredView(users, users.sessionDurationInMinutes()));
        sheet->present();
    };
    seams.redeemLoginCode = [](const QString& code) {
        UserController& users = UserController::shared();
        users.grantToken(NetworkClient::shared(), code,
            [&users](std::optional<QString> token, std::optional<Error> error) {
                if (error || !token) {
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
                        if (failed)
                            Dialogs::shared().showError(nullptr, *failed);
                    });
            });
    };
}

void SessionWiring::observe(AppDelegate& delegate)
{
    observedDelegate = &delegate;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        QLatin1String(UserController::authenticationDidChangeNotification), nullptr, &delegate,
        [&delegate](const Notification& notification) {
            delegate.authenticationDidChange(notification.userInfo);
            supportAttributesSent = false;
            reportToSupportChat();
        });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &delegate,
        [](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                reportToSupportChat();
        });
    QObject::connect(&delegate, &QObject::destroyed,
        [token] { NotificationCenter::defaultCenter().removeObserver(token); });
}

} // namespace Moxary
