#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelResponses.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/DecodingError.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;
using namespace Moxary::Testing::BarrelSeed;

namespace {

const Identifier weatherApp("5f1a00000000000000000c01");
const Identifier designSystem("5f1a00000000000000000h01");

class BarrelListFetchTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        signIn(ada);
        client = makeClient();
        controller.setNetworkClient(client.get());
    }
    // The shared user is process-wide, so it is cleared after each test to keep it from leaking
    // into other suites.
    void TearDown() override { UserController::shared().setUser(nullptr); }

    void signIn(const QString& userId)
    {
        session->token = QString::fromUtf8(server.issueToken(userId));
        UserController::shared().setUser(std::make_shared<Quendle::SignedInUser>(
            Quendle::User(Identifier(userId.toStdString())), std::nullopt));
    }

    NotificationCenter center;
    BarrelController controller { &center };
    std::unique_ptr<NetworkClient> client;
};

// Two callers, the second forcing, share one request and cause one list notification; the objects
// then stay the same across a forced refresh.
TEST_F(BarrelListFetchTest, ConcurrentCallersShareOneRequestPerSourceAndList)
{
    int posts = 0;
    // The observer filters on the interned workspace source object.
    center.addObserver(BarrelController::projectsDidChangeNotification,
        BarrelSource::interned(workspace), nullptr, [&](const Notification&) { ++posts; });
    std::vector<int> codes;
    controller.fetchProjects(workspace, false, recordInto(codes));
    controller.fetchProjects(workspace, true, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes, (std::vector<int> { 0, 0 }));
    EXPECT_EQ(server.requests("GET", QStringLiteral("/api/v2/organizations/") + QString::fromStdString(workspaceId) + "/projects").size(), 1);
    EXPECT_EQ(posts, 1);
    const auto projects = controller.projectsBySource().at(workspace);
    EXPECT_EQ(identifierTexts(projects),
        (std::vector<std::string> { "5f1a00000000000000000c01", "5f1a00000000000000000c02",
            "5f1a00000000000000000c04" }));
    // Each listed object is stamped with the source it was fetched for.
    EXPECT_EQ(source(*projects.front()), workspace);

    // Loaded: answered at once. A forced refresh keeps every object.
    controller.fetchProjects(workspace, false, recordInto(codes));
    EXPECT_EQ(codes.size(), 3u);
    controller.fetchProjects(workspace, true, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 4; }));
    // Equal shared pointers show that the forced refresh updated the existing objects instead of
    // replacing them.
    EXPECT_EQ(controller.projectsBySource().at(workspace), projects);
}

// The personal source gets only the project and styleguide that belong to no workspace.
TEST_F(BarrelListFetchTest, PersonalListsHoldOnlyBarrelsOutsideWorkspaces)
{
    std::vector<int> codes;
    controller.fetchProjects(BarrelSource::personal(), false, recordInto(codes));
    controller.fetchStyleguides(BarrelSource::personal(), false, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(identifierTexts(controller.projectsBySource().at(BarrelSource::personal())),
        std::vector<std::string> { "5f1a00000000000000000c03" });
    const auto styleguides = controller.styleguidesBySource().at(BarrelSource::personal());
    EXPECT_EQ(identifierTexts(styleguides), std::vector<std::string> { "5f1a00000000000000000h02" });
    EXPECT_EQ(source(*styleguides.front()), BarrelSource::personal());
}

// Focus items reuse the project object already listed for the workspace, and the focus fetch
// clears the remembered unfocused entries.
TEST_F(BarrelListFetchTest, FocusItemsShareTheListedProjectObject)
{
    std::vector<int> codes;
    controller.fetchProjects(workspace, false, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    // Seeds a remembered entry so the final empty check shows the focus fetch removed it.
    controller.modifyRecentlyUnfocusedBarrelItemsBySource(
        [](auto& bySource) { bySource[workspace][0] = nullptr; });
    controller.fetchFocusBarrels(workspace, false, recordInto(codes));
    controller.fetchFocusBarrels(BarrelSource::personal(), false, recordInto(codes));
    // The personal call has already answered while the workspace request is still out.
    EXPECT_EQ(codes.size(), 2u);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 3; }));
    EXPECT_EQ(codes, (std::vector<int> { 0, 0, 0 }));

    const auto items = controller.focusBarrelItemsBySource().at(workspace);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].barrel, controller.projectsBySource().at(workspace).front());
    EXPECT_EQ(items[1].barrelKind, BarrelIdentifier::Kind::styleguide);
    // A styleguide reached only through the focus list still gets the workspace source.
    EXPECT_EQ(source(*items[1].barrel), workspace);
    EXPECT_TRUE(controller.recentlyUnfocusedBarrelItemsBySource().empty());
    const auto requests = server.requests("GET",
        QStringLiteral("/api/v2/organizations/") + QString::fromStdString(workspaceId) + "/members/" + ada + "/focus");
    EXPECT_EQ(requests.size(), 1);
}

// A failed forced refresh keeps the list already held, while a failed first load leaves no entry
// for the source.
TEST_F(BarrelListFetchTest, FailuresKeepARefreshedListButDropAFirstLoad)
{
    const QString path = QStringLiteral("/api/v2/organizations/") + QString::fromStdString(workspaceId) + "/projects";
    std::vector<int> codes;
    controller.fetchProjects(workspace, false, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));

    server.scriptReply("GET", path, Standin::ScriptedReply::error(500, "Oops", "Broken"));
    controller.fetchProjects(workspace, true, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_NE(codes.back(), 0);
    EXPECT_TRUE(controller.projectsBySource().contains(workspace));

    // Dropping the lists turns the next fetch into a first load.
    controller.setProjectsBySource({});
    // An empty project object cannot be decoded, so this successful status still ends in an error.
    server.scriptReply("GET", path, Standin::ScriptedReply { 200, "{\"projects\": [{}]}" });
    controller.fetchProjects(workspace, false, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 3; }));
    EXPECT_NE(codes.back(), 0);
    EXPECT_FALSE(controller.projectsBySource().contains(workspace));
}

// A detail waiter queued before the list arrives is answered with success once the list brings
// that project in detailed; a null completion for the list fetch is accepted.
TEST_F(BarrelListFetchTest, DetailCallersWaitingForTheListAreServedByIt)
{
    std::vector<int> codes;
    auto early = std::make_shared<Quendle::Project>();
    early->identifier = weatherApp;
    controller.detailRequests().blocks[weatherApp].push_back(recordInto(codes));
    controller.fetchProjects(workspace, false, nullptr);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.front(), 0);
    EXPECT_TRUE(controller.isDetailed(weatherApp));
}

// reset answers the pending list caller with the cancelled code and the queued detail waiter with
// the not-available code, drops every list, and the old delayed reply later changes nothing.
TEST_F(BarrelListFetchTest, ResetAnswersEveryWaiterOnceAndIgnoresLateReplies)
{
    const QString path = QStringLiteral("/api/v2/organizations/") + QString::fromStdString(workspaceId) + "/styleguides";
    server.scriptReply("GET", path, Standin::ScriptedReply { 0, {}, {}, 300 });
    std::vector<int> old;
    controller.fetchStyleguides(workspace, false, recordInto(old));
    auto observed = std::make_shared<Quendle::Styleguide>();
    observed->identifier = Identifier("observed");
    controller.addObservedStyleguide(observed);
    std::vector<int> detail;
    controller.detailRequests().blocks[observed->identifier].push_back(recordInto(detail));
    controller.sortedMembers(*observed);

    controller.reset();
    EXPECT_EQ(old, std::vector<int> { Error::cancelledCode });
    EXPECT_EQ(detail, std::vector<int> { BarrelErrorCode::styleguideNotAvailable });
    EXPECT_FALSE(controller.allProjects());
    EXPECT_FALSE(controller.allStyleguides());

    std::vector<int> fresh;
    controller.fetchStyleguides(workspace, false, recordInto(fresh));
    ASSERT_TRUE(waitUntil([&] { return fresh.size() == 1; }));
    // Lets the delayed first reply arrive; the old caller stays answered only once and the fresh
    // list survives.
    Testing::drainEvents();
    EXPECT_EQ(fresh, std::vector<int> { 0 });
    EXPECT_EQ(old.size(), 1u);
    EXPECT_TRUE(controller.styleguidesBySource().contains(workspace));
}

// The answers' own shapes.
template <class Response> std::shared_ptr<Response> decode(const char* json)
{
    // Parses the text and decodes the root into a shared pointer of the response type; a shape
    // mismatch throws DecodingError.
    return Quendle::JsonDocument(std::string(json)).root().decode<std::shared_ptr<Response>>();
}

// Keys must match exactly: a missing "projects" key or a "focusItems" key throws, and a focused
// styleguide with an empty barrel object throws.
TEST(BarrelResponsesTest, KeysAndKindsAreExact)
{
    EXPECT_TRUE(decode<ProjectsResponse>("{\"projects\": []}")->projects.empty());
    EXPECT_THROW(decode<ProjectsResponse>("{}"), Quendle::DecodingError);
    EXPECT_THROW(decode<FocusBarrelsResponse>("{\"focusItems\": []}"), Quendle::DecodingError);
    EXPECT_THROW(decode<FocusBarrelsResponse>(
                     "{\"focusedBarrels\": [{\"barrelType\": \"styleguide\", \"barrel\": {}}]}"),
        Quendle::DecodingError);
    // connectedComponents is read from the items key: null items leave it empty even though a
    // connectedComponents key is present, while an empty items array sets it.
    const auto connected = decode<ConnectedComponentsResponse>("{\"items\": null, \"connectedComponents\": [1]}");
    EXPECT_FALSE(connected->connectedComponents);
    EXPECT_FALSE(connected->metadata);
    EXPECT_TRUE(decode<ConnectedComponentsResponse>("{\"items\": []}")->connectedComponents);
}

} // namespace
