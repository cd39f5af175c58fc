#include "Gzip.h"
#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

using Testing::send;

const QString ada = QStringLiteral("5f1a00000000000000000a01");
using Headers = QList<QPair<QByteArray, QByteArray>>;

// Makes sure an application object exists before the server is built. A failed start records a
// test failure but still returns the server, so the test goes on and fails on its own checks.
std::unique_ptr<StandinServer> startedServer(StandinSettings settings = {})
{
    Testing::ensureApplication();
    auto server = std::make_unique<StandinServer>(std::move(settings));
    QString error;
    EXPECT_TRUE(server->start(&error)) << error.toStdString();
    return server;
}

// Error answers carry a JSON object whose title names the refusal.
QString title(const Testing::Response& response)
{
    return response.json().value(QStringLiteral("title")).toString();
}

// One huge request must cost the stand-in neither its life nor its memory: it is refused, the
// log keeps only its start, and the next request is answered as usual.
TEST(StandinLimitsTest, RefusesOversizedAndInflatingBodiesWith413AndServesTheNextRequest)
{
    StandinSettings settings;
    settings.maxBodyBytes = 1024 * 1024;
    settings.loggedBodyMaxBytes = 1024;
    const auto server = startedServer(settings);
    const QByteArray token = server->issueToken(ada);
    const QByteArray before = server->record(QStringLiteral("user"), ada);
    // The wrapper around the value is 11 bytes in front and 2 behind, hence 13. With a 1 MB limit
    // that gives 1048576 - 13 = 1048563 'e' bytes, a body of exactly the limit.
    const QByteArray emotarAtTheLimit
        = R"({"emotar":")" + QByteArray(settings.maxBodyBytes - 13, 'e') + R"("})";
    ASSERT_EQ(emotarAtTheLimit.size(), settings.maxBodyBytes);

    // Each body is either over the limit as sent or over it only once inflated. Both kinds must
    // get 413.
    const struct
    {
        const char* name;
        QByteArray body;
        bool gzip;
    } cases[] = {
        { "plain, one byte over", emotarAtTheLimit + ' ', false },
        { "plain, far over", QByteArray(8 * settings.maxBodyBytes, 'x'), false },
        // About 32 KB on the wire that inflates to 32 MB.
        { "gzip bomb", Gzip::deflate(QByteArray(32 * settings.maxBodyBytes, '\0')), true },
        { "gzip, over once inflated", Gzip::deflate(emotarAtTheLimit + ' '), true },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The log is cleared so that it holds exactly this request and the one after it.
        server->clearRequestLog();
        Headers headers { { "Moxary-Token", token } };
        if (entry.gzip)
            headers.append(
                qMakePair(QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip")));
        const auto reply
            = send("PUT", server->apiUrl(QStringLiteral("users/emotar")), entry.body, headers);
        EXPECT_EQ(reply.status, 413);
        EXPECT_EQ(title(reply), QStringLiteral("Payload too large"));
        // A refused write must not touch the stored user.
        EXPECT_EQ(server->record(QStringLiteral("user"), ada), before);

        const auto next = send("GET", server->apiUrl(QStringLiteral("api/config")));
        EXPECT_EQ(next.status, 200);
        const auto log = server->requestLog();
        // The refused request is logged first and marked truncated. Both the raw body and the read
        // body are kept within loggedBodyMaxBytes.
        ASSERT_EQ(log.size(), 2);
        EXPECT_EQ(log.front().status, 413);
        EXPECT_TRUE(log.front().truncated);
        EXPECT_LE(log.front().rawBody.size(), settings.loggedBodyMaxBytes);
        EXPECT_LE(log.front().body.size(), settings.loggedBodyMaxBytes);
    }

    // Exactly at the limit, plain or compressed, the body is handled.
    for (const bool gzip : { false, true }) {
        // A body of exactly the limit is accepted whether sent plain or compressed, so an inflated
        // size equal to the limit passes.
        Headers headers { { "Moxary-Token", token } };
        if (gzip)
            headers.append(
                qMakePair(QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip")));
        EXPECT_EQ(send("PUT", server->apiUrl(QStringLiteral("users/emotar")),
                      gzip ? Gzip::deflate(emotarAtTheLimit) : emotarAtTheLimit, headers)
                      .status,
            204)
            << (gzip ? "gzip" : "plain");
    }
}

// What a client that never stops sending gets back: the status line of the answer, read from a
// raw connection that writes `head` and then keeps writing body chunks of `chunk`.
QByteArray statusLineWhileSending(
    const StandinServer& server, const QByteArray& head, const QByteArray& chunk, int maxChunks)
{
    // A raw socket is used so that the body can keep coming while the answer is awaited.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    if (!socket.waitForConnected(5000))
        return "not connected";
    socket.write(head);
    QByteArray answer;
    // Each round writes one chunk if still connected, then waits 10 ms for an answer, or 5 s in
    // the last round. The loop stops as soon as a line end has arrived.
    for (int i = 0; i < maxChunks && !answer.contains("\r\n"); ++i) {
        // Writing only while connected matters because the server may close the socket once it has
        // answered.
        if (socket.state() == QAbstractSocket::ConnectedState) {
            socket.write(chunk);
            socket.waitForBytesWritten(5000);
        }
        if (socket.waitForReadyRead(i + 1 == maxChunks ? 5000 : 10))
            answer += socket.readAll();
    }
    // Returns the text before the first line end. If none arrived, indexOf gives -1 and the whole
    // answer read so far is returned.
    return answer.left(answer.indexOf("\r\n"));
}

// A declared 1 GB body is answered before it is sent, and a chunked one once it has passed the
// limit: neither is ever held in memory, and the next request is served as usual.
TEST(StandinLimitsTest, RefusesHugeBodiesWhileTheyAreStillComing)
{
    StandinSettings settings;
    settings.maxBodyBytes = 1024 * 1024;
    const auto server = startedServer(settings);
    // The head ends without body framing. Each case adds Content-Length or chunked encoding and
    // the blank line.
    const QByteArray start = "PUT /api/users/emotar HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Content-Type: application/json\r\n";
    const QByteArray piece(64 * 1024, 'x');
    // One chunk in chunked framing: the size in hex, "10000" for 65536, then a line end, the data
    // and a line end.
    const QByteArray chunk = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";

    // The declared 1 GB case sends only 4 pieces (256 KB), far below the limit, so the 413 must
    // come from the header alone. The chunked case can send 64 chunks (4 MB), and the limit is
    // passed after 16.
    const struct
    {
        const char* name;
        QByteArray head;
        QByteArray chunk;
        int maxChunks;
    } cases[] = {
        { "declared 1 GB", start + "Content-Length: 1073741824\r\n\r\n", piece, 4 },
        { "chunked past the limit", start + "Transfer-Encoding: chunked\r\n\r\n", chunk, 64 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        server->clearRequestLog();
        EXPECT_EQ(statusLineWhileSending(*server, entry.head, entry.chunk, entry.maxChunks),
            "HTTP/1.1 413 Payload Too Large");
        EXPECT_EQ(send("GET", server->apiUrl(QStringLiteral("api/config"))).status, 200);
        const auto log = server->requestLog();
        ASSERT_EQ(log.size(), 2);
        EXPECT_EQ(log.front().method, "PUT");
        EXPECT_EQ(log.front().path, QStringLiteral("/api/users/emotar"));
        EXPECT_EQ(log.front().status, 413);
        // The refused request is still logged with its method, path and headers, even though its
        // body was never read.
        EXPECT_EQ(log.front().header("Content-Type"), "application/json");
        EXPECT_TRUE(log.front().truncated);
    }
}

TEST(StandinLimitsTest, TheRequestAndPushLogsKeepOnlyTheirNewestEntries)
{
    StandinSettings settings;
    settings.logMaxEntries = 5;
    settings.logMaxBytes = 20 * 1024;
    settings.loggedBodyMaxBytes = 4 * 1024;
    const auto server = startedServer(settings);

    // With a cap of five entries, the three oldest of eight requests are dropped, so the log runs
    // from missing-3 to missing-7.
    for (int i = 0; i < 8; ++i)
        send("GET", server->apiUrl(QStringLiteral("missing-%1").arg(i)));
    auto log = server->requestLog();
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(log.front().path, QStringLiteral("/api/missing-3"));
    EXPECT_EQ(log.back().path, QStringLiteral("/api/missing-7"));

    // Each of these keeps two 4 KB bodies (as sent and as read), so only two fit in 20 KB.
    server->clearRequestLog();
    // Each body is 64 KB but is logged cut to 4 KB twice. The byte cap keeps only the newest
    // entries, ending with big-3.
    for (int i = 0; i < 4; ++i)
        send("POST", server->apiUrl(QStringLiteral("big-%1").arg(i)), QByteArray(64 * 1024, 'b'));
    log = server->requestLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.back().path, QStringLiteral("/api/big-3"));
    for (const RequestRecord& record : log) {
        EXPECT_TRUE(record.truncated);
        EXPECT_EQ(record.body, QByteArray(settings.loggedBodyMaxBytes, 'b'));
    }

    // This URL has no query, and the connection is still established.
    Testing::PushClient client(QStringLiteral("ws://127.0.0.1:%1/app/%2")
                                   .arg(server->port())
                                   .arg(QString::fromUtf8(server->pushKey())));
    ASSERT_TRUE(client.established());
    // The push traffic log has the same five-entry cap and drops the oldest first. The oldest kept
    // entry must carry the data of ping 3.
    for (int i = 0; i < 8; ++i) {
        client.send({ { QStringLiteral("event"), QStringLiteral("pusher:ping") },
            { QStringLiteral("data"), QString::number(i) } });
        client.next(); // the pong
    }
    QStringList traffic = server->pushTraffic();
    ASSERT_EQ(traffic.size(), 5);
    EXPECT_TRUE(traffic.front().contains(QLatin1String(R"("data":"3")")))
        << traffic.front().toStdString();

    // A 100 KB ping tests the byte cut on push traffic.
    client.send({ { QStringLiteral("event"), QStringLiteral("pusher:ping") },
        { QStringLiteral("data"), QString(100 * 1024, QLatin1Char('p')) } });
    client.next();
    traffic = server->pushTraffic();
    ASSERT_EQ(traffic.size(), 5);
    // An entry is the socket id, one separator character and the frame cut to loggedBodyMaxBytes.
    // With a 4096-byte cap that is the id's length + 1 + 4096.
    EXPECT_EQ(traffic.back().size(), client.socketId().size() + 1 + settings.loggedBodyMaxBytes);
}

TEST(StandinKeysTest, SecretsNotGivenAreRandomPerServerAndGivenOnesAreKept)
{
    // Neither server is given secrets, so each must make its own random ones of at least 32 bytes.
    const auto first = startedServer();
    const auto second = startedServer();
    EXPECT_GE(first->settings().pushSecret.size(), 32);
    EXPECT_GE(first->settings().tokenSigningKey.size(), 32);
    EXPECT_NE(first->settings().pushSecret, second->settings().pushSecret);
    EXPECT_NE(first->settings().tokenSigningKey, second->settings().tokenSigningKey);
    EXPECT_NE(first->settings().pushSecret, first->settings().tokenSigningKey);

    // Another run's token is not this run's: it is invalid, not expired.
    const auto reply = send("GET", second->apiUrl(QStringLiteral("users")), {},
        { { "Moxary-Token", first->issueToken(ada) } });
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(title(reply), QStringLiteral("Invalid token"));

    StandinSettings fixed;
    fixed.pushSecret = QByteArrayLiteral("fixed push secret");
    fixed.tokenSigningKey = QByteArrayLiteral("fixed token key");
    // With the same given keys, a token from one server is accepted by another.
    const auto third = startedServer(fixed);
    const auto fourth = startedServer(fixed);
    EXPECT_EQ(third->settings().pushSecret, fixed.pushSecret);
    EXPECT_EQ(third->settings().tokenSigningKey, fixed.tokenSigningKey);
    EXPECT_EQ(send("GET", fourth->apiUrl(QStringLiteral("users")), {},
                  { { "Moxary-Token", third->issueToken(ada) } })
                  .status,
        200);
}

TEST(StandinControlTest, TheControlApiIsOffOrKeyedWhenTheSettingsSaySo)
{
    const QByteArray body = QStringLiteral(R"({"userId":"%1"})").arg(ada).toUtf8();

    // With the control API off, its routes answer 404, the same as paths no route has.
    StandinSettings off;
    off.controlApi = false;
    const auto closed = startedServer(off);
    for (const char* path : { "/control/token", "/control/reset" })
        EXPECT_EQ(send("POST", closed->origin() + QLatin1String(path), body).status, 404) << path;
    EXPECT_EQ(send("GET", closed->origin() + QStringLiteral("/control/requests")).status, 404);

    StandinSettings keyed;
    keyed.controlKey = QByteArrayLiteral("control-key-for-the-test");
    const auto guarded = startedServer(keyed);
    const QString token = guarded->origin() + QStringLiteral("/control/token");
    // The key must match exactly. A key differing in one letter's case and a correct prefix of the
    // key are both refused with 403.
    const struct
    {
        const char* name;
        Headers headers;
        int status;
    } cases[] = {
        { "no key", {}, 403 },
        { "wrong key", { { "Moxary-Control-Key", "control-key-for-the-tesT" } }, 403 },
        { "key too short", { { "Moxary-Control-Key", "control-key" } }, 403 },
        { "right key", { { "Moxary-Control-Key", keyed.controlKey } }, 200 },
    };
    for (const auto& entry : cases)
        EXPECT_EQ(send("POST", token, body, entry.headers).status, entry.status) << entry.name;
}

class StandinHardeningTest : public Testing::StandinSuite
{
};

TEST_F(StandinHardeningTest, AMethodThePathDoesNotTakeIs405WithAllow)
{
    // In each case the path exists but not for this method. The Allow header must list the methods
    // it does take.
    const struct
    {
        const char* method;
        QString url;
        QByteArray allow;
    } cases[] = {
        { "GET", server->apiUrl(QStringLiteral("users/logout")), "POST" },
        { "DELETE", server->apiUrl(QStringLiteral("users")), "GET" },
        { "POST", server->origin() + QStringLiteral("/cdn/a.png"), "GET" },
        { "GET", server->origin() + QStringLiteral("/storage/a.png"), "PUT" },
    };
    for (const auto& entry : cases) {
        const auto reply = send(entry.method, entry.url);
        EXPECT_EQ(reply.status, 405) << entry.method << " " << entry.url.toStdString();
        EXPECT_EQ(reply.header("Allow"), entry.allow) << entry.url.toStdString();
        EXPECT_EQ(title(reply), QStringLiteral("Method not allowed"));
    }
    const auto log = server->requestLog();
    // All four answers are logged and marked not routed. A path that no route has gets 404 instead
    // of 405.
    ASSERT_EQ(log.size(), 4);
    EXPECT_FALSE(log.front().routed);
    EXPECT_EQ(send("GET", server->apiUrl(QStringLiteral("users/nothing"))).status, 404);
}

TEST_F(StandinHardeningTest, TheBrowserSignInCodeIsRandomAndRedeemsOnce)
{
    // The grant gives a redeemer id. The control call then approves it for ada and returns the
    // code.
    const auto grant = send("POST", server->apiUrl(QStringLiteral("auth/grant")));
    const QString redeemer = grant.json().value(QStringLiteral("id")).toString();
    ASSERT_FALSE(redeemer.isEmpty());
    const auto approval = send("POST", server->origin() + QStringLiteral("/control/grant"),
        QJsonDocument(QJsonObject { { QStringLiteral("redeemerId"), redeemer },
                          { QStringLiteral("userId"), ada } })
            .toJson());
    ASSERT_EQ(approval.status, 200);
    const QString code = approval.json().value(QStringLiteral("code")).toString();
    // The code is 32 characters long and does not contain the user id.
    EXPECT_EQ(code.size(), 32);
    EXPECT_FALSE(code.contains(ada));

    auto redeem = [&](const QString& attempt) {
        return send("POST", server->apiUrl(QStringLiteral("auth/grant/token")),
            QJsonDocument(QJsonObject { { QStringLiteral("redeemerId"), redeemer },
                              { QStringLiteral("code"), attempt } })
                .toJson())
            .status;
    };
    // A code built from the redeemer and the user, and the code less its last character, are both
    // refused. The right code works once only, so the second use gets 403.
    EXPECT_EQ(redeem(redeemer + QLatin1Char(':') + ada), 403);
    EXPECT_EQ(redeem(code.left(31)), 403);
    EXPECT_EQ(redeem(code), 200);
    EXPECT_EQ(redeem(code), 403);
}

// The sign-in pages stand in for the web application: they hand the code back only through the
// application's link, and only for a pending sign-in of their own origin.
TEST_F(StandinHardeningTest, TheSignInPagesRedirectOnlyToTheApplicationForAPendingSignIn)
{
    const auto grant = send("POST", server->apiUrl(QStringLiteral("auth/grant")));
    const QString redeemer = grant.json().value(QStringLiteral("id")).toString();
    // The only redirect the pages accept is this server's grant-token page for the pending
    // redeemer.
    const QString back = server->origin() + QStringLiteral("/grant-token/") + redeemer;
    // Builds a page URL with the redirect percent-encoded into the query.
    const auto page = [&](const QString& path, const QString& redirect) {
        return server->origin() + QLatin1Char('/') + path + QStringLiteral("?redirect=")
            + QString::fromLatin1(QUrl::toPercentEncoding(redirect));
    };
    const QByteArray credentials = "handle=ada&password=demo-password";

    struct Case
    {
        const char* name;
        QString redirect;
        QByteArray form;
        int status;
    };
    // A bad redirect is answered 400 and a wrong password 401. No refusal sets a Location header.
    const Case refused[] = {
        { "another host", QStringLiteral("https://evil.test/grant-token/") + redeemer, credentials,
            400 },
        { "no pending sign-in", server->origin() + QStringLiteral("/grant-token/nope"), credentials,
            400 },
        { "a query on the page", back + QStringLiteral("?next=x"), credentials, 400 },
        { "wrong password", back, "handle=ada&password=wrong", 401 },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const auto answer = send("POST", page(QStringLiteral("login/sso"), c.redirect), c.form);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_TRUE(answer.header("Location").isEmpty());
    }

    // GET shows the page. POST with the right credentials answers 303 with a link of scheme mxr
    // and host redeem-token, whose code query item redeems to a session token.
    EXPECT_EQ(send("GET", page(QStringLiteral("auth/figma"), back)).status, 200);
    const auto signedIn = send("POST", page(QStringLiteral("auth/figma"), back), credentials);
    ASSERT_EQ(signedIn.status, 303);
    const QUrl link(QString::fromUtf8(signedIn.header("Location")));
    EXPECT_EQ(link.scheme(), QStringLiteral("mxr"));
    EXPECT_EQ(link.host(), QStringLiteral("redeem-token"));
    const QString code = QUrlQuery(link).queryItemValue(QStringLiteral("code"));
    const auto redeemed = send("POST", server->apiUrl(QStringLiteral("auth/grant/token")),
        QJsonDocument(QJsonObject { { QStringLiteral("redeemerId"), redeemer },
                          { QStringLiteral("code"), code } })
            .toJson());
    EXPECT_EQ(redeemed.status, 200);
    EXPECT_FALSE(redeemed.json().value(QStringLiteral("token")).toString().isEmpty());
}

} // namespace
} // namespace Moxary::Standin
