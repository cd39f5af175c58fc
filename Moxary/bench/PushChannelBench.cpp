// The push channel: recomputing the channel set beside building its names, resubscribing after a
// drop beside the first subscription, events from the controller's entry to their handlers with
// few and many loaded barrels, and a burst through the stand-in beside a bare QWebSocket that only
// receives it.

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Network/NetworkSessionContext.h>
#include <Moxary/Controllers/Organizations/Project+SectionActions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Push/PushEnvironment.h>
#include <Moxary/Controllers/Push/PusherController.h>
#include <Moxary/Controllers/Screens/Screen+ModelUpdates.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebSocket>

#include <benchmark/benchmark.h>

#include <tools/standin/StandinServer.h>

using namespace Moxary;

namespace {

// The user identifier is used for the issued token, the push/members call, the user channel
// "private-user@" + user, and the uid of the UpdateUser events.
const QString user = QStringLiteral("5f1a00000000000000000a01");

// Holds the one QCoreApplication, the StandinServer (started as soon as it is constructed) and the
// QNetworkAccessManager that control requests go through. The application is created first,
// because the server and network manager are Qt objects that need it.
struct Environment
{
    Environment()
    {
        static int argc = 1;
        static char name[] = "moxary-push-bench";
        static char* argv[] = { name, nullptr };
        application = new QCoreApplication(argc, argv);
        Standin::StandinSettings settings;
        settings.maxBodyBytes = 256 * 1024 * 1024;
        server = new Standin::StandinServer(settings);
        server->start();
        network = new QNetworkAccessManager;
    }
    QCoreApplication* application = nullptr;
    Standin::StandinServer* server = nullptr;
    QNetworkAccessManager* network = nullptr;
};

// Builds the Environment on the first call and is reached by every benchmark before any Qt use,
// directly or through control, Rig or appliedEventsModel. It is heap-allocated and not deleted, so
// the server stays up for the whole run.
Environment& environment()
{
    static Environment* env = new Environment;
    return *env;
}

// Pumps the event loop, blocking up to 5 ms per pass while waiting for events, until done returns
// true or limitMilliseconds (default 120,000, two minutes) pass. done is checked once more at the
// end, so the result is true if the condition holds at the deadline. Callers treat false as
// failure and skip the benchmark.
template <class Predicate> bool runUntil(Predicate done, int limitMilliseconds = 120'000)
{
    QDeadlineTimer deadline(limitMilliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return done();
}

// Sends method to origin + "/control/" + path with the document as compact JSON, or with no body
// when it is null. It waits for the reply and parses the reply body; an empty or non-JSON body
// gives a null document. If the deadline passes first, whatever has arrived is parsed. deleteLater
// frees the reply on a later event-loop pass.
QJsonDocument control(const QByteArray& method, const QString& path, const QJsonDocument& body = {})
{
    auto& env = environment();
    QNetworkRequest request(QUrl(env.server->origin() + QStringLiteral("/control/") + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply = env.network->sendCustomRequest(request, method, body.isNull() ? QByteArray() : body.toJson(QJsonDocument::Compact));
    runUntil([reply] { return reply->isFinished(); });
    const QJsonDocument result = QJsonDocument::fromJson(reply->readAll());
    reply->deleteLater();
    return result;
}

// Each identifier is "be4c" followed by index + offset padded with zeros to 20 digits; index 0
// with offset 100,000 ends in 00000000000000100000. Different offsets keep the id ranges apart:
// BM_PushSubscription uses 100,000, and AppliedEventsModel uses 1 for its small projects and index
// 0 for its large one.
QStringList projectIds(int count, int offset = 0)
{
    QStringList ids;
    for (int index = 0; index < count; ++index)
        ids << QStringLiteral("be4c%1").arg(index + offset, 20, 10, QLatin1Char('0'));
    return ids;
}

// A session context with no session token and no push socket identifier, which discards token
// renewals and multi-factor responses. Rig gives it to its NetworkClient.
class NoSession final : public NetworkSessionContext
{
public:
    std::optional<QString> sessionToken() const override { return std::nullopt; }
    void renewToken(const QString&) override { }
    void storeMultiFactorResponse(const QString&, bool) override { }
    std::optional<QString> pushSocketIdentifier() const override { return std::nullopt; }
};

// A push controller over controllers of its own, for the seed's first user.
struct Rig
{
    // center is declared before barrels and organizations, so it is constructed before they take
    // its address. The projects are bare Project objects with only their identifier set, loaded
    // under the personal source.
    explicit Rig(const QStringList& projects)
        : barrels(&center)
        , organizations(&center)
    {
        auto& env = environment();
        NetworkClient::Configuration networkConfiguration;
        networkConfiguration.session = std::make_shared<NoSession>();
        const QUrl base(env.server->apiBase());
        networkConfiguration.apiBaseURL = [base] { return base; };
        client = std::make_unique<NetworkClient>(networkConfiguration);
        // PushEnvironment gets the controllers, the center and the raw client pointer, so client
        // must already exist here.
        pushEnvironment = std::make_unique<PushEnvironment>(PushEnvironment { barrels, organizations, center, client.get() });
        BarrelController::ProjectList list;
        for (const QString& identifier : projects) {
            auto project = std::make_shared<Quendle::Project>();
            project->identifier = Quendle::Identifier(identifier.toStdString());
            list.push_back(project);
        }
        barrels.setProjectsBySource({ { BarrelSource::personal(), list } });

        PusherController::Configuration configuration;
        configuration.client.key = QString::fromUtf8(env.server->pushKey());
        configuration.client.host = QStringLiteral("127.0.0.1");
        configuration.client.port = env.server->port();
        configuration.client.useTLS = false;
        configuration.client.maxFrameBytes = 64 * 1024 * 1024;
        const QUrl batch(env.server->pushBatchAuthUrl());
        // The token is issued for the user once, when the Rig is built. It is captured by value,
        // so every authorization request returns that same token.
        const QString token = QString::fromUtf8(env.server->issueToken(user));
        configuration.authorizer.batchURL = [batch] { return batch; };
        configuration.authorizer.token = [token]() -> std::optional<QString> { return token; };
        configuration.barrels = &barrels;
        configuration.organizations = &organizations;
        configuration.center = &center;
        configuration.environment = pushEnvironment.get();
        configuration.signedInUserIdentifier = []() -> std::optional<std::string> { return user.toStdString(); };
        controller = std::make_unique<PusherController>(std::move(configuration));
    }

    // Members are destroyed in reverse order, so controller goes first and center last, after
    // everything that holds its address.
    NotificationCenter center;
    BarrelController barrels;
    OrganizationController organizations;
    std::unique_ptr<NetworkClient> client;
    std::unique_ptr<PushEnvironment> pushEnvironment;
    std::unique_ptr<PusherController> controller;
};

// Recomputing the project channels of 5,000 loaded projects, all subscribed already.
void BM_ChannelSetRecompute(benchmark::State& state)
{
    environment();
    Rig rig(projectIds(5'000));
    for (auto _ : state) {
        // Asks for the project-kind channel changes between the loaded projects and the
        // controller's current channels. The result goes to DoNotOptimize so the computation is
        // kept.
        auto changes = rig.controller->channelChanges(rig.barrels.allProjects(), PusherChannel::Kind::project);
        benchmark::DoNotOptimize(changes);
    }
}

// Only building the 5,000 channels' names.
void BM_ChannelNames(benchmark::State& state)
{
    environment();
    Rig rig(projectIds(5'000));
    for (auto _ : state) {
        std::vector<PusherChannel> channels;
        // allProjects is called inside the loop, so fetching the list is timed along with building
        // the names.
        const auto projects = rig.barrels.allProjects();
        channels.reserve(projects->size());
        for (const auto& project : *projects)
            channels.push_back(PusherChannel::of(*project));
        benchmark::DoNotOptimize(channels);
    }
}

// Returns the number of channels the push client reports as confirmed; callers compare it with the
// expected channel count.
qsizetype confirmed(const Rig& rig, const QStringList&)
{
    return rig.controller->client().confirmedChannelCount();
}

// 500 channels (the user's and 499 projects'): connecting and subscribing them the first time,
// beside resubscribing them all after the hub drops the connection.
void BM_PushSubscription(benchmark::State& state)
{
    // With afterDrop 0, the timer covers connecting and the first subscription. With 1, it starts
    // only after all channels are confirmed, just before the drop, so only resubscription is
    // timed.
    const bool afterDrop = state.range(0) == 1;
    const QStringList projects = projectIds(499, 100'000);
    // Runs once before the loop and is not timed. It records the user with the 499 project ids of
    // kind "project" on the server's push/members control path.
    control("POST", QStringLiteral("push/members"),
        QJsonDocument(QJsonObject { { QStringLiteral("userId"), user }, { QStringLiteral("kind"), QStringLiteral("project") },
            { QStringLiteral("ids"), QJsonArray::fromStringList(projects) } }));
    // 1 user channel plus 499 project channels gives 500 names; only the count is used, as the
    // target for confirmed.
    QStringList names { QStringLiteral("private-user@") + user };
    for (const QString& id : projects)
        names << QStringLiteral("private-project@") + id;
    for (auto _ : state) {
        // A new Rig in each iteration starts unconnected with no confirmed channels. It is
        // destroyed at the end of the iteration, after disconnect.
        Rig rig(projects);
        QElapsedTimer timer;
        if (!afterDrop)
            timer.start();
        rig.controller->connect();
        rig.controller->initialLoadingDidFinish();
        if (!runUntil([&] { return confirmed(rig, names) == names.size(); })) {
            state.SkipWithError("the channels were not all subscribed");
            return;
        }
        if (afterDrop) {
            // The socket identifier before the drop is kept, so the wait below also needs a
            // present and different identifier. A count still at 500 from the old connection
            // therefore cannot end it early.
            const QString before = *rig.controller->socketIdentifier();
            timer.start();
            control("POST", QStringLiteral("push/drop"), QJsonDocument(QJsonObject { { QStringLiteral("code"), 4200 } }));
            if (!runUntil([&] {
                    const auto now = rig.controller->socketIdentifier();
                    return now && *now != before && confirmed(rig, names) == names.size();
                })) {
                state.SkipWithError("the channels were not all subscribed again");
                return;
            }
        }
        // Manual time (UseManualTime) is reported in seconds: nanoseconds / 1e9.
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        rig.controller->disconnect();
    }
    state.counters["channels"] = names.size();
}

// Mixed events from the controller's entry through the dispatcher to their handlers (those that
// exist), with 200 or 20,000 loaded projects, each event naming one of them.
void BM_PushEventsApplied(benchmark::State& state)
{
    environment();
    // range(0) is the number of loaded projects, 200 or 20,000.
    const int barrelCount = static_cast<int>(state.range(0));
    const QStringList projects = projectIds(barrelCount);
    Rig rig(projects);
    const QStringList names { QStringLiteral("UpdateProjectName"), QStringLiteral("UpdateScreen"),
        QStringLiteral("UpdateProjectColor"), QStringLiteral("UpdateAnnotationText"), QStringLiteral("UpdateUser"),
        QStringLiteral("UpdateProjectSectionsOrderV2"), QStringLiteral("CreateDotV2"), QStringLiteral("UpdateProjectComponent") };
    std::vector<PushClientEvent> events;
    events.reserve(10'000);
    // 10,000 events are built once, outside timing. Event names cycle through the 8 names by index
    // % 8, and each event names project (index * 7919) % count. With 200 projects, index 1 names
    // project 119 and index 2 names project 38. Each event's data carries pid, sid "s<index>" and
    // name "N<index>".
    for (int index = 0; index < 10'000; ++index) {
        const QString project = projects[(index * 7919) % projects.size()];
        events.push_back(PushClientEvent { names[index % names.size()], QStringLiteral("private-project@") + project,
            QStringLiteral(R"({"params":{"pid":"%1","sid":"s%2"},"body":{"name":"N%2"}})").arg(project).arg(index) });
    }
    const std::string userId = user.toStdString();
    for (auto _ : state) {
        for (const auto& event : events)
            rig.controller->handlePusherEvent(event, userId);
    }
    // Items processed are iterations × 10,000 events.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(events.size()));
}

// Builds a JSON array of count UpdateUser events on the channel. Each has params.uid set to the
// user and body.fullName "Ada <index>", so the events' names differ.
QJsonDocument burst(const QString& channel, int count)
{
    QJsonArray events;
    for (int index = 0; index < count; ++index)
        events.append(QJsonObject { { QStringLiteral("channel"), channel }, { QStringLiteral("event"), QStringLiteral("UpdateUser") },
            { QStringLiteral("data"), QJsonObject { { QStringLiteral("params"), QJsonObject { { QStringLiteral("uid"), user } } },
                                          { QStringLiteral("body"), QJsonObject { { QStringLiteral("fullName"), QStringLiteral("Ada %1").arg(index) } } } } } });
    return QJsonDocument(events);
}

constexpr int burstSize = 20'000;

// Triggers the burst once per iteration and times it until `counted` has seen every event.
void timeBursts(benchmark::State& state, const QString& channel, int& counted)
{
    // The burst document is built once per benchmark; only triggering and delivering it is timed.
    const QJsonDocument events = burst(channel, burstSize);
    for (auto _ : state) {
        // The shared counter is reset before each trigger, and the timer starts before the control
        // POST. The measured time covers sending the 20,000 events and receiving them until the
        // counter reaches burstSize exactly.
        counted = 0;
        QElapsedTimer timer;
        timer.start();
        control("POST", QStringLiteral("push/trigger"), events);
        if (!runUntil([&] { return counted == burstSize; })) {
            state.SkipWithError("the burst did not arrive whole");
            return;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.SetItemsProcessed(state.iterations() * burstSize);
}

// A burst on the user's channel, taken by the controller and handed to the handlers.
void BM_PushBurstApplied(benchmark::State& state)
{
    environment();
    // With no projects loaded, the user's channel is the only one, which is why the wait below
    // expects a confirmed count of 1.
    Rig rig({});
    rig.controller->connect();
    rig.controller->initialLoadingDidFinish();
    const QString channel = QStringLiteral("private-user@") + user;
    if (!runUntil([&] { return rig.controller->client().confirmedChannelCount() == 1; })) {
        state.SkipWithError("the user's channel was not subscribed");
        return;
    }
    // Bound after the controller's callback: when it has seen an event, the handler has too.
    int applied = 0;
    // Only UpdateUser events are counted, the same name every burst event carries.
    rig.controller->client().bind([&applied](const PushClientEvent& event) {
        if (event.name == QLatin1String("UpdateUser"))
            ++applied;
    });
    timeBursts(state, channel, applied);
}

// The same burst to a bare QWebSocket that subscribes a public channel and only counts frames.
void BM_PushBurstBareWebSocket(benchmark::State& state)
{
    auto& env = environment();
    QWebSocket socket;
    int received = 0;
    bool subscribed = false;
    const QString channel = QStringLiteral("bench-public");
    // The handler answers connection_established with a subscribe to the public channel and sets
    // subscribed on subscription_succeeded. Every other text frame adds to received, which
    // timeBursts watches.
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& text) {
        if (text.contains(QLatin1String("connection_established")))
            socket.sendTextMessage(QStringLiteral(R"({"event":"pusher:subscribe","data":{"channel":"%1"}})").arg(channel));
        else if (text.contains(QLatin1String("subscription_succeeded")))
            subscribed = true;
        else
            ++received;
    });
    // The socket connects straight to the server's port and push key with protocol=7, without the
    // push client.
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/app/%2?protocol=7").arg(env.server->port()).arg(QString::fromUtf8(env.server->pushKey()))));
    if (!runUntil([&] { return subscribed; })) {
        state.SkipWithError("the bare socket did not subscribe");
        return;
    }
    timeBursts(state, channel, received);
}

// A workspace of 2,000 projects, one of them with 1,000 screens in 100 sections, and 20 observers
// of each notification the events cause; 10,000 frames that rename a screen or a section of the
// large project, in turn. The push path goes from the controller's entry (the frame's event name,
// channel and data) through decoding and the look-ups to the notifications; the direct path calls
// the same model operations on objects found beforehand, with the names made beforehand.
struct AppliedEventsModel
{
    // 1,000 screens in 100 sections give 10 screens per section.
    static constexpr int screenCount = 1'000;
    static constexpr int sectionCount = 100;
    static constexpr int frameCount = 10'000;

    // The rig loads 1,999 small projects with ids at indices 1 to 1,999. The large project takes
    // index 0, making 2,000 projects in total without a clash.
    AppliedEventsModel()
        : rig(projectIds(1'999, 1))
    {
        std::string json = R"({"_id":")" + projectIds(1).front().toStdString()
            + R"(","name":"Large","created":"2023-04-05T06:07:08.009Z","users":[],"screens":[)";
        for (int index = 0; index < screenCount; ++index) {
            json += (index ? "," : "") + (R"({"_id":"s)" + std::to_string(index) + R"(","name":"S)" + std::to_string(index)
                + R"(","latestVersion":{"_id":"v)" + std::to_string(index) + R"(","snapshot":{"_id":"n)"
                + std::to_string(index) + R"(","width":10,"height":20}}})");
        }
        json += R"(],"sections":[)";
        for (int index = 0; index < sectionCount; ++index) {
            json += (index ? "," : "") + (R"({"_id":"e)" + std::to_string(index) + R"(","name":"E)" + std::to_string(index)
                + R"(","order":"a","screens":[)");
            // Section i lists screens s(10i) to s(10i + 9); for example, e3 holds s30 to s39, so
            // every screen is in one section.
            for (int member = 0; member < screenCount / sectionCount; ++member)
                json += (member ? ",\"s" : "\"s") + std::to_string(index * (screenCount / sectionCount) + member) + "\"";
            json += "]}";
        }
        json += "]}";
        const Quendle::JsonDocument document(json);
        // The decoded project is appended to the loaded list, and the whole list is set again
        // under the personal source, so the large project can be found by identifier.
        project = document.root().decode<std::shared_ptr<Quendle::Project>>();
        auto projects = *rig.barrels.allProjects();
        projects.push_back(project);
        rig.barrels.setProjectsBySource({ { BarrelSource::personal(), projects } });
        // 20 observers are added for each of the two notifications. Each one adds 1 to
        // notifications, so every posted notification adds 20.
        for (const QString& name : { ScreenNotification::screenDidChange, ScreenNotification::sectionDidChange }) {
            for (int observer = 0; observer < 20; ++observer)
                rig.center.addObserver(name, nullptr, nullptr, [this](const Notification&) { ++notifications; });
        }

        const QString channel = QStringLiteral("private-project@") + projectIds(1).front();
        const std::string pid = projectIds(1).front().toStdString();
        // Even frames rename screen s(index % 1000) and odd frames rename section e(index % 100),
        // using "sid" or "seid" as the key. Index 1234 renames s234 to N1234, and index 1235
        // renames e35 to N1235.
        for (int index = 0; index < frameCount; ++index) {
            const bool isScreen = index % 2 == 0;
            const std::string target = (isScreen ? "s" : "e") + std::to_string(index % (isScreen ? screenCount : sectionCount));
            const std::string name = "N" + std::to_string(index);
            frames.push_back(PushClientEvent { isScreen ? QStringLiteral("UpdateScreen") : QStringLiteral("UpdateSection"), channel,
                QString::fromStdString(R"({"params":{"pid":")" + pid + (isScreen ? R"(","sid":")" : R"(","seid":")") + target
                    + R"("},"body":{"name":")" + name + R"("}})") });
            // The matching direct operation keeps raw pointers to the screen or section. They are
            // found once here, and they point into the project, which the model holds through
            // project.
            Operation operation { nullptr, nullptr, name };
            if (isScreen)
                operation.screen = project->screensByIdentifier()->at(Quendle::Identifier(target)).get();
            else
                operation.section = project->sectionsByIdentifier()->at(Quendle::Identifier(target)).get();
            operations.push_back(std::move(operation));
        }
    }

    // Operation is used in the constructor above. This works because member function bodies see
    // the whole class.
    struct Operation
    {
        Quendle::Screen* screen;
        Quendle::Section* section;
        std::string name;
    };

    // notifications has a default member initializer, so it is 0 before the constructor body
    // registers the observers that increment it.
    Rig rig;
    std::shared_ptr<Quendle::Project> project;
    std::vector<PushClientEvent> frames;
    std::vector<Operation> operations;
    int64_t notifications = 0;
};

// Built once on the first call after environment, and shared by both of the following benchmarks,
// so they rename the same screens and sections of the same project.
AppliedEventsModel& appliedEventsModel()
{
    environment();
    static auto* model = new AppliedEventsModel;
    return *model;
}

void BM_PushFramesToNotifications(benchmark::State& state)
{
    auto& model = appliedEventsModel();
    const std::string userId = user.toStdString();
    // The counter is reset before each run, so notifications_per_frame divides only this run's
    // notifications by iterations × 10,000 frames. If each frame posts one notification to its 20
    // observers, it reads 20.
    model.notifications = 0;
    for (auto _ : state) {
        for (const auto& frame : model.frames)
            model.rig.controller->handlePusherEvent(frame, userId);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(model.frames.size()));
    state.counters["notifications_per_frame"] = double(model.notifications) / double(state.iterations() * model.frames.size());
}

void BM_PushOperationsDirect(benchmark::State& state)
{
    auto& model = appliedEventsModel();
    // The section updates get the rig's center, client and barrels; the third field is left null.
    const ProjectSectionContext context { model.rig.center, model.rig.client.get(), nullptr, &model.rig.barrels };
    model.notifications = 0;
    for (auto _ : state) {
        for (const auto& operation : model.operations) {
            // Screens are renamed through setName with the center, and sections through updateName
            // marked as coming from push. These are the same renames the push frames ask for,
            // without decoding or look-ups.
            if (operation.screen)
                setName(*model.project, *operation.screen, operation.name, model.rig.center);
            else
                updateName(*model.project, *operation.section, operation.name, ChangeSource::push, context);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(model.operations.size()));
    state.counters["notifications_per_frame"] = double(model.notifications) / double(state.iterations() * model.operations.size());
}

} // namespace

BENCHMARK(BM_ChannelSetRecompute)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChannelNames)->Unit(benchmark::kMicrosecond);
// Each argument value gets exactly 5 iterations, timed with the manual times set inside the loop.
BENCHMARK(BM_PushSubscription)->ArgName("afterDrop")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PushEventsApplied)->ArgName("barrels")->Arg(200)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushBurstApplied)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PushBurstBareWebSocket)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PushFramesToNotifications)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushOperationsDirect)->Unit(benchmark::kMillisecond);
