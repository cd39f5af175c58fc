#include <Moxary/Foundation/Gzip.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingLogSink.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Moxary;
using Moxary::Testing::drainEvents;
using Moxary::Testing::waitUntil;

namespace {

const QString adaId = QStringLiteral("5f1a00000000000000000a01");

// A tiny record with a declared empty value, decoded strictly like the model types.
struct Greeting
{
    QString text;
};

ResponseDecoder<Greeting> greetingDecoder(bool withEmptyValue = false)
{
    ResponseDecoder<Greeting> decoder;
    decoder.typeName = QStringLiteral("Greeting");
    decoder.decode = [](const QByteArray& bytes) {
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        if (!document.isObject() || !document.object().value(QLatin1String("text")).isString())
            throw std::runtime_error("keyNotFound text");
        return Greeting { document.object().value(QLatin1String("text")).toString() };
    };
    if (withEmptyValue)
        decoder.emptyValue = Greeting { QStringLiteral("<empty>") };
    return decoder;
}

class NetworkClientTest : public Moxary::Testing::StandinTest
{
protected:
    // Runs one typed GET of `path` and returns its result.
    NetworkResult<Greeting> getGreeting(NetworkClient& client, const QString& path,
        bool withEmptyValue = false, const QSet<int>& emptyCodes = {})
    {
        std::optional<NetworkResult<Greeting>> result;
        client.post<Greeting>(path, std::nullopt, {}, emptyCodes, {},
            greetingDecoder(withEmptyValue),
            [&](NetworkResult<Greeting> value) { result = std::move(value); });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(NetworkResult<Greeting>(Error()));
    }
};

} // namespace

TEST_F(NetworkClientTest, BuildsAddressesFromPaths)
{
    auto client = makeClient();
    const QString base = server.apiBase();
    const struct
    {
        QString path;
        QString expected;
    } cases[] = {
        { QStringLiteral("https://example.test/a?b=1"),
            QStringLiteral("https://example.test/a?b=1") },
        { QStringLiteral("projects/5"), base + QStringLiteral("/projects/5") },
        { QStringLiteral("/projects/5"), base + QStringLiteral("//projects/5") },
        { QStringLiteral("word"), base + QStringLiteral("/word") },
        { QStringLiteral("mailto:someone"), base + QStringLiteral("/mailto:someone") },
    };
    for (const auto& entry : cases)
        EXPECT_EQ(client->urlString(entry.path), entry.expected) << entry.path.toStdString();
}

TEST_F(NetworkClientTest, IdentifiersInPathsStayOneSegment)
{
    EXPECT_EQ(NetworkClient::pathSegment(QStringLiteral("a/b")), QStringLiteral("a%2Fb"));
    EXPECT_EQ(NetworkClient::pathSegment(QStringLiteral("..")), QStringLiteral("%252E%252E"));
    EXPECT_EQ(NetworkClient::pathSegment(QStringLiteral("5f1a.x")), QStringLiteral("5f1a.x"));

    // Unencoded, "../api/config" would climb to the configuration; encoded it is one odd segment.
    auto client = makeClient();
    std::optional<Error> error;
    bool done = false;
    client->getData(QStringLiteral("projects/") + NetworkClient::pathSegment(QStringLiteral(".."))
            + QLatin1Char('/') + NetworkClient::pathSegment(QStringLiteral("../api/config")),
        std::nullopt, {}, {}, [&](NetworkResult<QByteArray> result) {
            if (auto* failure = std::get_if<Error>(&result))
                error = *failure;
            done = true;
        });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(NetworkFailure::responseCode(*error), 404);
    const auto log = server.requestLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_FALSE(log.front().routed);
    EXPECT_TRUE(log.front().path.startsWith(QLatin1String("/api/projects/")))
        << log.front().path.toStdString();
}

TEST_F(NetworkClientTest, InterceptorAddsSessionHeadersAndCompressesReleaseBodies)
{
    session->token = QString::fromUtf8(server.issueToken(adaId));
    session->socket = QStringLiteral("123.456");
    const QJsonObject parameters { { QStringLiteral("text"), QStringLiteral("hello") } };

    for (const bool release : { true, false }) {
        SCOPED_TRACE(release ? "release" : "debug");
        server.clearRequestLog();
        auto client = makeClient(release);
        bool posted = false;
        bool fetched = false;
        client->post(QStringLiteral("users/logout"), parameters.toVariantMap(),
            [&](std::optional<Error>) { posted = true; });
        client->getData(QStringLiteral("api/config"), QVariantMap { { QStringLiteral("a"), 1 } },
            {}, {}, [&](NetworkResult<QByteArray>) { fetched = true; });
        ASSERT_TRUE(waitUntil([&] { return posted && fetched; }));

        const auto posts = server.requests("POST", QStringLiteral("/api/users/logout"));
        ASSERT_EQ(posts.size(), 1);
        const auto& post = posts.front();
        EXPECT_EQ(post.header("Moxary-Token"), session->token->toUtf8());
        EXPECT_EQ(post.header("Moxary-Socket-Id"), "123.456");
        EXPECT_EQ(post.header("Content-Type"), "application/json");
        EXPECT_EQ(QJsonDocument::fromJson(post.body).object(), parameters);
        if (release) {
            EXPECT_EQ(post.header("Content-Encoding"), "gzip");
            EXPECT_EQ(Gzip::decompress(post.rawBody), post.body);
        } else {
            EXPECT_FALSE(post.hasHeader("Content-Encoding"));
            EXPECT_EQ(post.rawBody, post.body);
        }

        const auto gets = server.requests("GET", QStringLiteral("/api/api/config"));
        ASSERT_EQ(gets.size(), 1);
        EXPECT_EQ(gets.front().query, QStringLiteral("a=1"));
        EXPECT_EQ(gets.front().header("Moxary-Token"), session->token->toUtf8());
        EXPECT_FALSE(gets.front().hasHeader("Content-Encoding"));
    }
}

TEST_F(NetworkClientTest, CallerTokenHeaderIsReplacedWhenSignedInAndKeptOtherwise)
{
    const NetworkClient::Headers callerHeaders { { "Moxary-Token", "caller" } };
    for (const bool signedIn : { true, false }) {
        server.clearRequestLog();
        session->token
            = signedIn ? std::optional<QString>(QStringLiteral("session")) : std::nullopt;
        auto client = makeClient(true);
        bool done = false;
        client->getData(QStringLiteral("api/config"), std::nullopt, callerHeaders, {},
            [&](NetworkResult<QByteArray>) { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        ASSERT_EQ(server.requestLog().size(), 1);
        EXPECT_EQ(server.requestLog().front().header("Moxary-Token"),
            signedIn ? QByteArray("session") : QByteArray("caller"));
    }
}

TEST_F(NetworkClientTest, EmptyReleaseBodyIsStillCompressed)
{
    auto client = makeClient(true);
    bool done = false;
    client->post(QStringLiteral("users/logout"), QVariantMap {}, [&](auto) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_EQ(server.requestLog().size(), 1);
    const auto& record = server.requestLog().front();
    EXPECT_EQ(record.header("Content-Encoding"), "gzip");
    EXPECT_EQ(record.body, "{}");
}

TEST_F(NetworkClientTest, SessionHeadersNeverLeaveTheAPIOrigin)
{
    Standin::StandinServer other;
    ASSERT_TRUE(other.start());
    session->token = QStringLiteral("secret-session");
    session->socket = QStringLiteral("1.2");
    auto client = makeClient(true);

    // A redirect from the API to another host, which also answers 401 and offers a token.
    server.scriptReply("GET", QStringLiteral("/api/elsewhere"),
        { 302, {}, { { "Location", other.apiUrl(QStringLiteral("target")).toUtf8() } }, 0 });
    other.scriptReply("GET", QStringLiteral("/api/target"),
        Standin::ScriptedReply::error(401, QStringLiteral("No"), QStringLiteral("Not yours")));
    other.scriptReply("GET", QStringLiteral("/api/target"), {});
    int unauthorized = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(NetworkClient::unauthorizedNotification), nullptr, nullptr,
        [&](const Notification&) { ++unauthorized; });

    std::optional<Error> error;
    bool done = false;
    client->getData(
        QStringLiteral("elsewhere"), std::nullopt, {}, {}, [&](NetworkResult<QByteArray> result) {
            if (auto* failure = std::get_if<Error>(&result))
                error = *failure;
            done = true;
        });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    drainEvents();

    ASSERT_EQ(server.requestLog().size(), 1);
    EXPECT_EQ(server.requestLog().front().header("Moxary-Token"), "secret-session");
    ASSERT_EQ(other.requestLog().size(), 1);
    EXPECT_FALSE(other.requestLog().front().hasHeader("Moxary-Token"));
    EXPECT_FALSE(other.requestLog().front().hasHeader("Moxary-Socket-Id"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->localizedDescription(), QStringLiteral("No"));
    EXPECT_EQ(unauthorized, 0);

    // An absolute address on another host, answering with a token header: no renewal.
    other.scriptReply("GET", QStringLiteral("/api/renew"),
        { 200, "{}", { { "Moxary-Token", "from-elsewhere" } }, 0 });
    done = false;
    client->getData(other.apiUrl(QStringLiteral("renew")), std::nullopt, {}, {},
        [&](NetworkResult<QByteArray>) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(other.requestLog().back().hasHeader("Moxary-Token"));
    EXPECT_TRUE(session->renewedTokens.isEmpty());
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(NetworkClientTest, UnauthorisedAPIReplyMapsBodyAndAnnouncesAfterTheCompletion)
{
    session->token = QStringLiteral("old");
    server.scriptReply("POST", QStringLiteral("/api/greeting"),
        Standin::ScriptedReply::error(
            401, QStringLiteral("Session expired"), QStringLiteral("Sign in again.")));
    QStringList order;
    auto token = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(NetworkClient::unauthorizedNotification), nullptr, nullptr,
        [&](const Notification&) { order << QStringLiteral("notification"); });
    auto client = makeClient();
    std::optional<Error> error;
    client->post<Greeting>(QStringLiteral("greeting"), std::nullopt, {}, {}, {}, greetingDecoder(),
        [&](NetworkResult<Greeting> result) {
            order << QStringLiteral("completion");
            error = std::get<Error>(result);
        });
    ASSERT_TRUE(waitUntil([&] { return order.size() == 2; }));
    drainEvents();
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(
        order, (QStringList { QStringLiteral("completion"), QStringLiteral("notification") }));
    EXPECT_EQ(error->localizedDescription(), QStringLiteral("Session expired"));
    EXPECT_EQ(error->recoverySuggestion(), QStringLiteral("Sign in again."));
    EXPECT_EQ(NetworkFailure::responseCode(*error), 401);
}

TEST_F(NetworkClientTest, APIReplyRenewsTheToken)
{
    session->token = QStringLiteral("old");
    server.scriptReply("POST", QStringLiteral("/api/greeting"),
        { 200, R"({"text":"hi"})", { { "Moxary-Token", "renewed" } }, 0 });
    auto client = makeClient();
    const auto result = getGreeting(*client, QStringLiteral("greeting"));
    ASSERT_EQ(result.index(), 0u);
    EXPECT_EQ(std::get<Greeting>(result).text, QStringLiteral("hi"));
    EXPECT_EQ(session->renewedTokens, QStringList { QStringLiteral("renewed") });
}

TEST_F(NetworkClientTest, DecodesValuesEmptyRepliesAndFailures)
{
    auto sink = Moxary::Testing::RecordingLogSink::install();
    auto client = makeClient();
    const QString issue = QStringLiteral(
        "We're experiencing an issue. Please try again and if the issue continues, contact us at "
        "support@moxary.app.");
    const struct
    {
        const char* name;
        Standin::ScriptedReply reply;
        bool withEmptyValue;
        QSet<int> emptyCodes;
        QString expectedText; // empty when an error is expected
        QString expectedError;
    } cases[] = {
        { "value", { 200, R"({"text":"hi"})", {}, 0 }, false, {}, QStringLiteral("hi"), {} },
        { "202 empty with empty value", { 202, {}, {}, 0 }, true, { 202 },
            QStringLiteral("<empty>"), {} },
        { "204 empty with empty value", { 204, {}, {}, 0 }, true, {}, QStringLiteral("<empty>"),
            {} },
        { "202 empty without empty value", { 202, {}, {}, 0 }, false, { 202 }, {}, issue },
        { "200 empty", { 200, {}, {}, 0 }, true, {}, {}, issue },
        { "malformed", { 200, "[1,2", {}, 0 }, false, {}, {}, issue },
        { "500 error body",
            Standin::ScriptedReply::error(500, QStringLiteral("Broken"), QStringLiteral("Later")),
            false, {}, {}, QStringLiteral("Broken") },
        { "422 title only", { 422, R"({"title":"Only"})", {}, 0 }, false, {}, {}, issue },
        { "503 maintenance", Standin::ScriptedReply::maintenance(), false, {}, {},
            QStringLiteral("Under maintenance, please try again in a little while.") },
        { "403 multi-factor", Standin::ScriptedReply::multiFactor("mfa-token", true), false, {}, {},
            QStringLiteral("Your workspace requires multi-factor authentication") },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        server.scriptReply("POST", QStringLiteral("/api/greeting"), entry.reply);
        const auto result = getGreeting(
            *client, QStringLiteral("greeting"), entry.withEmptyValue, entry.emptyCodes);
        if (!entry.expectedText.isEmpty()) {
            ASSERT_EQ(result.index(), 0u) << std::get<Error>(result).description().toStdString();
            EXPECT_EQ(std::get<Greeting>(result).text, entry.expectedText);
        } else {
            ASSERT_EQ(result.index(), 1u);
            EXPECT_EQ(std::get<Error>(result).localizedDescription(), entry.expectedError);
        }
    }
    EXPECT_EQ(session->multiFactor, std::make_pair(QStringLiteral("mfa-token"), true));

    // Only the malformed reply is a decoding failure; the error bodies never are.
    const QStringList decodingLines
        = sink->texts().filter(QStringLiteral("Decoding response data"));
    ASSERT_EQ(decodingLines.size(), 1) << decodingLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(decodingLines.front().startsWith(
        QStringLiteral("Decoding response data to Greeting model failed")));
    Logger::setSinks({});
}

TEST_F(NetworkClientTest, CancelCompletesOnceWithTheCancellation)
{
    server.scriptReply(
        "POST", QStringLiteral("/api/greeting"), Standin::ScriptedReply::stall(5000));
    auto client = makeClient();
    int calls = 0;
    std::optional<Error> error;
    auto request = client->post<Greeting>(QStringLiteral("greeting"), std::nullopt, {}, {}, {},
        greetingDecoder(), [&](NetworkResult<Greeting> result) {
            ++calls;
            error = std::get<Error>(result);
        });
    ASSERT_TRUE(waitUntil([&] { return server.requestLog().size() == 1; }));
    request.cancel();
    request.cancel();
    EXPECT_EQ(calls, 0) << "the completion runs later, never inside cancel()";
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    drainEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(error->isCancelled());

    NetworkClient::Request empty;
    empty.cancel(); // no request behind it: nothing happens
}

TEST_F(NetworkClientTest, TimeoutGivesTheTimeoutSentence)
{
    server.scriptReply(
        "POST", QStringLiteral("/api/greeting"), Standin::ScriptedReply::stall(3000));
    auto client = makeClient(false, 200);
    const auto result = getGreeting(*client, QStringLiteral("greeting"));
    ASSERT_EQ(result.index(), 1u);
    EXPECT_TRUE(std::get<Error>(result).localizedDescription()->startsWith(
        QStringLiteral("The request timed out.")));
}

TEST_F(NetworkClientTest, NothingIsCalledOnceTheClientIsGone)
{
    server.scriptReply("POST", QStringLiteral("/api/greeting"), Standin::ScriptedReply::stall(300));
    auto client = makeClient();
    bool called = false;
    client->post<Greeting>(QStringLiteral("greeting"), std::nullopt, {}, {}, {}, greetingDecoder(),
        [&](NetworkResult<Greeting>) { called = true; });
    ASSERT_TRUE(waitUntil([&] { return server.requestLog().size() == 1; }));
    client.reset();
    // The stand-in would answer after 300 ms; nothing may arrive in three times that.
    EXPECT_FALSE(waitUntil([&] { return called; }, 1'000));
}

TEST_F(NetworkClientTest, PlainDownloadReplacesTheFileWithoutSessionHeaders)
{
    session->token = QStringLiteral("secret-session");
    auto client = makeClient();
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("a/b/avatar.png"));
    QDir().mkpath(folder.filePath(QStringLiteral("a/b")));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    std::optional<std::optional<Error>> result;
    client->download(QUrl(server.origin() + QStringLiteral("/files/avatar-ada.png")), {}, target,
        [&](std::optional<Error> error) { result = error; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->has_value());
    QFile downloaded(target);
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_TRUE(downloaded.readAll().startsWith("\x89PNG"));
    EXPECT_FALSE(server.requestLog().front().hasHeader("Moxary-Token"));
}

TEST_F(NetworkClientTest, LargeRepliesArriveWholeAndInOrder)
{
    // Several megabytes arrive in many pieces and are joined (or written) away from the GUI
    // thread; a pattern that never repeats at a piece boundary shows a lost or swapped piece.
    QByteArray large;
    large.reserve(3 * 1024 * 1024 + 17);
    for (int index = 0; large.size() < 3 * 1024 * 1024 + 17; ++index)
        large += QByteArray::number(index) + ',';
    auto client = makeClient();

    server.scriptReply("GET", QStringLiteral("/api/large"), { 200, large, {}, 0 });
    std::optional<NetworkResult<QByteArray>> data;
    client->getData(QStringLiteral("large"), std::nullopt, {}, {},
        [&](NetworkResult<QByteArray> result) { data = std::move(result); });
    ASSERT_TRUE(waitUntil([&] { return data.has_value(); }, 10000));
    ASSERT_EQ(data->index(), 0u);
    EXPECT_TRUE(std::get<QByteArray>(*data) == large);

    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("nested/large.bin"));
    server.scriptReply("GET", QStringLiteral("/api/large"), { 200, large, {}, 0 });
    std::optional<std::optional<Error>> written;
    client->download(
        QStringLiteral("large"), [&](const HTTPResponse&) { return target; },
        [&](std::optional<Error> error) { written = error; });
    ASSERT_TRUE(waitUntil([&] { return written.has_value(); }, 10000));
    EXPECT_FALSE(written->has_value());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == large);
}

TEST_F(NetworkClientTest, HeaderNamesAreMaskedAndReadWithoutRegardToCase)
{
    // A release client logs a failed exchange at error level, headers included.
    auto sink = Moxary::Testing::RecordingLogSink::install();
    session->token = QStringLiteral("old");
    auto client = makeClient(true);
    const struct
    {
        const char* name;
        bool renews;
    } cases[] = {
        { "Moxary-Token", true },
        { "moxary-token", true }, // as HTTP/2 sends every name
        { "MOXARY-TOKEN", true },
        { "mOxArY-tOkEn", true },
        { "authorization", false },
        { "AUTHORIZATION", false },
        { "proxy-authorization", false },
        { "moxary-socket-id", false },
        { "set-cookie", false },
        { "cookie", false },
        { "X-AMZ-SECURITY-TOKEN", false },
    };
    int index = 0;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QByteArray secret = "secret-" + QByteArray::number(++index);
        session->renewedTokens.clear();
        server.scriptReply("POST", QStringLiteral("/api/greeting"),
            { 500, R"({"title":"Broken","message":"Later"})", { { entry.name, secret } }, 0 });
        std::optional<NetworkResult<Greeting>> result;
        client->post<Greeting>(QStringLiteral("greeting"), std::nullopt,
            { { entry.name, secret + "-sent" } }, {}, {}, greetingDecoder(),
            [&](NetworkResult<Greeting> value) { result = std::move(value); });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));

        EXPECT_EQ(session->renewedTokens,
            entry.renews ? QStringList { QString::fromLatin1(secret) } : QStringList {});
        const QString logged = sink->texts().join(QLatin1Char('\n'));
        EXPECT_EQ(logged.count(QLatin1String("Response Code = 500")), index)
            << logged.toStdString();
        EXPECT_FALSE(logged.contains(QLatin1String(secret))) << logged.toStdString();
    }
    Logger::setSinks({});
}

TEST_F(NetworkClientTest, RedirectsTakeNothingMeantForOneOriginToAnother)
{
    Standin::StandinServer other;
    ASSERT_TRUE(other.start());
    session->token = QStringLiteral("secret-session");
    session->socket = QStringLiteral("1.2");
    auto client = makeClient();
    const NetworkClient::Headers callerHeaders { { "Authorization", "Bearer caller" },
        { "cookie", "sid=caller" }, { "X-Trace", "kept" } };
    const QVariantMap parameters { { QStringLiteral("secret"), QStringLiteral("body") } };

    const struct
    {
        const char* method;
        int status;
        bool otherOrigin;
        const char* landingMethod;
        bool bodyArrives;
    } cases[] = {
        { "GET", 301, true, "GET", false },
        { "POST", 301, false, "GET", false },
        { "POST", 302, true, "GET", false },
        { "PUT", 302, false, "PUT", true },
        { "POST", 303, false, "GET", false },
        { "PUT", 303, true, "GET", false },
        { "POST", 307, false, "POST", true },
        { "POST", 307, true, "POST", false },
        { "PUT", 308, false, "PUT", true },
        { "PUT", 308, true, "PUT", false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.method << ' ' << entry.status
                                          << (entry.otherOrigin ? " to another origin" : ""));
        server.clearRequestLog();
        other.clearRequestLog();
        Standin::StandinServer& target = entry.otherOrigin ? other : server;
        server.scriptReply(entry.method, QStringLiteral("/api/start"),
            { entry.status, {},
                { { "Location", target.apiUrl(QStringLiteral("landing")).toUtf8() } }, 0 });
        target.scriptReply(
            entry.landingMethod, QStringLiteral("/api/landing"), { 200, "{}", {}, 0 });

        NetworkClient::RequestSpec spec;
        spec.method = entry.method;
        spec.url = QUrl(server.apiUrl(QStringLiteral("start")));
        if (spec.method != "GET")
            spec.parameters = parameters;
        spec.headers = callerHeaders;
        std::optional<NetworkClient::RawOutcome> outcome;
        client->send(spec, [&](NetworkClient::RawOutcome value) { outcome = std::move(value); });
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        EXPECT_FALSE(outcome->failure.has_value()) << outcome->failure->description().toStdString();

        ASSERT_EQ(server.requests(entry.method, QStringLiteral("/api/start")).size(), 1);
        const auto landed = target.requests(entry.landingMethod, QStringLiteral("/api/landing"));
        ASSERT_EQ(landed.size(), 1);
        const auto& hop = landed.front();
        EXPECT_EQ(hop.header("X-Trace"), "kept");
        if (entry.otherOrigin) {
            EXPECT_EQ(server.requestLog().size(), 1);
            for (const char* credential :
                { "Authorization", "Cookie", "Moxary-Token", "Moxary-Socket-Id" })
                EXPECT_FALSE(hop.hasHeader(credential)) << credential;
        } else {
            EXPECT_EQ(hop.header("Authorization"), "Bearer caller");
            EXPECT_EQ(hop.header("Cookie"), "sid=caller");
            EXPECT_EQ(hop.header("Moxary-Token"), "secret-session");
        }
        if (entry.bodyArrives) {
            EXPECT_EQ(QJsonDocument::fromJson(hop.body).toVariant().toMap(), parameters);
        } else {
            EXPECT_TRUE(hop.body.isEmpty()) << hop.body.toStdString();
            EXPECT_FALSE(hop.hasHeader("Content-Type"));
        }
    }

    // A download that the plain session follows is held to the same rules.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("avatar.png"));
    server.clearRequestLog();
    server.scriptReply("GET", QStringLiteral("/files/start"),
        { 302, {},
            { { "Location", (other.origin() + QStringLiteral("/files/avatar-ada.png")).toUtf8() } },
            0 });
    std::optional<std::optional<Error>> downloaded;
    client->download(QUrl(server.origin() + QStringLiteral("/files/start")), callerHeaders, file,
        [&](std::optional<Error> error) { downloaded = error; });
    ASSERT_TRUE(waitUntil([&] { return downloaded.has_value(); }));
    EXPECT_FALSE(downloaded->has_value());
    EXPECT_EQ(server.requestLog().front().header("Authorization"), "Bearer caller");
    const auto fetched = other.requests("GET", QStringLiteral("/files/avatar-ada.png"));
    ASSERT_EQ(fetched.size(), 1);
    EXPECT_FALSE(fetched.front().hasHeader("Authorization"));
    EXPECT_FALSE(fetched.front().hasHeader("Cookie"));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("\x89PNG"));
}

TEST_F(NetworkClientTest, RepliesPastTheLimitOfTheirKindFailWithTheClientsError)
{
    NetworkClient::Configuration configuration;
    configuration.session = session;
    const QUrl base(server.apiBase());
    configuration.apiBaseURL = [base] { return base; };
    configuration.releaseBuild = false;
    configuration.bodyLimits.modelReply = 4096;
    configuration.bodyLimits.data = 1024;
    configuration.bodyLimits.download = 2048;
    NetworkClient client(configuration);

    auto textOfSize = [](qsizetype size) -> QByteArray {
        const QByteArray head = R"({"text":")";
        return head + QByteArray(size - head.size() - 2, 'x') + "\"}";
    };
    auto isOverLimit = [](const std::optional<Error>& error) {
        return error && error->domain() == NetworkFailure::urlLoadingDomain()
            && error->code() == NetworkFailure::dataLengthExceedsMaximum;
    };

    const struct
    {
        const char* name;
        Standin::ScriptedReply reply;
        bool fails;
    } models[] = {
        { "at the limit", { 200, textOfSize(4096), {}, 0 }, false },
        { "past the limit", { 200, textOfSize(4097), {}, 0 }, true },
        // Small on the wire, past the limit once inflated: the bytes count, not the declaration.
        { "inflating past the limit",
            { 200, Gzip::compress(textOfSize(64 * 1024)).value(),
                { { "Content-Encoding", "gzip" } }, 0 },
            true },
    };
    for (const auto& entry : models) {
        SCOPED_TRACE(entry.name);
        server.scriptReply("POST", QStringLiteral("/api/greeting"), entry.reply);
        const auto result = getGreeting(client, QStringLiteral("greeting"));
        if (entry.fails) {
            ASSERT_EQ(result.index(), 1u);
            EXPECT_TRUE(isOverLimit(std::get<Error>(result)))
                << std::get<Error>(result).description().toStdString();
        } else {
            EXPECT_EQ(result.index(), 0u);
        }
    }

    for (const qsizetype size : { 1024, 1025 }) {
        SCOPED_TRACE(size);
        server.scriptReply(
            "GET", QStringLiteral("/api/data"), { 200, QByteArray(size, 'd'), {}, 0 });
        std::optional<NetworkResult<QByteArray>> data;
        client.getData(QStringLiteral("data"), std::nullopt, {}, {},
            [&](NetworkResult<QByteArray> result) { data = std::move(result); });
        ASSERT_TRUE(waitUntil([&] { return data.has_value(); }));
        if (size > 1024)
            EXPECT_TRUE(isOverLimit(std::get<Error>(*data)));
        else
            EXPECT_EQ(std::get<QByteArray>(*data).size(), size);
    }

    // A download streams to a file beside its target; one past the limit leaves nothing behind.
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("saved.bin"));
    for (const qsizetype size : { 2048, 2049 }) {
        SCOPED_TRACE(size);
        QFile::remove(target);
        const QByteArray body(size, 'f');
        server.scriptReply("GET", QStringLiteral("/files/blob"), { 200, body, {}, 0 });
        std::optional<std::optional<Error>> result;
        client.download(QUrl(server.origin() + QStringLiteral("/files/blob")), {}, target,
            [&](std::optional<Error> error) { result = error; });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        const QStringList left
            = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        if (size > 2048) {
            EXPECT_TRUE(isOverLimit(*result));
            EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
        } else {
            EXPECT_FALSE(result->has_value());
            EXPECT_EQ(left, QStringList { QStringLiteral("saved.bin") });
            QFile saved(target);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_TRUE(saved.readAll() == body);
        }
    }
}
