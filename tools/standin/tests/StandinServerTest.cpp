/*
 * Drives the in-process server over loopback HTTP, both through its public API routes and through
 * its own helpers for issuing tokens, reading records and logs, and scripting replies. All tests
 * share one started server from StandinSuite, which resets it before each test. Each test
 * therefore sees the seeded users and an empty request log. Calls go through the blocking send
 * helper, and session routes get their token in a Moxary-Token header built by session().
 */
#include "Gzip.h"
#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

using Testing::send;

// Ids of seeded users. Signing in as "ada" returns the first as its _id, ben has one pending term
// and may hear project c01, and cleo's user channel serves as someone else's channel.
const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString ben = QStringLiteral("5f1a00000000000000000a02");
const QString cleo = QStringLiteral("5f1a00000000000000000a03");

class StandinServerTest : public Testing::StandinSuite
{
protected:
    // Builds the single header a session route needs; the server uses the same header name to hand
    // back a renewed token.
    static QList<QPair<QByteArray, QByteArray>> session(const QByteArray& token)
    {
        return { { QByteArrayLiteral("Moxary-Token"), token } };
    }
};

TEST_F(StandinServerTest, SignsInByEmailOrUserNameAndTheTokenOpensTheSession)
{
    // Sign-in accepts the email or the user name, the latter regardless of case ("ADA" works). A
    // wrong password and an unknown handle both fail with 401.
    const struct
    {
        const char* handle;
        const char* password;
        int status;
    } cases[] = {
        { "ada@demo.moxary.test", "demo-password", 200 },
        { "ADA", "demo-password", 200 },
        { "ada", "wrong", 401 },
        { "nobody", "demo-password", 401 },
    };
    for (const auto& entry : cases) {
        const auto reply = send("POST", server->apiUrl(QStringLiteral("v2/users/login")),
            QStringLiteral(R"({"handle":"%1","password":"%2"})")
                .arg(entry.handle, entry.password)
                .toUtf8());
        ASSERT_EQ(reply.status, entry.status) << entry.handle;
        // Failures must still carry a JSON body with string title and message fields.
        if (entry.status != 200) {
            EXPECT_TRUE(reply.json().value(QStringLiteral("title")).isString());
            EXPECT_TRUE(reply.json().value(QStringLiteral("message")).isString());
            continue;
        }
        EXPECT_EQ(reply.json().value(QStringLiteral("_id")).toString(), ada);
        // The returned token is used at once on a session route, to show it opens the account it
        // was issued for.
        const QByteArray token = reply.json().value(QStringLiteral("token")).toString().toUtf8();
        const auto profile
            = send("GET", server->apiUrl(QStringLiteral("users")), {}, session(token));
        EXPECT_EQ(profile.status, 200);
        EXPECT_EQ(profile.json().value(QStringLiteral("email")).toString(),
            QStringLiteral("ada@demo.moxary.test"));
    }
}

TEST_F(StandinServerTest, SessionRoutesRefuseMissingWrongExpiredAndSignedOutTokens)
{
    // These are two tokens for the same user. Signing out one must not end the other, which the
    // final check after the loop confirms.
    const QByteArray live = server->issueToken(ada);
    const QByteArray signedOut = server->issueToken(ada);
    ASSERT_EQ(
        send("POST", server->apiUrl(QStringLiteral("users/logout")), {}, session(signedOut)).status,
        204);

    QList<QByteArray> pieces = live.split('.');
    // Flips the first character of the third dot-separated piece between A and B. The forged token
    // then differs from the live one only there and must fail the signature check.
    pieces[2][0] = pieces[2][0] == 'A' ? 'B' : 'A';
    const QByteArray forged = pieces.join('.');
    // A missing, signed-out or expired token answers "Session expired", while a malformed or
    // forged one answers "Invalid token". A negative second argument to issueToken yields a token
    // that is already out of date.
    const struct
    {
        const char* name;
        QByteArray token;
        int status;
        const char* title;
    } cases[] = {
        { "live", live, 200, nullptr },
        { "missing", QByteArray(), 401, "Session expired" },
        { "garbage", QByteArrayLiteral("not.a.token"), 401, "Invalid token" },
        { "forged signature", forged, 401, "Invalid token" },
        { "expired", server->issueToken(ada, -60), 401, "Session expired" },
        { "signed out", signedOut, 401, "Session expired" },
    };
    for (const auto& entry : cases) {
        const auto reply = send("GET", server->apiUrl(QStringLiteral("users/acquaintances")), {},
            entry.token.isEmpty() ? QList<QPair<QByteArray, QByteArray>> {} : session(entry.token));
        EXPECT_EQ(reply.status, entry.status) << entry.name;
        if (entry.title) {
            EXPECT_EQ(
                reply.json().value(QStringLiteral("title")).toString(), QLatin1String(entry.title))
                << entry.name;
        }
    }
    // The live token still works after its twin was signed out, and ada has two acquaintances in
    // the seed.
    EXPECT_EQ(send("GET", server->apiUrl(QStringLiteral("users/acquaintances")), {}, session(live))
                  .json()
                  .value(QStringLiteral("acquaintances"))
                  .toArray()
                  .size(),
        2);
}

TEST_F(StandinServerTest, RenewsTheTokenOnlyWhenItNearsItsExpiry)
{
    // A freshly issued token is not renewed, so the reply carries no Moxary-Token header.
    const auto fresh = send(
        "GET", server->apiUrl(QStringLiteral("users")), {}, session(server->issueToken(ada)));
    EXPECT_TRUE(fresh.header("Moxary-Token").isEmpty());

    // A token issued with 60 as its second argument is close enough to expiry that the reply hands
    // back a new token in the Moxary-Token header. That new token must itself be accepted.
    const auto ending = send(
        "GET", server->apiUrl(QStringLiteral("users")), {}, session(server->issueToken(ada, 60)));
    const QByteArray renewed = ending.header("Moxary-Token");
    ASSERT_FALSE(renewed.isEmpty());
    EXPECT_EQ(
        send("GET", server->apiUrl(QStringLiteral("users")), {}, session(renewed)).status, 200);
}

TEST_F(StandinServerTest, UnknownRoutesAnswer404WithAnErrorBodyAndAreLogged)
{
    // Routes match exactly: a different case, a trailing slash, another version prefix or an extra
    // segment each miss.
    const QString paths[] = { QStringLiteral("Users"), QStringLiteral("users/"),
        QStringLiteral("v1/users/login"), QStringLiteral("users/logout/extra") };
    for (const QString& path : paths) {
        const auto reply = send("GET", server->apiUrl(path));
        EXPECT_EQ(reply.status, 404) << path.toStdString();
        EXPECT_TRUE(reply.json().value(QStringLiteral("title")).isString());
    }
    // The suite's reset emptied the log, so it holds exactly these four requests, none marked as
    // routed.
    const auto log = server->requestLog();
    ASSERT_EQ(log.size(), 4);
    for (const RequestRecord& record : log)
        EXPECT_FALSE(record.routed);
}

TEST_F(StandinServerTest, AcceptsGzipBodiesAndRefusesBrokenOnesWithoutTouchingTheStore)
{
    const QByteArray token = server->issueToken(ada);
    // The stored user record as raw bytes, compared again after the refused writes to show none of
    // them changed it.
    const QByteArray before = server->record(QStringLiteral("user"), ada);
    const QList<QPair<QByteArray, QByteArray>> gzip { { QByteArrayLiteral("Moxary-Token"), token },
        { QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip") } };

    const QByteArray compressed = Gzip::deflate(QByteArrayLiteral(R"({"emotar":"pizza"})"));
    // Under a gzip header these are refused with 400: uncompressed JSON, the compressed body with
    // its last three bytes cut off, and an empty body.
    const QByteArray refused[] = { QByteArrayLiteral(R"({"emotar":"pizza"})"),
        compressed.left(compressed.size() - 3), QByteArray() };
    for (const QByteArray& body : refused)
        EXPECT_EQ(
            send("PUT", server->apiUrl(QStringLiteral("users/emotar")), body, gzip).status, 400);
    EXPECT_EQ(server->record(QStringLiteral("user"), ada), before);

    EXPECT_EQ(
        send("PUT", server->apiUrl(QStringLiteral("users/emotar")), compressed, gzip).status, 204);
    EXPECT_EQ(QJsonDocument::fromJson(server->record(QStringLiteral("user"), ada))
                  .object()
                  .value(QStringLiteral("emotar")),
        QStringLiteral("pizza"));
    // The request log keeps the decompressed body, not the bytes on the wire.
    EXPECT_EQ(server->requests("PUT", QStringLiteral("/api/users/emotar")).last().body,
        QByteArrayLiteral(R"({"emotar":"pizza"})"));
}

TEST_F(StandinServerTest, ScriptedRepliesReplaceTheNextCallsOnly)
{
    // Scripting is keyed by method and full path, including the /api prefix that apiUrl adds.
    const QString login = QStringLiteral("/api/v2/users/login");
    const QByteArray credentials
        = QByteArrayLiteral(R"({"handle":"ada","password":"demo-password"})");
    // Each scripted reply sets a status and a body shape. Single sign-on gives 428 with a title,
    // multi-factor 403 with mfaSetupRequired, and a custom error 401 with a message. Maintenance
    // gives 503 with a body that is no JSON object, so json() returns an empty one.
    const struct
    {
        const char* name;
        ScriptedReply reply;
        int status;
        const char* key;
    } cases[] = {
        { "single sign-on", ScriptedReply::singleSignOnRequired(), 428, "title" },
        { "multi-factor", ScriptedReply::multiFactor("mfa-token", true), 403, "mfaSetupRequired" },
        { "error body",
            ScriptedReply::error(401, QStringLiteral("Expired"), QStringLiteral("Log in")), 401,
            "message" },
        { "maintenance", ScriptedReply::maintenance(), 503, nullptr },
    };
    for (const auto& entry : cases) {
        server->scriptReply("POST", login, entry.reply);
        const auto scripted = send("POST", server->origin() + login, credentials);
        EXPECT_EQ(scripted.status, entry.status) << entry.name;
        if (entry.key)
            EXPECT_TRUE(scripted.json().contains(QLatin1String(entry.key))) << entry.name;
        else
            EXPECT_TRUE(scripted.json().isEmpty()) << entry.name;
        // The same call right after gets the real sign-in, so a scripted reply serves one call and
        // is then used up.
        EXPECT_EQ(send("POST", server->origin() + login, credentials).status, 200) << entry.name;
    }
}

TEST_F(StandinServerTest, AStallHoldsTheReplyBackAndThenAnswers)
{
    // A stall only delays the reply: the call still gets the normal configuration, with its url
    // object.
    server->scriptReply("GET", QStringLiteral("/api/api/config"), ScriptedReply::stall(200));
    const auto reply = send("GET", server->apiUrl(QStringLiteral("api/config")));
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.json().contains(QLatin1String("url")));
}

TEST_F(StandinServerTest, ConfigurationNamesThisOriginForEveryEndpoint)
{
    const QJsonObject endpoints = send("GET", server->apiUrl(QStringLiteral("api/config")))
                                      .json()
                                      .value(QStringLiteral("url"))
                                      .toObject();
    const char* keys[] = { "api", "pusherBatchAuth", "image", "cdn", "extensions", "figma",
        "vistra", "s3Accelerate", "macAppUpdate", "macAppBetaUpdate", "webApp" };
    // The count is checked as well as each key, so any extra endpoint fails the test. Every value
    // must start with this server's origin.
    EXPECT_EQ(endpoints.size(), 11);
    for (const char* key : keys)
        EXPECT_TRUE(endpoints.value(QLatin1String(key)).toString().startsWith(server->origin()))
            << key;
    // The api entry and the push batch-auth entry must equal the server's own accessors, not
    // merely share the origin.
    EXPECT_EQ(endpoints.value(QStringLiteral("api")).toString(), server->apiBase());
    EXPECT_EQ(
        endpoints.value(QStringLiteral("pusherBatchAuth")).toString(), server->pushBatchAuthUrl());
}

TEST_F(StandinServerTest, TermsWaitUntilAccepted)
{
    const auto headers = session(server->issueToken(ben));
    const QString waiting
        = server->apiUrl(QStringLiteral("users/terms?status=waiting_for_approval"));
    // This route answers with a JSON array, so the body is parsed directly; Response::json would
    // give an empty object.
    const QJsonArray terms
        = QJsonDocument::fromJson(send("GET", waiting, {}, headers).body).array();
    ASSERT_EQ(terms.size(), 1);
    const QString id = terms.first().toObject().value(QStringLiteral("_id")).toString();
    // Without the status query the terms list is refused with 400.
    EXPECT_EQ(send("GET", server->apiUrl(QStringLiteral("users/terms")), {}, headers).status, 400);
    EXPECT_EQ(
        send("PUT", server->apiUrl(QStringLiteral("users/terms/%1/accept").arg(id)), {}, headers)
            .status,
        204);
    // Once accepted, the term no longer appears among the waiting ones.
    EXPECT_TRUE(QJsonDocument::fromJson(send("GET", waiting, {}, headers).body).array().isEmpty());
}

TEST_F(StandinServerTest, StoresUploadsAndErrorReports)
{
    const QByteArray png = QByteArrayLiteral("\x89PNG fake");
    // An upload without an Authorization header is refused with 403. With one, plus a content
    // type, it succeeds.
    EXPECT_EQ(send("PUT", server->origin() + QStringLiteral("/storage/a.png"), png).status, 403);
    EXPECT_EQ(send("PUT", server->origin() + QStringLiteral("/storage/a.png"), png,
                  { { "Authorization", "AWS key:signature" }, { "Content-Type", "image/png" } })
                  .status,
        200);
    // An upload under /storage is served back under /cdn with the same bytes and the content type
    // it was stored with.
    const auto stored = send("GET", server->origin() + QStringLiteral("/cdn/a.png"));
    EXPECT_EQ(stored.body, png);
    EXPECT_EQ(stored.header("Content-Type"), QByteArrayLiteral("image/png"));

    const QString store = server->origin() + QStringLiteral("/errors/api/1/store/");
    const QByteArray event
        = QByteArrayLiteral(R"({"message":"Ordering tags failed","level":"error"})");
    // The error-report endpoint answers 401 without its auth header, and 400 for a body that is
    // not JSON.
    EXPECT_EQ(send("POST", store, event).status, 401);
    EXPECT_EQ(
        send("POST", store, "not json", { { "X-Sentry-Auth", "Sentry sentry_key=abc" } }).status,
        400);
    EXPECT_EQ(send("POST", store, event,
                  { { "X-Sentry-Auth", "Sentry sentry_version=7,sentry_key=abc" } })
                  .status,
        200);
}

TEST_F(StandinServerTest, SeedFilesAreServedButNothingOutsideThem)
{
    // The seed file starts with the PNG signature bytes, showing the raw file is served.
    EXPECT_EQ(
        send("GET", server->origin() + QStringLiteral("/files/screen-welcome.png")).body.left(4),
        QByteArrayLiteral("\x89PNG"));
    // An encoded or plain parent-directory step, a dot file and a missing name must all answer
    // 404.
    const QString outside[]
        = { QStringLiteral("/files/..%2Fusers.json"), QStringLiteral("/files/../users.json"),
              QStringLiteral("/files/.hidden"), QStringLiteral("/files/missing.png") };
    for (const QString& path : outside)
        EXPECT_EQ(send("GET", server->origin() + path).status, 404) << path.toStdString();
}

TEST_F(StandinServerTest, BatchAuthorisationSignsOnlyTheChannelsTheUserMayHear)
{
    const QString own = QStringLiteral("private-user@") + ada;
    const QString project = QStringLiteral("private-project@5f1a00000000000000000c01");
    const QString foreignProject = QStringLiteral("private-project@5f1a00000000000000000c02");
    const QString other = QStringLiteral("private-user@") + cleo;
    // The fields mimic a form with indexed channel_name keys, asking for one socket id and four
    // channels at once with ben's token.
    const QJsonObject body { { QStringLiteral("socket_id"), QStringLiteral("12.345") },
        { QStringLiteral("channel_name[0]"), own }, { QStringLiteral("channel_name[1]"), project },
        { QStringLiteral("channel_name[2]"), foreignProject },
        { QStringLiteral("channel_name[3]"), other } };
    const auto reply = send("POST", server->pushBatchAuthUrl(), QJsonDocument(body).toJson(),
        session(server->issueToken(ben)));
    ASSERT_EQ(reply.status, 200);
    const QJsonObject entries = reply.json();
    // Every requested channel gets an entry, but only a channel ben may hear carries a signed data
    // field.
    EXPECT_EQ(entries.size(), 4);
    EXPECT_FALSE(
        entries.value(own).toObject().contains(QLatin1String("data"))); // Ada's channel, not Ben's
    EXPECT_TRUE(entries.value(project).toObject().contains(QLatin1String("data")));
    EXPECT_FALSE(entries.value(foreignProject).toObject().contains(QLatin1String("data")));
    EXPECT_FALSE(entries.value(other).toObject().contains(QLatin1String("data")));
    // A granted signature begins with the push key and a colon.
    EXPECT_TRUE(entries.value(project)["data"]["auth"].toString().startsWith(
        QString::fromUtf8(server->pushKey()) + QLatin1Char(':')));

    // Without a token the whole batch is refused with 401.
    EXPECT_EQ(send("POST", server->pushBatchAuthUrl(), QJsonDocument(body).toJson()).status, 401);
    QJsonObject badSocket = body;
    // A socket id with extra text after a colon is refused with 400.
    badSocket.insert(QStringLiteral("socket_id"), QStringLiteral("12.345:private-x"));
    EXPECT_EQ(send("POST", server->pushBatchAuthUrl(), QJsonDocument(badSocket).toJson(),
                  session(server->issueToken(ben)))
                  .status,
        400);
}

} // namespace
} // namespace Moxary::Standin
