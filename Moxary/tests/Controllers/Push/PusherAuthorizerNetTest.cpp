// Batch authorisation of push channels against the stand-in's "/v2/auth", and replies it is
// scripted to give.

#include <Moxary/Controllers/Push/PusherAuthorizer.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary::Testing {
namespace {

// Ada's identifier is used twice: the fixture issues the request token for it, and it forms
// adaChannel. The first test expects the server's default reply to grant adaChannel and weatherApp
// but not benChannel.
const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString adaChannel = QStringLiteral("private-user@") + ada;
const QString benChannel = QStringLiteral("private-user@5f1a00000000000000000a02");
const QString weatherApp = QStringLiteral("private-project@5f1a00000000000000000c01");

// Each test gets a fresh network client and a token issued for ada. The authorizer reads token and
// currentSocket through callbacks each time it needs them, so a test may change them after
// makeAuthorizer and the authorizer sees the new values.
class PusherAuthorizerNetTest : public StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        network = makeClient();
        token = QString::fromUtf8(server.issueToken(ada));
    }

    // The configuration callbacks capture `this`, so an authorizer built here must not outlive the
    // fixture. The batch URL is read once and captured by value.
    std::unique_ptr<PusherAuthorizer> makeAuthorizer()
    {
        PusherAuthorizer::Configuration configuration;
        const QUrl url(server.pushBatchAuthUrl());
        configuration.batchURL = [url] { return url; };
        configuration.token = [this] { return token; };
        configuration.currentSocketId = [this] { return currentSocket; };
        // Errors are mapped by the fixture's NetworkClient rather than by the authorizer itself.
        configuration.mapError = [this](const auto& body, const auto& response, const auto& failure) {
            return network->mapError(body, response, failure);
        };
        return std::make_unique<PusherAuthorizer>(configuration);
    }

    // Pumps the event loop until the completion callback has run. If waitUntil gives up, the
    // EXPECT fails and a default Error is returned, so the caller's holds_alternative check fails
    // instead of touching an empty optional. The default socket "1.2" equals the initial
    // currentSocket, so replies count as current.
    PusherAuthorizer::Result batch(PusherAuthorizer& authorizer, const QStringList& channels, const QString& socket = QStringLiteral("1.2"))
    {
        std::optional<PusherAuthorizer::Result> result;
        authorizer.requestBatchAuthorization(socket, channels, [&](PusherAuthorizer::Result value) { result = value; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(Error());
    }

    // The optional is nested: the outer level records whether the callback ran at all, and the
    // inner one carries its answer, which is nullopt for a refused channel. A timeout also yields
    // nullopt.
    static std::optional<QString> ask(PusherAuthorizer& authorizer, const QString& channel)
    {
        std::optional<std::optional<QString>> answer;
        authorizer.authorize(QStringLiteral("1.2"), channel, [&](std::optional<QString> auth) { answer = auth; });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
        return answer.value_or(std::nullopt);
    }

    // Scripts the server's answer to POST /v2/auth with the given status and body, so tests can
    // feed the authorizer replies the server would not give on its own.
    void scriptBody(const QByteArray& body, int status = 200)
    {
        Standin::ScriptedReply reply;
        reply.status = status;
        reply.body = body;
        server.scriptReply("POST", QStringLiteral("/v2/auth"), reply);
    }

    std::unique_ptr<NetworkClient> network;
    std::optional<QString> token;
    // Matches the batch helper's default socket. AReplyForAFormerSocketIsNotStored moves it to
    // "9.9" so that a reply for "1.2" becomes stale.
    std::optional<QString> currentSocket = QStringLiteral("1.2");
};

TEST_F(PusherAuthorizerNetTest, OneRequestAuthorisesTheBatchAndTheClientIsAnsweredFromMemory)
{
    auto authorizer = makeAuthorizer();
    const auto result = batch(*authorizer, { adaChannel, weatherApp, benChannel });
    ASSERT_TRUE(std::holds_alternative<QStringList>(result));
    QStringList granted = std::get<QStringList>(result);
    // The order of granted names is not fixed, so the list is sorted. "private-project@…" sorts
    // before "private-user@…", which puts weatherApp first in the expected list.
    granted.sort();
    EXPECT_EQ(granted, (QStringList { weatherApp, adaChannel }));

    const auto requests = server.requests("POST", QStringLiteral("/v2/auth"));
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(requests[0].body).object();
    // QJsonObject::keys() returns keys sorted, so this checks the set of keys: three indexed
    // channel names plus socket_id.
    EXPECT_EQ(body.keys(), (QStringList { QStringLiteral("channel_name[0]"), QStringLiteral("channel_name[1]"),
                               QStringLiteral("channel_name[2]"), QStringLiteral("socket_id") }));
    EXPECT_EQ(requests[0].header("Moxary-Token"), token->toUtf8());

    const auto secret = ask(*authorizer, adaChannel);
    ASSERT_TRUE(secret);
    // A granted secret must begin with the server's push key followed by a colon.
    EXPECT_TRUE(secret->startsWith(QString::fromUtf8(server.pushKey()) + QLatin1Char(':')));
    // benChannel was refused in the batch, so asking for it yields nothing. The request count
    // staying at one shows that neither question reached the network.
    EXPECT_FALSE(ask(*authorizer, benChannel));
    EXPECT_EQ(server.requests("POST", QStringLiteral("/v2/auth")).size(), 1);
}

TEST_F(PusherAuthorizerNetTest, WithoutATokenNothingIsSent)
{
    // The token is cleared before the authorizer is built, so its token callback returns nullopt.
    // The batch then fails with gettingUserToken and sends no request.
    token.reset();
    auto authorizer = makeAuthorizer();
    const auto result = batch(*authorizer, { adaChannel });
    ASSERT_TRUE(std::holds_alternative<Error>(result));
    EXPECT_EQ(std::get<Error>(result).code(), int(PusherAuthorizer::ErrorCode::gettingUserToken));
    EXPECT_TRUE(server.requests("POST", QStringLiteral("/v2/auth")).isEmpty());
}

TEST_F(PusherAuthorizerNetTest, EntriesWithoutDataAreRefusedAloneAndUnaskedOnesAreKept)
{
    auto authorizer = makeAuthorizer();
    // The reply is keyed by channel. "a" has null data and "b" has no data; each is refused on its
    // own without failing the batch. "c" is granted, and "d" is granted and stored even though it
    // was never asked for; its extra key is ignored.
    scriptBody(R"({"a": {"data": null}, "b": {}, "c": {"data": {"auth": "k:c"}}, "d": {"data": {"auth": "k:d"}, "extra": 1}})");
    const auto result = batch(*authorizer, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    ASSERT_TRUE(std::holds_alternative<QStringList>(result));
    QStringList granted = std::get<QStringList>(result);
    granted.sort();
    EXPECT_EQ(granted, (QStringList { QStringLiteral("c"), QStringLiteral("d") }));
    EXPECT_EQ(ask(*authorizer, QStringLiteral("d")), QStringLiteral("k:d"));
    EXPECT_FALSE(ask(*authorizer, QStringLiteral("a")));
}

TEST_F(PusherAuthorizerNetTest, MalformedRepliesFailTheWholeBatchAndStoreNothing)
{
    // Every body below must fail the whole batch: text that is not JSON, an array, an entry that
    // is not an object, data without auth, an auth that is not a string, data given as a string,
    // and 100000 unclosed brackets. Even when a valid "c" entry comes first, nothing may be
    // stored.
    const QList<QByteArray> bodies {
        "not json",
        "[]",
        R"({"c": {"data": {"auth": "k:c"}}, "a": 5})",
        R"({"c": {"data": {"auth": "k:c"}}, "a": {"data": {}}})",
        R"({"a": {"data": {"auth": 7}}})",
        R"({"a": {"data": "k:a"}})",
        QByteArray(100000, '[') ,
    };
    for (const QByteArray& body : bodies) {
        // A fresh authorizer for each body makes storedSecretCount reflect that body alone.
        auto authorizer = makeAuthorizer();
        scriptBody(body);
        const auto result = batch(*authorizer, { QStringLiteral("a"), QStringLiteral("c") });
        // Only the first 60 bytes go into the failure message, so the bracket case does not print
        // 100000 characters.
        EXPECT_TRUE(std::holds_alternative<Error>(result)) << body.left(60).toStdString();
        EXPECT_EQ(authorizer->storedSecretCount(), 0) << body.left(60).toStdString();
    }
}

TEST_F(PusherAuthorizerNetTest, AReplyForAFormerSocketIsNotStored)
{
    auto authorizer = makeAuthorizer();
    // The authorizer's current socket is now "9.9" while the batch asks for "1.2", so the reply is
    // treated as stale: an error that isStaleSocketError recognises, with nothing stored.
    currentSocket = QStringLiteral("9.9");
    const auto result = batch(*authorizer, { adaChannel }, QStringLiteral("1.2"));
    ASSERT_TRUE(std::holds_alternative<Error>(result));
    EXPECT_TRUE(PusherAuthorizer::isStaleSocketError(std::get<Error>(result)));
    EXPECT_EQ(authorizer->storedSecretCount(), 0);
}

TEST_F(PusherAuthorizerNetTest, QuestionsWaitForAPendingRenewalAndARejectedOneSilencesNoLaterBatch)
{
    auto authorizer = makeAuthorizer();
    ASSERT_TRUE(std::holds_alternative<QStringList>(batch(*authorizer, { adaChannel })));
    // The secret for socket "1.2" is kept so the renewed one can be compared against it.
    const auto before = ask(*authorizer, adaChannel);

    // A successful renewal: the question waits for it and gets the new socket's signature.
    currentSocket = QStringLiteral("3.4");
    // This returns true because one secret is stored from the first batch;
    // RenewingWithNothingStoredSendsNothing shows it returns false when none is.
    ASSERT_TRUE(authorizer->refreshAuthenticationSecrets(QStringLiteral("3.4")));
    std::optional<std::optional<QString>> answer;
    authorizer->authorize(QStringLiteral("3.4"), adaChannel, [&](std::optional<QString> auth) { answer = auth; });
    // The answer is not given synchronously: while a renewal is pending, authorize holds the
    // question.
    EXPECT_FALSE(answer.has_value());
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(*answer);
    EXPECT_NE(**answer, *before);

    // A rejected renewal answers the waiting question with nothing and is then forgotten.
    scriptBody(R"({"title": "Oops", "message": "Down"})", 500);
    currentSocket = QStringLiteral("5.6");
    ASSERT_TRUE(authorizer->refreshAuthenticationSecrets(QStringLiteral("5.6")));
    answer.reset();
    authorizer->authorize(QStringLiteral("5.6"), adaChannel, [&](std::optional<QString> auth) { answer = auth; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    EXPECT_FALSE(authorizer->isRefreshPending());
    // After the failure no renewal is pending and no question is left waiting.
    EXPECT_EQ(authorizer->waitingAuthorizationCount(), 0);

    // A later batch for "5.6" must still succeed and be answered from memory, so the failed
    // renewal leaves nothing behind that refuses it.
    ASSERT_TRUE(std::holds_alternative<QStringList>(batch(*authorizer, { adaChannel }, QStringLiteral("5.6"))));
    EXPECT_TRUE(ask(*authorizer, adaChannel));
}

TEST_F(PusherAuthorizerNetTest, RenewingWithNothingStoredSendsNothing)
{
    auto authorizer = makeAuthorizer();
    // With no stored secrets there is nothing to renew: the call returns false, nothing is
    // pending, and no request is sent.
    EXPECT_FALSE(authorizer->refreshAuthenticationSecrets(QStringLiteral("1.2")));
    EXPECT_FALSE(authorizer->isRefreshPending());
    EXPECT_TRUE(server.requests("POST", QStringLiteral("/v2/auth")).isEmpty());
}

} // namespace
} // namespace Moxary::Testing
