/*
 * Checks the network re-fetches that push events start, against a local test server that answers
 * the client's API calls and logs every request. SignIn() starts that server and issues a token
 * for a user. It then builds a NetworkClient, hands it to the barrel and organization controllers
 * and the push environment, and waits for the organization list. Tests load lists with await(),
 * push events, and count requests per method and path with requestCount(), while act() changes
 * data as another user through the server's control endpoint. Every wait spins the event loop
 * through waitUntil until its condition holds.
 */
#include "WorkspacePushTesting.h"

#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace Moxary::Testing::WorkspacePush {
namespace {

using Quendle::Identifier;
using Strings = std::vector<std::string>;

// The demo seed: a workspace with a restricted member, the member Ada, a styleguide and a second
// workspace with three sections.
const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString restricted = QStringLiteral("5f1a00000000000000000a03");
const std::string demo = "5f1a00000000000000000b01";
const std::string side = "5f1a00000000000000000b02";
const std::string designSystem = "5f1a00000000000000000h01";

// Re-fetches that pushed events start, answered by the stand-in.
class WorkspacePushRefetchTest : public PushFixture
{
protected:
    // Must run before any fetch. It replaces the signed-in user "me" that PushFixture set with the
    // given user, so the server's token, the controllers and UserController all agree on who is
    // acting.
    void SignIn(const QString& user)
    {
        QString error;
        ASSERT_TRUE(server.start(&error)) << error.toStdString();
        session->token = QString::fromUtf8(server.issueToken(user));
        NetworkClient::Configuration configuration;
        configuration.session = session;
        const QUrl base(server.apiBase());
        // The base URL is captured by value, so the lambda stays usable after this function
        // returns.
        configuration.apiBaseURL = [base] { return base; };
        // The fixture owns the client, while the controllers and the environment hold only raw
        // pointers to it.
        client = std::make_unique<NetworkClient>(configuration);
        barrels.setNetworkClient(client.get());
        organizations.setNetworkClient(client.get());
        environment.client = client.get();
        const auto identifier = Identifier(user.toStdString());
        // The identifier is captured by value for the same reason as the base URL.
        organizations.setSignedInUserIdentifier([identifier] { return std::optional(identifier); });
        UserController::shared().setUser(
            std::make_shared<Quendle::SignedInUser>(Quendle::User(identifier), std::nullopt));

        bool listed = false;
        // Waiting for the organization list lets later calls such as organization(side) find
        // workspaces.
        organizations.fetchOrganizations([&](const auto&, const auto&) { listed = true; });
        ASSERT_TRUE(waitUntil([&] { return listed; }));
    }

    // Runs one controller fetch to its end.
    template <class Start> void await(Start start)
    {
        bool done = false;
        // The callback accepts any arguments and only flips done, which waitUntil polls. Because
        // waitUntil blocks here until then, the captured reference stays valid.
        start([&](const auto&...) { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }

    // Another user's change through the stand-in's control API; the reply's JSON.
    QJsonObject act(const char* action, const QJsonObject& body)
    {
        // Uses its own local QNetworkAccessManager, not the client under test.
        QNetworkAccessManager manager;
        QNetworkRequest request(
            QUrl(server.origin() + QStringLiteral("/control/act/") + QLatin1String(action)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply* reply = manager.post(request, QJsonDocument(body).toJson());
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        // A reply that is not a JSON object yields an empty object, so a caller reading _id gets
        // an empty string, which the tests check.
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        // The reply is deleted before its manager goes out of scope at the end of the function.
        delete reply;
        return answer;
    }

    int requestCount(const char* method, const std::string& path) const
    {
        // Paths are given without the /api/ prefix but with their version, for example
        // v2/organizations/<id>/sections.
        return static_cast<int>(
            server.requests(method, QString::fromStdString("/api/" + path)).size());
    }

    Standin::StandinServer server;
    std::shared_ptr<FakeSessionContext> session = std::make_shared<FakeSessionContext>();
    std::unique_ptr<NetworkClient> client;
};

TEST_F(WorkspacePushRefetchTest, ForcedRefetchesDuringARequestGetOneFollowUp)
{
    SignIn(ada);
    const auto styleguide = std::make_shared<Quendle::Styleguide>();
    styleguide->identifier = Identifier(designSystem);
    // Registers the styleguide under the demo workspace so that events naming its identifier find
    // it.
    barrels.setStyleguidesBySource(
        { { BarrelSource::organization(Identifier(demo)), { styleguide } } });
    const std::string path = "v2/styleguides/" + designSystem + "/connectedcomponents";
    // Stalls the connected-components GET so that the following events arrive while the first
    // fetch is still running.
    server.scriptReply(
        "GET", QString::fromStdString("/api/" + path), Standin::ScriptedReply::stall(300));
    // Clears the log so requestCount sees only the requests the events start.
    server.clearRequestLog();

    auto recorder
        = record({ BarrelNotification::didChange, BarrelNotification::metadataDidChange });
    const std::string event = R"({"params":{"stid":")" + designSystem + R"("},"body":{}})";
    // The first event starts a fetch, and the next two arrive while it stalls. They are folded
    // into a single follow-up, so only two GETs are made instead of three.
    push("UpdateStyleguideConnectedComponents", event);
    push("UpdateProjectConnectedComponents", event);
    push("CreateStyleguideConnectedComponentItem", event);
    // Each event announces the list once it is stored: two full reports and one list report.
    ASSERT_TRUE(waitUntil([&] { return recorder.posted.size() == 5; }));
    EXPECT_EQ(requestCount("GET", path), 2);
    // After both fetches the list is stored on the styleguide.
    EXPECT_TRUE(styleguide->connectedComponents());
}

TEST_F(WorkspacePushRefetchTest, ARestrictedMemberGetsOnlyTheProjectsThatListThem)
{
    SignIn(restricted);
    const auto source = BarrelSource::organization(Identifier(demo));
    // The member profile marks the user as restricted, which decides which created projects are
    // listed.
    await([&](auto done) { organizations.fetchMemberProfile(Identifier(demo), done); });
    await([&](auto done) { barrels.fetchProjects(source, false, done); });
    const auto before = identifiersOf(barrels.projectsBySource()[source]);

    // Tail of a project body whose users include the restricted member.
    const std::string users = R"("created":"2024-01-01T00:00:00.000Z","users":[{"user":{"_id":")"
        + restricted.toStdString() + R"("}}]})";
    // hidden lists no users, so the restricted member must not get it.
    push("CreateProject",
        R"({"params":{"oid":")" + demo
            + R"("},"body":{"_id":"hidden","name":"H","created":"2024-01-01T00:00:00.000Z","users":[]}})");
    push("CreateProject",
        R"({"params":{"oid":")" + demo + R"("},"body":{"_id":"shared","name":"S",)" + users + "}");
    // shared is expected after the projects already listed, in their original order.
    auto after = before;
    after.push_back("shared");
    EXPECT_EQ(identifiersOf(barrels.projectsBySource()[source]), after);
}

TEST_F(WorkspacePushRefetchTest, ARestrictionRefetchesWhatTheMemberMaySee)
{
    SignIn(ada);
    const auto source = BarrelSource::organization(Identifier(demo));
    await([&](auto done) { organizations.fetchMemberProfile(Identifier(demo), done); });
    await([&](auto done) { barrels.fetchFocusBarrels(source, false, done); });
    await([&](auto done) { barrels.fetchProjects(source, false, done); });
    await([&](auto done) { barrels.fetchStyleguides(source, false, done); });
    // From here on, only requests started by the accessibility events are logged.
    server.clearRequestLog();

    const std::string params = R"({"params":{"oid":")" + demo + R"(","mid":")";
    // Events for another member, or without the restricted flag for Ada, must start no request at
    // all.
    push("UpdateOrganizationMemberAccessibility",
        params + "someone-else" + R"("},"body":{"restricted":true}})");
    push("UpdateOrganizationMemberAccessibility", params + ada.toStdString() + R"("},"body":{}})");
    EXPECT_TRUE(server.requestLog().isEmpty());

    // Now the flag changes for the signed-in member. The profile updates at once, and the affected
    // lists are fetched again.
    push("UpdateOrganizationMemberAccessibility",
        params + ada.toStdString() + R"("},"body":{"restricted":true}})");
    EXPECT_EQ(organizations.memberProfile(Identifier(demo))->isRestricted, true);
    ASSERT_TRUE(waitUntil(
        [&] { return requestCount("GET", "v2/organizations/" + demo + "/sections") == 1; }));
    ASSERT_TRUE(waitUntil(
        [&] { return requestCount("GET", "v2/organizations/" + demo + "/projects") == 1; }));
    // Loaded lists that the flag does not change are not asked for again.
    EXPECT_EQ(requestCount("GET", "v2/organizations/" + demo + "/styleguides"), 0);
    EXPECT_EQ(requestCount(
                  "GET", "v2/organizations/" + demo + "/members/" + ada.toStdString() + "/focus"),
        0);
    // The member list is fetched once through the v3 path.
    EXPECT_EQ(requestCount("GET", "v3/organizations/" + demo + "/members"), 1);
}

TEST_F(WorkspacePushRefetchTest, CreatedSectionsArriveFromTheServiceOrKeepTheirPlace)
{
    SignIn(ada);
    const auto workspace = organizations.organization(Identifier(side));
    ASSERT_TRUE(workspace);
    await([&](auto done) { organizations.fetchSections(workspace, std::nullopt, true, done); });
    ASSERT_TRUE(workspace->sections() && workspace->sectionIdentifiers);
    // Removed locally from both the loaded sections and the order, so the creation event names a
    // section the controller does not have.
    const auto missing = Identifier("5f1a00000000000000000b32");
    workspace->modifySections([&](auto& sections) {
        std::erase_if(
            *sections, [&](const auto& section) { return section->identifier == missing; });
    });
    std::erase(*workspace->sectionIdentifiers, missing);

    auto recorder = record({ OrganizationController::sectionsDidChangeNotification });
    // The event carries only the identifier and an index, so the section itself is fetched before
    // the notification posts.
    push("CreateOrganizationSection",
        R"({"params":{"oid":")" + side + R"("},"body":{"_id":")" + missing.rawValue
            + R"(","index":1}})");
    ASSERT_TRUE(waitUntil([&] { return !recorder.posted.empty(); }));
    // The fetched section brings the loaded list back to three.
    EXPECT_EQ(identifiersOf(*workspace->sections()).size(), 3u);

    // A section the service cannot deliver still keeps its place in the order, once.
    const auto order = [&] { return texts(*workspace->sectionIdentifiers); };
    const std::string lost
        = R"({"params":{"oid":")" + side + R"("},"body":{"_id":"lost","index":99}})";
    // The server has no section "lost", so nothing is loaded, but index 99 puts its identifier at
    // the end of the order.
    push("CreateOrganizationSection", lost);
    ASSERT_TRUE(waitUntil([&] { return order().back() == "lost"; }));
    push("CreateOrganizationSection", lost);
    // The repeated event fetches once more, two requests in all, without adding a second entry.
    ASSERT_TRUE(waitUntil(
        [&] { return requestCount("GET", "organizations/" + side + "/sections/lost") == 2; }));
    const auto final = order();
    // Four entries: three sections plus "lost".
    EXPECT_EQ(final.size(), 4u);
    EXPECT_EQ(std::count(final.begin(), final.end(), "lost"), 1);
    EXPECT_EQ(identifiersOf(*workspace->sections()).size(), 3u);
}

TEST_F(WorkspacePushRefetchTest, AnInvitationIntoAListedWorkspaceStillAddsTheProject)
{
    SignIn(ada);
    const auto source = BarrelSource::organization(Identifier(demo));
    await([&](auto done) { barrels.fetchProjects(source, false, done); });
    const auto count = barrels.projectsBySource()[source].size();
    // Sent on the user's own channel, with the workspace embedded in the body. The project is
    // appended even though this workspace's projects were already fetched.
    push("InviteProjectUser",
        R"({"params":{"oid":")" + demo
            + R"("},"body":{"_id":"invited","name":"I","created":"2024-01-01T00:00:00.000Z","users":[],"organization":{"_id":")"
            + demo + R"(","name":"Demo Workspace"}}})",
        true);
    EXPECT_EQ(barrels.projectsBySource()[source].size(), count + 1);
    EXPECT_EQ(barrels.projectsBySource()[source].back()->identifier, Identifier("invited"));
}

TEST_F(WorkspacePushRefetchTest, ANewWorkspaceIsListedOnceAfterItsFetches)
{
    SignIn(ada);
    const auto before = organizations.organizations()->size();
    // Creates the workspace on the server first, so the event that follows describes a record the
    // client can fetch.
    const QString id = act("create-workspace",
        { { QStringLiteral("userId"), ada }, { QStringLiteral("name"), QStringLiteral("Fresh") } })
                           .value(QStringLiteral("_id"))
                           .toString();
    ASSERT_FALSE(id.isEmpty());
    const std::string event = R"({"params":{"oid":")" + id.toStdString() + R"("},"body":)"
        + server.record(QStringLiteral("organization"), id).toStdString() + "}";
    auto recorder = record({ OrganizationController::organizationsDidChangeNotification });
    push("CreateOrganization", event);
    // Listed only once everything the workspace needs has arrived.
    EXPECT_TRUE(recorder.posted.empty());
    ASSERT_TRUE(waitUntil([&] { return !recorder.posted.empty(); }));
    EXPECT_GE(requestCount("GET", "v2/organizations/" + id.toStdString() + "/sections"), 1);
    // Announced again on the user's own channel, it is not listed a second time.
    push("InviteOrganizationMembers", event, true);
    EXPECT_EQ(organizations.organizations()->size(), before + 1);
    EXPECT_EQ(organizations.organizations()->back()->identifier.rawValue, id.toStdString());
    // Exactly one listing notification, for the workspace appended after the previous count.
    EXPECT_EQ(recorder.changes(),
        (Strings { "OrganizationControllerOrganizationsDidChangeNotification 1 @"
            + std::to_string(before) }));
}

} // namespace
} // namespace Moxary::Testing::WorkspacePush
