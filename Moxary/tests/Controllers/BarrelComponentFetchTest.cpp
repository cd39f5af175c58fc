/*
 * Tests the network fetches made by BarrelController: component sections, connected components of
 * a barrel and of an ancestor, linked projects, and locally served connected components. Most
 * requests go to the standin server provided by `StandinTest`. The local fetch goes to
 * `CompanionServer`, a loopback HTTP responder whose port is read from settings. The fixture first
 * signs in with a token the standin issues, wires a network client into the controller, and seeds
 * one project and one styleguide under `workspace`. It then empties the request log, so each test
 * counts only its own requests. Completions collect error codes, where 0 stands for success, as in
 * the explicit completion in the first test.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Barrels/LocalConnectedComponentsController.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/TestApplication.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/Metadata.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;
using namespace Moxary::Testing::BarrelSeed;

namespace {


// The companion service: answers every request with one canned reply and keeps what it received.
class CompanionServer
{
public:
    explicit CompanionServer(QByteArray body)
        : m_body(std::move(body))
    {
        // Every pending connection is drained in the loop, and each socket gets its own
        // `readyRead` handler.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (auto* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Bytes from every read and every connection accumulate in `received`. The
                    // reply waits for the blank line that ends the headers, so a request split
                    // across reads is answered once, after it is complete.
                    received += socket->readAll();
                    if (!received.contains("\r\n\r\n"))
                        return;
                    // `Content-Length` is taken from the body and the connection is closed after
                    // the reply, so the client reads exactly the canned body and cannot reuse the
                    // socket.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                        + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
            }
        });
        // Listening on loopback with no port given lets the system pick a free port, which
        // `port()` then reports for the settings entry.
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }
    // Public so tests can inspect the raw request bytes, headers included.
    QByteArray received;

private:
    QTcpServer m_server;
    QByteArray m_body;
};

class BarrelComponentFetchTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first, because the token below is issued by its `server` and stored
        // in its `session`.
        StandinTest::SetUp();
        Testing::clearSettings();
        // Requests to the standin carry this token. The companion test checks that the same text
        // never reaches the companion.
        session->token = QString::fromUtf8(server.issueToken(ada));
        client = makeClient();
        controller.setNetworkClient(client.get());
        controller.setProjectsBySource({ { workspace, { project } } });
        controller.setStyleguidesBySource({ { workspace, { styleguide } } });
        // Setup traffic is dropped from the log, so `requestLog().size()` counts only what the
        // test body sends.
        server.clearRequestLog();
    }
    void TearDown() override { Testing::clearSettings(); }

    NotificationCenter center;
    BarrelController controller { &center };
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Project> project = summary<Quendle::Project>("5f1a00000000000000000c01");
    std::shared_ptr<Quendle::Styleguide> styleguide = summary<Quendle::Styleguide>("5f1a00000000000000000h01");
};

// A styleguide has no component sections to fetch: its completion runs at once with 0, before any
// waiting. The two project fetches share one request, as the log holds one entry. The second
// completion sees `posts == 1`, so the change notification is posted before waiting completions
// run.
TEST_F(BarrelComponentFetchTest, ProjectSectionsAreFetchedOnceAndAnnounced)
{
    std::vector<int> codes;
    int posts = 0;
    center.addObserver(BarrelNotification::componentSectionsDidChange, project.get(), nullptr,
        [&](const Notification&) { ++posts; });
    controller.fetchComponentSections(styleguide, recordInto(codes));
    EXPECT_EQ(codes, std::vector<int> { 0 });
    controller.fetchComponentSections(project, recordInto(codes));
    controller.fetchComponentSections(project, [&](const std::optional<Error>& error) {
        EXPECT_EQ(posts, 1);
        codes.push_back(error ? error->code() : 0);
    });
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 3; }));
    EXPECT_EQ(codes, (std::vector<int> { 0, 0, 0 }));
    EXPECT_TRUE(project->componentSections());
    EXPECT_EQ(server.requestLog().size(), 1);

    // An empty list counts as loaded.
    controller.fetchComponentSections(project, recordInto(codes));
    EXPECT_EQ(codes.size(), 4u);
    EXPECT_EQ(server.requestLog().size(), 1);
}

TEST_F(BarrelComponentFetchTest, A404MeansNoConnectedComponents)
{
    // Metadata is set beforehand so the test can check that a 404 answer leaves it in place.
    project->metadata = std::make_shared<Quendle::Metadata>();
    std::vector<int> codes;
    controller.fetchConnectedComponents(project, styleguide, false, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    // The standin's 404 is expected to count as success and to leave a present but empty component
    // list, not an absent one.
    EXPECT_EQ(codes.front(), 0);
    ASSERT_TRUE(project->connectedComponents());
    EXPECT_TRUE(project->connectedComponents()->empty());
    EXPECT_TRUE(project->metadata);
    const auto log = server.requestLog();
    ASSERT_EQ(log.size(), 1);
    // The request names the styleguide through the `Moxary-Styleguide-Id` header.
    EXPECT_EQ(log.front().header("Moxary-Styleguide-Id"), "5f1a00000000000000000h01");

    // With components already loaded, a repeat fetch with no styleguide completes synchronously
    // and sends nothing.
    controller.fetchConnectedComponents(project, nullptr, false, recordInto(codes));
    EXPECT_EQ(codes.size(), 2u);
    EXPECT_EQ(server.requestLog().size(), 1);
}

TEST_F(BarrelComponentFetchTest, AnAncestorsComponentsAreKeptApartFromTheRequestingBarrel)
{
    std::vector<int> codes;
    // Fetching for an ancestor styleguide on the project's behalf stores the result under the
    // styleguide identifier in the controller. The project's own connected components stay absent.
    controller.fetchConnectedComponents(styleguide->identifier, project, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.front(), 0);
    EXPECT_FALSE(project->connectedComponents());
    const auto stored = controller.ancestorConnectedComponents(styleguide->identifier);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->components);
    EXPECT_TRUE(stored->components->empty());
    // The request identifies the requesting project through `Moxary-Project-Id`, not the ancestor.
    EXPECT_EQ(server.requestLog().front().header("Moxary-Project-Id"), "5f1a00000000000000000c01");
}

TEST_F(BarrelComponentFetchTest, LinkedProjectsAreStoredAndAnnounced)
{
    std::vector<int> codes;
    int posts = 0;
    center.addObserver(BarrelController::linkedProjectsDidChangeNotification, &controller, nullptr,
        [&](const Notification&) { ++posts; });
    // The standin answers with three linked projects, which are stored under the styleguide
    // identifier and announced once.
    controller.fetchLinkedProjects(styleguide, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(controller.linkedProjectsByStyleguideIdentifier().at(styleguide->identifier).size(), 3u);

    // The scripted reply has a number where a list is expected, so a fetch that actually reads it
    // must fail.
    server.scriptReply("GET", QStringLiteral("/api/styleguides/5f1a00000000000000000h01/projects"),
        Standin::ScriptedReply { 200, "{\"projects\": 3}" });
    // The stored list is still present, so this fetch completes synchronously without reaching the
    // scripted reply.
    controller.fetchLinkedProjects(styleguide, recordInto(codes));
    EXPECT_EQ(codes.size(), 2u);
    // Clearing the store forces a real request. The malformed reply then fails the caller and
    // leaves no entry behind.
    controller.linkedProjectsByStyleguideIdentifier().clear();
    controller.fetchLinkedProjects(styleguide, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 3; }));
    EXPECT_NE(codes.back(), 0);
    EXPECT_FALSE(controller.linkedProjectsByStyleguideIdentifier().contains(styleguide->identifier));
}

TEST_F(BarrelComponentFetchTest, TheCompanionServiceNeverReceivesTheSessionToken)
{
    CompanionServer companion("{\"items\": []}");
    // The local fetch finds the companion through this setting rather than the standin's address.
    QSettings().setValue(QStringLiteral("ConnectedComponentsCompanionPort"), companion.port());
    auto& store = LocalConnectedComponentsController::shared().connectedComponentsByBarrelIdentifier;
    // The entry is erased first, so finding it afterwards proves that this fetch stored it.
    store.erase(project->identifier);

    std::vector<int> codes;
    controller.fetchLocalConnectedComponents(project, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.front(), 0);
    EXPECT_TRUE(store.contains(project->identifier));
    EXPECT_TRUE(companion.received.startsWith(
        "GET /v2/projects/5f1a00000000000000000c01/connectedcomponents "));
    // Neither a token header nor the token value may appear anywhere in the companion request, and
    // the standin must receive nothing.
    EXPECT_FALSE(companion.received.toLower().contains("moxary-token"));
    EXPECT_FALSE(companion.received.contains(session->token->toUtf8()));
    EXPECT_TRUE(server.requestLog().isEmpty());

    // Nothing listening: the caller gets the error and the store stays.
    QTcpServer closed;
    // Binding and then closing a server yields a loopback port that nothing listens on.
    closed.listen(QHostAddress::LocalHost);
    QSettings().setValue(QStringLiteral("ConnectedComponentsCompanionPort"), closed.serverPort());
    closed.close();
    controller.fetchLocalConnectedComponents(project, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_NE(codes.back(), 0);
    // A failed fetch reports its error but leaves the entry from the earlier success in the store.
    EXPECT_TRUE(store.contains(project->identifier));
}

} // namespace
