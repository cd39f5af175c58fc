/*
 * Checks the screen actions of a project against a local test server: edits, note checks, dot and
 * flow fetches, version reloads, dashboard item lists, deletion, moves between projects, creation
 * and path escaping. The fixture loads two screens into a project, signs in with a token the
 * server issued for a seeded member, and records each posted notification name, each completion
 * code and each thumbnail update. Each test starts an action, waits until the expected number of
 * completions has arrived, then compares the model, the notifications and the requests the server
 * logged or stored. Scripted replies make the server refuse a given method and path a set number
 * of times, which drives the failure and rollback paths.
 */
#include <Moxary/Controllers/Flows/FlowNotifications.h>
#include <Moxary/Controllers/Components/VariantGroupNotifications.h>
#include <Moxary/Controllers/Screens/Project+ScreenActions.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Foundation/ErrorException.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Quendle/Dot.h>
#include <Quendle/FlowConnector.h>
#include <Quendle/FlowGroup.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Snapshot.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/Version.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;
using namespace Moxary::Testing::BarrelSeed;

namespace {

using Screens = std::vector<std::shared_ptr<Quendle::Screen>>;

// Identifiers of the two screens the fixture loads; the server holds records under these same ids,
// which the rename test reads back.
const std::string welcomeId = "5f1a00000000000000000d01";
const std::string forecastId = "5f1a00000000000000000d02";

std::shared_ptr<Quendle::Screen> makeScreen(const std::string& identifier, const std::string& name)
{
    // The snapshot and version get their own ids, "snap-" and "v-" followed by the screen id, so
    // they never equal the screen's.
    auto snapshot = Quendle::Snapshot::make(Identifier("snap-" + identifier), {},
        "https://cdn.test/" + identifier + ".png", std::nullopt, {}, {}, {}, {}, {}, {}, {}, {}, {},
        {}, {});
    auto version = Quendle::Version::make(Identifier("v-" + identifier), snapshot, {});
    return Quendle::Screen::make(Identifier(identifier), name, "", version, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
}

// The section's name equals its identifier, and it lists the screens in the given order, which the
// deletion test expects to find again after a rollback.
std::shared_ptr<Quendle::Section> makeSection(
    const std::string& identifier, std::vector<std::string> screens)
{
    std::vector<Identifier> listed(screens.begin(), screens.end());
    return std::make_shared<Quendle::Section>(
        Identifier(identifier), identifier, std::nullopt, listed, std::nullopt, std::nullopt);
}

// Members copy only each screen's identifier and name; the screens' own variant group link is not
// set here, so callers set it on each screen.
std::shared_ptr<Quendle::VariantGroup> makeGroup(
    const std::string& identifier, const std::string& name, const Screens& screens)
{
    std::vector<std::shared_ptr<Quendle::VariantGroupScreen>> members;
    for (const auto& screen : screens)
        members.push_back(
            std::make_shared<Quendle::VariantGroupScreen>(screen->identifier(), screen->name()));
    return std::make_shared<Quendle::VariantGroup>(Identifier(identifier), name, members);
}

// Replaces the project's whole screen map; emplacing the optional map first means an empty list
// still yields a present, empty map, which tests rely on when they dereference
// screensByIdentifier().
void loadScreens(Quendle::Project& project, const Screens& screens)
{
    Quendle::Project::Map<Quendle::Screen> map;
    map.emplace();
    for (const auto& screen : screens)
        map->emplace(screen->identifier(), screen);
    project.setScreensByIdentifier(std::move(map));
}

// Every section becomes a root section, in the order given.
void loadSections(
    Quendle::Project& project, const std::vector<std::shared_ptr<Quendle::Section>>& sections)
{
    Quendle::Project::Map<Quendle::Section> map;
    map.emplace();
    std::vector<Identifier> roots;
    for (const auto& section : sections) {
        map->emplace(section->identifier, section);
        roots.push_back(section->identifier);
    }
    project.setSectionsByIdentifier(std::move(map));
    project.rootSectionIdentifiers = roots;
}

// Turns identifiers into raw strings so that failed comparisons print readable values.
std::vector<std::string> texts(const std::vector<Identifier>& identifiers)
{
    std::vector<std::string> result;
    for (const auto& identifier : identifiers)
        result.push_back(identifier.rawValue);
    return result;
}

// Works on any range of objects that have identifier(), such as screens, flow nodes, connectors or
// groups.
std::vector<std::string> identifiersOf(const auto& objects)
{
    std::vector<std::string> result;
    for (const auto& object : objects)
        result.push_back(object->identifier().rawValue);
    return result;
}

// A body that is not a JSON object parses to an empty object, so value() then yields undefined and
// the count checks fail instead of crashing.
QJsonObject bodyOf(const Standin::RequestRecord& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// For example, "/api/projects/<id>"; the versioned paths below drop the first four characters
// ("/api") and put "/api/v2" or "/api/v4" in front.
QString projectPath(const std::string& identifier)
{
    return QStringLiteral("/api/projects/") + QString::fromStdString(identifier);
}

// The seeded project with its two screens, signed in as one of its members.
class ScreenActionsTest : public Testing::StandinTest
{
protected:
    // The order matters: the base setup runs first, then the token is set before the client is
    // made, and the request log is cleared last so that setup traffic is not counted by any test.
    void SetUp() override
    {
        StandinTest::SetUp();
        session->token = QString::fromUtf8(server.issueToken(ada));
        client = makeClient();
        // Actions reach the network and notifications only through this context, so it must point
        // at the fixture's own client and center.
        context.client = client.get();
        context.center = &center;
        // Thumbnail updates are recorded as (project pointer, URL text) pairs and not carried out,
        // so tests can check which project got which image.
        context.updateThumbnail
            = [this](const std::shared_ptr<Quendle::Barrel>& barrel, const QUrl& url) {
                  thumbnails.emplace_back(barrel.get(), url.toString());
              };
        project->identifier = Identifier(weatherAppId);
        loadScreens(*project, { welcome, forecast });
        for (const QString& name :
            { ScreenNotification::screenDidChange, ScreenNotification::projectScreensDidChange,
                ScreenNotification::screenDotsDidChange, VariantGroupNotification::variantGroupsDidChange,
                FlowNotification::flowNodesDidChange, FlowNotification::flowConnectorsDidChange,
                FlowNotification::flowGroupsDidChange }) {
            // Each observer only appends the notification name, so tests count notifications by
            // name with count().
            center.addObserver(name, nullptr, nullptr,
                [this](const Notification& notification) { posted.push_back(notification.name); });
        }
        server.clearRequestLog();
    }

    // A fresh completion for each call: it appends 0 on success or the error's code. Tests wait
    // until codes reaches a given size, so each completion must be called exactly once.
    ActionCompletion record()
    {
        return [this](const std::optional<Error>& error) {
            codes.push_back(error ? error->code() : 0);
        };
    }

    // Counts how many times the named notification was posted since the last posted.clear().
    long count(const QString& name) const { return std::count(posted.begin(), posted.end(), name); }

    NotificationCenter center;
    ModelActionContext context;
    // Owned here; the context keeps only a raw pointer, so the client must outlive every action
    // the test starts.
    std::unique_ptr<NetworkClient> client;
    // Tests reset this pointer to close the project while a request is still in flight.
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> welcome = makeScreen(welcomeId, "Welcome");
    std::shared_ptr<Quendle::Screen> forecast = makeScreen(forecastId, "Forecast");
    std::vector<QString> posted;
    std::vector<int> codes;
    // Holds pairs of (target barrel, URL) from the updateThumbnail hook.
    std::vector<std::pair<const void*, QString>> thumbnails;
};

} // namespace

TEST_F(ScreenActionsTest, RenamesShowAtOnceAndAreUndoneOnlyWhileTheProjectIsLoaded)
{
    // A rename to the current name returns false and sends nothing, so no completion is added and
    // the next wait still expects one code.
    EXPECT_FALSE(renameScreen(project, welcome, "Welcome", record(), context));

    // The new name is set before the reply arrives; the reply only confirms it.
    ASSERT_TRUE(renameScreen(project, welcome, "Hello", record(), context));
    EXPECT_EQ(welcome->name(), "Hello");
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.back(), 0);
    // The server's stored record proves the request carried the new name.
    const auto stored
        = QJsonDocument::fromJson(server.record("screen", QString::fromStdString(welcomeId)))
              .object();
    EXPECT_EQ(stored.value("name").toString(), "Hello");

    const QString path
        = projectPath(weatherAppId) + "/screens/" + QString::fromStdString(welcomeId);
    // Two refusals are scripted: the first fails the description update, the second fails the
    // rename further down.
    server.scriptReply("PUT", path, Standin::ScriptedReply::error(500, "Oops", "Broken"), 2);
    posted.clear();
    ASSERT_TRUE(updateScreenDescription(project, welcome, "Refused", record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_NE(codes.back(), 0);
    // The refused description is rolled back to the empty text it had before.
    EXPECT_EQ(welcome->description(), "");
    // One notification for the early change and one for the rollback.
    EXPECT_EQ(count(ScreenNotification::screenDidChange), 2);

    // Once the project is unloaded the refusal is still reported, but nothing is undone.
    ASSERT_TRUE(renameScreen(project, welcome, "Kept", record(), context));
    // Dropping the last owner before the reply means no project is there to roll back.
    project.reset();
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 3; }));
    EXPECT_NE(codes.back(), 0);
    EXPECT_EQ(welcome->name(), "Kept");
}

TEST_F(ScreenActionsTest, NoteChecksAndFetchesReadStrictReplies)
{
    // Each answer is true or false, or empty when the check yields no answer.
    std::vector<std::optional<bool>> answers;
    const auto answer
        = [&](std::optional<bool> open, const std::optional<Error>&) { answers.push_back(open); };
    checkOpenNotes(*project, { forecast }, answer, context);
    checkOpenNotes(*project, {}, answer, context);
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    // One screen with open notes answers true; an empty list answers false but is still sent, as
    // the request count below shows.
    EXPECT_EQ(answers, (std::vector<std::optional<bool>> { true, false }));
    const auto checks
        = server.requests("POST", projectPath(weatherAppId) + "/screens/notes/getOpenNotes");
    ASSERT_EQ(checks.size(), 2);
    // The second check, with no screens, sends an empty screens array.
    EXPECT_EQ(bodyOf(checks[1]).value("screens").toArray(), QJsonArray());

    // Only the very screen object the project holds is fetched for.
    EXPECT_FALSE(fetchScreenDots(*project, makeScreen(forecastId, "Copy"), record(), context));
    ASSERT_TRUE(fetchScreenDots(*project, forecast, record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.back(), 0);
    ASSERT_TRUE(forecast->dots());
    // The single dot the server holds for forecast.
    EXPECT_EQ(identifiersOf(*forecast->dots()),
        (std::vector<std::string> { "5f1a00000000000000000g01" }));
    EXPECT_EQ(count(ScreenNotification::screenDotsDidChange), 1);

    // A reply without its key fails and leaves the dots alone.
    const QString dots = "/api/v2" + projectPath(weatherAppId).mid(4) + "/screens/"
        + QString::fromStdString(forecastId) + "/dots";
    // A 200 reply whose body lacks the key the fetch reads.
    server.scriptReply("GET", dots, Standin::ScriptedReply { 200, "{\"items\": []}", {}, 0 }, 1);
    ASSERT_TRUE(fetchScreenDots(*project, forecast, record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_NE(codes.back(), 0);
    // The earlier single dot is kept and no new dots notification is posted.
    EXPECT_EQ(forecast->dots()->size(), 1u);
    EXPECT_EQ(count(ScreenNotification::screenDotsDidChange), 1);

    // Its return value is not checked; only the completion and the stored identifiers are.
    fetchConnectedFlows(*project, forecast, record(), context);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 3; }));
    EXPECT_EQ(codes.back(), 0);
    // The seed's "First run" board shows the forecast screen; "Forecast" does not.
    EXPECT_EQ(forecast->connectedFlowIdentifiers(),
        std::vector<Identifier> { Identifier("5f1a00000000000000000f01") });
}

TEST_F(ScreenActionsTest, VersionReloadsJoinAndSurviveADroppedBarrel)
{
    // With no screens there is nothing to wait for, so the future is finished at once.
    const auto none = fetchScreenVersions({}, context);
    EXPECT_TRUE(none.isFinished());

    auto whole = fetchScreenVersions(*project->screensByIdentifier(), context);
    ASSERT_TRUE(waitUntil([&] { return whole.isFinished(); }));
    // Finishing without a throw means every screen's reload succeeded.
    EXPECT_NO_THROW(whole.waitForFinished());
    ASSERT_TRUE(welcome->versions());
    // The stored count matches the number of versions loaded.
    EXPECT_EQ(welcome->versionCount(), static_cast<std::int64_t>(welcome->versions()->size()));
    EXPECT_FALSE(welcome->versions()->empty());

    // A screen whose project was dropped from the caches fails its share instead of stopping
    // the program.
    const auto orphan = makeScreen("orphan", "Orphan");
    {
        auto dropped = std::make_shared<Quendle::Project>();
        loadScreens(*dropped, { orphan });
    }
    // The sink is installed before the fetch so that it captures the failure line.
    const auto log = Testing::RecordingLogSink::install();
    auto failed = fetchScreenVersions({ { orphan->identifier(), orphan } }, context);
    // The failure happens before any request is sent, so the future is already finished and
    // rethrows as ErrorException.
    ASSERT_TRUE(failed.isFinished());
    EXPECT_THROW(failed.waitForFinished(), ErrorException);
    logScreenVersionsFailure(failed);
    // On failure, the captured lines are printed to help diagnosis.
    const QStringList lines = log->texts();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith("Updating screen versions failed");
    })) << lines.join('\n').toStdString();
}

TEST_F(ScreenActionsTest, ItemsNameAWholeVariantGroupOnce)
{
    const auto third = makeScreen("s3", "Third");
    const auto group = makeGroup("g1", "Buttons", { welcome, forecast });
    welcome->setVariantGroup(group);
    forecast->setVariantGroup(group);
    // Welcome and forecast make up the whole group, so g1 is listed once where its first member
    // stands, then s3; forecast adds nothing more.
    const auto items
        = QJsonObject::fromVariantMap(dashboardItemsParameters({ welcome, third, forecast }));
    EXPECT_EQ(QJsonDocument(items).toJson(QJsonDocument::Compact),
        QByteArray(
            R"({"items":[{"_id":"g1","type":"variantGroup"},{"_id":"s3","type":"screen"}]})"));
    // Given only part of the group, welcome is listed as a plain screen.
    const auto partial = QJsonObject::fromVariantMap(dashboardItemsParameters({ welcome }));
    EXPECT_EQ(
        partial.value("items").toArray().first().toObject().value("type").toString(), "screen");
}

TEST_F(ScreenActionsTest, ARefusedDeletionPutsBackEverythingItRemoved)
{
    // Sections A (welcome, s3, forecast) and B (s4); "loose" sits in no section. Welcome and s3
    // form a variant group that goes as a whole. A flow shows welcome and s4 next to a label.
    const auto s3 = makeScreen("s3", "Third");
    const auto s4 = makeScreen("s4", "Fourth");
    const auto loose = makeScreen("loose", "Loose");
    loadScreens(*project, { welcome, forecast, s3, s4, loose });
    const auto a = makeSection("A", { welcomeId, "s3", forecastId });
    const auto b = makeSection("B", { "s4" });
    loadSections(*project, { a, b });
    const auto group = makeGroup("g1", "Buttons", { welcome, s3 });
    project->setVariantGroups(std::vector { group });
    welcome->setVariantGroup(group);
    s3->setVariantGroup(group);

    // Node n1 shows welcome, which is deleted, so n1 must go.
    const auto screenNode
        = std::make_shared<Quendle::Flow::ScreenNode>(Identifier("n1"), std::nullopt,
            std::make_shared<Quendle::Flow::Screen>(
                welcome->identifier(), std::nullopt, nullptr, std::nullopt));
    // Label n2 shows no screen and stays.
    const auto label = std::make_shared<Quendle::Flow::LabelNode>(
        Identifier("n2"), Quendle::Point {}, std::nullopt, "Start");
    // Node n3 shows s4, which stays.
    const auto otherNode
        = std::make_shared<Quendle::Flow::ScreenNode>(Identifier("n3"), std::nullopt,
            std::make_shared<Quendle::Flow::Screen>(
                s4->identifier(), std::nullopt, nullptr, std::nullopt));
    const auto point = [](const char* node) {
        return std::make_shared<Quendle::Flow::Connector::Point>(
            Identifier(node), nullptr, std::nullopt, std::nullopt);
    };
    // Connector c1 joins n2 to n1 and goes with n1; c2 joins n2 to n3 and stays.
    const auto arrow = std::make_shared<Quendle::Flow::Connector>(
        Identifier("c1"), std::nullopt, nullptr, point("n2"), point("n1"), nullptr, std::nullopt);
    const auto kept = std::make_shared<Quendle::Flow::Connector>(
        Identifier("c2"), std::nullopt, nullptr, point("n2"), point("n3"), nullptr, std::nullopt);
    // Group fg1 holds only n1; fg2 holds n1 and n2.
    const auto alone = std::make_shared<Quendle::Flow::Group>(
        Identifier("fg1"), "Alone", nullptr, std::vector { Identifier("n1") });
    const auto shared = std::make_shared<Quendle::Flow::Group>(
        Identifier("fg2"), "Shared", nullptr, std::vector { Identifier("n1"), Identifier("n2") });
    const auto flow = Quendle::Flow::create(Identifier("f1"), "Flow",
        Quendle::Flow::Nodes { screenNode, label, otherNode },
        Quendle::Flow::Connectors { arrow, kept }, Quendle::Flow::Groups { alone, shared },
        std::nullopt);
    project->setFlows(std::vector { flow });

    // One refusal, so the deletion fails and every change is rolled back.
    server.scriptReply("DELETE", projectPath(weatherAppId) + "/screens",
        Standin::ScriptedReply::error(500, "Oops", "Broken"), 1);
    deleteScreens(project, { welcome, s3, loose }, record(), context);

    // Everything is gone before the reply.
    EXPECT_EQ(project->screensByIdentifier()->size(), 2u);
    EXPECT_EQ(texts(a->screenIdentifiers), (std::vector<std::string> { forecastId }));
    // Both members of g1 were deleted, so the group goes too.
    EXPECT_TRUE(project->variantGroups()->empty());
    EXPECT_EQ(identifiersOf(*flow->nodes()), (std::vector<std::string> { "n2", "n3" }));
    EXPECT_EQ(identifiersOf(*flow->connectors()), (std::vector<std::string> { "c2" }));
    // A node leaves only the first group that lists it.
    EXPECT_EQ(identifiersOf(*flow->groups()), (std::vector<std::string> { "fg2" }));
    // n1 is still listed in fg2, since only fg1 lost it.
    EXPECT_EQ(texts(*shared->nodes()), (std::vector<std::string> { "n1", "n2" }));

    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_NE(codes.back(), 0);
    const auto sent = server.requests("DELETE", projectPath(weatherAppId) + "/screens");
    ASSERT_EQ(sent.size(), 1);
    // Two items: g1 as one variant group item for welcome and s3, and loose as a screen item.
    EXPECT_EQ(bodyOf(sent.front()).value("items").toArray().size(), 2);

    // Every removed screen is back, the one in no section too, each section in its old order.
    EXPECT_EQ(project->screensByIdentifier()->size(), 5u);
    // The map holds the same object again, not a copy.
    EXPECT_EQ(project->screensByIdentifier()->at(Identifier("loose")), loose);
    EXPECT_EQ(
        texts(a->screenIdentifiers), (std::vector<std::string> { welcomeId, "s3", forecastId }));
    EXPECT_EQ(texts(b->screenIdentifiers), (std::vector<std::string> { "s4" }));
    ASSERT_EQ(project->variantGroups()->size(), 1u);
    EXPECT_EQ(texts(std::vector { group->screens[0]->identifier, group->screens[1]->identifier }),
        (std::vector<std::string> { welcomeId, "s3" }));
    // The link from the screen to its group is restored as well.
    EXPECT_EQ(welcome->variantGroup(), group);
    // Nodes once each, connectors appended at the end, groups and memberships back.
    EXPECT_EQ(identifiersOf(*flow->nodes()), (std::vector<std::string> { "n2", "n3", "n1" }));
    EXPECT_EQ(identifiersOf(*flow->connectors()), (std::vector<std::string> { "c2", "c1" }));
    EXPECT_EQ(identifiersOf(*flow->groups()), (std::vector<std::string> { "fg2", "fg1" }));
    EXPECT_EQ(texts(*alone->nodes()), (std::vector<std::string> { "n1" }));
    EXPECT_EQ(texts(*shared->nodes()), (std::vector<std::string> { "n1", "n2" }));
}

TEST_F(ScreenActionsTest, AnAcceptedDeletionChangesNothingAfterTheReply)
{
    const auto a = makeSection("A", { welcomeId, forecastId });
    loadSections(*project, { a });
    deleteScreens(project, { welcome }, record(), context);
    // Notifications from the early removal are counted before the reply, so that any later one
    // would show.
    const auto after = posted.size();
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.back(), 0);
    // Success posts nothing more and undoes nothing.
    EXPECT_EQ(posted.size(), after);
    EXPECT_EQ(texts(a->screenIdentifiers), (std::vector<std::string> { forecastId }));
    EXPECT_FALSE(project->screensByIdentifier()->contains(welcome->identifier()));
}

TEST_F(ScreenActionsTest, MovesApplyOnlyAfterTheServiceAndAlwaysComplete)
{
    const auto target = std::make_shared<Quendle::Project>();
    target->identifier = Identifier(checkoutId);
    // The empty but present screen map lets the target receive screens.
    loadScreens(*target, {});
    const auto group = makeGroup("g1", "Buttons", { welcome, forecast });
    project->setVariantGroups(std::vector { group });
    welcome->setVariantGroup(group);
    forecast->setVariantGroup(group);

    // Gives /api/v2/projects/<weather>/screens/projects/<checkout>.
    const QString path = "/api/v2" + projectPath(weatherAppId).mid(4) + "/screens/projects/"
        + QString::fromStdString(checkoutId);
    // One 403 refusal for the first move.
    server.scriptReply("PUT", path, Standin::ScriptedReply::error(403, "No", "Not yours"), 1);
    transferScreens(project, { welcome, forecast }, target, record(), context);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_NE(codes.back(), 0);
    // Nothing moves before the reply, so a refusal has nothing to undo.
    EXPECT_EQ(project->screensByIdentifier()->size(), 2u);
    EXPECT_TRUE(target->screensByIdentifier()->empty());

    transferScreens(project, { welcome, forecast }, target, record(), context);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_TRUE(project->screensByIdentifier()->empty());
    EXPECT_EQ(target->screensByIdentifier()->size(), 2u);
    // The group moves with its screens.
    EXPECT_TRUE(project->variantGroups()->empty());
    ASSERT_TRUE(target->variantGroups());
    EXPECT_EQ(target->variantGroups()->front(), group);
    // The target had no thumbnail, so it gets exactly one, the image of the first moved screen,
    // welcome.
    ASSERT_EQ(thumbnails.size(), 1u);
    EXPECT_EQ(thumbnails.front().first, target.get());
    EXPECT_EQ(thumbnails.front().second,
        QString::fromStdString("https://cdn.test/" + welcomeId + ".png"));
    const auto sent = server.requests("PUT", path);
    ASSERT_EQ(sent.size(), 2);
    // Both screens form one group, so the move sends one item.
    EXPECT_EQ(bodyOf(sent.back()).value("items").toArray().size(), 1);

    // A target that already shows something keeps its thumbnail.
    const auto shown = std::make_shared<Quendle::Project>();
    shown->identifier = Identifier(checkoutId);
    // A target with a thumbnail URL already set gets no thumbnail update.
    shown->thumbnailURL = "https://cdn.test/kept.png";
    loadScreens(*shown, {});
    // The previous move emptied the source, so welcome is loaded again.
    loadScreens(*project, { welcome });
    transferScreens(project, { welcome }, shown, record(), context);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 3; }));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_EQ(thumbnails.size(), 1u);
    EXPECT_EQ(shown->screensByIdentifier()->size(), 1u);

    // The move stands on the service even when the source is gone; the caller still hears so.
    transferScreens(project, { welcome }, target, record(), context);
    // The project is closed before the reply; the completion still reports success.
    project.reset();
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 4; }));
    EXPECT_EQ(codes.back(), 0);
}

TEST_F(ScreenActionsTest, CreatedScreensTakeTheServicesIdentityAndJoinTheirGroup)
{
    // The project already holds a group named "buttons" with forecast in it.
    const auto buttons = makeGroup("g-existing", "buttons", { forecast });
    project->setVariantGroups(std::vector { buttons });
    loadScreens(*project, {});

    // A local identifier marks a screen that is not yet on the server.
    const auto created = makeScreen(Identifier::local().rawValue, "New");
    created->setSourceIdentifier(Identifier("artboard-1"));
    // Screen properties carry index 3 while the member's carry index 2, so the body shows which
    // one is sent.
    created->setRequestProperties(Quendle::VersionCollection::RequestProperties { "export-7", 3 });
    auto member
        = std::make_shared<Quendle::VariantGroupScreen>(Identifier("artboard-1"), "Primary");
    member->requestProperties = Quendle::VariantGroupScreen::RequestProperties { "export-7", 2 };
    // The new group has a local id and a name with padding and other casing; the test expects it
    // to end up in the existing "buttons" group.
    created->setVariantGroup(std::make_shared<Quendle::VariantGroup>(
        Identifier::local(), "  Buttons ", std::vector { member }));

    ASSERT_TRUE(createScreen(project, created, record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.back(), 0);

    const auto sent
        = server.requests("POST", "/api/v4" + projectPath(weatherAppId).mid(4) + "/screens");
    ASSERT_EQ(sent.size(), 1);
    // The request id header comes from the request properties, and the group index sent is the
    // member's 2, not the screen's 3.
    EXPECT_EQ(sent.front().header("Moxary-Request-Id"), "export-7");
    EXPECT_EQ(bodyOf(sent.front()).value("variantGroup").toObject().value("index").toInt(), 2);

    // The screen and its latest version take the identities from the reply.
    EXPECT_FALSE(created->identifier().isLocal());
    EXPECT_EQ(project->screensByIdentifier()->at(created->identifier()), created);
    EXPECT_FALSE(created->latestVersion()->identifier().isLocal());
    ASSERT_EQ(thumbnails.size(), 1u);
    // The reply's group merges into the project's group of the same name.
    EXPECT_EQ(project->variantGroups()->size(), 1u);
    // forecast plus the created screen gives 2.
    EXPECT_EQ(buttons->screens.size(), 2u);
    EXPECT_EQ(created->variantGroup(), buttons);

    // A reply without an identifier is a failure; the project stays as it was.
    server.scriptReply("POST", "/api/v4" + projectPath(weatherAppId).mid(4) + "/screens",
        Standin::ScriptedReply { 201, "{\"name\": \"x\"}", {}, 0 }, 1);
    const auto second = makeScreen(Identifier::local().rawValue, "Second");
    ASSERT_TRUE(createScreen(project, second, record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    // The missing identifier gives findingFailedCode, and the screen is not added, so the count
    // stays 1.
    EXPECT_EQ(codes.back(), Error::findingFailedCode);
    EXPECT_EQ(project->screensByIdentifier()->size(), 1u);

    // The import waits for the answer even when the project was closed meanwhile.
    const auto third = makeScreen(Identifier::local().rawValue, "Third");
    ASSERT_TRUE(createScreen(project, third, record(), context));
    // The weak pointer proves the project is really destroyed before the reply.
    const std::weak_ptr<Quendle::Project> closed = project;
    project.reset();
    EXPECT_TRUE(closed.expired());
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 3; }));
    EXPECT_EQ(codes.back(), 0);

    // This project has no screen map loaded, so creation is refused at once.
    const auto unloaded = std::make_shared<Quendle::Project>();
    unloaded->identifier = Identifier(weatherAppId);
    EXPECT_FALSE(createScreen(unloaded, second, record(), context));
}

TEST_F(ScreenActionsTest, IdentifiersStayOneSegmentOfThePath)
{
    // The slash and dots in this identifier must stay inside one path segment.
    const auto odd = makeScreen("x/../y", "Odd");
    loadScreens(*project, { odd });
    ASSERT_TRUE(renameScreen(project, odd, "Renamed", record(), context));
    ASSERT_TRUE(fetchScreenDots(*project, odd, record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    const auto log = server.requestLog();
    ASSERT_EQ(log.size(), 2);
    for (const auto& request : log)
        EXPECT_TRUE(request.encodedPath.contains("/screens/x%2F..%2Fy/")
            || request.encodedPath.endsWith("/screens/x%2F..%2Fy"))
            << request.encodedPath.toStdString();
}

TEST_F(ScreenActionsTest, TheStandInAnswersOnlyExactRoutesMembersAndWellFormedBodies)
{
    // Each case is one raw request together with the status the server must answer with.
    struct Case
    {
        const char* name;
        QByteArray method;
        QString path;
        // Empty means the request carries no parameters.
        std::optional<NetworkClient::Parameters> body;
        int status;
    };
    const QString project = QStringLiteral("projects/") + QString::fromStdString(weatherAppId);
    const QString screen = project + "/screens/" + QString::fromStdString(forecastId);
    const QString foreign = QStringLiteral("projects/") + QString::fromStdString(checkoutId)
        + "/screens/" + QString::fromStdString(forecastId);
    // Each case breaks one rule: wrong version prefix, trailing slash, another project's screen,
    // wrong value type, wrong list type, unknown item kind, or a target project the user is not
    // in.
    const Case cases[] = {
        { "dots without their version prefix", "GET", screen + "/dots", std::nullopt, 404 },
        { "dots with a trailing slash", "GET", "v2/" + screen + "/dots/", std::nullopt, 404 },
        { "a screen of another project", "GET", foreign + "/annotations", std::nullopt, 404 },
        { "a rename that is not text", "PUT", screen, NetworkClient::Parameters { { "name", 7 } },
            400 },
        { "items that are not a list", "DELETE", project + "/screens",
            NetworkClient::Parameters { { "items", "all" } }, 400 },
        { "an unknown item kind", "DELETE", project + "/screens",
            NetworkClient::Parameters {
                { "items", QVariantList { QVariantMap { { "_id", "x" }, { "type", "flow" } } } } },
            400 },
        { "a move into a project the user is not in", "PUT",
            "v2/" + project + "/screens/projects/5f1a0000000000000000ffff",
            NetworkClient::Parameters { { "items", QVariantList {} } }, 404 },
    };
    for (const auto& test : cases) {
        // Labels each failed assertion with the case name.
        SCOPED_TRACE(test.name);
        // Cleared for each case so that exactly one logged request belongs to it.
        server.clearRequestLog();
        std::optional<Error> outcome;
        bool done = false;
        // Sent through the client directly, so that the server's own checks are tested without any
        // action in front of them.
        client->send({ .method = test.method, .path = test.path, .parameters = test.body }, nullptr,
            [&](std::optional<Error> error) {
                outcome = error;
                done = true;
            });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        // Every case must end in an error.
        EXPECT_TRUE(outcome);
        ASSERT_EQ(server.requestLog().size(), 1);
        EXPECT_EQ(server.requestLog().front().status, test.status);
    }
}

TEST_F(ScreenActionsTest, AStalledRefusalForAClosedProjectStillReachesTheCaller)
{
    // The refusal is scripted so that it arrives only after the project is closed.
    server.scriptReply("DELETE", projectPath(weatherAppId) + "/screens",
        Standin::ScriptedReply { 500, R"({"title": "Oops", "message": "Broken"})", {}, 300 }, 1);
    deleteScreens(project, { welcome }, record(), context);
    const std::weak_ptr<Quendle::Project> closed = project;
    project.reset();
    // No other owner keeps the project alive.
    ASSERT_TRUE(closed.expired());
    // Notifications from the early removal are counted first, so that a later rollback would show.
    const auto before = posted.size();
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_NE(codes.back(), 0);
    // Nothing was put back into a project nobody holds any more.
    EXPECT_EQ(posted.size(), before);
}
