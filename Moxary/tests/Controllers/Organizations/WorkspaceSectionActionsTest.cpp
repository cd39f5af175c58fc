/*
 * Runs the workspace section, link, project placement and workflow status actions end to end
 * against the local server that StandinTest provides. The actions share one pattern checked
 * throughout: the model changes at once, a request goes out, and a refusal or unusable answer
 * undoes the change and posts again. SetUp signs a member in and wires the controller, barrel
 * controller and network client into the context the actions take; load fetches a workspace as the
 * dashboard does, then clears the request log so each test counts only its own requests.
 * Completions report through recordInto, and tests wait on the number of codes collected.
 */
#include "SectionTestSupport.h"

#include <Moxary/Controllers/Analytics/TrackerPropertyKey.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Organizations/Organization+SectionActions.h>
#include <Moxary/Controllers/Organizations/Organization+WorkflowStatusActions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <Quendle/Color.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/WorkflowStatus.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

using Strings = std::vector<std::string>;

// Members passed to signIn; SetUp signs in ada, and the tests about restricted or outside members
// switch to carla.
const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString carla = QStringLiteral("5f1a00000000000000000a03");
const Quendle::Identifier sideStudio("5f1a00000000000000000b02");
const Quendle::Identifier demoWorkspace("5f1a00000000000000000b01");
// Request path prefix for the workspace whose identifier is sideStudio.
const QString studioPath = QStringLiteral("/api/organizations/5f1a00000000000000000b02");

// A completion that records 0 for success and the error's code otherwise.
auto recordInto(std::vector<int>& codes)
{
    // Captures codes by reference, so the vector must outlive every request it is handed to; one
    // entry per answer makes codes.size() the count of answers so far.
    return [&codes](const std::optional<Error>& error) { codes.push_back(error ? error->code() : 0); };
}

class WorkspaceSectionActionsTest : public StandinTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first; signIn then stores a token for ada before makeClient builds
        // the client.
        StandinTest::SetUp();
        signIn(ada);
        client = makeClient();
        controller.setNetworkClient(client.get());
        controller.setBarrelController(&barrels);
        // Read on each call, so a later signIn changes the signed-in user without rewiring the
        // controller.
        controller.setSignedInUserIdentifier([this] { return signedIn; });
        barrels.setNetworkClient(client.get());
        // The context gets the client here, once it exists.
        context.client = client.get();
    }

    void signIn(const QString& user)
    {
        // The token is issued by the server for that user, and signedIn follows it.
        session->token = QString::fromUtf8(server.issueToken(user));
        signedIn = Quendle::Identifier(user.toStdString());
    }

    // The workspace as the dashboard loads it: listed, with its sections and details.
    std::shared_ptr<Quendle::Organization> load(const Quendle::Identifier& identifier)
    {
        bool listed = false;
        controller.fetchOrganizations([&](const auto&, const auto&) { listed = true; });
        EXPECT_TRUE(waitUntil([&] { return listed; }));
        auto organization = controller.organization(identifier);
        // Profile, sections and detail are requested together; all three must answer without
        // error, the profile reporting 1 on error rather than a code.
        std::vector<int> codes;
        controller.fetchMemberProfile(identifier, [&](const auto&, const auto& error) { codes.push_back(error ? 1 : 0); });
        controller.fetchSections(organization, std::nullopt, false, recordInto(codes));
        controller.fetchDetail(organization, false, recordInto(codes));
        EXPECT_TRUE(waitUntil([&] { return codes.size() == 3; }));
        EXPECT_EQ(codes, (std::vector<int> { 0, 0, 0 }));
        // Cleared so only the test's own requests are logged from here on.
        server.clearRequestLog();
        return organization;
    }

    // Linear search of the loaded sections by raw identifier; returns null when none matches,
    // which callers assert on or pass along.
    std::shared_ptr<Quendle::Organization::Section> section(const Quendle::Organization& organization, const char* identifier)
    {
        for (const auto& candidate : *organization.sections()) {
            if (candidate->identifier.rawValue == identifier)
                return candidate;
        }
        return nullptr;
    }

    // What the server has stored for the workspace, parsed from JSON; used to check that an
    // accepted change was saved and a refused one was not.
    QJsonObject storedWorkspace(const Quendle::Identifier& identifier) const
    {
        return QJsonDocument::fromJson(server.record(QStringLiteral("organization"),
                                           QString::fromStdString(identifier.rawValue)))
            .object();
    }

    QJsonObject body(const Standin::RequestRecord& request) const
    {
        // A body that is not a JSON object gives an empty object.
        return QJsonDocument::fromJson(request.body).object();
    }

    void failNext(const QByteArray& method, const QString& path)
    {
        // Scripts a 500 reply for requests with this method and path.
        server.scriptReply(method, path, Standin::ScriptedReply::error(500, QStringLiteral("Oops"), QStringLiteral("Broken")));
    }

    std::optional<Quendle::Identifier> signedIn;
    NotificationCenter center;
    OrganizationController controller { &center };
    BarrelController barrels { &center };
    std::unique_ptr<NetworkClient> client;
    WorkspaceSectionContext context { center, &controller, &barrels, nullptr, nullptr };
    SectionNotificationRecorder recorder { center,
        { OrganizationController::sectionsDidChangeNotification, organizationSectionDidChangeNotification,
            organizationSectionLinkDidChangeNotification, workflowStatusesDidChangeNotification,
            workflowStatusDidChangeNotification, BarrelNotification::didChange } };
};

TEST_F(WorkspaceSectionActionsTest, ARefusedRenameIsUndoneAndAnUnchangedOneIsNeverSent)
{
    const auto studio = load(sideStudio);
    const auto concepts = section(*studio, "5f1a00000000000000000b31");
    std::vector<int> codes;
    // Renaming to the current name returns false and sends nothing.
    EXPECT_FALSE(renameSection(studio, concepts, "Concepts", context, recordInto(codes)));
    EXPECT_TRUE(server.requestLog().isEmpty());

    EXPECT_TRUE(renameSection(studio, concepts, "Ideas", context, recordInto(codes)));
    EXPECT_EQ(concepts->name, "Ideas"); // at once
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.back(), 0);
    // Exactly one PUT, whose body holds only the new name.
    const auto sent = server.requests("PUT", studioPath + QStringLiteral("/sections/5f1a00000000000000000b31"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(body(sent.front()), (QJsonObject { { QStringLiteral("name"), QStringLiteral("Ideas") } }));
    // The server stored the new name on the workspace's first section.
    EXPECT_EQ(storedWorkspace(sideStudio)[QStringLiteral("sections")][0][QStringLiteral("name")].toString(),
        QStringLiteral("Ideas"));

    failNext("PUT", studioPath + QStringLiteral("/sections/5f1a00000000000000000b31"));
    // Cleared so the two posts below are the change and its undo.
    recorder.all.clear();
    renameSection(studio, concepts, "Sketches", context, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_NE(codes.back(), 0);
    // The refusal restores the name the section had before, "Ideas", not the loaded "Concepts".
    EXPECT_EQ(concepts->name, "Ideas");
    ASSERT_EQ(recorder.all.size(), 2u);
    // The second post, the undo, is marked as coming from the API.
    EXPECT_EQ(recorder.all[1].source, ChangeSource::api);

    // A description always goes as text, and an undo may set it back to none.
    failNext("PUT", studioPath + QStringLiteral("/sections/5f1a00000000000000000b31"));
    updateDescription(studio, concepts, "", context, recordInto(codes));
    // The empty text is applied at once, before any answer.
    EXPECT_EQ(concepts->description, std::optional<std::string>(""));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 3; }));
    EXPECT_FALSE(concepts->description);
}

TEST_F(WorkspaceSectionActionsTest, ACreatedSectionTakesTheServiceIdentifierWhereTheLocalOneStood)
{
    const auto studio = load(sideStudio);
    // A section made here starts with a local identifier.
    auto fresh = workspaceSection(Quendle::Identifier::local().rawValue);
    fresh->name = "Pitches";
    std::vector<int> codes;
    createSection(studio, fresh, 1, context, recordInto(codes));
    // Inserted into the loaded list at index 1 at once, still under its local identifier.
    EXPECT_EQ(loadedTexts(*studio)[1], fresh->identifier.rawValue);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_FALSE(fresh->identifier.isLocal());
    // The service identifier replaces the local one at the same place in the order list.
    EXPECT_EQ((*studio->sectionIdentifiers)[1], fresh->identifier);
    const auto sent = server.requests("POST", studioPath + QStringLiteral("/sections"));
    ASSERT_EQ(sent.size(), 1);
    // The request carries the index but no identifier; the service assigns it.
    EXPECT_EQ(body(sent.front())[QStringLiteral("index")].toInt(), 1);
    EXPECT_FALSE(body(sent.front()).contains(QStringLiteral("_id")));
    // The server's stored order holds the new identifier at index 1.
    EXPECT_EQ(storedWorkspace(sideStudio)[QStringLiteral("sectionIds")][1].toString(),
        QString::fromStdString(fresh->identifier.rawValue));
}

TEST_F(WorkspaceSectionActionsTest, ACreateAnswerWithoutIdentifierRollsBackAndPutsProjectsBack)
{
    const auto studio = load(sideStudio);
    const auto clients = section(*studio, "5f1a00000000000000000b32");
    // clients holds p1 and p2; the new section claims p2.
    clients->projectIdentifiers = ids({ "p1", "p2" });
    auto fresh = workspaceSection(Quendle::Identifier::local().rawValue, { "p2" });
    // A 201 whose body names no _id gives the section no service identifier.
    server.scriptReply("POST", studioPath + QStringLiteral("/sections"),
        Standin::ScriptedReply { .status = 201, .body = "{\"name\": \"Pitches\"}", .headers = {} });
    std::vector<int> codes;
    createSection(studio, fresh, 0, context, recordInto(codes));
    // Claiming p2 takes it out of clients before the answer arrives.
    EXPECT_EQ(texts(clients->projectIdentifiers), (Strings { "p1" }));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    // The missing identifier is reported as findingFailedCode, and both the new section and p2's
    // move are rolled back.
    EXPECT_EQ(codes.back(), Error::findingFailedCode);
    EXPECT_EQ(loadedTexts(*studio),
        (Strings { "5f1a00000000000000000b31", "5f1a00000000000000000b32", "5f1a00000000000000000b33" }));
    EXPECT_EQ(studio->sectionIdentifiers->size(), 3u);
    EXPECT_EQ(texts(clients->projectIdentifiers), (Strings { "p1", "p2" }));
}

TEST_F(WorkspaceSectionActionsTest, ARefusedDeleteBringsTheSectionBackAndTakesItsProjectsOutOfTheFirst)
{
    const auto studio = load(sideStudio);
    const auto archive = section(*studio, "5f1a00000000000000000b33");
    // archive holds p7, which the deletion has to rehome.
    archive->projectIdentifiers = ids({ "p7" });
    failNext("DELETE", studioPath + QStringLiteral("/sections/5f1a00000000000000000b33"));
    std::vector<int> codes;
    deleteSection(studio, archive, context, recordInto(codes));
    // Deleting moves archive's projects into the first section at once.
    EXPECT_EQ(texts(section(*studio, "5f1a00000000000000000b31")->projectIdentifiers), (Strings { "p7" }));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_NE(codes.back(), 0);
    // On refusal archive returns to its place at the end, and p7 leaves the first section again.
    EXPECT_EQ(loadedTexts(*studio).back(), "5f1a00000000000000000b33");
    EXPECT_TRUE(section(*studio, "5f1a00000000000000000b31")->projectIdentifiers.empty());
    const auto sent = server.requests("DELETE", studioPath + QStringLiteral("/sections/5f1a00000000000000000b33"));
    ASSERT_EQ(sent.size(), 1);
    // The DELETE carries no body.
    EXPECT_TRUE(sent.front().body.isEmpty());

    // A section not yet on the service is never sent.
    auto local = workspaceSection(Quendle::Identifier::local().rawValue);
    // A section with a local identifier is refused before any request, for deletion and rename
    // alike.
    EXPECT_FALSE(deleteSection(studio, local, context, recordInto(codes)));
    EXPECT_FALSE(renameSection(studio, local, "X", context, recordInto(codes)));
}

TEST_F(WorkspaceSectionActionsTest, ReorderingSendsTheOrderPositionAndARefusalRestoresBothLists)
{
    const auto studio = load(sideStudio);
    const auto archive = section(*studio, "5f1a00000000000000000b33");
    std::vector<int> codes;
    // Moves archive to position 0 of the loaded list.
    moveSections(studio, { archive }, 0, context, recordInto(codes));
    EXPECT_EQ(loadedTexts(*studio).front(), "5f1a00000000000000000b33");
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    const auto sent = server.requests("PUT", studioPath + QStringLiteral("/sections/order"));
    ASSERT_EQ(sent.size(), 1);
    // The body carries the target index and the identifiers of the moved sections.
    EXPECT_EQ(body(sent.front()), (QJsonObject { { QStringLiteral("index"), 0 },
                                      { QStringLiteral("sections"), QJsonArray { QStringLiteral("5f1a00000000000000000b33") } } }));
    EXPECT_EQ(storedWorkspace(sideStudio)[QStringLiteral("sectionIds")][0].toString(), QStringLiteral("5f1a00000000000000000b33"));

    // Snapshot of the order list to compare against after the refused move.
    const auto before = texts(*studio->sectionIdentifiers);
    failNext("PUT", studioPath + QStringLiteral("/sections/order"));
    // The move to 2 shows at once; after the refusal both the order list and the loaded list match
    // the snapshot.
    moveSections(studio, { archive }, 2, context, recordInto(codes));
    EXPECT_EQ(loadedTexts(*studio).back(), "5f1a00000000000000000b33");
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(texts(*studio->sectionIdentifiers), before);
    EXPECT_EQ(loadedTexts(*studio), before);
    // Outside the loaded list: nothing is sent.
    EXPECT_FALSE(moveSections(studio, { archive }, 3, context, recordInto(codes)));
}

TEST_F(WorkspaceSectionActionsTest, ReorderingAroundASectionHiddenFromTheMemberLandsWhereTheListAsks)
{
    // "H" is hidden from the member: in the order list only. The position is a place in the
    // loaded list as it is once the move is done.
    struct Case
    {
        const char* moved;
        qsizetype to;
        Strings loaded;
        Strings order;
        int sentIndex;
    };
    // Each row: moved section, place in the loaded list, expected loaded list, expected order list
    // with H, index sent. In the first, S1 moves to 2 among R, S1, S2, giving R, S2, S1; in the
    // order list R, S1, H, S2 it lands after S2, giving R, H, S2, S1, so the index sent is 3, its
    // place there.
    const std::vector<Case> cases {
        { "S1", 2, { "R", "S2", "S1" }, { "R", "H", "S2", "S1" }, 3 },
        { "S2", 1, { "R", "S2", "S1" }, { "R", "S2", "S1", "H" }, 1 },
        { "S2", 2, { "R", "S1", "S2" }, { "R", "S1", "S2", "H" }, 2 },
        { "R", 2, { "S1", "S2", "R" }, { "S1", "H", "S2", "R" }, 3 },
    };
    std::vector<int> codes;
    for (const auto& test : cases) {
        // A fresh workspace per row, with three loaded sections and an order list that also holds
        // H.
        auto studio = std::make_shared<Quendle::Organization>(sideStudio, "Side Studio");
        studio->setSections(std::vector { workspaceSection("R"), workspaceSection("S1"), workspaceSection("S2") });
        studio->sectionIdentifiers = ids({ "R", "S1", "H", "S2" });
        // Cleared so requests() below sees only this row's PUT.
        server.clearRequestLog();
        const auto moved = section(*studio, test.moved);
        ASSERT_TRUE(moveSections(studio, { moved }, test.to, context, recordInto(codes))) << test.moved;
        EXPECT_EQ(loadedTexts(*studio), test.loaded) << test.moved << " to " << test.to;
        EXPECT_EQ(texts(*studio->sectionIdentifiers), test.order) << test.moved << " to " << test.to;
        // The target count is fixed before waiting: one answer more than so far.
        const auto answered = codes.size() + 1;
        ASSERT_TRUE(waitUntil([&] { return codes.size() == answered; }));
        const auto sent = server.requests("PUT", studioPath + QStringLiteral("/sections/order"));
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(body(sent.front())[QStringLiteral("index")].toInt(), test.sentIndex) << test.moved << " to " << test.to;
    }
}

TEST_F(WorkspaceSectionActionsTest, MovingProjectsSendsTheirPlaceAndARefusalPutsThemBack)
{
    const auto studio = load(sideStudio);
    const auto concepts = section(*studio, "5f1a00000000000000000b31");
    const auto clients = section(*studio, "5f1a00000000000000000b32");
    // concepts holds p1 and p2, clients holds p3.
    concepts->projectIdentifiers = ids({ "p1", "p2" });
    clients->projectIdentifiers = ids({ "p3" });
    // The barrel controller lists the workspace's projects, so positions count loaded ones.
    auto lists = barrels.projectsBySource();
    for (const auto& name : { "p1", "p2", "p3" }) {
        auto project = std::make_shared<Quendle::Project>();
        project->identifier = id(name);
        // Each project is listed under the workspace's barrel source.
        lists[BarrelSource::organization(sideStudio)].push_back(project);
    }
    barrels.setProjectsBySource(std::move(lists));

    failNext("PUT", studioPath + QStringLiteral("/sections/5f1a00000000000000000b32/projects"));
    std::vector<int> codes;
    // Moves p2 into clients at position 0; it shows at once as p2, p3.
    moveProjects(studio, ids({ "p2" }), 0, clients, context, recordInto(codes));
    EXPECT_EQ(texts(clients->projectIdentifiers), (Strings { "p2", "p3" }));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    // After the refusal p2 is back in concepts at its old place, and clients holds only p3.
    EXPECT_EQ(texts(clients->projectIdentifiers), (Strings { "p3" }));
    EXPECT_EQ(texts(concepts->projectIdentifiers), (Strings { "p1", "p2" }));
    const auto sent = server.requests("PUT", studioPath + QStringLiteral("/sections/5f1a00000000000000000b32/projects"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(body(sent.front())[QStringLiteral("index")].toInt(), 0);

    // Past the end of the loaded projects: the position goes unchanged.
    moveProjects(studio, ids({ "p1" }), 5, clients, context, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(body(server.requests("PUT", studioPath + QStringLiteral("/sections/5f1a00000000000000000b32/projects")).back())
                  [QStringLiteral("index")]
                      .toInt(),
        5);
    // This move was accepted, and locally p1 lands after p3.
    EXPECT_EQ(texts(clients->projectIdentifiers), (Strings { "p3", "p1" }));
    // Projects in no section: nothing to move.
    EXPECT_FALSE(moveProjects(studio, ids({ "p9" }), 0, clients, context, recordInto(codes)));
}

TEST_F(WorkspaceSectionActionsTest, LinkChangesAreUndoneWhenRefused)
{
    const auto studio = load(sideStudio);
    const auto clients = section(*studio, "5f1a00000000000000000b32");
    // The section's first link, loaded under the name "Client brief".
    const auto link = clients->links.front();
    const QString linkPath = studioPath + QStringLiteral("/sections/5f1a00000000000000000b32/links/5f1a00000000000000000b35");
    std::vector<int> codes;

    failNext("PUT", linkPath);
    // The new name and URL show at once; the refusal restores both.
    updateLink(studio, link, clients, "Brief", "https://brief.side.moxary.test/v2", context, recordInto(codes));
    EXPECT_EQ(link->name, "Brief");
    EXPECT_EQ(link->url, "https://brief.side.moxary.test/v2");
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(link->name, "Client brief");
    EXPECT_EQ(link->url, "https://brief.side.moxary.test/");
    // Values equal to the current ones send nothing and return false.
    EXPECT_FALSE(updateLink(studio, link, clients, "Client brief", "https://brief.side.moxary.test/", context,
        recordInto(codes)));

    failNext("DELETE", linkPath);
    // The link leaves the section at once; after the refusal the same object is back.
    deleteLink(studio, link, clients, context, recordInto(codes));
    EXPECT_TRUE(clients->links.empty());
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    ASSERT_EQ(clients->links.size(), 1u);
    EXPECT_EQ(clients->links.front(), link);

    auto fresh = std::make_shared<Quendle::Organization::Section::Link>(
        Quendle::Identifier::local(), "Moodboard", "https://mood.test/");
    // A link with a local identifier is posted and takes the service's identifier.
    createLink(studio, fresh, clients, context, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 3; }));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_FALSE(fresh->identifier.isLocal());
    const auto sent = server.requests("POST", studioPath + QStringLiteral("/sections/5f1a00000000000000000b32/links"));
    ASSERT_EQ(sent.size(), 1);
    // The body names the link's name "title".
    EXPECT_EQ(body(sent.front()), (QJsonObject { { QStringLiteral("title"), QStringLiteral("Moodboard") },
                                      { QStringLiteral("url"), QStringLiteral("https://mood.test/") } }));
}

TEST_F(WorkspaceSectionActionsTest, OneSectionIsFetchedOnceAndInsertedAtAClampedPosition)
{
    const auto studio = load(sideStudio);
    const auto archive = section(*studio, "5f1a00000000000000000b33");
    // Somebody else's section: the reply names a position far past the end.
    const QString path = studioPath + QStringLiteral("/sections/5f1a00000000000000000b39");
    server.scriptReply("GET", path,
        Standin::ScriptedReply { .status = 200,
            .body = R"({"section": {"_id": "5f1a00000000000000000b39", "name": "Later", "links": [], "projects": []}, "index": 40})",
            .headers = {} });
    std::vector<std::shared_ptr<Quendle::Organization::Section>> answers;
    const auto record = [&](const auto& fetched, const std::optional<Error>& error) {
        EXPECT_FALSE(error);
        answers.push_back(fetched);
    };
    // Two calls for the same unloaded section share one GET and both receive the same object.
    controller.fetchSection(id("5f1a00000000000000000b39"), sideStudio, record);
    controller.fetchSection(id("5f1a00000000000000000b39"), sideStudio, record);
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(server.requests("GET", path).size(), 1);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0], answers[1]);
    // Index 40 is past the end, so the section is appended to both the loaded list and the order
    // list.
    EXPECT_EQ(loadedTexts(*studio).back(), "5f1a00000000000000000b39");
    EXPECT_EQ(studio->sectionIdentifiers->back(), id("5f1a00000000000000000b39"));
    // Its arrival is posted as an insert.
    EXPECT_EQ(recorder.all.back().type, ChangeType::insert);

    // A loaded section answers at once with that very object.
    std::shared_ptr<Quendle::Organization::Section> loaded;
    // The callback runs before fetchSection returns, so loaded can be checked without waiting.
    controller.fetchSection(archive->identifier, sideStudio, [&](const auto& fetched, const auto&) { loaded = fetched; });
    EXPECT_EQ(loaded, archive);

    // A reset answers a waiting caller once, with an error.
    server.scriptReply("GET", studioPath + QStringLiteral("/sections/5f1a000000000000000000ff"),
        Standin::ScriptedReply::stall(300));
    std::vector<int> codes;
    controller.fetchSection(id("5f1a000000000000000000ff"), sideStudio,
        [&](const auto&, const std::optional<Error>& error) { codes.push_back(error ? error->code() : 0); });
    // reset answers the waiting caller at once with notAvailableCode.
    controller.reset();
    EXPECT_EQ(codes, std::vector<int> { OrganizationController::notAvailableCode });
    // Waiting past the stall shows the late reply brings no second answer.
    waitUntil([] { return false; }, 400);
    EXPECT_EQ(codes.size(), 1u);
}

TEST_F(WorkspaceSectionActionsTest, ACallerNamingAnUnlistedWorkspaceIsRefusedAloneWhileARequestRuns)
{
    load(sideStudio);
    const QString path = studioPath + QStringLiteral("/sections/5f1a00000000000000000b39");
    // The 200 ms delay keeps the first request in flight while the other calls are made.
    server.scriptReply("GET", path,
        Standin::ScriptedReply { .status = 200,
            .body = R"({"section": {"_id": "5f1a00000000000000000b39", "name": "Later", "links": [], "projects": []}, "index": 1})",
            .headers = {},
            .delayMilliseconds = 200 });
    std::vector<int> codes;
    const auto record = [&](const auto&, const std::optional<Error>& error) { codes.push_back(error ? error->code() : 0); };
    controller.fetchSection(id("5f1a00000000000000000b39"), sideStudio, record);
    // Naming a workspace that is not listed is refused at once with notAvailableCode, without
    // disturbing the request already running.
    controller.fetchSection(id("5f1a00000000000000000b39"), id("5f1a0000000000000000beef"), record);
    // The same refusal with a null completion reports nothing.
    controller.fetchSection(id("5f1a00000000000000000b39"), id("5f1a0000000000000000beef"), nullptr);
    EXPECT_EQ(codes, std::vector<int> { OrganizationController::notAvailableCode });
    // The first caller later gets its section with no error, and only one GET was made.
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_EQ(server.requests("GET", path).size(), 1);
}

TEST_F(WorkspaceSectionActionsTest, AMalformedSectionReplyInsertsNothing)
{
    const auto studio = load(sideStudio);
    // A reply with no index, a section with only an identifier, a section that is not an object,
    // and a body that is not JSON.
    const QByteArray replies[] = {
        R"({"section": {"_id": "5f1a00000000000000000b39", "name": "Later", "links": [], "projects": []}})",
        R"({"section": {"_id": "5f1a00000000000000000b39"}, "index": 0})",
        R"({"section": 4, "index": 0})",
        "not json",
    };
    for (const auto& reply : replies) {
        server.scriptReply("GET", studioPath + QStringLiteral("/sections/5f1a00000000000000000b39"),
            Standin::ScriptedReply { .status = 200, .body = reply, .headers = {} });
        // The outer optional marks whether an answer came, the inner one holds its error.
        std::optional<std::optional<Error>> answer;
        controller.fetchSection(id("5f1a00000000000000000b39"), sideStudio,
            [&](const auto& fetched, const std::optional<Error>& error) {
                EXPECT_FALSE(fetched);
                answer = error;
            });
        ASSERT_TRUE(waitUntil([&] { return answer.has_value(); })) << reply.constData();
        // Each malformed reply answers with an error and no section, and the three loaded sections
        // stay as they were.
        EXPECT_TRUE(answer->has_value()) << reply.constData();
        EXPECT_EQ(studio->sections()->size(), 3u) << reply.constData();
    }
}

TEST_F(WorkspaceSectionActionsTest, AStrangerCannotChangeAWorkspacesSections)
{
    // Carla is no member of Side Studio; her client names its section all the same.
    signIn(carla);
    // A local copy of the workspace, not fetched, holding one section named by its identifier, the
    // name the check below expects back.
    auto studio = std::make_shared<Quendle::Organization>(sideStudio, "Side Studio");
    auto concepts = workspaceSection("5f1a00000000000000000b31");
    studio->setSections(std::vector { concepts });
    studio->sectionIdentifiers = ids({ "5f1a00000000000000000b31" });
    std::vector<int> codes;
    // One after the other: with both in flight, a rename refused while the deletion has the
    // section out of the list could not put its name back.
    renameSection(studio, concepts, "Mine", context, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    deleteSection(studio, concepts, context, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    // Both requests are refused for someone outside the workspace.
    EXPECT_NE(codes[0], 0);
    EXPECT_NE(codes[1], 0);
    // The name goes back and the section stays loaded.
    EXPECT_EQ(concepts->name, "5f1a00000000000000000b31");
    EXPECT_EQ(loadedTexts(*studio), (Strings { "5f1a00000000000000000b31" }));
    // Every request Carla made was answered 404.
    for (const auto& request : server.requestLog())
        EXPECT_EQ(request.status, 404);
    // The server's record still has three sections, the first still named "Concepts".
    EXPECT_EQ(storedWorkspace(sideStudio)[QStringLiteral("sections")].toArray().size(), 3);
    EXPECT_EQ(storedWorkspace(sideStudio)[QStringLiteral("sections")][0][QStringLiteral("name")].toString(),
        QStringLiteral("Concepts"));
}

TEST_F(WorkspaceSectionActionsTest, ARestrictedMemberDoesNotSeeASectionWhoseProjectsLeftIt)
{
    signIn(carla);
    const auto demo = load(demoWorkspace);
    // Carla sees Checkout Flow only; the workspace's "Mobile" section is hers through it, the
    // default section is everybody's.
    ASSERT_TRUE(controller.memberProfile(demoWorkspace)->isRestricted.value_or(false));
    const auto mobile = section(*demo, "5f1a00000000000000000b11");
    ASSERT_TRUE(mobile);
    // Two sections are loaded for her.
    ASSERT_EQ(demo->sections()->size(), 2u);

    // A new section taking Checkout Flow leaves "Mobile" with nothing of hers.
    auto second = workspaceSection("5f1a0000000000000000fff1", { "5f1a00000000000000000c02" });
    // The new section claims Checkout Flow, so the loaded list drops Mobile and gains the new one.
    insertSection(*demo, second, 2, true, context);
    EXPECT_EQ(loadedTexts(*demo), (Strings { "5f1a00000000000000000b10", "5f1a0000000000000000fff1" }));
    // Mobile now holds nothing she can see, so it is to be hidden.
    EXPECT_TRUE(shouldHideSection(*demo, *mobile, context));
    EXPECT_EQ(loadedSectionIndex(*demo, 2, 0), 1);

    // Moving her only visible project to the first section hides the second from her.
    moveProjectIdentifiers(*demo, ids({ "5f1a00000000000000000c02" }), 0, *demo->sections()->front(), context);
    // Only the first section remains loaded, while the order list still holds all three
    // identifiers.
    EXPECT_EQ(demo->sections()->size(), 1u);
    EXPECT_EQ(demo->sectionIdentifiers->size(), 3u);
    EXPECT_TRUE(shouldHideSection(*demo, *second, context));
}

TEST_F(WorkspaceSectionActionsTest, WorkflowStatusesChangeOnTheWorkspaceAndItsBarrels)
{
    const auto studio = load(sideStudio);
    ASSERT_TRUE(studio->workflowStatuses);
    ASSERT_EQ(studio->workflowStatuses->size(), 2u);
    const auto inProgress = studio->workflowStatuses->front();
    // Two projects and a styleguide carry copies of the status.
    auto projects = barrels.projectsBySource();
    auto styleguides = barrels.styleguidesBySource();
    const auto source = BarrelSource::organization(sideStudio);
    for (const auto& name : { "5f1a0000000000000000aa01", "5f1a0000000000000000aa02" }) {
        auto project = std::make_shared<Quendle::Project>();
        project->identifier = id(name);
        // Separate objects copying the workspace status's identifier, name and colour.
        project->workflowStatus = std::make_shared<Quendle::WorkflowStatus>(inProgress->identifier, inProgress->name, inProgress->color);
        projects[source].push_back(project);
    }
    auto styleguide = std::make_shared<Quendle::Styleguide>();
    styleguide->identifier = id("5f1a0000000000000000aa03");
    styleguide->workflowStatus = std::make_shared<Quendle::WorkflowStatus>(inProgress->identifier, inProgress->name, inProgress->color);
    styleguides[source].push_back(styleguide);
    barrels.setProjectsBySource(projects);
    barrels.setStyleguidesBySource(styleguides);
    // The context for workflow status actions, built on the same center, controller and client.
    const WorkflowStatusContext statuses { center, controller, client.get(), nullptr };
    const QString statusPath = studioPath + QStringLiteral("/workflowStatuses/5f1a00000000000000000b41");
    std::vector<int> codes;

    failNext("PUT", statusPath);
    recorder.all.clear();
    // The new name reaches the styleguide's copy at once.
    updateWorkflowStatus(studio, inProgress, std::string("Doing"), statuses, recordInto(codes));
    EXPECT_EQ(styleguide->workflowStatus->name, "Doing");
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    // After the refusal the workspace status and the project copies read "In progress" again.
    EXPECT_EQ(inProgress->name, "In progress");
    EXPECT_EQ(projects[source][1]->workflowStatus->name, "In progress");
    // Two posts: the rename and its undo.
    EXPECT_EQ(recorder.names(), (std::vector<QString> { workflowStatusDidChangeNotification, workflowStatusDidChangeNotification }));

    failNext("DELETE", statusPath);
    recorder.all.clear();
    // Deletion takes the status out of the workspace list and clears the styleguide's status at
    // once.
    deleteWorkflowStatus(studio, inProgress, statuses, recordInto(codes));
    EXPECT_EQ(studio->workflowStatuses->size(), 1u);
    EXPECT_FALSE(styleguide->workflowStatus);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    // After the refusal the same status object returns to the front, and the styleguide and
    // projects now point at that object rather than at their copies.
    EXPECT_EQ(studio->workflowStatuses->front(), inProgress);
    EXPECT_EQ(styleguide->workflowStatus, inProgress);
    EXPECT_EQ(projects[source][0]->workflowStatus, inProgress);
    std::size_t barrelPosts = 0;
    for (const auto& posted : recorder.all)
        barrelPosts += posted.name == BarrelNotification::didChange;
    // The deletion and its undo posted six barrel change notifications between them.
    EXPECT_EQ(barrelPosts, 6u);
    EXPECT_TRUE(server.requests("DELETE", statusPath).front().body.isEmpty());

    // A status made here goes to the end and takes the service's identifier.
    auto fresh = std::make_shared<Quendle::WorkflowStatus>(Quendle::Identifier::local(), "Blocked", inProgress->color);
    // A status with a local identifier cannot be updated; nothing is sent.
    EXPECT_FALSE(updateWorkflowStatus(studio, fresh, std::string("Stuck"), statuses, recordInto(codes)));
    // Appended at once; the service's identifier then replaces the local one, and the server
    // stores it last.
    createWorkflowStatus(studio, fresh, statuses, recordInto(codes));
    EXPECT_EQ(studio->workflowStatuses->back(), fresh);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 3; }));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_FALSE(fresh->identifier.isLocal());
    const auto stored = storedWorkspace(sideStudio)[QStringLiteral("workflowStatuses")].toArray();
    EXPECT_EQ(stored.last()[QStringLiteral("_id")].toString(), QString::fromStdString(fresh->identifier.rawValue));
    // Tracker properties give the status colour as a hex string.
    EXPECT_EQ(trackerProperties(*inProgress).value(rawValue(TrackerPropertyKey::color)).toString(), QStringLiteral("#3498db"));

    // An empty answer names no identifier: the status goes again and the caller hears of it.
    server.scriptReply("POST", studioPath + QStringLiteral("/workflowStatuses"),
        Standin::ScriptedReply { .status = 202, .body = {}, .headers = {} });
    auto unanswered = std::make_shared<Quendle::WorkflowStatus>(Quendle::Identifier::local(), "Parked", inProgress->color);
    const auto count = studio->workflowStatuses->size();
    createWorkflowStatus(studio, unanswered, statuses, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 4; }));
    EXPECT_NE(codes.back(), 0);
    // The list is back to its size before the create, and the identifier stays local.
    EXPECT_EQ(studio->workflowStatuses->size(), count);
    EXPECT_TRUE(unanswered->identifier.isLocal());
}

} // namespace
