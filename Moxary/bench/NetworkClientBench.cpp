// Typed requests through NetworkClient beside bare QNetworkAccessManager on the same loopback
// server, and how long the GUI thread is held while a large reply arrives and decodes.

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Network/NetworkSessionContext.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QUuid>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <tools/standin/StandinServer.h>

using namespace Moxary;

namespace {

constexpr int requestsPerRound = 60; // ten per connection

// Only the name is decoded; the "id" in the scripted replies is ignored.
struct Record
{
    QString name;
};

// Throws when the body is not a JSON object. A missing "name" gives an empty string.
Record decodeRecord(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        throw std::runtime_error("not an object");
    return Record { document.object().value(QLatin1String("name")).toString() };
}

struct Environment
{
    Environment()
    {
        // The statics keep argc and argv alive for as long as the application, which holds on to
        // them.
        static int argc = 1;
        static char name[] = "moxary-network-bench";
        static char* argv[] = { name, nullptr };
        application = new QCoreApplication(argc, argv);
        // The server is started first because the configuration reads its API base.
        server.start();
        NetworkClient::Configuration configuration;
        const QUrl base(server.apiBase());
        // The base is captured by value, so every call returns the same URL.
        configuration.apiBaseURL = [base] { return base; };
        configuration.releaseBuild = true;
        client = new NetworkClient(configuration);
        // Made after the application: a network access manager needs one.
        bare = new QNetworkAccessManager;
    }
    QCoreApplication* application = nullptr;
    Standin::StandinServer server;
    NetworkClient* client = nullptr;
    QNetworkAccessManager* bare = nullptr;
};

Environment& environment()
{
    // The instance is made on first use and never deleted. Every benchmark therefore shares one
    // application, one server and one client, and none of them are torn down at exit.
    static Environment* instance = new Environment;
    return *instance;
}

// The counter is taken by reference, so decrements made by reply callbacks show up here. Each pass
// handles events for up to 5 ms before the counter is checked again. If a callback never runs,
// this loop never ends.
void runUntil(const int& remaining)
{
    while (remaining > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

void smallReplies(Environment& env, int count)
{
    // Queues one scripted reply per request of the coming round, each a 200 with a small JSON
    // body, so every timed request finds an answer.
    for (int index = 0; index < count; ++index)
        env.server.scriptReply("GET", QStringLiteral("/api/record"),
            { 200, R"({"name":"Home","id":"5f1a"})", { { "Content-Type", "application/json" } },
                0 },
            1);
}

void BM_NetworkClientTypedRequests(benchmark::State& state)
{
    Environment& env = environment();
    ResponseDecoder<Record> decoder { QStringLiteral("Record"), decodeRecord, std::nullopt };
    for (auto _ : state) {
        // Scripting the replies is left out of the measured time.
        state.PauseTiming();
        smallReplies(env, requestsPerRound);
        state.ResumeTiming();
        int remaining = requestsPerRound;
        // All 60 requests are sent before any waiting, so they are in flight together.
        for (int index = 0; index < requestsPerRound; ++index)
            env.client->send<Record>({ .path = QStringLiteral("record") }, decoder, nullptr,
                [&remaining](NetworkResult<Record> result) {
                    benchmark::DoNotOptimize(result);
                    --remaining;
                });
        runUntil(remaining);
    }
    // kIsRate divides the total by the elapsed seconds. For example, 10 iterations of 60 requests
    // in 2 s give 300 requests per second.
    state.counters["requests_per_second"] = benchmark::Counter(
        double(state.iterations()) * requestsPerRound, benchmark::Counter::kIsRate);
}

void BM_BareQNetworkAccessManager(benchmark::State& state)
{
    Environment& env = environment();
    const QUrl url(env.server.apiUrl(QStringLiteral("record")));
    for (auto _ : state) {
        state.PauseTiming();
        smallReplies(env, requestsPerRound);
        state.ResumeTiming();
        int remaining = requestsPerRound;
        for (int index = 0; index < requestsPerRound; ++index) {
            QNetworkReply* reply = env.bare->get(QNetworkRequest(url));
            // With the reply as the context object, the connection dies with the reply.
            // deleteLater defers the deletion until the handler has returned.
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, &remaining] {
                benchmark::DoNotOptimize(decodeRecord(reply->readAll()));
                reply->deleteLater();
                --remaining;
            });
        }
        runUntil(remaining);
    }
    state.counters["requests_per_second"] = benchmark::Counter(
        double(state.iterations()) * requestsPerRound, benchmark::Counter::kIsRate);
}

// The stand-in program in a process of its own, for the large reply: sending 50 MB from a server
// thread of this process would make the server's memory traffic part of what is measured.
struct StandinProcess
{
    StandinProcess()
    {
        process.setProgram(QStringLiteral(MOXARY_STANDIN_PROGRAM));
        // The program serves its control API only to holders of the key it is started with.
        controlKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
        process.setArguments({ QStringLiteral("--control-key"), controlKey });
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start();
        // The benchmark gives up, with an exception, if the program has printed nothing within 30
        // s.
        if (!process.waitForStarted() || !process.waitForReadyRead(30000))
            throw std::runtime_error("the stand-in program did not start");
        const QByteArray port = process.readLine().trimmed();
        origin = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(port);
    }
    ~StandinProcess()
    {
        // The program is asked to stop and then given up to 5 s to exit.
        process.terminate();
        process.waitForFinished(5000);
    }

    // Scripts the next GET of `path` (below "/api/") through the control API.
    void scriptLargeReply(Environment& env, const QString& path, const QJsonObject& body)
    {
        const QJsonObject script { { QStringLiteral("method"), QStringLiteral("GET") },
            { QStringLiteral("path"), QString(QStringLiteral("/api/") + path) },
            { QStringLiteral("status"), 200 }, { QStringLiteral("body"), body } };
        QNetworkRequest request(QUrl(origin + QStringLiteral("/control/reply")));
        request.setHeader(
            QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // The key made in the constructor goes with each control request; the program serves its
        // control API only to its holder.
        request.setRawHeader(QByteArrayLiteral("Moxary-Control-Key"), controlKey.toUtf8());
        QNetworkReply* reply
            = env.bare->post(request, QJsonDocument(script).toJson(QJsonDocument::Compact));
        int remaining = 1;
        QObject::connect(reply, &QNetworkReply::finished, reply, [&remaining] { remaining = 0; });
        runUntil(remaining);
        // The status is read before deleteLater. Any answer other than 204 throws and ends the
        // benchmark.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        if (status != 204)
            throw std::runtime_error("the stand-in refused the scripted reply");
    }

    QProcess process;
    QString controlKey;
    QString origin;
};

// A 50 MB reply is received, joined and decoded away from the GUI thread; a 1 ms timer on the GUI
// thread measures the longest gap between its ticks while the request runs.
void BM_LargeReplyGuiThreadBlocking(benchmark::State& state)
{
    Environment& env = environment();
    StandinProcess standin;
    QJsonArray items;
    const QJsonObject item { { QStringLiteral("name"), QString(200, QLatin1Char('x')) },
        { QStringLiteral("id"), QStringLiteral("5f1a00000000000000000a01") } };
    // Each item is counted as 240 serialized bytes. Items are appended until the estimate reaches
    // 50 MiB, which takes 218,454 items, because 52,428,800 / 240 ≈ 218,453.3.
    while (items.size() * 240 < 50 * 1024 * 1024)
        items.append(item);
    const QJsonObject large { { QStringLiteral("name"), QStringLiteral("big") },
        { QStringLiteral("items"), items } };
    // The request goes to the separate program, not to the server inside this process.
    const QString url = standin.origin + QStringLiteral("/api/large");
    ResponseDecoder<int> decoder { QStringLiteral("LargeRecord"),
        [](const QByteArray& bytes) {
            // Decoding parses the whole document and returns the item count, which is checked
            // against the array size after the loop.
            return int(QJsonDocument::fromJson(bytes)
                           .object()
                           .value(QLatin1String("items"))
                           .toArray()
                           .size());
        },
        std::nullopt };
    // Keeps the longest gap seen in any iteration, not an average.
    double worstGap = 0;
    qint64 items_received = 0;
    for (auto _ : state) {
        state.PauseTiming();
        standin.scriptLargeReply(env, QStringLiteral("large"), large);
        state.ResumeTiming();
        int remaining = 1;
        QElapsedTimer sinceTick;
        sinceTick.start();
        double longest = 0;
        QTimer ticker;
        // Each tick stores the time since the previous tick in milliseconds. A tick that comes
        // late because the GUI thread was busy shows up as a large gap.
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        ticker.start();
        env.client->send<int>({ .path = url }, decoder, nullptr,
            [&remaining, &items_received](NetworkResult<int> result) {
                // Only a result holding an int updates the count. A failed request leaves the
                // previous value, so a failure is caught by the check after the loop.
                if (const int* count = std::get_if<int>(&result))
                    items_received = *count;
                --remaining;
            });
        runUntil(remaining);
        worstGap = std::max(worstGap, longest);
    }
    // Only the last successful decode is compared. If it is short, the benchmark is marked as
    // failed.
    if (items_received != items.size())
        state.SkipWithError("the large reply did not decode whole");
    // Decimal megabytes of the compact JSON: bytes / 1e6.
    state.counters["reply_megabytes"]
        = QJsonDocument(large).toJson(QJsonDocument::Compact).size() / 1e6;
    state.counters["gui_thread_longest_block_ms"] = worstGap;
}

} // namespace

// Real time is used because much of the work happens away from the benchmark's thread, whose CPU
// time alone would miss it.
BENCHMARK(BM_NetworkClientTypedRequests)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareQNetworkAccessManager)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeReplyGuiThreadBlocking)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
