/*
 * Checks that ExternalRequestHandler turns command-line arguments and URLs into calls on an
 * ExternalRequestTarget. RecordingTarget records those calls as routes and as one event string per
 * action. The fixture installs a web-app URL provider in SetUp, so links on that host count as the
 * application's own, and clears it in TearDown. SingleInstance is tested across two processes of
 * this same binary: a child launch hands its arguments to the primary through a local socket, and
 * the primary passes them to a handler.
 */
#include <Moxary/App/ExternalRequestHandler.h>
#include <Moxary/App/ExternalRequestTarget.h>
#include <Moxary/App/SingleInstance.h>
#include <Moxary/Foundation/Routing/Route.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Moxary;
using D = Route::Destination;

namespace {

// Each action appends "verb arguments" to `events` and each route goes into `routes`. `signedIn`
// and `sheet` are public so tests can steer what the handler sees.
class RecordingTarget : public ExternalRequestTarget
{
public:
    bool isSignedIn() const override { return signedIn; }
    Sheet attachedSheet() const override { return sheet; }
    // Resets `sheet`, so a later request finds no sheet attached.
    void dismissSheet() override
    {
        sheet = Sheet::none;
        events << "dismiss";
    }
    void openRoute(const std::shared_ptr<Route>& route) override { routes.push_back(route); }
    void redeemLoginCode(const QString& code) override { events << "login " + code; }
    void addToSlack(const QString& code, const QString& state) override
    {
        events << "slack " + code + " " + state;
    }
    void exportFromXDPlugin(const QString& path) override { events << "xd " + path; }
    bool openSketchDirectiveFile(const QString& path) override
    {
        events << "sketch " + path;
        return true;
    }
    void openPhotoshopDump(const QString& path) override { events << "dump " + path; }
    void checkForUpdates() override { events << "update"; }
    void installPhotoshopPlugin() override { events << "photoshop"; }

    bool signedIn = true;
    Sheet sheet = Sheet::none;
    std::vector<std::shared_ptr<Route>> routes;
    QStringList events;
};

class ExternalRequestsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Route::setWebAppURLProvider(
            [] { return QUrl(QStringLiteral("https://web.example.test")); });
    }
    void TearDown() override { Route::setWebAppURLProvider({}); }

    RecordingTarget m_target;
    // Declared after m_target, so the target is constructed before the handler that is given it.
    ExternalRequestHandler m_handler { m_target };
};

} // namespace

TEST_F(ExternalRequestsTest, CommandLineLinksRouteToTheirPages)
{
    struct Case
    {
        const char* argument;
        std::optional<D> destination;
        const char* event = nullptr;
    };
    // Links count only with the application's scheme, or with https on the provider's host: a bare
    // host or another host yields nothing. A Slack code needs both code and state. A signed-in
    // target with no sheet ignores redeem-token. Directive and dump paths depend on their
    // extension, and relative ones are resolved against the working directory, so
    // "relative/dump.moxarydump" under "/work" becomes "/work/relative/dump.moxarydump".
    const Case cases[] = {
        { "mxr://screen?pid=p&sid=s", D::screen },
        { "mxr://dot?pid=p&did=d&flid=f", D::flowDot },
        { "https://web.example.test/project/p/flow/f?fgid=g", D::flowGroup },
        { "web.example.test/projects", std::nullopt },
        { "https://elsewhere.test/project/p", std::nullopt },
        { "mxr://redeem-slack-code?code=c&state=s", std::nullopt, "slack c s" },
        { "mxr://redeem-slack-code?code=c", std::nullopt },
        { "mxr://update", std::nullopt, "update" },
        { "mxr://export-xd?path=/tmp/a.xd", std::nullopt, "xd /tmp/a.xd" },
        // Actions come only from the application's own scheme.
        { "evil://export-xd?path=/etc/passwd", std::nullopt },
        { "https://export-xd?path=/etc/passwd", std::nullopt },
        { "mxr://redeem-token?code=c", std::nullopt },
        { "--some-option", std::nullopt },
        { "/tmp/directives.mxr", std::nullopt, "sketch /tmp/directives.mxr" },
        { "relative/dump.moxarydump", std::nullopt, "dump /work/relative/dump.moxarydump" },
        { "file:///tmp/x.mxr", std::nullopt, "sketch /tmp/x.mxr" },
        { "/tmp/other.txt", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        m_target.routes.clear();
        m_target.events.clear();
        // The second argument is the working directory used to resolve relative paths.
        m_handler.handleArguments({ QString::fromUtf8(c.argument) }, "/work");
        // An ASSERT failure here ends the whole test, not just this case.
        ASSERT_EQ(m_target.routes.size(), c.destination ? 1u : 0u);
        if (c.destination) {
            EXPECT_EQ(m_target.routes.front()->destination(), *c.destination);
            // Every route that comes from the command line is expected to be intrusive.
            EXPECT_TRUE(m_target.routes.front()->isIntrusive());
        }
        EXPECT_EQ(
            m_target.events, c.event ? QStringList { QString::fromUtf8(c.event) } : QStringList());
    }
}

TEST_F(ExternalRequestsTest, AppURIRoutesCarryTheirSource)
{
    m_handler.handleURL("mxr://projects");
    ASSERT_EQ(m_target.routes.size(), 1u);
    ASSERT_TRUE(m_target.routes.front()->userInfo);
    // std::any_cast throws if the stored value is not a QString.
    EXPECT_EQ(std::any_cast<QString>(m_target.routes.front()->userInfo->value(Route::sourceKey)),
        "App URI");
}

// While signed out, only the login code is acted on. A session-expired sheet blocks routes but
// still lets a login through. A sheet that holds input blocks everything and is not dismissed. A
// disposable sheet is dismissed, and then the route opens.
TEST_F(ExternalRequestsTest, SheetsAndTheSignedOutStateDecideWhatIsActedOn)
{
    m_target.signedIn = false;
    m_handler.handleArguments(
        { "mxr://projects", "mxr://redeem-token?code=abc", "/tmp/a.mxr" }, "/");
    EXPECT_TRUE(m_target.routes.empty());
    EXPECT_EQ(m_target.events, QStringList { "login abc" });

    m_target.signedIn = true;
    m_target.events.clear();
    m_target.sheet = ExternalRequestTarget::Sheet::sessionExpired;
    m_handler.handleURL("mxr://projects");
    m_handler.handleURL("mxr://redeem-token?code=x");
    EXPECT_TRUE(m_target.routes.empty());
    EXPECT_EQ(m_target.events, QStringList { "login x" });

    m_target.events.clear();
    m_target.sheet = ExternalRequestTarget::Sheet::holdsInput;
    m_handler.handleURL("mxr://projects");
    EXPECT_TRUE(m_target.routes.empty());
    EXPECT_TRUE(m_target.events.isEmpty());

    m_target.sheet = ExternalRequestTarget::Sheet::disposable;
    m_handler.handleURL("mxr://projects");
    EXPECT_EQ(m_target.events, QStringList { "dismiss" });
    EXPECT_EQ(m_target.routes.size(), 1u);
}

// The second launch runs as a child of this test program: the same binary, told by the
// environment to hand its arguments over instead of testing.
TEST(SingleInstanceChild, HandsItsArgumentsOver)
{
    // Without the variable this runs as an ordinary test and skips, so it does nothing in a normal
    // run.
    const QByteArray socket = qgetenv("MOXARY_TEST_INSTANCE_SOCKET");
    if (socket.isEmpty())
        GTEST_SKIP() << "Runs only as the second launch of SingleInstanceTest";
    SingleInstance instance(QString::fromLocal8Bit(socket));
    EXPECT_EQ(instance.start({ "mxr://screen?pid=p&sid=s" }, "/somewhere"),
        SingleInstance::Role::handedOver);
}

TEST(SingleInstanceTest, ASecondLaunchHandsItsURLToTheFirst)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString socketPath = runtime.filePath("moxary/instance");
    SingleInstance first(socketPath);
    ASSERT_EQ(first.start({}, "/"), SingleInstance::Role::primary);
    // 0x0077 masks the group and other permission bits, so the socket's directory must be private
    // to the owner.
    EXPECT_EQ(QFile::permissions(runtime.filePath("moxary")) & 0x0077, 0);

    // The spy is attached before the child starts so the signal cannot be missed; wait() runs the
    // event loop that delivers it.
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MOXARY_TEST_INSTANCE_SOCKET", socketPath);
    second.setProcessEnvironment(environment);
    // Runs this binary filtered down to the child test, which reads the socket path from the
    // environment.
    second.start(
        QCoreApplication::applicationFilePath(), { "--gtest_filter=SingleInstanceChild.*" });
    ASSERT_TRUE(received.wait(15000));
    ASSERT_TRUE(second.waitForFinished(15000));
    // On failure, prints the child's output to show why it did not exit cleanly.
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();
    // The signal carries the argument list first and the working directory second.
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList { "mxr://screen?pid=p&sid=s" });
    EXPECT_EQ(received.at(0).at(1).toString(), "/somewhere");

    // The handed-over link reaches its page.
    RecordingTarget target;
    ExternalRequestHandler handler(target);
    handler.handleArguments(received.at(0).at(0).toStringList(), received.at(0).at(1).toString());
    ASSERT_EQ(target.routes.size(), 1u);
    EXPECT_EQ(target.routes.front()->destination(), D::screen);
}

TEST(SingleInstanceTest, AStaleSocketFileDoesNotStopTheFirstLaunch)
{
    QTemporaryDir runtime;
    const QString socketPath = runtime.filePath("moxary/instance");
    {
        SingleInstance ended(socketPath);
        ASSERT_EQ(ended.start({}, "/"), SingleInstance::Role::primary);
    }
    SingleInstance next(socketPath);
    EXPECT_EQ(next.start({}, "/", 500), SingleInstance::Role::primary);
}
