/*
 * Connects the shared Pusher controller to the app. It builds the controller's configuration from
 * app settings, the signed-in user and stored preferences, then connects on sign-in, disconnects
 * on sign-out, and reports when the first project lists have arrived. The functions share a small
 * amount of file-level state: the delegate passed to install, the banner pointer and the flag that
 * waits for the first lists. install must run first; until it does, socketIdentifier returns none
 * and the banner callback shows nothing. The connectivity banner is inserted at the top of the
 * vertical layout that holds the navigation view.
 */
#include "PushWiring.h"

#include "AppConfiguration.h"
#include "AppDelegate.h"
#include "DesktopNotifications.h"
#include "MainWindowController.h"
#include "NavigationController.h"
#include "UserDefaults.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Push/PushEnvironment.h>
#include <Moxary/Controllers/Push/PusherController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Kit/BannerViewController.h>

#include <Quendle/SignedInUser.h>

#include <QDesktopServices>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace Moxary {

const QString PushWiring::bannerMessage
    = QStringLiteral("Real-time updates are disabled due to a connectivity issue.");

namespace {

// Set by install and cleared again when that delegate is destroyed.
AppDelegate* wiredDelegate = nullptr;
// The QPointer clears itself when the banner is destroyed, for example together with its window.
QPointer<BannerViewController> banner;
// The first barrel lists after a sign-in end the wait of the channel subscriptions.
bool awaitingFirstLists = false;

std::optional<std::string> signedInUserIdentifier()
{
    const auto& user = UserController::shared().user();
    if (!user)
        return std::nullopt;
    return user->user.identifier.rawValue;
}

PusherController::Configuration configuration()
{
    PusherController::Configuration configuration;
    configuration.client.key = AppConfiguration::pusherAppKey();
    configuration.client.host = AppConfiguration::pushHost();
    configuration.client.port = AppConfiguration::pushPort();
    configuration.client.useTLS = AppConfiguration::pushUsesTLS();
    // The URL and the token are read again on every authorisation, so changes to the session or
    // the API configuration are picked up. The token is none when there is no user or no token.
    configuration.authorizer.batchURL = [] { return APIConfigurationController::shared().pusherBatchAuthenticationURL(); };
    configuration.authorizer.token = []() -> std::optional<QString> {
        const auto& user = UserController::shared().user();
        if (!user || !user->token)
            return std::nullopt;
        return QString::fromStdString(*user->token);
    };
    configuration.authorizer.mapError = [](const auto& body, const auto& response, const auto& failure) {
        return NetworkClient::shared().mapError(body, response, failure);
    };
    configuration.signedInUserIdentifier = signedInUserIdentifier;
    // The banner may show only until the user has dismissed it once, because rememberDismissal
    // stores true under the same key.
    configuration.banner.mayShow = [] { return !UserDefaults::standard().value(QLatin1String(PushWiring::bannerHintKey)).toBool(false); };
    configuration.banner.show = [] {
        // The banner goes to the active main window. Its dismiss button is routed back to the
        // Pusher controller.
        if (MainWindowController* window = wiredDelegate ? wiredDelegate->activeMainWindowController() : nullptr)
            PushWiring::showConnectivityBanner(*window, [] { PusherController::shared().dismissConnectivityBanner(); });
    };
    configuration.banner.hide = PushWiring::hideConnectivityBanner;
    configuration.banner.rememberDismissal = [] { UserDefaults::standard().setValue(QLatin1String(PushWiring::bannerHintKey), true); };
    return configuration;
}

void followSession()
{
    auto& push = PusherController::shared();
    if (signedInUserIdentifier()) {
        // When the project lists are already loaded there is nothing to wait for, so initial
        // loading is reported at once unless the initial connection has already completed.
        // Otherwise the lists observer in install reports it.
        awaitingFirstLists = !BarrelController::shared().allProjects().has_value();
        push.connect();
        if (!awaitingFirstLists && !push.isInitialConnectionCompleted())
            push.initialLoadingDidFinish();
    } else {
        // Signing out drops any pending wait, so a list that arrives late does not report initial
        // loading.
        awaitingFirstLists = false;
        push.disconnect();
    }
}

} // namespace

void PushWiring::hideConnectivityBanner()
{
    if (banner)
        banner->deleteLater();
    banner.clear();
}

void PushWiring::showConnectivityBanner(MainWindowController& window, std::function<void()> dismissed)
{
    // Only one banner exists at a time.
    if (banner)
        return;
    QWidget* navigation = window.navigationController()->view();
    auto* layout = navigation->parentWidget() ? qobject_cast<QVBoxLayout*>(navigation->parentWidget()->layout()) : nullptr;
    // Without a QVBoxLayout on the navigation view's parent, nothing is shown and the pointer
    // stays null, so a later call can try again.
    if (!layout)
        return;
    // Parented to the window controller, so the banner goes away with the window and the QPointer
    // clears.
    banner = new BannerViewController(BannerViewController::Kind::critical, bannerMessage, QStringLiteral("Learn more"), &window);
    banner->view()->setObjectName(QStringLiteral("connectivityBanner"));
    QObject::connect(banner, &BannerViewController::buttonClicked, banner,
        [] { QDesktopServices::openUrl(AppConfiguration::fixingConnectivityIssuesURL()); });
    QObject::connect(banner, &BannerViewController::dismissButtonClicked, banner,
        [dismissed = std::move(dismissed)] {
            if (dismissed)
                dismissed();
        });
    // Index 0 places the banner above the navigation view.
    layout->insertWidget(0, banner->view());
}

std::optional<QString> PushWiring::socketIdentifier()
{
    // Before install, or after the delegate has been destroyed, there is no socket identifier.
    if (!wiredDelegate)
        return std::nullopt;
    return PusherController::shared().socketIdentifier();
}

void PushWiring::deliverDesktopNotifications(DesktopNotifications& notifications)
{
    // Replaces any earlier target. The QPointer drops deliveries that arrive after the
    // DesktopNotifications object is gone.
    PushEnvironment::shared().deliverDesktopNotification
        = [target = QPointer<DesktopNotifications>(&notifications)](
              const QString& title, const QString& body, const QVariantMap& userInfo) {
              if (target)
                  target->deliver(title, body, userInfo);
          };
}

void PushWiring::install(AppDelegate& delegate)
{
    wiredDelegate = &delegate;
    PusherController::configureShared(configuration);
    auto& center = NotificationCenter::defaultCenter();
    const auto authentication = center.addObserver(QLatin1String(UserController::authenticationDidChangeNotification),
        nullptr, &delegate, [](const Notification&) { followSession(); });
    const auto lists = center.addObserver(BarrelController::projectsDidChangeNotification, nullptr, &delegate,
        [](const Notification&) {
            // Only the first non-empty project lists after a sign-in that started with nothing
            // loaded end the wait. Later list changes are ignored.
            if (!awaitingFirstLists || !BarrelController::shared().allProjects())
                return;
            awaitingFirstLists = false;
            PusherController::shared().initialLoadingDidFinish();
        });
    // A session restored at launch connects once the launch has run.
    QTimer::singleShot(0, &delegate, [] {
        if (signedInUserIdentifier())
            followSession();
    });
    // The connection has no context object, so the lambda still runs on destruction. It removes
    // both observers and clears the delegate so the banner and socket callbacks stop using it.
    QObject::connect(&delegate, &QObject::destroyed, [authentication, lists] {
        NotificationCenter::defaultCenter().removeObserver(authentication);
        NotificationCenter::defaultCenter().removeObserver(lists);
        wiredDelegate = nullptr;
    });
}

} // namespace Moxary
