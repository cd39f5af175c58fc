#include <Moxary/App/AppConfiguration.h>
#include <Moxary/App/AppDelegate.h>
#include <Moxary/App/AppInfo.h>
#include <Moxary/App/DesktopNotifications.h>
#include <Moxary/App/ExternalRequestHandler.h>
#include <Moxary/App/SingleInstance.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Foundation/Routing/Route.h>

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTextStream>

Q_LOGGING_CATEGORY(lcMain, "moxary.app.launch")

int main(int argc, char* argv[])
{
    const QStringList rawArguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();
    if (rawArguments.contains(QStringLiteral("--version"))) {
        QTextStream(stdout) << Moxary::AppInfo::name() << ' ' << Moxary::AppInfo::version() << '\n';
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(Moxary::AppInfo::name());
    QApplication::setApplicationDisplayName(Moxary::AppInfo::name());
    QApplication::setApplicationVersion(Moxary::AppInfo::version());
    QApplication::setDesktopFileName(QStringLiteral("moxary"));

    // Qt's own options were taken out of argv by QApplication.
    const QStringList arguments = QApplication::arguments().mid(1);
    const QString workingDirectory = QDir::currentPath();

    Moxary::SingleInstance instance;
    if (instance.start(arguments, workingDirectory) == Moxary::SingleInstance::Role::handedOver)
        return 0;

    // Links are written for, and read from, the web application the configuration names: the
    // server-delivered address once fetched, the build's until then.
    Moxary::APIConfigurationController::Settings configuration;
    configuration.defaults = [] {
        Moxary::APIConfigurationController::Defaults defaults;
        defaults.api = Moxary::AppConfiguration::apiURL();
        defaults.pusherBatchAuthentication = Moxary::AppConfiguration::pusherBatchAuthenticationURL();
        defaults.image = Moxary::AppConfiguration::imageURL();
        defaults.cdn = Moxary::AppConfiguration::cdnURL();
        defaults.extensions = Moxary::AppConfiguration::extensionsURL();
        defaults.vistra = Moxary::AppConfiguration::vistraURL();
        defaults.s3Accelerate = Moxary::AppConfiguration::s3AccelerateURL();
        defaults.webApp = Moxary::AppConfiguration::webAppURL();
        defaults.update = Moxary::AppConfiguration::updateFeedURL();
        defaults.onboardingVideos = Moxary::AppConfiguration::defaultOnboardingVideos();
        return defaults;
    };
    Moxary::APIConfigurationController::configureShared(std::move(configuration));
    const auto webAppURL = [] { return Moxary::APIConfigurationController::shared().webAppURL(); };
    Moxary::AppConfiguration::setWebAppURLProvider(webAppURL);
    Moxary::Route::setWebAppURLProvider(webAppURL);

    Moxary::AppDelegate delegate(Moxary::UserDefaults::standard(), {});
    QObject::connect(&instance, &Moxary::SingleInstance::argumentsReceived, &delegate,
        [&delegate](const QStringList& handed, const QString& folder) {
            qCInfo(lcMain) << "A later launch handed over" << handed.size() << "argument(s)";
            delegate.requests().handleArguments(handed, folder);
        });
    Moxary::DesktopNotifications notifications;
    QObject::connect(&notifications, &Moxary::DesktopNotifications::activated, &delegate,
        &Moxary::AppDelegate::notificationActivated);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &Moxary::AppDelegate::willTerminate);
    delegate.finishLaunching(arguments, workingDirectory);
    return QApplication::exec();
}
