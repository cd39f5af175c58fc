/*
 * Tests two HTTP senders against a loopback endpoint that records each request and answers with a
 * settable status and body. The error report sender must count only a success status with a JSON
 * body, or an empty 204, as delivered, and must carry no API session token. The analytics client
 * queues tracked events and bounds the queue by dropping the oldest. It flushes them in batches
 * that stay queued until the server accepts them. flushOnce turns the asynchronous flush into a
 * blocking call by running a local event loop until flushFinished.
 */
#include <Moxary/Controllers/Analytics/HttpAnalyticsClient.h>
#include <Moxary/Controllers/Monitoring/NetworkErrorReportSender.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/tests/Support/LoopbackHttpCapture.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace Moxary;

namespace {

// Flushes and waits for the flush to end; `whileSending` runs as soon as the first batch is on
// its way.
bool flushOnce(HttpAnalyticsClient& client, const std::function<void()>& whileSending = {})
{
    // The result is written only by the flushFinished handler, so it reports the finished flush's
    // own outcome.
    QEventLoop loop;
    bool result = false;
    // Connecting before flush() means a finish signalled at any point after the call is caught.
    // The connection is removed afterwards, so a later flush cannot call back into this frame's
    // loop and result.
    const auto connection
        = QObject::connect(&client, &HttpAnalyticsClient::flushFinished, &loop, [&](bool ok) {
              result = ok;
              loop.quit();
          });
    client.flush();
    // Runs after flush() has returned but before the loop spins, that is, while the first batch's
    // request is still outstanding.
    if (whileSending)
        whileSending();
    loop.exec();
    QObject::disconnect(connection);
    return result;
}

} // namespace

TEST(NetworkErrorReportSender, AcceptsOnlySuccessfulJsonReplies)
{
    Testing::LoopbackHttpCapture endpoint;
    NetworkErrorReportSender sender;
    struct Case
    {
        int status;
        QByteArray body;
        bool succeeds;
    };
    // An empty body passes only with 204; a 200 needs valid JSON, and a 500 fails even with valid
    // JSON.
    const Case cases[] = {
        { 200, "{\"id\":\"x\"}", true },
        { 204, "", true },
        { 200, "", false },
        { 200, "not json", false },
        { 500, "{}", false },
    };
    for (const Case& c : cases) {
        endpoint.status = c.status;
        endpoint.body = c.body;
        QEventLoop loop;
        std::optional<bool> succeeded;
        sender.send(endpoint.url(QStringLiteral("/api/1/store/")), "{\"message\":\"m\"}",
            { { "Content-Type", "application/json" },
                { "X-Sentry-Auth", "Sentry sentry_version=7" } },
            [&](const Error* error) {
                // A null error is the only sign of success handed to the callback.
                succeeded = error == nullptr;
                loop.quit();
            });
        loop.exec();
        EXPECT_EQ(succeeded, c.succeeds) << c.status << " " << c.body.toStdString();
    }
    // Every case reached the endpoint, failures included, so rejection comes from judging the
    // reply, not from skipping the request.
    ASSERT_EQ(endpoint.requests.size(), 5);
    EXPECT_EQ(endpoint.requests[0].path, QByteArray("/api/1/store/"));
    // The header is looked up by its lower-case name although it was sent in mixed case.
    EXPECT_EQ(
        endpoint.requests[0].headers.value("x-sentry-auth"), QByteArray("Sentry sentry_version=7"));
    // Nothing of the API session: no token travels to the error-tracking host.
    EXPECT_FALSE(endpoint.requests[0].headers.contains("moxary-token"));
}

TEST(HttpAnalyticsClient, PostsQueuedEventsAsOneBatchAndKeepsThemWhenTheBatchFails)
{
    Testing::LoopbackHttpCapture endpoint;
    HttpAnalyticsClient client(
        endpoint.url(QStringLiteral("/track")), QStringLiteral("token"), 3600000);
    // The super property is merged into every event's properties, as the last check shows.
    client.registerSuperProperties({ { QStringLiteral("Client"), QStringLiteral("macOS") } });
    client.identify(QStringLiteral("u1"));
    client.track(QStringLiteral("Viewed screen"), { { QStringLiteral("Count"), 2 } },
        { { QStringLiteral("project_id"), QStringLiteral("p1") } });
    // Opting out discards even the queued "Viewed screen": after opting back in, the queue holds
    // one event, "Opened project".
    client.optOutTracking();
    client.track(QStringLiteral("Not sent"), {}, {});
    client.optInTracking();
    client.track(QStringLiteral("Opened project"), {}, {});

    endpoint.status = 503;
    // The 503 reply fails the flush but keeps the single event queued.
    EXPECT_FALSE(flushOnce(client));
    EXPECT_EQ(client.queuedCount(), 1);
    endpoint.status = 200;
    EXPECT_TRUE(flushOnce(client));
    EXPECT_EQ(client.queuedCount(), 0);

    ASSERT_EQ(endpoint.requests.size(), 2);
    // The second request's body is a JSON array of event objects, each with its event name and
    // properties.
    const QJsonArray batch = QJsonDocument::fromJson(endpoint.requests[1].body).array();
    ASSERT_EQ(batch.size(), 1);
    EXPECT_EQ(batch[0].toObject().value(QStringLiteral("event")).toString(),
        QStringLiteral("Opened project"));
    EXPECT_EQ(batch[0]
                  .toObject()
                  .value(QStringLiteral("properties"))
                  .toObject()
                  .value(QStringLiteral("Client"))
                  .toString(),
        QStringLiteral("macOS"));
}

TEST(HttpAnalyticsClient, BoundsTheQueueWhileTheEndpointFailsAndSendsItInBatches)
{
    Testing::LoopbackHttpCapture endpoint;
    HttpAnalyticsClient::Limits limits;
    limits.queuedEvents = 5;
    limits.batchEvents = 2;
    HttpAnalyticsClient client(
        endpoint.url(QStringLiteral("/track")), QStringLiteral("token"), 3600000, limits);
    // Eight events into a queue of five drop e0 to e2, the oldest first, leaving e3 to e7 and a
    // dropped count of 3.
    for (int index = 0; index < 8; ++index)
        client.track(QStringLiteral("e%1").arg(index), {}, {});
    EXPECT_EQ(client.queuedCount(), 5);
    EXPECT_EQ(client.droppedCount(), 3);

    auto eventsOf = [](const QByteArray& body) {
        QStringList events;
        for (const QJsonValue& event : QJsonDocument::fromJson(body).array())
            events << event.toObject().value(QStringLiteral("event")).toString();
        return events;
    };

    // A failing batch ends the flush: the rest is not sent after it, and nothing is lost.
    endpoint.status = 503;
    // Only the first batch of two (e3, e4) is sent before the 503 ends the flush.
    EXPECT_FALSE(flushOnce(client));
    ASSERT_EQ(endpoint.requests.size(), 1);
    EXPECT_EQ(eventsOf(endpoint.requests[0].body), (QStringList { "e3", "e4" }));
    EXPECT_EQ(client.queuedCount(), 5);

    // Still failing, the queue keeps its bound: the oldest make room.
    client.track(QStringLiteral("e8"), {}, {});
    // e8 pushes out e3, so the queue stays at five (e4 to e8) and the dropped count rises to 4.
    EXPECT_EQ(client.queuedCount(), 5);
    EXPECT_EQ(client.droppedCount(), 4);

    // An event that pushes out one of the batch on its way: the batch's success removes only
    // what is left of it.
    endpoint.status = 200;
    // Trace: e4 and e5 go out, then e9 arrives while they are in flight and the full queue drops
    // e4 (dropped 5). Success then removes only e5, and e6, e7 and e8, e9 follow in two more
    // batches, for four requests in all.
    EXPECT_TRUE(flushOnce(client, [&] { client.track(QStringLiteral("e9"), {}, {}); }));
    EXPECT_EQ(client.queuedCount(), 0);
    EXPECT_EQ(client.droppedCount(), 5);
    ASSERT_EQ(endpoint.requests.size(), 4);
    EXPECT_EQ(eventsOf(endpoint.requests[1].body), (QStringList { "e4", "e5" }));
    EXPECT_EQ(eventsOf(endpoint.requests[2].body), (QStringList { "e6", "e7" }));
    EXPECT_EQ(eventsOf(endpoint.requests[3].body), (QStringList { "e8", "e9" }));
}
