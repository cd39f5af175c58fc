#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;
using Role = Quendle::BarrelMember::Role;

namespace {

const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString carla = QStringLiteral("5f1a00000000000000000a03");
const Identifier demoWorkspace("5f1a00000000000000000b01");
const Identifier sideStudio("5f1a00000000000000000b02");
// The member list of the demo workspace is fetched from the v3 endpoint; the profile path is ada's
// profile in that workspace.
const QString membersPath = QStringLiteral("/api/v3/organizations/5f1a00000000000000000b01/members");
const QString profilePath = QStringLiteral(
    "/api/organizations/5f1a00000000000000000b01/members/5f1a00000000000000000a01/profile");

// An empty optional gives an empty vector, so a failed fetch compares as no identifiers instead of
// failing on dereference.
std::vector<std::string> identifiers(const std::optional<OrganizationController::Organizations>& organizations)
{
    std::vector<std::string> result;
    for (const auto& organization : organizations.value_or(OrganizationController::Organizations {}))
        result.push_back(organization->identifier.rawValue);
    return result;
}

class OrganizationControllerTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        signIn(ada);
        client = makeClient();
        controller.setNetworkClient(client.get());
        // The callback reads signedIn on every call, so a later signIn or signedIn.reset() affects
        // the controller's next request.
        controller.setSignedInUserIdentifier([this] { return signedIn; });
    }

    // The server answers as whichever user the token was issued for, and signedIn keeps the
    // controller's view of the user in step with that token.
    void signIn(const QString& userId)
    {
        session->token = QString::fromUtf8(server.issueToken(userId));
        signedIn = Identifier(userId.toStdString());
    }

    // Records each answer as 0 for success or the error's code.
    OrganizationController::MembersCompletion recordMembers(std::vector<int>& codes)
    {
        // codes is captured by reference, so it must outlive any completion still pending; a code
        // of 0 stands for success.
        return [&codes](const auto&, const std::optional<Error>& error) { codes.push_back(error ? error->code() : 0); };
    }
    OrganizationController::MemberProfileCompletion recordProfile(std::vector<int>& codes)
    {
        return [&codes](const auto&, const std::optional<Error>& error) { codes.push_back(error ? error->code() : 0); };
    }

    // Because ASSERT_TRUE returns only from this helper, a timeout here marks the test failed but
    // lets the calling test go on.
    void loadOrganizations()
    {
        bool done = false;
        controller.fetchOrganizations([&](const auto&, const auto&) { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }

    std::optional<Identifier> signedIn;
    NotificationCenter center;
    // center is declared before controller, so it is already constructed when the controller
    // receives its address.
    OrganizationController controller { &center };
    std::unique_ptr<NetworkClient> client;
};

// Two calls made before any reply share one GET, both callers are answered before the change is
// posted, and the change is posted once; a third call after loading is answered synchronously.
TEST_F(OrganizationControllerTest, ConcurrentListCallersShareOneRequestAndOneNotification)
{
    std::vector<std::string> order;
    // The observer is registered with the controller as sender, so it sees only this controller's
    // posts.
    center.addObserver(OrganizationController::organizationsDidChangeNotification, &controller, nullptr,
        [&](const Notification&) { order.push_back("posted"); });
    std::vector<std::optional<OrganizationController::Organizations>> lists;
    for (int i = 0; i < 2; ++i) {
        controller.fetchOrganizations([&](const auto& organizations, const std::optional<Error>& error) {
            EXPECT_FALSE(error);
            lists.push_back(organizations);
            order.push_back("answered");
        });
    }
    ASSERT_TRUE(waitUntil([&] { return lists.size() == 2; }));
    EXPECT_EQ(server.requests("GET", QStringLiteral("/api/organizations")).size(), 1);
    EXPECT_EQ(identifiers(lists[0]), (std::vector<std::string> { demoWorkspace.rawValue, sideStudio.rawValue }));
    // Both callers receive the same organization objects, compared here by pointer.
    EXPECT_EQ(lists[0]->front(), lists[1]->front());
    EXPECT_EQ(order, (std::vector<std::string> { "answered", "answered", "posted" }));

    // Loaded: answered before returning, nothing sent or posted.
    bool answered = false;
    // No waitUntil follows: the cached list must be handed over before fetchOrganizations returns.
    controller.fetchOrganizations([&](const auto& organizations, const auto&) {
        answered = organizations->front() == lists[0]->front();
    });
    EXPECT_TRUE(answered);
    EXPECT_EQ(server.requests("GET", QStringLiteral("/api/organizations")).size(), 1);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(OrganizationControllerTest, AFailedListFetchKeepsNothingAndTheNextCallAsksAgain)
{
    server.scriptReply("GET", QStringLiteral("/api/organizations"),
        Standin::ScriptedReply::error(500, QStringLiteral("Oops"), QStringLiteral("Broken")));
    // The outer optional records whether the completion ran at all, and the inner one holds its
    // error.
    std::optional<std::optional<Error>> failure;
    controller.fetchOrganizations([&](const auto& organizations, const std::optional<Error>& error) {
        EXPECT_FALSE(organizations);
        failure = error;
    });
    ASSERT_TRUE(waitUntil([&] { return failure.has_value(); }));
    EXPECT_FALSE(controller.organizations());
    loadOrganizations();
    EXPECT_EQ(server.requests("GET", QStringLiteral("/api/organizations")).size(), 2);
    EXPECT_TRUE(controller.organizations());
}

TEST_F(OrganizationControllerTest, MalformedListReplyIsAnErrorNotAnEmptyList)
{
    // The body is valid JSON, but its entry has a number where a name belongs; the test expects an
    // error rather than an empty or partial list.
    server.scriptReply("GET", QStringLiteral("/api/organizations"),
        Standin::ScriptedReply { .status = 200, .body = R"({"organizations": [{"name": 4}]})", .headers = {} });
    std::optional<std::optional<Error>> failure;
    controller.fetchOrganizations([&](const auto&, const std::optional<Error>& error) { failure = error; });
    ASSERT_TRUE(waitUntil([&] { return failure.has_value(); }));
    EXPECT_TRUE(failure->has_value());
    EXPECT_FALSE(controller.organizations());
}

TEST_F(OrganizationControllerTest, MemberProfileIsAskedOnceAndThenAnsweredFromTheCache)
{
    std::vector<std::shared_ptr<Quendle::BarrelMember>> profiles;
    for (int i = 0; i < 2; ++i) {
        controller.fetchMemberProfile(demoWorkspace, [&](const auto& member, const std::optional<Error>& error) {
            EXPECT_FALSE(error);
            profiles.push_back(member);
        });
    }
    ASSERT_TRUE(waitUntil([&] { return profiles.size() == 2; }));
    EXPECT_EQ(server.requests("GET", profilePath).size(), 1);
    ASSERT_TRUE(profiles[0]);
    EXPECT_EQ(profiles[0], profiles[1]);
    EXPECT_EQ(profiles[0]->role, Role::king);
    EXPECT_EQ(controller.memberProfilesByOrganizationIdentifier().at(demoWorkspace), profiles[0]);

    bool answered = false;
    controller.fetchMemberProfile(demoWorkspace, [&](const auto& member, const auto&) { answered = member == profiles[0]; });
    EXPECT_TRUE(answered);
    EXPECT_EQ(server.requests("GET", profilePath).size(), 1);
}

TEST_F(OrganizationControllerTest, MemberProfileWithoutASignedInUserIsAnsweredAtOnce)
{
    // With no signed-in user there is nobody to look up, so the caller gets notAvailableCode
    // synchronously and no request is logged.
    signedIn.reset();
    std::vector<int> codes;
    controller.fetchMemberProfile(demoWorkspace, recordProfile(codes));
    EXPECT_EQ(codes, std::vector<int> { OrganizationController::notAvailableCode });
    EXPECT_TRUE(server.requestLog().isEmpty());
}

// Full user details are requested only when the signed-in user's profile is already loaded and
// allows them: ada without a loaded profile and carla with one both get detailed=false.
TEST_F(OrganizationControllerTest, MemberListAsksForDetailsOnlyForAKnownUnrestrictedMember)
{
    struct Case
    {
        QString user;
        bool profileFirst;
        QString query;
        bool detailedUsers;
    };
    const Case cases[] = {
        { ada, false, QStringLiteral("detailed=false"), false },
        { ada, true, QStringLiteral("detailed=true"), true },
        { carla, true, QStringLiteral("detailed=false"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.user + QStringLiteral(" ") + c.query).toStdString());
        server.clearRequestLog();
        // Each case uses a new controller so that no profile or member list cached by an earlier
        // case affects the query; the center and client are shared.
        OrganizationController fresh { &center };
        fresh.setNetworkClient(client.get());
        fresh.setSignedInUserIdentifier([&] { return Identifier(c.user.toStdString()); });
        // The token has to match the case's user, because the server decides from the token whose
        // profile it returns.
        session->token = QString::fromUtf8(server.issueToken(c.user));
        if (c.profileFirst) {
            std::vector<int> codes;
            fresh.fetchMemberProfile(demoWorkspace, recordProfile(codes));
            ASSERT_TRUE(waitUntil([&] { return !codes.empty(); }));
            ASSERT_EQ(codes, std::vector<int> { 0 });
        }
        std::optional<OrganizationController::Members> members;
        fresh.fetchMembers(demoWorkspace, [&](const auto& list, const auto&) { members = list.value_or(OrganizationController::Members {}); });
        ASSERT_TRUE(waitUntil([&] { return members.has_value(); }));
        const auto sent = server.requests("GET", membersPath);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.front().query, c.query);
        ASSERT_EQ(members->size(), 3u);
        EXPECT_EQ(members->front()->user->fullName.has_value(), c.detailedUsers);
        EXPECT_EQ(members->back()->isRestricted, true);
    }
}

TEST_F(OrganizationControllerTest, AFailedMemberListLeavesNoCache)
{
    // A 200 reply without the expected members key is a failure, so nothing is cached and the next
    // call sends a second request, which gets the default reply.
    server.scriptReply("GET", membersPath, Standin::ScriptedReply { .status = 200, .body = R"({"people": []})", .headers = {} });
    std::vector<int> codes;
    controller.fetchMembers(demoWorkspace, recordMembers(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_NE(codes[0], 0);
    EXPECT_FALSE(controller.membersByOrganizationIdentifier().contains(demoWorkspace));
    controller.fetchMembers(demoWorkspace, recordMembers(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes[1], 0);
    EXPECT_EQ(server.requests("GET", membersPath).size(), 2);
}

// The side studio's members are cached while the demo workspace's members and profile are still
// pending; the test then replaces the organization list twice.
TEST_F(OrganizationControllerTest, AWorkspaceLeavingTheListAnswersItsCallersAndDropsItsCache)
{
    loadOrganizations();
    std::vector<int> codes;
    controller.fetchMembers(sideStudio, recordMembers(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    controller.fetchMembers(demoWorkspace, recordMembers(codes));
    controller.fetchMemberProfile(demoWorkspace, recordProfile(codes));

    // The same identifiers in other objects remove nothing.
    OrganizationController::Organizations copies;
    // These copies are new objects with the same identifiers and names, which lets the test show
    // that list changes compare organization objects by identity, not by identifier.
    for (const auto& organization : *controller.organizations())
        copies.push_back(std::make_shared<Quendle::Organization>(organization->identifier, organization->name));
    controller.setOrganizations(copies);
    EXPECT_EQ(codes.size(), 1u);

    // copies.back() is the side studio, so the demo workspace leaves the list, its two pending
    // callers receive notAvailableCode, and the side studio's member cache stays.
    controller.setOrganizations(OrganizationController::Organizations { copies.back() });
    const int gone = OrganizationController::notAvailableCode;
    EXPECT_EQ(codes, (std::vector<int> { 0, gone, gone }));
    EXPECT_TRUE(controller.membersByOrganizationIdentifier().contains(sideStudio));

    // The cancelled requests' late answers reach nobody, and a new request's callers are theirs.
    controller.setOrganizations(copies);
    controller.fetchMembers(demoWorkspace, recordMembers(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 4; }));
    EXPECT_EQ(codes.back(), 0);
    // Processing the queued events gives the cancelled requests' replies their chance to arrive;
    // the count staying at 4 shows that they reach no caller.
    Testing::drainEvents();
    EXPECT_EQ(codes.size(), 4u);
}

TEST_F(OrganizationControllerTest, ResetAnswersEveryCallerOnceAndANewRequestIsNotDisturbed)
{
    // Both replies are stalled, so both requests are still in flight when reset() runs.
    server.scriptReply("GET", QStringLiteral("/api/organizations"), Standin::ScriptedReply::stall(300));
    server.scriptReply("GET", membersPath, Standin::ScriptedReply::stall(300));
    std::vector<int> listCodes;
    controller.fetchOrganizations(
        [&](const auto&, const std::optional<Error>& error) { listCodes.push_back(error ? error->code() : 0); });
    std::vector<int> codes;
    controller.fetchMembers(demoWorkspace, recordMembers(codes));

    // reset() answers synchronously: the list caller gets cancelledCode and the members caller
    // gets notAvailableCode, each exactly once.
    controller.reset();
    EXPECT_EQ(listCodes, std::vector<int> { Error::cancelledCode });
    EXPECT_EQ(codes, std::vector<int> { OrganizationController::notAvailableCode });

    // Asked again at once: the old requests' cancellations must not answer the new callers.
    controller.fetchOrganizations(
        [&](const auto&, const std::optional<Error>& error) { listCodes.push_back(error ? error->code() : 0); });
    controller.fetchMembers(demoWorkspace, recordMembers(codes));
    ASSERT_TRUE(waitUntil([&] { return listCodes.size() == 2 && codes.size() == 2; }));
    EXPECT_EQ(listCodes.back(), 0);
    EXPECT_EQ(codes.back(), 0);
    // The list exists again afterwards, so the second fetch's result was stored and not discarded
    // by the earlier cancellation.
    EXPECT_TRUE(controller.organizations());
}

} // namespace

namespace {

// workspaceUsers stays empty while only the profile is loaded, and after the member list loads it
// maps each user identifier to the same user object the cached member list holds.
TEST_F(OrganizationControllerTest, LookupsForTheBarrelControllerAnswerFromWhatIsLoaded)
{
    loadOrganizations();
    std::vector<int> codes;
    controller.fetchMemberProfile(demoWorkspace, recordProfile(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_FALSE(controller.workspaceUsers(demoWorkspace));
    controller.fetchMembers(demoWorkspace, recordMembers(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));

    const auto users = controller.workspaceUsers(demoWorkspace);
    ASSERT_TRUE(users);
    EXPECT_EQ(users->size(), 3u);
    EXPECT_EQ(users->at(Identifier(ada.toStdString())),
        controller.membersByOrganizationIdentifier().at(demoWorkspace).front()->user);
    EXPECT_EQ(controller.organization(sideStudio)->name, "Side Studio");
    // An identifier that is not in the list yields no organization, and a workspace whose profile
    // was never fetched yields no profile.
    EXPECT_FALSE(controller.organization(Identifier("5f1a0000000000000000ffff")));
    EXPECT_EQ(controller.memberProfile(demoWorkspace),
        controller.memberProfilesByOrganizationIdentifier().at(demoWorkspace));
    EXPECT_FALSE(controller.memberProfile(sideStudio));
}

} // namespace

namespace {

const QString detailPath = QStringLiteral("/api/organizations/5f1a00000000000000000b01");

// Before the list is loaded, an unforced fetchDetail is refused at once; a forced one is sent, and
// its reply sets the management role to queen and adds two section identifiers.
TEST_F(OrganizationControllerTest, DetailsAreMergedOnceAndUnlistedWorkspacesAreRefusedUnlessForced)
{
    // Before the list: refused at once, nothing sent.
    auto standalone = std::make_shared<Quendle::Organization>(demoWorkspace, "Demo Workspace");
    std::vector<int> codes;
    const auto record = [&codes](const std::optional<Error>& error) { codes.push_back(error ? error->code() : 0); };
    controller.fetchDetail(standalone, false, record);
    EXPECT_EQ(codes, std::vector<int> { OrganizationController::notAvailableCode });

    // Forced, it asks all the same, and merges only what the reply carries.
    standalone->minRoleForMemberManagement = Role::king;
    controller.fetchDetail(standalone, true, record);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_EQ(standalone->minRoleForMemberManagement, Role::queen);
    EXPECT_EQ(standalone->sectionIdentifiers,
        std::optional(std::vector<Identifier> { Identifier("5f1a00000000000000000b10"), Identifier("5f1a00000000000000000b11") }));

    // The listed demo object is a different object from standalone, yet the test expects it to
    // count as detailed after standalone's forced fetch.
    loadOrganizations();
    const auto listed = controller.organization(demoWorkspace);
    const auto side = controller.organization(sideStudio);
    side->minRoleForMemberManagement = Role::rook;
    controller.fetchDetail(listed, false, record);
    EXPECT_EQ(codes.size(), 3u); // detailed already: answered before returning
    // Two concurrent detail calls for the side studio share one request, and its reply leaves the
    // rook role set just before untouched.
    controller.fetchDetail(side, false, record);
    controller.fetchDetail(side, false, record);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 5; }));
    EXPECT_EQ(codes, (std::vector<int> { OrganizationController::notAvailableCode, 0, 0, 0, 0 }));
    EXPECT_EQ(server.requests("GET", detailPath).size(), 1);
    EXPECT_EQ(server.requests("GET", QStringLiteral("/api/organizations/5f1a00000000000000000b02")).size(), 1);
    EXPECT_EQ(side->minRoleForMemberManagement, Role::rook);
    EXPECT_TRUE(controller.isDetailed(sideStudio));

    // Leaving the list forgets the mark and answers a waiting caller once.
    server.scriptReply("GET", detailPath, Standin::ScriptedReply::stall(300));
    controller.fetchDetail(listed, true, record);
    controller.setOrganizations(OrganizationController::Organizations { side });
    EXPECT_EQ(codes.back(), OrganizationController::notAvailableCode);
    EXPECT_FALSE(controller.isDetailed(demoWorkspace));
    Testing::drainEvents();
    // After draining, the count stays at 6, so the stalled reply adds no second answer.
    EXPECT_EQ(codes.size(), 6u);
}

} // namespace

namespace {

const QString sectionsPath = QStringLiteral("/api/v2/organizations/5f1a00000000000000000b01/sections");

// Adds a BarrelController that shares the client and the center, so the project lists in a
// sections reply have somewhere to go.
class OrganizationSectionsTest : public OrganizationControllerTest
{
protected:
    void SetUp() override
    {
        OrganizationControllerTest::SetUp();
        barrels.setNetworkClient(client.get());
        controller.setBarrelController(&barrels);
    }

    BarrelController barrels { &center };
};

// Two concurrent sections calls share one request whose query carries the first call's identifier;
// a single post follows, and two sections, the archived identifiers and the organization's
// projects are filled in.
TEST_F(OrganizationSectionsTest, SectionsReplyFillsTheWorkspaceAndTheProjectListOnce)
{
    loadOrganizations();
    const auto workspace = controller.organization(demoWorkspace);
    int posts = 0;
    center.addObserver(OrganizationController::sectionsDidChangeNotification, workspace.get(), nullptr,
        [&](const Notification&) { ++posts; });
    std::vector<int> codes;
    const auto record = [&codes](const std::optional<Error>& error) { codes.push_back(error ? error->code() : 0); };
    controller.fetchSections(workspace, Identifier("5f1a00000000000000000b11"), false, record);
    controller.fetchSections(workspace, std::nullopt, false, record);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes, (std::vector<int> { 0, 0 }));
    const auto sent = server.requests("GET", sectionsPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.front().query, QStringLiteral("oseid=5f1a00000000000000000b11"));
    EXPECT_EQ(posts, 1);
    ASSERT_TRUE(workspace->sections());
    EXPECT_EQ(workspace->sections()->size(), 2u);
    EXPECT_TRUE(controller.archivedProjectIdentifiersByOrganizationIdentifier().contains(demoWorkspace));
    // ada is not a restricted member, so no restricted project identifiers are recorded for the
    // demo workspace.
    EXPECT_FALSE(controller.restrictedMemberProjectIdentifiersByOrganizationIdentifier().contains(demoWorkspace));
    // Projects are kept under the organization's barrel source, which is the key used to read them
    // back.
    const auto source = BarrelSource::organization(demoWorkspace);
    const auto projects = barrels.projectsBySource().at(source);
    ASSERT_FALSE(projects.empty());

    // Loaded: answered at once. Forced: the project list the barrel controller holds stays.
    controller.fetchSections(workspace, std::nullopt, false, record);
    EXPECT_EQ(codes.size(), 3u);
    // A forced call sends a new request, and the test expects the barrel controller's list for the
    // source to compare equal to the one taken earlier.
    controller.fetchSections(workspace, std::nullopt, true, record);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 4; }));
    EXPECT_EQ(barrels.projectsBySource().at(source), projects);

    // reset() keeps the archived and restricted identifiers.
    controller.reset();
    EXPECT_TRUE(controller.archivedProjectIdentifiersByOrganizationIdentifier().contains(demoWorkspace));
}

// carla signs in before the list is loaded, so every request in this test goes out as her.
TEST_F(OrganizationSectionsTest, ARestrictedMemberLearnsItsClosedProjectsAndAMalformedReplyChangesNothing)
{
    signIn(carla);
    loadOrganizations();
    const auto workspace = controller.organization(demoWorkspace);
    // A sections reply with an empty list is treated as malformed: the caller gets an error code,
    // the workspace has no sections and no projects reach the barrel controller.
    server.scriptReply("GET", sectionsPath,
        Standin::ScriptedReply { .status = 200, .body = R"({"sections": []})", .headers = {} });
    std::vector<int> codes;
    const auto record = [&codes](const std::optional<Error>& error) { codes.push_back(error ? error->code() : 0); };
    controller.fetchSections(workspace, std::nullopt, false, record);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_NE(codes.front(), 0);
    EXPECT_FALSE(workspace->sections());
    EXPECT_TRUE(barrels.projectsBySource().empty());

    // The scripted reply is used up, so this call gets the default reply and records carla's
    // restricted project identifiers.
    controller.fetchSections(workspace, std::nullopt, false, record);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_TRUE(controller.restrictedMemberProjectIdentifiersByOrganizationIdentifier().contains(demoWorkspace));
}

} // namespace

namespace {

// Pushed changes affect only the objects the controller holds: a copy with the same identifier is
// ignored, and member changes need a cached member list.
TEST_F(OrganizationControllerTest, PushedChangesTouchOnlyWhatIsLoaded)
{
    loadOrganizations();
    const auto workspace = controller.organization(demoWorkspace);
    std::vector<QStringList> workspacePosts;
    center.addObserver(OrganizationController::organizationDidChangeNotification, workspace.get(), nullptr,
        [&](const Notification& notification) {
            workspacePosts.push_back(ModelChangeNotification::keyPaths(notification).value_or(QStringList()));
        });
    int memberListPosts = 0;
    center.addObserver(OrganizationController::organizationMembersDidChangeNotification, nullptr, nullptr,
        [&](const Notification&) { ++memberListPosts; });

    // An equal copy is not the listed workspace.
    Quendle::Organization copy(demoWorkspace, "Copy");
    controller.updateName("Renamed", copy);
    EXPECT_TRUE(workspacePosts.empty());
    controller.updateName("Renamed", *workspace);
    // Of these two status updates only one posts, so together with the rename the recorded key
    // paths are exactly name and status.
    controller.updateStatus(workspace->status, *workspace);
    controller.updateStatus(std::nullopt, *workspace);
    EXPECT_EQ(workspace->name, "Renamed");
    EXPECT_EQ(workspacePosts, (std::vector<QStringList> { { "name" }, { "status" } }));

    // No cached member list: nothing changes, nothing is posted.
    controller.removeMember(Identifier(ada.toStdString()), demoWorkspace);
    EXPECT_EQ(memberListPosts, 0);

    std::vector<int> codes;
    controller.fetchMemberProfile(demoWorkspace, recordProfile(codes));
    controller.fetchMembers(demoWorkspace, recordMembers(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    // updateRole edits the cached profile in place, so memberProfile returns the new role.
    controller.updateRole(Role::rook, *workspace);
    EXPECT_EQ(controller.memberProfile(demoWorkspace)->role, Role::rook);

    const Identifier ben("5f1a00000000000000000a02");
    // The expected tags keep one t1 after removeTags, so removing t1 does not clear every
    // occurrence the earlier addTags produced.
    controller.addTags({ "t1", "t2", "t1" }, ben, *workspace);
    controller.removeTags({ "t1" }, ben, *workspace);
    const auto members = controller.membersByOrganizationIdentifier().at(demoWorkspace);
    EXPECT_EQ(members[1]->tags, (std::vector<std::string> { "t2", "t1" }));

    // The unknown identifier removes no one; the count drops from 3 to 2 only because ben is
    // removed.
    controller.removeMember(Identifier("5f1a0000000000000000ffff"), demoWorkspace);
    controller.removeMember(ben, demoWorkspace);
    EXPECT_EQ(memberListPosts, 2);
    EXPECT_EQ(controller.membersByOrganizationIdentifier().at(demoWorkspace).size(), 2u);

    // Removing the very object answers its callers and posts the removal with its position.
    std::optional<qint64> removedAt;
    center.addObserver(OrganizationController::organizationsDidChangeNotification, &controller, nullptr,
        [&](const Notification& notification) {
            removedAt = notification.userInfo.value(QLatin1String(ModelChangeNotification::indexKey)).toLongLong();
        });
    // removeOrganization matches by object, so a new object with the demo identifier removes
    // nothing and posts nothing, while the listed object is removed with index 0 and takes its
    // member cache with it.
    auto sameIdentifier = std::make_shared<Quendle::Organization>(demoWorkspace, "Copy");
    controller.removeOrganization(sameIdentifier);
    EXPECT_FALSE(removedAt);
    controller.removeOrganization(workspace);
    EXPECT_EQ(removedAt, 0);
    EXPECT_FALSE(controller.organization(demoWorkspace));
    EXPECT_FALSE(controller.membersByOrganizationIdentifier().contains(demoWorkspace));
}

} // namespace
