/*
 * Runs WorkspaceControllersLoading against the server provided by StandinTest, using real
 * organization and barrel controllers that share one notification center. SetUp puts an in-memory
 * secret store in place, gives the session a token the server issues for cleo, and wires both
 * controllers to one network client, with lookups provided from barrels to organizations. await
 * turns a callback-taking load into a blocking call that returns the load's error, or none on
 * success. The first test walks the two loading steps of a workspace, and the second covers a
 * failing step and a destroyed context.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Dashboard/Workspace/WorkspaceControllersLoading.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>

#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/tests/Support/MemorySecretStore.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

// Used both for the issued token and as the controller's signed-in user, so the two agree on who
// is signed in.
const QString cleo = QStringLiteral("5f1a00000000000000000a03");
const Quendle::Identifier demoWorkspace("5f1a00000000000000000b01");
const Quendle::Identifier frozenWorkspace("5f1a00000000000000000b03");
const Quendle::Identifier suspendedWorkspace("5f1a00000000000000000b04");

// The dashboard's loads through the organization and barrel controllers against the stand-in.
class WorkspaceControllersLoadingTest : public StandinTest
{
protected:
    void SetUp() override
    {
        // The suite shares one Secret Service: a user another test program stored there must not
        // become this program's signed-in user.
        KeychainController::setStore(std::make_shared<MemorySecretStore>());
        StandinTest::SetUp();
        // The token has to be on the session before makeClient, so the client sends requests as
        // that user.
        session->token = QString::fromUtf8(server.issueToken(cleo));
        client = makeClient();
        organizations.setNetworkClient(client.get());
        organizations.setBarrelController(&barrels);
        organizations.setSignedInUserIdentifier(
            [] { return std::optional(Quendle::Identifier(cleo.toStdString())); });
        organizations.provideLookups(barrels);
        barrels.setNetworkClient(client.get());
    }

    // Calls start with a Done that stores the error and sets a flag, then waits for the flag. If
    // the wait times out, EXPECT_TRUE fails the test and the function returns no error.
    std::optional<Error> await(const std::function<void(WorkspaceLoading::Done)>& start)
    {
        bool answered = false;
        std::optional<Error> failure;
        start([&](const std::optional<Error>& error) {
            failure = error;
            answered = true;
        });
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        return failure;
    }

    std::shared_ptr<Quendle::Organization> listed(const Quendle::Identifier& identifier) const
    {
        return organizations.organization(identifier);
    }

    NotificationCenter center;
    OrganizationController organizations { &center };
    BarrelController barrels { &center };
    std::unique_ptr<NetworkClient> client;
    // Passed to every load. An answer is delivered only while its context lives, as the second
    // test shows with a deleted one.
    QObject context;
    // Declared after the two controllers it takes by reference, so they are built first.
    WorkspaceControllersLoading loading { organizations, barrels };
};

} // namespace

TEST_F(WorkspaceControllersLoadingTest, LoadsEveryWorkspaceOfTheUserInItsTwoParts)
{
    bool answered = false;
    // Three workspaces come back, frozen ones included, and they are also listed in the
    // organization controller.
    loading.fetchOrganizations(&context, [&](const auto& list, const auto& error) {
        EXPECT_FALSE(error);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->size(), 3u);
        answered = true;
    });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_TRUE(loading.organizations());
    const auto frozen = listed(frozenWorkspace);
    ASSERT_TRUE(frozen);
    EXPECT_EQ(frozen->status, Quendle::Organization::Status::frozen);

    // Usable: the membership and the sections with their links.
    EXPECT_FALSE(await(
        [&](auto done) { loading.loadUsableOrganization(&context, frozen, std::nullopt, done); }));
    EXPECT_TRUE(organizations.memberProfile(frozenWorkspace));
    ASSERT_TRUE(frozen->sections());
    ASSERT_EQ(frozen->sections()->size(), 1u);
    EXPECT_EQ(frozen->sections()->front()->links.size(), 6u);

    EXPECT_FALSE(
        await([&](auto done) { loading.loadOrganizationContent(&context, frozen, done); }));
    EXPECT_TRUE(barrels.projectsBySource().contains(BarrelSource::organization(frozenWorkspace)));
    EXPECT_TRUE(organizations.isDetailed(frozenWorkspace));

    // The personal workspace loads in one call and fills the personal barrel source.
    EXPECT_FALSE(await([&](auto done) { loading.loadPersonal(&context, done); }));
    EXPECT_TRUE(barrels.projectsBySource().contains(BarrelSource::personal()));

    // A barrel is found in the list that holds it, and only there.
    const auto demo = listed(demoWorkspace);
    ASSERT_TRUE(demo);
    EXPECT_FALSE(await(
        [&](auto done) { loading.loadUsableOrganization(&context, demo, std::nullopt, done); }));
    EXPECT_FALSE(await([&](auto done) { loading.loadOrganizationContent(&context, demo, done); }));
    const auto projects = barrels.projectsBySource()[BarrelSource::organization(demoWorkspace)];
    ASSERT_FALSE(projects.empty());
    const auto source
        = loading.sourceOfBarrel(QString::fromStdString(projects.front()->identifier.rawValue));
    ASSERT_TRUE(source);
    EXPECT_EQ(*source, BarrelSource::organization(demoWorkspace));
    // An unknown identifier finds no source, and neither does an empty one.
    EXPECT_FALSE(loading.sourceOfBarrel(QStringLiteral("no-such-barrel")));
    EXPECT_FALSE(loading.sourceOfBarrel(QString()));
}

TEST_F(WorkspaceControllersLoadingTest, AFailedStepFailsTheLoadAndAGoneContextHearsNothing)
{
    bool answered = false;
    loading.fetchOrganizations(&context, [&](const auto&, const auto&) { answered = true; });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    const auto suspended = listed(suspendedWorkspace);
    ASSERT_TRUE(suspended);
    // A scripted 500 for the suspended workspace's sections makes loadUsableOrganization return an
    // error.
    server.scriptReply("GET",
        QStringLiteral("/api/v2/organizations/5f1a00000000000000000b04/sections"),
        Standin::ScriptedReply::error(500, QStringLiteral("Oops"), QStringLiteral("Broken")));
    EXPECT_TRUE(await([&](auto done) {
        loading.loadUsableOrganization(&context, suspended, std::nullopt, done);
    }));

    auto gone = std::make_unique<QObject>();
    bool heard = false;
    loading.loadPersonal(gone.get(), [&](const auto&) { heard = true; });
    gone.reset();
    // The requests still finish; their answers reach nobody.
    ASSERT_TRUE(waitUntil([&] {
        return barrels.projectsBySource().contains(BarrelSource::personal())
            && barrels.styleguidesBySource().contains(BarrelSource::personal());
    }));
    // Pending events are processed first, so any queued answer would have arrived before heard is
    // checked.
    drainEvents();
    EXPECT_FALSE(heard);
}
