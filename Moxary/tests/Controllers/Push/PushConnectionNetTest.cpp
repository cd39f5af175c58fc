// The push client and controller against the stand-in's push hub: the greeting, liveness, the
// three classes of close codes, reconnection with every channel subscribed again, and a storm of
// drops and refusals read back from the hub's own log.

#include "PushHubSupport.h"

#include <Moxary/Controllers/Push/PushClient.h>
#include <Moxary/Controllers/Push/PusherController.h>
#include <Moxary/tests/Support/RecordingLogSink.h>

#include <QElapsedTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QMap>
#include <QUrlQuery>

namespace Moxary::Testing {
namespace {

// Runs PushClient and PusherController against a running StandinServer, using PushHubControls to
// drop or refuse connections, mute pongs, trigger events and read the hub's state and connection
// log. start must come first in each test; it creates the server and then the hub over it.
// connectedClient and idle pump the event loop through waitUntil. Several tests read timing from
// the hub's connection log, whose lines begin with a timestamp that is compared as a number. The
// controller tests build a PushControllerRig, load projects into it, connect, finish initial
// loading, and then compare the controller's channel sets with the hub's subscriber counts.
class PushConnectionNetTest : public ::testing::Test
{
protected:
    // The hub is built over *server and server is declared first, so the hub is destroyed before
    // the server it uses.
    void start(int activityTimeoutSeconds = 120)
    {
        server = std::make_unique<Standin::StandinServer>(pushStandinSettings(activityTimeoutSeconds));
        QString error;
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
        hub = std::make_unique<PushHubControls>(*server);
    }

    std::unique_ptr<PushClient> connectedClient(PushClient::Options options)
    {
        auto client = std::make_unique<PushClient>(std::move(options));
        client->connect();
        // The client is returned even when the wait times out; the expectation only records the
        // failure.
        EXPECT_TRUE(waitUntil([&] { return client->state() == PushConnectionState::connected; }));
        return client;
    }

    // Runs the loop for a while: long enough for a reconnection that should not come to show.
    static void idle(int milliseconds)
    {
        QElapsedTimer timer;
        timer.start();
        // The condition turns true once the time has passed, so this simply pumps the loop for
        // that long.
        waitUntil([&] { return timer.elapsed() >= milliseconds; });
    }

    int probeLines(const std::shared_ptr<RecordingLogSink>& sink, const QString& event)
    {
        // An event the controller ignores is logged once per delivery with its name in quotes, so
        // a duplicate delivery shows as a second line.
        return static_cast<int>(sink->texts().filter(QStringLiteral("Ignoring Pusher event “%1”").arg(event)).size());
    }

    std::unique_ptr<Standin::StandinServer> server;
    std::unique_ptr<PushHubControls> hub;
};

TEST_F(PushConnectionNetTest, GreetingGivesTheHubsSocketIdAndAWrongKeyIsRefusedForGood)
{
    start();
    auto client = connectedClient(pushClientOptions(*server));
    // The socket id is set from the hub's greeting, and the hub records the same id as accepted.
    ASSERT_TRUE(client->socketId());
    EXPECT_EQ(hub->acceptedSocketIds(), QStringList { *client->socketId() });
    EXPECT_EQ(QUrlQuery(client->url()).queryItemValue(QStringLiteral("protocol")), QStringLiteral("7"));

    auto options = pushClientOptions(*server);
    // A key the hub does not recognise.
    options.key = QStringLiteral("ffffffffffffffffffff");
    PushClient wrong(options);
    QList<PushConnectionState> states;
    // Records every state change, so a retry would add another connecting state after the
    // disconnect.
    QObject::connect(&wrong, &PushClient::connectionStateChanged, [&](auto, PushConnectionState state) { states << state; });
    wrong.connect();
    ASSERT_TRUE(waitUntil([&] { return states.contains(PushConnectionState::disconnected); }));
    idle(400);
    // Only one attempt is made: connecting, then disconnected, with no reconnection during the 400
    // ms.
    EXPECT_EQ(states, (QList { PushConnectionState::connecting, PushConnectionState::disconnected }));
}

struct CloseCodeCase
{
    // Close code the hub sends, and whether the client is expected to open a new connection after
    // it.
    int code;
    bool reconnects;
};

class PushCloseCodeTest : public PushConnectionNetTest, public ::testing::WithParamInterface<CloseCodeCase>
{
};

TEST_P(PushCloseCodeTest, ReconnectsByTheClassOfTheCode)
{
    start();
    auto client = connectedClient(pushClientOptions(*server));
    const QString first = *client->socketId();
    hub->drop(GetParam().code);
    if (GetParam().reconnects) {
        // A new socket id shows that a fresh connection replaced the dropped one.
        ASSERT_TRUE(waitUntil([&] { return client->socketId() && *client->socketId() != first; }));
        // The hub accepted exactly two sockets, the old one and the new one.
        EXPECT_EQ(hub->acceptedSocketIds(), (QStringList { first, *client->socketId() }));
    } else {
        ASSERT_TRUE(waitUntil([&] { return client->state() == PushConnectionState::disconnected; }));
        // Waits long enough for an unwanted reconnection to show up.
        idle(400);
        EXPECT_EQ(client->state(), PushConnectionState::disconnected);
        EXPECT_EQ(hub->acceptedSocketIds(), QStringList { first });
    }
}

// Codes 4001 and 4099 end the connection for good, while 4100, 4200, 4299 and 4500 lead to a
// reconnection.
INSTANTIATE_TEST_SUITE_P(Classes, PushCloseCodeTest,
    ::testing::Values(CloseCodeCase { 4001, false }, CloseCodeCase { 4099, false }, CloseCodeCase { 4100, true },
        CloseCodeCase { 4200, true }, CloseCodeCase { 4299, true }, CloseCodeCase { 4500, true }));

TEST_F(PushConnectionNetTest, OnlyACodeOfTheImmediateClassSkipsTheWait)
{
    start();
    auto options = pushClientOptions(*server);
    // A 3 s base delay makes a delayed reconnection clearly longer than an immediate one.
    options.reconnectBaseMilliseconds = 3'000;
    auto client = connectedClient(options);
    // Returns the time between the last two connection lines in the hub's log; for lines "1000 …"
    // and "1150 …" that is 150 ms, and a missing line reads as 0.
    auto gapAfterDrop = [&](int code) {
        const QString before = *client->socketId();
        hub->drop(code);
        EXPECT_TRUE(waitUntil([&] { return client->socketId() && *client->socketId() != before; }));
        const QStringList lines = hub->connections();
        return lines.value(lines.size() - 1).section(QLatin1Char(' '), 0, 0).toLongLong()
            - lines.value(lines.size() - 2).section(QLatin1Char(' '), 0, 0).toLongLong();
    };
    // The hub's own clock: the 4100 reconnection waited its delay, the 4200 one did not.
    EXPECT_LT(gapAfterDrop(4200), 3'000);
    // Runs after the 4200 drop, so its last two lines are the 4200 reconnection and the 4100 one.
    EXPECT_GE(gapAfterDrop(4100), 3'000);
}

TEST_F(PushConnectionNetTest, PingsWhenIdleAndStartsOverWhenNoPongComes)
{
    // A one-second activity timeout makes the client ping after a second of silence.
    start(1);
    auto client = connectedClient(pushClientOptions(*server));
    const QString first = *client->socketId();
    // The exact ping frame, prefixed by the socket id, must appear in the server's push traffic.
    ASSERT_TRUE(waitUntil([&] {
        return server->pushTraffic().contains(first + QStringLiteral(" {\"data\":{},\"event\":\"pusher:ping\"}"));
    }));
    // Answered pings keep the connection.
    idle(1'500);
    EXPECT_EQ(*client->socketId(), first);

    // With pongs muted, the client's ping goes unanswered and it opens a new connection.
    hub->mutePongs(true);
    ASSERT_TRUE(waitUntil([&] { return client->socketId() && *client->socketId() != first; }));
    hub->mutePongs(false);
    // The hub has exactly one open connection, so the old one was closed and not kept alongside
    // the new one.
    EXPECT_EQ(hub->state().value(QStringLiteral("open")).toInt(), 1);
}

TEST_F(PushConnectionNetTest, BadFramesAreDroppedOneByOneAndTheConnectionStays)
{
    // A server of the test's own: the hub sends only well-formed frames.
    QWebSocketServer server(QStringLiteral("bad frames"), QWebSocketServer::NonSecureMode);
    // Port 0 lets the system pick a free port, which is then read back for the client.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QWebSocket* peer = nullptr;
    // Keeps the latest connection, which is the client's.
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] { peer = server.nextPendingConnection(); });

    PushClient::Options options;
    options.key = QStringLiteral("k");
    options.host = QStringLiteral("127.0.0.1");
    options.port = server.serverPort();
    options.useTLS = false;
    // 64 KiB, so the 70,000-character frame below goes over the limit.
    options.maxFrameBytes = 64 * 1024;
    PushClient client(options);
    QStringList received;
    // Records each event as its name and data, with "-" standing for no data.
    client.bind([&](const PushClientEvent& event) { received << event.name + QLatin1Char(' ') + event.data.value_or(QStringLiteral("-")); });
    auto sink = RecordingLogSink::install();
    client.connect();
    ASSERT_TRUE(waitUntil([&] { return peer != nullptr; }));
    // This server is not the hub, so the greeting is sent by hand to bring the client to
    // connected.
    peer->sendTextMessage(QStringLiteral(R"({"event":"pusher:connection_established","data":"{\"socket_id\":\"1.2\",\"activity_timeout\":120}"})"));
    ASSERT_TRUE(waitUntil([&] { return client.state() == PushConnectionState::connected; }));

    // Not JSON, an array, no event, a non-string event, 100,000 nested brackets, and a frame over
    // maxFrameBytes.
    const QStringList bad { QStringLiteral("not json"), QStringLiteral("[1,2]"), QStringLiteral(R"({"data":"{}"})"),
        QStringLiteral(R"({"event":7,"data":"{}"})"), QString(100'000, QLatin1Char('[')),
        QStringLiteral(R"({"event":"Big","data":")") + QString(70'000, QLatin1Char('x')) + QStringLiteral(R"("})") };
    for (const QString& frame : bad)
        peer->sendTextMessage(frame);
    // The binary frame is dropped as well, hence one more "dropped" line than there are bad text
    // frames.
    peer->sendBinaryMessage(QByteArrayLiteral("\x00\x01"));
    // Its data is an object, not a string, and it arrives as compact JSON text.
    peer->sendTextMessage(QStringLiteral(R"({"event":"After","channel":"c","data":{"body":{}}})"));
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    // Only the valid frame after the bad ones reaches the callback.
    EXPECT_EQ(received, QStringList { QStringLiteral(R"(After {"body":{}})") });
    EXPECT_EQ(client.state(), PushConnectionState::connected);
    EXPECT_EQ(sink->texts().filter(QStringLiteral("dropped")).size(), bad.size() + 1) << sink->texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PushConnectionNetTest, ControllerResubscribesEveryChannelAfterADropAndAppliesALaterEventOnce)
{
    start();
    // Three project channels plus the user's channel make four.
    const QStringList projects = syntheticProjectIds(3);
    hub->addMemberships(pushTestUser, projects);
    PushControllerRig rig(*server);
    auto sink = RecordingLogSink::install();
    rig.loadProjects(projects);
    rig.controller->connect();
    rig.controller->initialLoadingDidFinish();
    const QString userChannel = QStringLiteral("private-user@") + pushTestUser;
    // True when the hub has exactly four channels, each with exactly one subscriber, so an old
    // socket's subscription would fail it.
    auto allHeardOnce = [&] {
        const QJsonObject subscribers = hub->state().value(QStringLiteral("subscribers")).toObject();
        if (subscribers.size() != 4)
            return false;
        for (const QJsonValue& count : subscribers) {
            if (count.toInt() != 1)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(waitUntil(allHeardOnce));
    const QString first = *rig.controller->socketIdentifier();

    // 4200 reconnects at once, and every channel has to be subscribed again on the new socket.
    hub->drop(4200);
    ASSERT_TRUE(waitUntil([&] { return rig.controller->socketIdentifier() && *rig.controller->socketIdentifier() != first; }));
    ASSERT_TRUE(waitUntil(allHeardOnce));
    EXPECT_EQ(rig.controller->subscribedChannelCount(), 4);
    for (const QString& channel : QStringList { userChannel, QStringLiteral("private-project@") + projects[0] })
        EXPECT_EQ(server->subscribers(channel), QStringList { *rig.controller->socketIdentifier() }) << channel.toStdString();

    // The controller has no handler for this event, so each delivery logs one ignoring line.
    hub->trigger(userChannel, QStringLiteral("StandinProbe"));
    ASSERT_TRUE(waitUntil([&] { return probeLines(sink, QStringLiteral("StandinProbe")) >= 1; }));
    // Leaves time for a second delivery to arrive and be counted.
    idle(200);
    EXPECT_EQ(probeLines(sink, QStringLiteral("StandinProbe")), 1);
    // Nothing the hub logged or the client sent carries a signature.
    for (const QString& line : sink->texts())
        EXPECT_FALSE(line.contains(QString::fromUtf8(server->pushKey()) + QLatin1Char(':'))) << line.toStdString();
}

TEST_F(PushConnectionNetTest, TheChannelSetFollowsTheLoadedProjects)
{
    start();
    const QStringList projects = syntheticProjectIds(3);
    hub->addMemberships(pushTestUser, projects);
    PushControllerRig rig(*server);
    rig.loadProjects({ projects[0], projects[1] });
    rig.controller->connect();
    rig.controller->initialLoadingDidFinish();
    const QString userChannel = QStringLiteral("private-user@") + pushTestUser;
    auto project = [&](int index) -> QString { return QStringLiteral("private-project@") + projects[index]; };
    // Two projects plus the user's channel.
    ASSERT_TRUE(waitUntil([&] { return rig.controller->subscribedChannelCount() == 3; }));

    // A list with a project twice and a new one: only the new one is subscribed, the dropped
    // one is left, and the user's channel stays whatever the projects do.
    rig.loadProjects({ projects[1], projects[2], projects[1] });
    ASSERT_TRUE(waitUntil([&] { return rig.controller->isSubscribed(project(2)); }));
    // project 0 is no longer loaded, so it has been unsubscribed, while project 1 stays
    // subscribed.
    EXPECT_FALSE(rig.controller->isSubscribed(project(0)));
    EXPECT_TRUE(rig.controller->isSubscribed(project(1)));

    // With no projects left, the posted notification updates the controller's set at once, as the
    // checks right after the post show; the hub catches up later.
    rig.barrels->setProjectsBySource({});
    rig.center.post(BarrelController::projectsDidChangeNotification);
    EXPECT_EQ(rig.controller->subscribedChannelCount(), 1);
    EXPECT_TRUE(rig.controller->isSubscribed(userChannel));
    ASSERT_TRUE(waitUntil([&] { return server->subscribers(project(1)).isEmpty() && server->subscribers(project(2)).isEmpty(); }));
    // The user's channel keeps its one subscriber on the hub.
    EXPECT_EQ(server->subscribers(userChannel).size(), 1);
}

TEST_F(PushConnectionNetTest, ConnectTwiceBindsOneEventCallback)
{
    start();
    PushControllerRig rig(*server);
    rig.controller->connect();
    rig.controller->connect();
    // A second connect does not add a second callback, disconnect removes it, and connecting again
    // binds exactly one.
    EXPECT_EQ(rig.controller->client().boundCallbackCount(), 1);
    rig.controller->disconnect();
    EXPECT_EQ(rig.controller->client().boundCallbackCount(), 0);
    rig.controller->connect();
    EXPECT_EQ(rig.controller->client().boundCallbackCount(), 1);
}

TEST_F(PushConnectionNetTest, ARejectedRenewalPostponesItsChannelsWithTheBannerAndTheNextConnectionSubscribesThem)
{
    start();
    const QStringList projects = syntheticProjectIds(2);
    hub->addMemberships(pushTestUser, projects);
    PushControllerRig rig(*server);
    rig.loadProjects(projects);
    rig.controller->connect();
    rig.controller->initialLoadingDidFinish();
    const QString channel = QStringLiteral("private-project@") + projects[0];
    ASSERT_TRUE(waitUntil([&] { return server->subscribers(channel).size() == 1; }));

    // The renewal for the next connection fails: every channel leaves the subscribed set.
    server->scriptReply("POST", QStringLiteral("/v2/auth"), Standin::ScriptedReply::error(500, QStringLiteral("Oops"), QStringLiteral("Down")));
    hub->drop(4200);
    // No channel is left subscribed and no batch is still waiting.
    ASSERT_TRUE(waitUntil([&] { return rig.controller->subscribedChannelCount() == 0 && rig.controller->pendingBatchCount() == 0; }));
    // Both projects and the user's channel wait to be subscribed.
    EXPECT_EQ(rig.controller->channelsToSubscribe().size(), 3);
    EXPECT_TRUE(rig.controller->isShowingConnectivityBanner());
    // The failure leaves no refresh outstanding.
    EXPECT_FALSE(rig.controller->authorizer().isRefreshPending());

    // The failure silences nothing: the next connection authorises and subscribes them all.
    hub->drop(4200);
    ASSERT_TRUE(waitUntil([&] { return rig.controller->subscribedChannelCount() == 3 && server->subscribers(channel).size() == 1; }));
    EXPECT_TRUE(rig.controller->channelsToSubscribe().isEmpty());
    EXPECT_FALSE(rig.controller->isShowingConnectivityBanner());
}

TEST_F(PushConnectionNetTest, ReconnectStormLeavesOneBatchPerSocketOneSubscriberPerChannelAndGrowingGaps)
{
    start();
    // 299 projects plus the user's channel make 300 channels.
    const QStringList projects = syntheticProjectIds(299);
    hub->addMemberships(pushTestUser, projects);
    PushControllerRig rig(*server);
    // Only warnings and above are recorded, which still includes the ignoring line that probeLines
    // counts.
    auto sink = RecordingLogSink::install(spdlog::level::warn);
    rig.loadProjects(projects);
    rig.controller->connect();
    rig.controller->initialLoadingDidFinish();
    ASSERT_TRUE(waitUntil([&] { return rig.controller->subscribedChannelCount() == 300; }));

    // Fifty immediate drops, each waiting for the new socket before the next one.
    for (int drop = 0; drop < 50; ++drop) {
        const QString before = *rig.controller->socketIdentifier();
        hub->drop(4200);
        ASSERT_TRUE(waitUntil([&] {
            const auto now = rig.controller->socketIdentifier();
            return now && *now != before;
        })) << "drop " << drop;
    }
    // From here the hub refuses new connections with 4100, so the client keeps retrying after its
    // delay until at least five refusals are logged.
    hub->refuse(4100);
    hub->drop(4100);
    ASSERT_TRUE(waitUntil([&] { return hub->connections().filter(QStringLiteral(" refused ")).size() >= 5; }));
    // Clears the refusal; the settle check below expects a single open connection.
    hub->refuse(0);

    const QString userChannel = QStringLiteral("private-user@") + pushTestUser;
    // Settled means one open connection, 300 channels with one subscriber each, and no
    // authorisation batch pending.
    auto settled = [&] {
        const QJsonObject state = hub->state();
        const QJsonObject subscribers = state.value(QStringLiteral("subscribers")).toObject();
        if (state.value(QStringLiteral("open")).toInt() != 1 || subscribers.size() != 300)
            return false;
        for (const QJsonValue& count : subscribers) {
            if (count.toInt() != 1)
                return false;
        }
        return rig.controller->pendingBatchCount() == 0;
    };
    ASSERT_TRUE(waitUntil(settled, 60'000));

    // At most one batch for each connected socket id.
    QMap<QString, int> batchesBySocket;
    for (const auto& request : server->requests("POST", QStringLiteral("/v2/auth"))) {
        // A truncated body would hide its socket_id.
        ASSERT_FALSE(request.truncated);
        ++batchesBySocket[QJsonDocument::fromJson(request.body).object().value(QStringLiteral("socket_id")).toString()];
    }
    // Each socket id appears in at most one batch, so reconnections did not ask twice for the same
    // socket.
    for (auto it = batchesBySocket.cbegin(); it != batchesBySocket.cend(); ++it)
        EXPECT_LE(it.value(), 1) << it.key().toStdString();

    // The waits between refused attempts grow until one succeeds.
    int runs = 0;
    bool refusing = false;
    qint64 previous = -1;
    std::vector<qint64> gaps;
    // Walks the log in order, collecting the gaps from the first refused line up to the first
    // later success; lines at 200 (refused), 300 (refused), 500 (refused) and 900 (ok) give gaps
    // 100, 200 and 400 and one run.
    for (const QString& line : hub->connections()) {
        const qint64 time = line.section(QLatin1Char(' '), 0, 0).toLongLong();
        const bool refused = line.contains(QLatin1String(" refused "));
        if (refusing)
            gaps.push_back(time - previous);
        if (refused && !refusing) {
            refusing = true;
            gaps.clear();
        } else if (!refused && refusing) {
            refusing = false;
            ++runs;
            // Measured on the wall clock, each gap also holds the time a refused connection took,
            // which a loaded machine stretches: the waits grow overall and never drop by half.
            ASSERT_GE(gaps.size(), 2u);
            EXPECT_GT(gaps.back(), gaps.front()) << hub->connections().join(QLatin1Char('\n')).toStdString();
            for (std::size_t i = 1; i < gaps.size(); ++i)
                EXPECT_GE(gaps[i] * 2, gaps[i - 1]) << hub->connections().join(QLatin1Char('\n')).toStdString();
        }
        previous = time;
    }
    // Only the refusal phase produced a run; the 4200 drops left no refused lines.
    EXPECT_EQ(runs, 1);

    // A later event is applied once.
    hub->trigger(userChannel, QStringLiteral("StandinProbe"));
    ASSERT_TRUE(waitUntil([&] { return probeLines(sink, QStringLiteral("StandinProbe")) >= 1; }));
    idle(200);
    EXPECT_EQ(probeLines(sink, QStringLiteral("StandinProbe")), 1);

    // Nothing piled up, and the banner is gone.
    EXPECT_EQ(rig.controller->subscribedChannelCount(), 300);
    EXPECT_TRUE(rig.controller->channelsToSubscribe().isEmpty());
    EXPECT_EQ(rig.controller->authorizer().waitingAuthorizationCount(), 0);
    EXPECT_FALSE(rig.controller->authorizer().isRefreshPending());
    EXPECT_EQ(rig.controller->client().pendingAuthorizationCount(), 0);
    EXPECT_EQ(rig.controller->client().channelCount(), 300);
    EXPECT_EQ(rig.controller->client().boundCallbackCount(), 1);
    EXPECT_FALSE(rig.controller->isShowingConnectivityBanner());
}

} // namespace
} // namespace Moxary::Testing
