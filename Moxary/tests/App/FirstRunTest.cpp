// A newcomer's first run, as scripts/run.sh makes it: the stand-in program with the demo
// workspace on a free loopback port, the shell pointed at it through its settings, the login
// window with the demo handle filled in. Signing in through that window brings up the main window
// for the demo user; a grab of it is kept beside the test program for people to look at.
#include <Moxary/App/AppDelegate.h>
#include <Moxary/App/AppServices.h>
#include <Moxary/App/ExternalRequestHandler.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/SessionWiring.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Onboarding/LoginWindow.h>
#include <Moxary/Onboarding/TokenExpiredView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Window.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/Views/Text/SecureFocusTextField.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Quendle/SignedInUser.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Stands in for the desktop's browser: keeps the pages the application opens.
class PageRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> pages;
public Q_SLOTS:
    void open(const QUrl& url) { pages.append(url); }
};

// The number of distinct colours of an image, up to `enough`.
int distinctColours(const QImage& image, int enough)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            seen.insert(image.pixel(x, y));
            if (seen.size() >= enough)
                return enough;
        }
    }
    return int(seen.size());
}

} // namespace

TEST(FirstRunTest, SignsInWithTheDemoAccountThroughTheLoginWindow)
{
    QProcess standin;
    standin.start(QStringLiteral(MOXARY_STANDIN_PROGRAM),
        { QStringLiteral("--seed"), QStringLiteral(MOXARY_DEMO_SEED) });
    ASSERT_TRUE(standin.waitForStarted(10000));
    // Stopped however the test ends.
    const std::unique_ptr<QProcess, void (*)(QProcess*)> stopStandin(&standin, [](QProcess* p) {
        p->kill();
        p->waitForFinished(5000);
    });
    QByteArray firstLine;
    ASSERT_TRUE(Testing::waitUntil([&] {
        standin.waitForReadyRead(50);
        firstLine += standin.readAllStandardOutput();
        return firstLine.contains('\n') || standin.state() == QProcess::NotRunning;
    }));
    bool portRead = false;
    const int port = firstLine.left(firstLine.indexOf('\n')).trimmed().toInt(&portRead);
    ASSERT_TRUE(portRead && port > 0) << firstLine.toStdString();
    const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(port);

    // What scripts/run.sh sets for the program.
    qputenv("MOXARY_API_URL", origin + "/api");
    qputenv("MOXARY_WEB_APP_URL", origin);
    qputenv("MOXARY_LOGIN_HANDLE", "ada");
    auto secrets = std::make_shared<Testing::MemorySecretStore>();
    KeychainController::setStore(secrets);
    Testing::RecordingDialogs dialogs;

    AppServices::install(qApp);
    SessionWiring::configureNetwork();
    AppDelegate::Seams seams;
    SessionWiring::fillSeams(seams);
    auto delegate = std::make_unique<AppDelegate>(UserDefaults::standard(), std::move(seams));
    SessionWiring::observe(*delegate);
    delegate->finishLaunching({}, QDir::currentPath());

    auto* login = qobject_cast<LoginWindow*>(delegate->loginWindow());
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(login->size(), QSize(380, 520));
    LoginView* view = login->loginView();
    EXPECT_EQ(view->handleField()->text(), QStringLiteral("ada"));

    const QString artefacts = QDir::current().filePath(QStringLiteral("first-run"));
    QDir().mkpath(artefacts);
    const QImage loginGrab = login->grab().toImage();
    EXPECT_TRUE(loginGrab.save(artefacts + QStringLiteral("/login-window.png")));
    EXPECT_GE(distinctColours(loginGrab, 8), 8) << "the login window's grab is blank";

    QTest::keyClicks(view->passwordField(), QStringLiteral("demo-password"));
    QTest::mouseClick(view->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(Testing::waitUntil([&] { return delegate->activeMainWindowController(); }))
        << (dialogs.shown.empty() ? std::string("no alert")
                                  : dialogs.shown.back().alert.informativeText.toStdString());
    Testing::drainEvents();

    const auto& user = UserController::shared().user();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->user.username, std::optional<std::string>("ada"));
    // The new session is reported to the support chat as the main window comes.
    EXPECT_TRUE(UserController::shared().createSessionDate);
    Window* main = delegate->activeMainWindowController()->window();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowTitle().contains(QStringLiteral("Ada Lindqvist")))
        << main->windowTitle().toStdString();
    EXPECT_FALSE(delegate->loginWindow() && delegate->loginWindow()->isVisible());
    EXPECT_TRUE(dialogs.shown.empty());

    const QImage grab = main->grab().toImage();
    EXPECT_TRUE(grab.save(artefacts + QStringLiteral("/main-window.png")));
    EXPECT_GE(distinctColours(grab, 8), 8) << "the main window's grab is blank";

    // The session's time runs out: the sheet over the main window signs out to the login window.
    Q_EMIT delegate->sessionTimer().expired();
    auto* expired = main->findChild<TokenExpiredView*>();
    ASSERT_TRUE(expired);
    Q_EMIT delegate->sessionTimer().expired();
    EXPECT_EQ(main->findChildren<TokenExpiredView*>().size(), 1);
    QTest::mouseClick(expired->loginButton(), Qt::LeftButton);
    EXPECT_FALSE(UserController::shared().user());
    ASSERT_TRUE(Testing::waitUntil([&] {
        return delegate->loginWindow() && delegate->loginWindow()->isVisible()
            && !delegate->activeMainWindowController();
    }));
    // Signed out by the user: no message.
    EXPECT_TRUE(dialogs.shown.empty());

    // Again through the browser with single sign-on: the stand-in's sign-in page sends the browser
    // back to the application with the one-time code of the sign-in.
    PageRecorder browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    auto* again = qobject_cast<LoginWindow*>(delegate->loginWindow());
    ASSERT_TRUE(again);
    QTest::mouseClick(again->loginView()->ssoButton(), Qt::LeftButton);
    ASSERT_TRUE(Testing::waitUntil([&] { return !browser.pages.isEmpty(); }));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    const QUrl ssoPage = browser.pages.front();
    EXPECT_EQ(ssoPage.toString(QUrl::RemoveQuery), QString::fromLatin1(origin + "/login/sso"));

    QNetworkAccessManager network;
    QNetworkRequest post(ssoPage);
    post.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    post.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = network.post(post, "handle=ben&password=demo-password");
    ASSERT_TRUE(Testing::waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 303);
    const QString appLink = QString::fromUtf8(reply->rawHeader("Location"));
    reply->deleteLater();
    ASSERT_TRUE(appLink.startsWith(QStringLiteral("mxr://redeem-token?code=")))
        << appLink.toStdString();

    delegate->requests().handleArguments({ appLink }, QDir::currentPath());
    ASSERT_TRUE(Testing::waitUntil([&] { return delegate->activeMainWindowController(); }))
        << (dialogs.shown.empty() ? std::string("no alert")
                                  : dialogs.shown.back().alert.informativeText.toStdString());
    ASSERT_TRUE(UserController::shared().user());
    EXPECT_EQ(UserController::shared().user()->user.username, std::optional<std::string>("ben"));
    EXPECT_TRUE(delegate->activeMainWindowController()->window()->windowTitle().contains(
        QStringLiteral("Ben Okafor")));
    UserController::shared().logout(std::nullopt);
    Testing::drainEvents();
    delegate.reset();
    KeychainController::setStore(nullptr);
}

#include "FirstRunTest.moc"
