#include <Moxary/Controllers/Components/Barrel+ComponentSectionActions.h>
#include <Moxary/Controllers/Components/Barrel+VirtualComponentActions.h>
#include <Moxary/Controllers/Components/ComponentSection+ComponentActions.h>
#include <Moxary/Controllers/Components/Project+ComponentStatisticsActions.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/ComponentUsageStatistics.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/VirtualComponent.h>
#include <Quendle/VirtualComponentDump.h>
#include <Quendle/VirtualComponentUsageStatistics.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ComponentStatisticsActions;
using Quendle::Identifier;

namespace {

// The seed's "Weather App" with its "Welcome" screen, and the "Personal Palette", both Ada's.
const QString weatherApp = QStringLiteral("5f1a00000000000000000c01");
const std::string welcome = "5f1a00000000000000000d01";
const QString palette = QStringLiteral("5f1a00000000000000000h02");

// Decodes raw JSON bytes, such as a server record, into a shared object of type T using Quendle's
// decoder.
template <class T> std::shared_ptr<T> decoded(const QByteArray& json)
{
    return Quendle::decodeJson<std::shared_ptr<T>>(
        std::string_view(json.constData(), std::size_t(json.size())));
}

// Each source identifier becomes a dump component named "Chip <source>"; the push test finds that
// name and source in the request body.
std::shared_ptr<Quendle::VirtualComponentDump> dumpOf(const std::vector<std::string>& sources)
{
    std::vector<std::shared_ptr<Quendle::VirtualComponentDump::Component>> components;
    for (const auto& source : sources)
        components.push_back(std::make_shared<Quendle::VirtualComponentDump::Component>(
            Identifier(source), "Chip " + source, nullptr, std::nullopt));
    return std::make_shared<Quendle::VirtualComponentDump>(components);
}

// One status announcement: "<status> <type> <source identifier>".
std::string describe(const Notification& notification)
{
    // Reads the three values from the user info. A missing key yields a default QVariant, which
    // prints as 0 or as an empty string, so a notice without a source ends in a trailing space.
    return std::to_string(notification.userInfo.value(statusKey).toInt()) + " "
        + std::to_string(notification.userInfo.value(ModelChangeNotification::typeKey).toInt())
        + " " + notification.userInfo.value(sourceIdentifierKey).toString().toStdString();
}

class ComponentStatisticsActionsTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because server and session, used right below, come from it.
        StandinTest::SetUp();
        client = makeClient();
        session->token
            = QString::fromUtf8(server.issueToken(QStringLiteral("5f1a00000000000000000a01")));
        project = decoded<Quendle::Project>(server.record(QStringLiteral("project"), weatherApp));
        center.addObserver(
            didChangeNotification, nullptr, nullptr, [this](const Notification& notification) {
                // Every announcement must name the loaded project as its object; an announcement
                // from anything else fails the test at once.
                EXPECT_EQ(notification.object, project.get());
                announced.push_back(describe(notification));
            });
        // Records fetched during setup are cleared, so each test counts only the requests it
        // causes.
        server.clearRequestLog();
    }

    ModelActionEnvironment environment() { return { *client, center, nullptr }; }
    ActionCompletion record()
    {
        // Collects each completion as nullopt on success or the error's code, in arrival order,
        // for tests to wait on and compare.
        return [this](const std::optional<Error>& error) {
            outcomes.push_back(error ? std::optional<int>(error->code()) : std::nullopt);
        };
    }
    // Returns false if the count is never reached in time, which tests turn into a failure with
    // ASSERT_TRUE.
    bool waitForCompletions(std::size_t count)
    {
        return Testing::waitUntil([&] { return outcomes.size() >= count; });
    }
    QString path(const QString& rest) const
    {
        return QStringLiteral("/api/projects/") + weatherApp + rest;
    }

    // Pushes and waits until the service has taken the virtual components.
    void push(const std::vector<std::string>& sources)
    {
        // pushVirtualComponents takes no completion, so the request log is the only signal. The
        // count taken beforehand makes the wait end only on a newer PUT whose status is no longer
        // 0.
        const auto before = server.requests("PUT", path("/virtualComponents")).size();
        VirtualComponentActions::pushVirtualComponents(*project, *dumpOf(sources), *client);
        ASSERT_TRUE(Testing::waitUntil([&] {
            const auto sent = server.requests("PUT", path("/virtualComponents"));
            return sent.size() > before && sent.back().status != 0;
        }));
    }

    // A section and one uploaded component with the given source identifier, through the
    // service, so that it can count the component.
    std::shared_ptr<Quendle::Component> uploaded(const std::string& source)
    {
        const auto section = Quendle::ComponentSection::create(Identifier::local(), "Uploads",
            std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
        // The project's sections were loaded, none yet.
        if (!project->componentSections())
            project->setComponentSections(Quendle::ComponentSection::Sections {});
        std::vector<std::optional<int>> done;
        const auto track = [&done](const std::optional<Error>& error) {
            done.push_back(error ? std::optional<int>(error->code()) : std::nullopt);
        };
        // The section is created at index 0, and its completion is awaited before the component is
        // created inside it.
        EXPECT_TRUE(ComponentSectionActions::createComponentSection(
            project, section, {}, nullptr, 0, environment(), track));
        EXPECT_TRUE(Testing::waitUntil([&] { return done.size() == 1; }));
        // Only the source identifier comes from the caller; the service later reports statistics
        // under that source identifier.
        auto component = Quendle::Component::create(Identifier::local(), "Chip", "", nullptr,
            Identifier(source), std::nullopt, std::nullopt, nullptr, std::nullopt);
        EXPECT_TRUE(ComponentActions::createComponent(section, component, environment(), track,
            [](const std::shared_ptr<Quendle::Barrel>&, const QUrl&) {}));
        EXPECT_TRUE(Testing::waitUntil([&] { return done.size() == 2; }));
        EXPECT_EQ(done, (std::vector<std::optional<int>> { std::nullopt, std::nullopt }));
        // Clearing the log here keeps the setup requests out of the counts a test makes
        // afterwards.
        server.clearRequestLog();
        return component;
    }

    NotificationCenter center;
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Project> project;
    std::vector<std::optional<int>> outcomes;
    std::vector<std::string> announced;
};

} // namespace

TEST_F(ComponentStatisticsActionsTest, PushedVirtualComponentsComeBackForAScreenVersion)
{
    push({ "vc-1", "vc-2" });
    const auto sent = server.requests("PUT", path("/virtualComponents"));
    const QJsonObject body = QJsonDocument::fromJson(sent.front().body).object();
    // The PUT body carries both dump components, each with its source identifier as sourceId and
    // its name.
    ASSERT_EQ(body.value("virtualComponents").toArray().size(), 2);
    EXPECT_EQ(body.value("virtualComponents").toArray().at(0)["sourceId"].toString(), "vc-1");
    EXPECT_EQ(body.value("virtualComponents").toArray().at(0)["name"].toString(), "Chip vc-1");
    // Nothing of the push shows in the loaded project.
    EXPECT_TRUE(project->virtualComponentsBySourceIdentifiers.empty());

    // Fetches the virtual components for version r1 of the welcome screen with one GET. The
    // results fill the project's map keyed by source identifier, and no announcement is posted.
    ASSERT_TRUE(fetchVirtualComponents(
        project, Identifier(welcome), Identifier("r1"), environment(), record()));
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(outcomes.front(), std::nullopt);
    EXPECT_EQ(server
                  .requests("GET",
                      path(QStringLiteral("/screens/") + QString::fromStdString(welcome)
                          + QStringLiteral("/versions/r1/virtualComponents")))
                  .size(),
        1);
    ASSERT_EQ(project->virtualComponentsBySourceIdentifiers.size(), 2u);
    EXPECT_EQ(
        project->virtualComponentsBySourceIdentifiers.at(Identifier("vc-2"))->name(), "Chip vc-2");
    EXPECT_TRUE(announced.empty());
}

TEST_F(ComponentStatisticsActionsTest, OnlyAProjectTakesVirtualComponents)
{
    const auto styleguide
        = decoded<Quendle::Styleguide>(server.record(QStringLiteral("styleguide"), palette));
    // The styleguide push is made first, and push() then waits for the project's PUT; the loop
    // checks that no logged request path names the styleguide.
    VirtualComponentActions::pushVirtualComponents(*styleguide, *dumpOf({ "vc-1" }), *client);
    push({ "vc-2" });
    for (const auto& request : server.requestLog())
        EXPECT_FALSE(request.path.contains(palette)) << request.path.toStdString();
}

TEST_F(ComponentStatisticsActionsTest, AFailedOrMalformedVersionFetchReachesTheCompletion)
{
    Standin::ScriptedReply keyless;
    keyless.status = 200;
    // A 200 reply whose body has only a "components" key; the fetch treats it as a failure, just
    // like the 500.
    keyless.body = R"({"components": []})";
    const QString fetched = path(QStringLiteral("/screens/") + QString::fromStdString(welcome)
        + QStringLiteral("/versions/r1/virtualComponents"));
    for (const auto& reply :
        { Standin::ScriptedReply::error(500, "Unavailable", "Later."), keyless }) {
        outcomes.clear();
        server.scriptReply("GET", fetched, reply);
        ASSERT_TRUE(fetchVirtualComponents(
            project, Identifier(welcome), Identifier("r1"), environment(), record()));
        ASSERT_TRUE(waitForCompletions(1));
        // Both replies end with an error code in the completion and leave the project's map empty.
        EXPECT_TRUE(outcomes.front().has_value());
        EXPECT_TRUE(project->virtualComponentsBySourceIdentifiers.empty());
    }
}

TEST_F(ComponentStatisticsActionsTest, ComponentStatisticsAreAskedForOnceAndAnnounced)
{
    const auto counted = uploaded("src-chip");
    // Known to the project only: the service counts nothing for it.
    const auto unknown = Quendle::Component::create(Identifier("5f1a0000000000000000ffff"), "Lost",
        "", nullptr, Identifier("src-lost"), std::nullopt, std::nullopt, nullptr, std::nullopt);
    const auto sourceless = Quendle::Component::create(Identifier("5f1a0000000000000000fffe"),
        "Plain", "", nullptr, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    const QString stats = path("/components/stats");
    // The two statuses as integers, so they can be compared within the strings describe() builds.
    const auto local = std::to_string(int(Status::finishedWithLocal));
    const auto remote = std::to_string(int(Status::finishedWithRemote));

    struct Case
    {
        const char* name;
        std::shared_ptr<Quendle::Component> component;
        bool sends;
        std::string announced;
    };
    // Case order matters: "already counted" relies on the statistics that the case before it
    // stored for src-chip.
    const Case cases[] = {
        { "without a source identifier", sourceless, false, local + " 0 " },
        { "counted by the service", counted, true, remote + " 1 src-chip" },
        { "already counted", counted, false, remote + " 0 src-chip" },
        { "unknown to the service", unknown, true, local + " 1 src-lost" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        announced.clear();
        server.clearRequestLog();
        // When nothing is sent, the announcement has already arrived by the time this call
        // returns, since no wait happens in that branch.
        fetchComponentStatistics(project, { c.component }, c.component, environment(), record());
        if (c.sends) {
            ASSERT_TRUE(waitForCompletions(1));
        }
        // Each case produces exactly one announcement, whether or not a request went out.
        EXPECT_EQ(announced, std::vector<std::string> { c.announced });
        const auto sent = server.requests("POST", stats);
        ASSERT_EQ(sent.size(), c.sends ? 1 : 0);
        if (c.sends) {
            EXPECT_EQ(outcomes, (std::vector<std::optional<int>> { std::nullopt }));
            // The request body lists the component's own identifier, not its source identifier.
            EXPECT_EQ(QJsonDocument::fromJson(sent.front().body).object(),
                (QJsonObject { { "componentIds",
                    QJsonArray { QString::fromStdString(c.component->identifier().rawValue) } } }));
        } else {
            EXPECT_TRUE(outcomes.empty());
        }
    }
    // After all four cases, statistics are stored for src-chip.
    ASSERT_TRUE(
        project->componentUsageStatisticsBySourceIdentifiers.contains(Identifier("src-chip")));
    EXPECT_EQ(project->componentUsageStatisticsBySourceIdentifiers.at(Identifier("src-chip"))
                  ->usedIn()
                  .projectCount,
        1);
}

TEST_F(ComponentStatisticsActionsTest, AFailedStatisticsFetchStillEndsTheWait)
{
    const auto counted = uploaded("src-chip");
    Standin::ScriptedReply keyless;
    keyless.status = 200;
    // A 200 body holding only "virtualComponents" does not fit the component statistics request
    // and is treated as a failure.
    keyless.body = R"({"virtualComponents": []})";
    for (const auto& reply :
        { Standin::ScriptedReply::error(500, "Unavailable", "Later."), keyless }) {
        outcomes.clear();
        announced.clear();
        server.scriptReply("POST", path("/components/stats"), reply);
        fetchComponentStatistics(project, { counted }, counted, environment(), record());
        ASSERT_TRUE(waitForCompletions(1));
        EXPECT_TRUE(outcomes.front().has_value());
        // After either failure, the wait still ends with a local status, type 0, and nothing
        // stored.
        EXPECT_EQ(announced,
            std::vector<std::string> {
                std::to_string(int(Status::finishedWithLocal)) + " 0 src-chip" });
        EXPECT_TRUE(project->componentUsageStatisticsBySourceIdentifiers.empty());
    }
}

TEST_F(ComponentStatisticsActionsTest, AStatisticsFetchCompletesAfterTheProjectWentAway)
{
    const auto counted = uploaded("src-chip");
    // The reply is held back for 300, so the project is released while the request is still
    // pending.
    server.scriptReply("POST", path("/components/stats"), Standin::ScriptedReply::stall(300));
    fetchComponentStatistics(project, { counted }, counted, environment(), record());
    project.reset();
    ASSERT_TRUE(waitForCompletions(1));
    // The completion still reports success, and nothing is announced because the project is gone.
    EXPECT_EQ(outcomes, (std::vector<std::optional<int>> { std::nullopt }));
    EXPECT_TRUE(announced.empty());
}

TEST_F(ComponentStatisticsActionsTest, VirtualComponentStatisticsAreAskedForOnceAndAnnounced)
{
    // Only vc-1 is pushed, so the service has statistics for vc-1 but not for vc-9.
    push({ "vc-1" });
    server.clearRequestLog();
    const auto local = std::to_string(int(Status::finishedWithLocal));
    const auto remote = std::to_string(int(Status::finishedWithRemote));
    struct Case
    {
        const char* name;
        std::string source;
        bool sends;
        std::string announced;
    };
    // As with components, "already counted" depends on the statistics stored by the first case.
    const Case cases[] = {
        { "counted by the service", "vc-1", true, remote + " 1 vc-1" },
        { "already counted", "vc-1", false, remote + " 0 vc-1" },
        { "unknown to the service", "vc-9", true, local + " 1 vc-9" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        announced.clear();
        server.clearRequestLog();
        fetchVirtualComponentStatistics(
            project, { Identifier(c.source) }, Identifier(c.source), environment(), record());
        if (c.sends) {
            ASSERT_TRUE(waitForCompletions(1));
        }
        EXPECT_EQ(announced, std::vector<std::string> { c.announced });
        const auto sent = server.requests("POST", path("/virtualComponents/stats"));
        ASSERT_EQ(sent.size(), c.sends ? 1 : 0);
        if (c.sends)
            EXPECT_EQ(QJsonDocument::fromJson(sent.front().body).object(),
                (QJsonObject { { "sourceIds", QJsonArray { QString::fromStdString(c.source) } } }));
        else
            EXPECT_TRUE(outcomes.empty());
    }
    EXPECT_TRUE(
        project->virtualComponentUsageStatisticsBySourceIdentifiers.contains(Identifier("vc-1")));
    // An unknown virtual component is announced with the local status, and no statistics are
    // stored for it.
    EXPECT_FALSE(
        project->virtualComponentUsageStatisticsBySourceIdentifiers.contains(Identifier("vc-9")));
}
