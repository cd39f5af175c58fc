#pragma once

#include "ExternalRequestTarget.h"
#include "ReachabilityGate.h"
#include "RecentBarrelsMenu.h"
#include "SessionTimer.h"
#include "WindowServices.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace Moxary {

class ExternalRequestHandler;
class MainMenuController;
class MainWindowController;
class PreferencesController;
class UserDefaults;

// The composition root of the running application: registers the preference defaults, launches
// in a fixed order, shows the login window or the main windows for the signed-in user, takes
// requests from outside (command-line links and files, handed over by later launches too) and
// saves what the next launch restores. Steps that belong to later parts of the application are
// seams, filled in `main` as those parts arrive.
class AppDelegate : public QObject, public ExternalRequestTarget
{
    Q_OBJECT
public:
    struct Seams
    {
        // Launch steps, in the order they run.
        std::function<void()> startCrashReporting;
        std::function<void()> startLogging;
        std::function<void()> startReachability;
        std::function<void()> sendLaunchEvent;
        std::function<void()> startNetworkTime;
        std::function<void()> fetchConfiguration;
        std::function<void()> installPlugins;
        std::function<void()> refreshSignedInUser;
        std::function<void()> prepareDatabase;
        std::function<void()> startExperiments;
        std::function<void()> startOnboarding;
        // The signed-in user's identifier, none when nobody is signed in.
        std::function<std::optional<QString>()> signedInUserIdentifier;
        // The login window (a plain stand-in when none is given).
        std::function<QWidget*()> makeLoginWindow;
        // Redeems the one-time code of a browser sign-in handed back through an app link.
        std::function<void(const QString& code)> redeemLoginCode;
        // The main window's title for the signed-in user.
        std::function<QString()> signedInTitle;
        // When the signed-in user's token expires, if it does.
        std::function<std::optional<QDateTime>()> tokenExpiry;
        // Shows the expired-session sheet on the active main window.
        std::function<void()> showSessionExpired;
        // The loaded projects or styleguides for the recent-items menu; none while not loaded.
        std::function<std::optional<QList<RecentBarrelsMenu::LoadedBarrel>>(bool styleguides)>
            loadedBarrels;
        // Empties the barrel and organization controllers when the network comes back.
        std::function<void()> resetControllers;
        // The menus' sign-out command.
        std::function<void()> requestLogout;
        // What every main window's commands ask of the controllers and the later areas.
        WindowServices windowServices;
    };

    AppDelegate(UserDefaults& defaults, Seams seams, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Registers the "UserDefaults" resource as the defaults of the store.
    void registerDefaults();
    // Runs the launch steps, shows the first window, then handles the command-line arguments.
    void finishLaunching(const QStringList& arguments, const QString& workingDirectory);
    // The windows for a signed-in user, or the login window for nobody.
    void showWindows(const std::optional<QString>& userIdentifier);
    // A sign-in or sign-out was announced: the windows for whoever is signed in now, and the
    // sentence of a forced sign-out ("expireMessage") in an alert over the login window.
    void authenticationDidChange(const QVariantHash& userInfo);
    // Saves the route on screen and the signed-in user for the next launch.
    void willTerminate();
    // A click on one of the application's desktop notifications: its route, shown in the active
    // main window when there is one (no window is made for it).
    void notificationActivated(const QVariantMap& userInfo);
    // A report of the network's reachability.
    void reachabilityStatusDidChange(ReachabilityGate::Status status);
    // Arms the session timer for the token's expiry (re-armed when `restart`, else kept).
    void updateSessionTimer(bool restart);
    // Sets the application's look from the appearance preference (done at launch and whenever the
    // preference changes).
    void applyAppearance();
    SessionTimer& sessionTimer() { return m_sessionTimer; }

    static inline const QString reachabilityDidRestoreNotification
        = QStringLiteral("AppDelegateReachabilityDidRestoreNotification");

    MainWindowController* activeMainWindowController() const;
    // A second main window on the place the active one shows, without a way back.
    MainWindowController* newMainWindow();
    QList<MainWindowController*> mainWindowControllers() const;
    QWidget* loginWindow() const { return m_loginWindow; }
    ExternalRequestHandler& requests() { return *m_requests; }
    PreferencesController& preferences() { return *m_preferences; }
    // The application-wide commands every main window's menus show.
    MainMenuController& mainMenu() { return *m_mainMenu; }
    // The update feed: the configuration's address, else the build's. Without one nobody asks.
    bool mayCheckForUpdates() const;
    std::optional<QString> feedURLString() const;
    // The names of the launch steps run so far, in order (for diagnostics and tests).
    QStringList launchSteps() const { return m_launchSteps; }

    // ExternalRequestTarget
    bool isSignedIn() const override;
    Sheet attachedSheet() const override;
    void dismissSheet() override;
    void openRoute(const std::shared_ptr<Route>& route) override;
    void redeemLoginCode(const QString& code) override;
    void addToSlack(const QString& code, const QString& state) override;
    void exportFromXDPlugin(const QString& path) override;
    bool openSketchDirectiveFile(const QString& path) override;
    void openPhotoshopDump(const QString& path) override;
    void checkForUpdates() override;
    void installPhotoshopPlugin() override;

private:
    MainWindowController* makeMainWindowController();
    void startNetworkReachability();
    void run(const char* name, const std::function<void()>& step);

    UserDefaults& m_defaults;
    Seams m_seams;
    std::unique_ptr<PreferencesController> m_preferences;
    std::unique_ptr<ExternalRequestHandler> m_requests;
    std::unique_ptr<MainMenuController> m_mainMenu;
    QList<QPointer<MainWindowController>> m_mainWindowControllers;
    QPointer<QWidget> m_loginWindow;
    QStringList m_launchSteps;
    ReachabilityGate m_reachability;
    SessionTimer m_sessionTimer;
};

} // namespace Moxary
