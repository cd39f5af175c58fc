#include <Moxary/tests/Controllers/BarrelActions/BarrelActionTestSupport.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/Barrel+MemberLookup.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::BarrelActions;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;
using namespace Moxary::Testing::BarrelSeed;
using Role = Quendle::BarrelMember::Role;

namespace {

const QString cleo = QStringLiteral("5f1a00000000000000000a03");

// The seeded workspace: ada is its owner, ben a developer, cleo a restricted reviewer.
class BarrelMemberLookupTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        client = makeClient();
        organizations.setNetworkClient(client.get());
        organizations.setSignedInUserIdentifier([this] { return signedIn; });
    }
    void TearDown() override { setSignedInUser(std::nullopt); }

    // Signs the user in and loads the workspace's member profile (and member list) for them.
    void signInAndLoad(const QString& user)
    {
        // The cached profile belongs to whoever was signed in before.
        organizations.reset();
        session->token = QString::fromUtf8(server.issueToken(user));
        signedIn = Identifier(user.toStdString());
        setSignedInUser(user);
        int answers = 0;
        organizations.fetchMemberProfile(Identifier(workspaceId), [&](const auto&, const auto&) { ++answers; });
        ASSERT_TRUE(waitUntil([&] { return answers == 1; }));
        organizations.fetchMembers(Identifier(workspaceId), [&](const auto&, const auto&) { ++answers; });
        ASSERT_TRUE(waitUntil([&] { return answers == 2; }));
    }

    std::shared_ptr<Quendle::Project> workspaceProject(std::vector<std::shared_ptr<Quendle::BarrelMember>> members)
    {
        auto project = summary<Quendle::Project>(weatherAppId);
        project->setMembers(std::move(members));
        barrels.setProjectsBySource({ { workspace, { project } } });
        return project;
    }

    NotificationCenter center;
    BarrelController barrels { &center };
    OrganizationController organizations { &center };
    std::unique_ptr<NetworkClient> client;
    std::optional<Identifier> signedIn;
};

TEST_F(BarrelMemberLookupTest, DeveloperAccessFallsBackToTheWorkspaceRole)
{
    const struct
    {
        QString user;
        bool access;
    } cases[] = { { ben, true }, { cleo, false } };
    for (const auto& c : cases) {
        signInAndLoad(c.user);
        // A project entry without a role does not decide; the workspace role does.
        const auto project = workspaceProject({ memberOf(c.user, std::nullopt) });
        EXPECT_EQ(hasDeveloperAccess(*project, organizations), c.access) << c.user.toStdString();
        // A role in the project itself decides.
        const auto member = workspaceProject({ memberOf(c.user, Role::user) });
        EXPECT_TRUE(hasDeveloperAccess(*member, organizations)) << c.user.toStdString();
    }
}

TEST_F(BarrelMemberLookupTest, AWorkspaceBarrelFindsItsMembersInTheWorkspaceListFirst)
{
    signInAndLoad(ada);
    const auto project = workspaceProject({ memberOf(ada, Role::owner), memberOf(QStringLiteral("guest"), Role::user) });
    const auto found = member(*project, Identifier(ada.toStdString()), organizations);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->role, Role::king);
    // Someone missing from the workspace list is found among the barrel's own members.
    const auto guest = member(*project, Identifier("guest"), organizations);
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest->role, Role::user);
    EXPECT_FALSE(member(*project, Identifier("nobody"), organizations));

    // A personal barrel only has its own members.
    auto personal = summary<Quendle::Project>("personal");
    personal->setMembers({ memberOf(ada, Role::owner) });
    barrels.setProjectsBySource({ { BarrelSource::personal(), { personal } } });
    EXPECT_EQ(member(*personal, Identifier(ada.toStdString()), organizations)->role, Role::owner);
}

} // namespace
