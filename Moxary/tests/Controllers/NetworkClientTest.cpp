/*
 * Tests NetworkClient against a local test server from the StandinTest fixture. The fixture also
 * supplies the session, from which the client takes its token and socket and into which it records
 * renewed tokens and multi-factor state. Each test sends through send<T> with a ResponseDecoder,
 * sendForData for raw bytes, send with no value, or download. It then spins the event loop with
 * waitUntil until the completion fires, and checks both the result and the server's request log.
 * Covered are address building, session headers and compression, header stripping on redirects,
 * error mapping, size limits, cancellation, and dropping a completion once its context object is
 * destroyed.
 */
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Foundation/Gzip.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/ScopedTask.h>
#include <Moxary/tests/Support/BeforeQueuedCall.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingLogSink.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Moxary;
using Moxary::Testing::BeforeQueuedCall;
using Moxary::Testing::drainEvents;
using Moxary::Testing::waitUntil;

namespace {

// Identifier passed to server.issueToken to obtain the session token that the interceptor test
// sends.
const QString adaId = QStringLiteral("5f1a00000000000000000a01");

// A tiny record with a declared empty value, decoded strictly like the model types.
struct Greeting
{
    QString text;
};

// decode throws unless the body is a JSON object whose "text" is a string; the client reports and
// logs that throw as a decoding failure. emptyValue is set only on request, so a test can show an
// empty reply failing without it.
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
        // The completion runs later on the event loop, so the result is held here while waitUntil
        // spins. If it never arrives, a default Error is returned, so the caller's checks fail
        // instead of reading an empty optional.
        std::optional<NetworkResult<Greeting>> result;
        client.send<Greeting>({ .method = "POST", .path = path, .emptyResponseCodes = emptyCodes },
            greetingDecoder(withEmptyValue), nullptr,
            [&](NetworkResult<Greeting> value) { result = std::move(value); });
        // EXPECT rather than ASSERT, because gtest's ASSERT macros may only appear in functions
        // returning void.
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(NetworkResult<Greeting>(Error()));
    }
};

} // namespace

TEST_F(NetworkClientTest, BuildsAddressesFromPaths)
{
    auto client = makeClient();
    const QString base = server.apiBase();
    // A full https address is used as given. Any other path, including one with a leading slash or
    // with a scheme such as "mailto:", is appended to the API base after a slash, so "/projects/5"
    // yields a doubled slash.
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
    // The dots are percent-encoded and the percent signs encoded once more, so the segment never
    // reaches the server as "..". A single dot inside an identifier is left alone.
    EXPECT_EQ(NetworkClient::pathSegment(QStringLiteral("..")), QStringLiteral("%252E%252E"));
    EXPECT_EQ(NetworkClient::pathSegment(QStringLiteral("5f1a.x")), QStringLiteral("5f1a.x"));

    // Unencoded, "../api/config" would climb to the configuration; encoded it is one odd segment.
    auto client = makeClient();
    std::optional<Error> error;
    bool done = false;
    client->sendForData(
        { .path = QStringLiteral("projects/") + NetworkClient::pathSegment(QStringLiteral(".."))
                + QLatin1Char('/') + NetworkClient::pathSegment(QStringLiteral("../api/config")) },
        nullptr, [&](NetworkResult<QByteArray> result) {
            if (auto* failure = std::get_if<Error>(&result))
                error = *failure;
            done = true;
        });
    // The server must see the encoded path still under /api/projects/, match no route, and answer
    // 404, with exactly one request logged.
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
    // The interceptor is expected to send these two session values as the Moxary-Token and
    // Moxary-Socket-Id headers on each API request below.
    session->token = QString::fromUtf8(server.issueToken(adaId));
    session->socket = QStringLiteral("123.456");
    const QJsonObject parameters { { QStringLiteral("text"), QStringLiteral("hello") } };

    // A release client gzips JSON bodies and sets Content-Encoding; a debug client sends them
    // plain. body is what the server reads after inflating, and rawBody is what came over the
    // wire.
    for (const bool release : { true, false }) {
        SCOPED_TRACE(release ? "release" : "debug");
        server.clearRequestLog();
        auto client = makeClient(release);
        bool posted = false;
        bool fetched = false;
        client->send({ .method = "POST",
                         .path = QStringLiteral("users/logout"),
                         .parameters = parameters.toVariantMap() },
            nullptr, [&](std::optional<Error>) { posted = true; });
        client->sendForData({ .path = QStringLiteral("api/config"),
                                .parameters = QVariantMap { { QStringLiteral("a"), 1 } } },
            nullptr, [&](NetworkResult<QByteArray>) { fetched = true; });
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

        // "api/config" is joined to a base that already ends in /api, hence the doubled segment.
        // The GET carries its parameters as the query and is not compressed.
        const auto gets = server.requests("GET", QStringLiteral("/api/api/config"));
        ASSERT_EQ(gets.size(), 1);
        EXPECT_EQ(gets.front().query, QStringLiteral("a=1"));
        EXPECT_EQ(gets.front().header("Moxary-Token"), session->token->toUtf8());
        EXPECT_FALSE(gets.front().hasHeader("Content-Encoding"));
    }
}

TEST_F(NetworkClientTest, CallerTokenHeaderIsReplacedWhenSignedInAndKeptOtherwise)
{
    // A signed-in session overrides a Moxary-Token header set by the caller. With no session
    // token, the caller's value goes out unchanged.
    const NetworkClient::Headers callerHeaders { { "Moxary-Token", "caller" } };
    for (const bool signedIn : { true, false }) {
        server.clearRequestLog();
        session->token
            = signedIn ? std::optional<QString>(QStringLiteral("session")) : std::nullopt;
        auto client = makeClient(true);
        bool done = false;
        client->sendForData({ .path = QStringLiteral("api/config"), .headers = callerHeaders },
            nullptr, [&](NetworkResult<QByteArray>) { done = true; });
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
    // An empty parameter map still produces the body "{}", which a release client compresses like
    // any other.
    client->send(
        { .method = "POST", .path = QStringLiteral("users/logout"), .parameters = QVariantMap {} },
        nullptr, [&](auto) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_EQ(server.requestLog().size(), 1);
    const auto record = server.requestLog().front();
    EXPECT_EQ(record.header("Content-Encoding"), "gzip");
    EXPECT_EQ(record.body, "{}");
}

TEST_F(NetworkClientTest, SessionHeadersNeverLeaveTheAPIOrigin)
{
    // A second server on its own port plays the foreign origin.
    Standin::StandinServer other;
    ASSERT_TRUE(other.start());
    session->token = QStringLiteral("secret-session");
    session->socket = QStringLiteral("1.2");
    auto client = makeClient(true);

    // A redirect from the API to another host, which also answers 401 and offers a token.
    server.scriptReply("GET", QStringLiteral("/api/elsewhere"),
        { 302, {}, { { "Location", other.apiUrl(QStringLiteral("target")).toUtf8() } }, 0 });
    // Replies are queued per route; the 401 answers the request redirected here from the API.
    other.scriptReply("GET", QStringLiteral("/api/target"),
        Standin::ScriptedReply::error(401, QStringLiteral("No"), QStringLiteral("Not yours")));
    other.scriptReply("GET", QStringLiteral("/api/target"), {});
    int unauthorized = 0;
    // Counts unauthorized announcements. The count must stay at zero because the 401 came from
    // another origin, not from the API.
    auto token = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(NetworkClient::unauthorizedNotification), nullptr, nullptr,
        [&](const Notification&) { ++unauthorized; });

    std::optional<Error> error;
    bool done = false;
    client->sendForData(
        { .path = QStringLiteral("elsewhere") }, nullptr, [&](NetworkResult<QByteArray> result) {
            if (auto* failure = std::get_if<Error>(&result))
                error = *failure;
            done = true;
        });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    drainEvents();

    // The API request carries the session token. The redirected hop to the other host carries
    // neither session header, and its 401 is reported through its body's title alone.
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
    // An absolute address on another host goes out without session headers, and a token header in
    // its reply is not taken as a renewal.
    done = false;
    client->sendForData({ .path = other.apiUrl(QStringLiteral("renew")) }, nullptr,
        [&](NetworkResult<QByteArray>) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(other.requestLog().back().hasHeader("Moxary-Token"));
    EXPECT_TRUE(session->renewedTokens.isEmpty());
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(NetworkClientTest, UnauthorisedAPIReplyMapsBodyAndAnnouncesAfterTheCompletion)
{
    // The 401 body's title becomes the localized description and its message the recovery
    // suggestion.
    session->token = QStringLiteral("old");
    server.scriptReply("POST", QStringLiteral("/api/greeting"),
        Standin::ScriptedReply::error(
            401, QStringLiteral("Session expired"), QStringLiteral("Sign in again.")));
    // order records the completion and the notification as they happen; the completion must come
    // first.
    QStringList order;
    auto token = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(NetworkClient::unauthorizedNotification), nullptr, nullptr,
        [&](const Notification&) { order << QStringLiteral("notification"); });
    auto client = makeClient();
    std::optional<Error> error;
    client->send<Greeting>({ .method = "POST", .path = QStringLiteral("greeting") },
        greetingDecoder(), nullptr, [&](NetworkResult<Greeting> result) {
            order << QStringLiteral("completion");
            error = std::get<Error>(result);
        });
    // drainEvents runs anything still queued before the observer is removed, so a late
    // notification would still land in order.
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
    // A successful API reply with a Moxary-Token header hands the new value to the session.
    server.scriptReply("POST", QStringLiteral("/api/greeting"),
        { 200, R"({"text":"hi"})", { { "Moxary-Token", "renewed" } }, 0 });
    auto client = makeClient();
    const auto result = getGreeting(*client, QStringLiteral("greeting"));
    // Index 0 of NetworkResult is the decoded value and index 1 the Error.
    ASSERT_EQ(result.index(), 0u);
    EXPECT_EQ(std::get<Greeting>(result).text, QStringLiteral("hi"));
    EXPECT_EQ(session->renewedTokens, QStringList { QStringLiteral("renewed") });
}

TEST_F(NetworkClientTest, DecodesValuesEmptyRepliesAndFailures)
{
    auto sink = Moxary::Testing::RecordingLogSink::install();
    auto client = makeClient();
    // The generic sentence expected whenever a reply yields neither a value nor a more specific
    // error.
    const QString issue = QStringLiteral(
        "We're experiencing an issue. Please try again and if the issue continues, contact us at "
        "support@moxary.app.");
    // A 204 counts as empty without being listed, while a 202 counts as empty only when listed in
    // emptyCodes, and either needs an empty value to succeed. An empty 200 gets the generic
    // sentence. An error body needs more than a title to be used. 503 and the multi-factor 403
    // have fixed sentences.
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
        // Each row queues its own reply, so one client serves every row.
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
    // The multi-factor reply also hands its token and flag to the session.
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
    // The stalled reply keeps the request open long enough to cancel it.
    server.scriptReply(
        "POST", QStringLiteral("/api/greeting"), Standin::ScriptedReply::stall(5000));
    auto client = makeClient();
    int calls = 0;
    std::optional<Error> error;
    auto request = client->send<Greeting>({ .method = "POST", .path = QStringLiteral("greeting") },
        greetingDecoder(), nullptr, [&](NetworkResult<Greeting> result) {
            ++calls;
            error = std::get<Error>(result);
        });
    // Cancel only once the server holds the request, so the cancellation hits a request that is on
    // the wire.
    ASSERT_TRUE(waitUntil([&] { return server.requestLog().size() == 1; }));
    request.cancel();
    // A second cancel must not produce a second completion.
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
    // The 200 passed as makeClient's second argument is far below the 3000 ms stall, so the
    // request ends with the timeout sentence instead of a reply.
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
    client->send<Greeting>({ .method = "POST", .path = QStringLiteral("greeting") },
        greetingDecoder(), nullptr, [&](NetworkResult<Greeting>) { called = true; });
    ASSERT_TRUE(waitUntil([&] { return server.requestLog().size() == 1; }));
    // The client is destroyed while its stalled request is still open; its completion must be
    // dropped.
    client.reset();
    // The stand-in would answer after 300 ms; nothing may arrive in three times that.
    EXPECT_FALSE(waitUntil([&] { return called; }, 1'000));
}

TEST_F(NetworkClientTest, PlainDownloadReplacesTheFileWithoutSessionHeaders)
{
    session->token = QStringLiteral("secret-session");
    auto client = makeClient();
    QTemporaryDir folder;
    // The target's folder exists and already holds a file, which the download must replace.
    const QString target = folder.filePath(QStringLiteral("a/b/avatar.png"));
    QDir().mkpath(folder.filePath(QStringLiteral("a/b")));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    std::optional<std::optional<Error>> result;
    // A download by plain URL is expected to send no session token, even though the session holds
    // one. The saved file must begin with the PNG signature.
    client->download(QUrl(server.origin() + QStringLiteral("/files/avatar-ada.png")), {}, target,
        nullptr, [&](std::optional<Error> error) { result = error; });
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
    // The body is decimal indices separated by commas, just over 3 MiB. The 17 extra bytes keep
    // the size off any round piece length.
    large.reserve(3 * 1024 * 1024 + 17);
    for (int index = 0; large.size() < 3 * 1024 * 1024 + 17; ++index)
        large += QByteArray::number(index) + ',';
    auto client = makeClient();

    server.scriptReply("GET", QStringLiteral("/api/large"), { 200, large, {}, 0 });
    std::optional<NetworkResult<QByteArray>> data;
    client->sendForData({ .path = QStringLiteral("large") }, nullptr,
        [&](NetworkResult<QByteArray> result) { data = std::move(result); });
    ASSERT_TRUE(waitUntil([&] { return data.has_value(); }, 10000));
    ASSERT_EQ(data->index(), 0u);
    EXPECT_TRUE(std::get<QByteArray>(*data) == large);

    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("nested/large.bin"));
    server.scriptReply("GET", QStringLiteral("/api/large"), { 200, large, {}, 0 });
    std::optional<std::optional<Error>> written;
    // This download picks its target from the response. The nested folder does not exist yet, so
    // the download has to create it.
    client->download(
        { .path = QStringLiteral("large") }, [&](const HTTPResponse&) { return target; }, nullptr,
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
    // Each row sends and receives a header carrying a unique secret. The reply is a 500 so that
    // the release client logs the exchange.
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
        // "secret-N" is a prefix of the sent value "secret-N-sent", so the single absence check
        // below covers the request header too.
        const QByteArray secret = "secret-" + QByteArray::number(++index);
        session->renewedTokens.clear();
        server.scriptReply("POST", QStringLiteral("/api/greeting"),
            { 500, R"({"title":"Broken","message":"Later"})", { { entry.name, secret } }, 0 });
        std::optional<NetworkResult<Greeting>> result;
        client->send<Greeting>({ .method = "POST",
                                   .path = QStringLiteral("greeting"),
                                   .headers = { { entry.name, secret + "-sent" } } },
            greetingDecoder(), nullptr,
            [&](NetworkResult<Greeting> value) { result = std::move(value); });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));

        // Only Moxary-Token, in any letter case, renews the session; the other credential-like
        // names do not.
        EXPECT_EQ(session->renewedTokens,
            entry.renews ? QStringList { QString::fromLatin1(secret) } : QStringList {});
        const QString logged = sink->texts().join(QLatin1Char('\n'));
        // One "Response Code = 500" line is expected per exchange so far. This shows each exchange
        // was logged while its secret stayed out of the log.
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
    // Two credentials and one neutral header; only the neutral one may reach another origin.
    const NetworkClient::Headers callerHeaders { { "Authorization", "Bearer caller" },
        { "cookie", "sid=caller" }, { "X-Trace", "kept" } };
    const QVariantMap parameters { { QStringLiteral("secret"), QStringLiteral("body") } };

    // 301, 302 and 303 turn POST into GET, and 303 also turns PUT into GET, while a PUT redirected
    // by 302 stays a PUT. 307 and 308 keep the method. The body goes along only when the method is
    // kept and the hop stays on the same origin.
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

        NetworkClient::RequestDescription description { .method = entry.method,
            .path = server.apiUrl(QStringLiteral("start")),
            .headers = callerHeaders };
        // A GET carries no parameters, so only the other methods have a body to keep or lose.
        if (description.method != "GET")
            description.parameters = parameters;
        std::optional<NetworkResult<QByteArray>> outcome;
        client->sendForData(description, nullptr,
            [&](NetworkResult<QByteArray> value) { outcome = std::move(value); });
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        EXPECT_TRUE(std::holds_alternative<QByteArray>(*outcome))
            << std::get<Error>(*outcome).description().toStdString();

        ASSERT_EQ(server.requests(entry.method, QStringLiteral("/api/start")).size(), 1);
        const auto landed = target.requests(entry.landingMethod, QStringLiteral("/api/landing"));
        ASSERT_EQ(landed.size(), 1);
        const auto& hop = landed.front();
        EXPECT_EQ(hop.header("X-Trace"), "kept");
        // Across origins the hop must lack Authorization, Cookie and both session headers, and the
        // API server sees only the first request. On the same origin all of them are kept.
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
            // When the body is dropped, its Content-Type goes with it.
            EXPECT_TRUE(hop.body.isEmpty()) << hop.body.toStdString();
            EXPECT_FALSE(hop.hasHeader("Content-Type"));
        }
    }

    // A download that the plain session follows is held to the same rules.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("avatar.png"));
    server.clearRequestLog();
    // The plain download is checked the same way. The first hop keeps the caller's Authorization,
    // while the hop to the other server carries neither Authorization nor Cookie.
    server.scriptReply("GET", QStringLiteral("/files/start"),
        { 302, {},
            { { "Location", (other.origin() + QStringLiteral("/files/avatar-ada.png")).toUtf8() } },
            0 });
    std::optional<std::optional<Error>> downloaded;
    client->download(QUrl(server.origin() + QStringLiteral("/files/start")), callerHeaders, file,
        nullptr, [&](std::optional<Error> error) { downloaded = error; });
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
    // A client built by hand so that each reply kind gets its own small limit: 4096 bytes for
    // model replies, 1024 for raw data and 2048 for downloads.
    NetworkClient::Configuration configuration;
    configuration.session = session;
    const QUrl base(server.apiBase());
    configuration.apiBaseURL = [base] { return base; };
    configuration.releaseBuild = false;
    configuration.bodyLimits.modelReply = 4096;
    configuration.bodyLimits.data = 1024;
    configuration.bodyLimits.download = 2048;
    NetworkClient client(configuration);

    // Builds a JSON greeting of exactly size bytes: the 9-byte head, size minus 11 "x" characters,
    // and the 2-byte tail. For example, textOfSize(4096) holds 4085 "x" characters.
    auto textOfSize = [](qsizetype size) -> QByteArray {
        const QByteArray head = R"({"text":")";
        return head + QByteArray(size - head.size() - 2, 'x') + "\"}";
    };
    // The over-limit failure is a specific code in the URL-loading domain, not the generic
    // sentence.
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

    // Raw data of exactly 1024 bytes arrives whole; one byte more fails.
    for (const qsizetype size : { 1024, 1025 }) {
        SCOPED_TRACE(size);
        server.scriptReply(
            "GET", QStringLiteral("/api/data"), { 200, QByteArray(size, 'd'), {}, 0 });
        std::optional<NetworkResult<QByteArray>> data;
        client.sendForData({ .path = QStringLiteral("data") }, nullptr,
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
        client.download(QUrl(server.origin() + QStringLiteral("/files/blob")), {}, target, nullptr,
            [&](std::optional<Error> error) { result = error; });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        // Hidden and system entries are listed too, so a partial file left beside the target would
        // be found.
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
namespace {

// The three kinds of completion the client offers, so that each is shown to honour its context.
enum class CompletionKind { typed, data, noValue };

// Sends the same POST through the overload chosen by kind, so one test body covers every
// completion type with the given context.
NetworkClient::Request sendGreeting(NetworkClient& client, CompletionKind kind, QObject* context,
    const std::function<void()>& called)
{
    const NetworkClient::RequestDescription description { .method = "POST",
        .path = QStringLiteral("greeting") };
    switch (kind) {
    case CompletionKind::typed:
        return client.send<Greeting>(description, greetingDecoder(), context,
            [called](NetworkResult<Greeting>) { called(); });
    case CompletionKind::data:
        return client.sendForData(
            description, context, [called](NetworkResult<QByteArray>) { called(); });
    case CompletionKind::noValue:
        return client.send(description, context, [called](std::optional<Error>) { called(); });
    }
    // Reached only if kind holds none of the three enumerators; an empty Request is returned.
    return {};
}

} // namespace

TEST_F(NetworkClientTest, CompletionIsDroppedOnceItsContextIsGone)
{
    // A small reply is delivered to the client in one queued call; a large one is decoded on a
    // worker and handed back in a queued call to the application.
    QByteArray largeGreeting = R"({"text":")" + QByteArray(200 * 1024, 'x') + R"("})";
    // The large greeting of over 200 KiB passes the 64 KiB size the test uses to tell a reply
    // decoded on a worker from one handled directly.
    const struct
    {
        const char* name;
        CompletionKind kind;
        QByteArray body;
        bool queued; // the context goes once the reply is queued, else while it is in flight
    } cases[] = {
        { "typed in flight", CompletionKind::typed, R"({"text":"hi"})", false },
        { "data in flight", CompletionKind::data, R"({"text":"hi"})", false },
        { "no value in flight", CompletionKind::noValue, R"({"text":"hi"})", false },
        { "typed queued", CompletionKind::typed, R"({"text":"hi"})", true },
        { "data queued", CompletionKind::data, R"({"text":"hi"})", true },
        { "no value queued", CompletionKind::noValue, R"({"text":"hi"})", true },
        { "typed decoded on a worker", CompletionKind::typed, largeGreeting, true },
    };
    // Every reply carries a renewal header, which shows the session is still updated when the
    // completion is dropped.
    session->token = QStringLiteral("old");
    auto client = makeClient();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        server.clearRequestLog();
        server.scriptReply("POST", QStringLiteral("/api/greeting"),
            { 200, entry.body, { { "Moxary-Token", "renewed" } }, entry.queued ? 0 : 300 });
        session->renewedTokens.clear();
        auto* context = new QObject;
        QPointer<QObject> watched(context);
        bool called = false;
        int finished = 0;
        // Counted apart from the context, which the test destroys.
        QObject counter;
        QObject::connect(
            client.get(), &NetworkClient::requestFinished, &counter, [&] { ++finished; });
        // Mirrors the size at which the client hands decoding to a worker, so the right object is
        // hooked below.
        const bool decodedOnWorker = entry.body.size() > 64 * 1024;
        std::optional<BeforeQueuedCall> before;
        // For queued rows the context is deleted just before the queued call reaches its target.
        // That target is the application instance when the reply was decoded on a worker, and the
        // client otherwise.
        if (entry.queued)
            before.emplace(decodedOnWorker ? static_cast<QObject*>(QCoreApplication::instance())
                                           : static_cast<QObject*>(client.get()),
                [context] { delete context; });
        sendGreeting(*client, entry.kind, context, [&] { called = true; });
        if (!entry.queued) {
            ASSERT_TRUE(waitUntil([&] { return server.requestLog().size() == 1; }));
            delete context;
        }
        // Waiting for requestFinished as well as the deleted context ensures the reply was fully
        // handled before called is checked.
        ASSERT_TRUE(waitUntil([&] { return finished > 0 && !watched; }));
        drainEvents();
        EXPECT_FALSE(called);
        if (before) {
            // fired() confirms the deletion happened at the queued step, so the row really tested
            // what it names.
            EXPECT_TRUE(before->fired());
        }
        // The reply still speaks for the session, though nobody waits for its value.
        EXPECT_EQ(session->renewedTokens, QStringList { QStringLiteral("renewed") });
    }
}

TEST_F(NetworkClientTest, CompletionRunsWhileItsContextLives)
{
    auto client = makeClient();
    QObject context;
    for (const CompletionKind kind :
        { CompletionKind::typed, CompletionKind::data, CompletionKind::noValue }) {
        server.scriptReply(
            "POST", QStringLiteral("/api/greeting"), { 200, R"({"text":"hi"})", {}, 0 });
        bool called = false;
        sendGreeting(*client, kind, &context, [&] { called = true; });
        EXPECT_TRUE(waitUntil([&] { return called; })) << static_cast<int>(kind);
    }
}

TEST_F(NetworkClientTest, ScopedHandleCancelsOnTheWireAndDroppedHandleDoesNot)
{
    auto client = makeClient();
    const int stall = 200;
    // A scoped handle that goes away (the view that held it is closed) cancels its request: the
    // connection is closed, so the stalled answer is never written. The completion reports the
    // cancellation while its context still lives.
    server.scriptReply(
        "POST", QStringLiteral("/api/greeting"), Standin::ScriptedReply::stall(stall));
    std::optional<Error> error;
    {
        // Leaving this block destroys the ScopedTask, which cancels the request. The completion
        // still runs and reports the cancellation.
        ScopedTask owned = client->send<Greeting>(
            { .method = "POST", .path = QStringLiteral("greeting") }, greetingDecoder(), nullptr,
            [&](NetworkResult<Greeting> result) { error = std::get<Error>(result); });
        ASSERT_TRUE(waitUntil([&] { return server.requestLog().size() == 1; }));
    }
    ASSERT_TRUE(waitUntil([&] { return error.has_value(); }));
    EXPECT_TRUE(error->isCancelled());
    // A later request stalled for longer than the first shows that the first was never answered.
    server.scriptReply(
        "GET", QStringLiteral("/api/api/config"), Standin::ScriptedReply::stall(3 * stall));
    bool barrier = false;
    client->sendForData({ .path = QStringLiteral("api/config") }, nullptr,
        [&](NetworkResult<QByteArray>) { barrier = true; });
    ASSERT_TRUE(waitUntil([&] { return barrier; }));
    ASSERT_EQ(server.requestLog().size(), 2);
    EXPECT_EQ(server.requestLog().front().status, 0) << "the cancelled request was answered";

    // A handle dropped at once (a controller's fire-and-forget request) leaves it running.
    server.clearRequestLog();
    server.scriptReply(
        "POST", QStringLiteral("/api/greeting"), Standin::ScriptedReply::stall(stall));
    std::optional<NetworkResult<Greeting>> result;
    // The returned Request is discarded at once, and the request still runs to its end.
    client->send<Greeting>({ .method = "POST", .path = QStringLiteral("greeting") },
        greetingDecoder(), nullptr,
        [&](NetworkResult<Greeting> value) { result = std::move(value); });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    // The stand-in knows no greeting route: the request ran to its 404.
    ASSERT_EQ(result->index(), 1u);
    EXPECT_FALSE(std::get<Error>(*result).isCancelled());
    ASSERT_EQ(server.requestLog().size(), 1);
    EXPECT_EQ(server.requestLog().front().status, 404);
}
