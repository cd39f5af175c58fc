// Typed requests through NetworkClient beside bare QNetworkAccessManager on the same loopback
// server, and how long the GUI thread is held while a large reply decodes.

#include <Moxary/Controllers/NetworkClient.h>
#include <Moxary/Controllers/NetworkSessionContext.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <tools/standin/StandinServer.h>

using namespace Moxary;

namespace {

constexpr int requestsPerRound = 60; // ten per connection

struct Record
{
    QString name;
};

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
        static int argc = 1;
        static char name[] = "moxary-network-bench";
        static char* argv[] = { name, nullptr };
        application = new QCoreApplication(argc, argv);
        server.start();
        NetworkClient::Configuration configuration;
        const QUrl base(server.apiBase());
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
    static Environment* instance = new Environment;
    return *instance;
}

void runUntil(const int& remaining)
{
    while (remaining > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

void smallReplies(Environment& env, int count)
{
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
        state.PauseTiming();
        smallReplies(env, requestsPerRound);
        state.ResumeTiming();
        int remaining = requestsPerRound;
        for (int index = 0; index < requestsPerRound; ++index)
            env.client->get<Record>(QStringLiteral("record"), std::nullopt, {}, {}, decoder,
                [&remaining](NetworkResult<Record> result) {
                    benchmark::DoNotOptimize(result);
                    --remaining;
                });
        runUntil(remaining);
    }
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

// A 50 MB reply decodes on a worker thread; a 1 ms timer on the GUI thread measures the longest
// gap between its ticks while the request runs.
void BM_LargeReplyGuiThreadBlocking(benchmark::State& state)
{
    Environment& env = environment();
    QJsonArray items;
    const QJsonObject item { { QStringLiteral("name"), QString(200, QLatin1Char('x')) },
        { QStringLiteral("id"), QStringLiteral("5f1a00000000000000000a01") } };
    while (items.size() * 240 < 50 * 1024 * 1024)
        items.append(item);
    const QByteArray large = QJsonDocument(
        QJsonObject { { QStringLiteral("name"), QStringLiteral("big") },
            { QStringLiteral("items"),
                items } }).toJson(QJsonDocument::Compact);
    ResponseDecoder<int> decoder { QStringLiteral("LargeRecord"),
        [](const QByteArray& bytes) {
            return int(QJsonDocument::fromJson(bytes)
                           .object()
                           .value(QLatin1String("items"))
                           .toArray()
                           .size());
        },
        std::nullopt };
    double worstGap = 0;
    for (auto _ : state) {
        env.server.scriptReply("GET", QStringLiteral("/api/large"), { 200, large, {}, 0 }, 1);
        int remaining = 1;
        QElapsedTimer sinceTick;
        sinceTick.start();
        double longest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        ticker.start();
        env.client->get<int>(QStringLiteral("large"), std::nullopt, {}, {}, decoder,
            [&remaining](NetworkResult<int> result) {
                benchmark::DoNotOptimize(result);
                --remaining;
            });
        runUntil(remaining);
        worstGap = std::max(worstGap, longest);
    }
    state.counters["reply_megabytes"] = large.size() / 1e6;
    state.counters["gui_thread_longest_block_ms"] = worstGap;
}

} // namespace

BENCHMARK(BM_NetworkClientTypedRequests)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareQNetworkAccessManager)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeReplyGuiThreadBlocking)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
