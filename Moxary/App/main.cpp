/*
 * Starts the desktop application. A version request is answered before any Qt setup. If another
 * instance is already running, the arguments are handed to it and this process exits. Otherwise
 * the shared services are installed, the application delegate is built with the session seams, and
 * hand-overs, desktop notifications and quitting are wired to it before the event loop runs. After
 * the loop, the process waits for the global thread pool to finish before returning.
 */
#include <Moxary/App/AppDelegate.h>
#include <Moxary/App/AppInfo.h>
#include <Moxary/App/AppServices.h>
#include <Moxary/App/DesktopNotifications.h>
#include <Moxary/App/ExternalRequestHandler.h>
#include <Moxary/App/PushWiring.h>
#include <Moxary/App/SessionWiring.h>
#include <Moxary/App/SingleInstance.h>
#include <Moxary/App/UserDefaults.h>

#include <Moxary/Foundation/CryptoLifetime.h>

#include <QApplication>
#include <QThreadPool>
#include <QDir>
#include <QLoggingCategory>
#include <QTextStream>

Q_LOGGING_CATEGORY(lcMain, "moxary.app.launch")

int main(int argc, char* argv[])
{
    Moxary::keepCryptoUntilExit();
    // The arguments are read from raw argv, skipping the program name, so that --version can be
    // answered without constructing the application object.
    const QStringList rawArguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();
    // A --version anywhere in the arguments prints the name and version, then exits with status 0.
    if (rawArguments.contains(QStringLiteral("--version"))) {
        QTextStream(stdout) << Moxary::AppInfo::name() << ' ' << Moxary::AppInfo::version() << '\n';
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(Moxary::AppInfo::name());
    QApplication::setApplicationDisplayName(Moxary::AppInfo::name());
    QApplication::setApplicationVersion(Moxary::AppInfo::version());
    // Desktop environments use the desktop file name to match the window to its launcher entry.
    QApplication::setDesktopFileName(QStringLiteral("moxary"));

    // Qt's own options were taken out of argv by QApplication.
    const QStringList arguments = QApplication::arguments().mid(1);
    // The working directory travels with the arguments, so whichever instance handles them knows
    // where the launch came from.
    const QString workingDirectory = QDir::currentPath();

    Moxary::SingleInstance instance;
    // When the arguments go to the running instance, this process ends here; that instance
    // receives them through argumentsReceived.
    if (instance.start(arguments, workingDirectory) == Moxary::SingleInstance::Role::handedOver)
        return 0;

    // Services and network setup only happen in the instance that continues, after the
    // single-instance check.
    Moxary::AppServices::install(&app);
    Moxary::SessionWiring::configureNetwork();

    Moxary::AppDelegate::Seams seams;
    // The seams are filled before the delegate is built because the delegate takes them by move;
    // the observers that follow need the delegate itself.
    Moxary::SessionWiring::fillSeams(seams);
    Moxary::AppDelegate delegate(Moxary::UserDefaults::standard(), std::move(seams));
    Moxary::SessionWiring::observe(delegate);
    Moxary::PushWiring::install(delegate);
    // The delegate is the connection's context, so the lambda's reference to it is never used
    // after the delegate is destroyed.
    QObject::connect(&instance, &Moxary::SingleInstance::argumentsReceived, &delegate,
        [&delegate](const QStringList& handed, const QString& folder) {
            qCInfo(lcMain) << "A later launch handed over" << handed.size() << "argument(s)";
            delegate.requests().handleArguments(handed, folder);
        });
    Moxary::DesktopNotifications notifications;
    QObject::connect(&notifications, &Moxary::DesktopNotifications::activated, &delegate,
        &Moxary::AppDelegate::notificationActivated);
    // Delivery starts only after activation is connected, so clicks on these notifications reach
    // the delegate.
    Moxary::PushWiring::deliverDesktopNotifications(notifications);
    QObject::connect(
        &app, &QCoreApplication::aboutToQuit, &delegate, &Moxary::AppDelegate::willTerminate);
    // Launching finishes only after every connection is in place, so requests and notifications
    // from this first launch find their handlers.
    delegate.finishLaunching(arguments, workingDirectory);
    const int status = QApplication::exec();
    // Background work (decoding, writing caches, logging) ends before the statics it touches go.
    QThreadPool::globalInstance()->waitForDone();
    return status;
}
