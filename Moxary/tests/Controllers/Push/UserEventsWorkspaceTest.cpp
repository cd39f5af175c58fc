// A pushed profile change reaches a workspace's member list as the stand-in served it: Ben
// (a02) in the demo workspace b01.
#include "PushedModelFixture.h"

#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/User.h>

namespace Moxary {
namespace {

const QString ada = QStringLiteral("5f1a00000000000000000a01");
const Quendle::Identifier workspace("5f1a00000000000000000b01");
const Quendle::Identifier ben("5f1a00000000000000000a02");

class PushedWorkspaceMemberEvents : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        session->token = QString::fromUtf8(server.issueToken(ada));
        client = makeClient();
        model.organizations.setNetworkClient(client.get());
        model.organizations.setSignedInUserIdentifier([] { return Quendle::Identifier(ada.toStdString()); });
        bool listed = false;
        model.organizations.fetchOrganizations([&](const auto&, const auto&) { listed = true; });
        ASSERT_TRUE(Testing::waitUntil([&] { return listed; }));
        std::optional<OrganizationController::Members> members;
        model.organizations.fetchMembers(
            workspace, [&](const auto& list, const auto&) { members = list.value_or(OrganizationController::Members {}); });
        ASSERT_TRUE(Testing::waitUntil([&] { return members.has_value(); }));
        for (const auto& member : *members)
            if (member->user->identifier == ben)
                benUser = member->user;
        ASSERT_TRUE(benUser);
        // The list leaves emotars out; one the workspace view learnt otherwise must survive.
        benUser->emotar = Quendle::User::Emotar::robotFace;
    }

    std::unique_ptr<NetworkClient> client;
    Testing::PushedModel model;
    std::shared_ptr<Quendle::User> benUser;
};

TEST_F(PushedWorkspaceMemberEvents, ANewFullNameReachesTheWorkspaceMemberAndKeepsItsEmotar)
{
    Testing::PostedChanges posted(model.center, { QStringLiteral("UserDidChangeNotification") });
    // A loaded project Ben is no member of stops the event before the workspace.
    model.push("UpdateUser", R"({"params":{"pid":"p1","uid":"5f1a00000000000000000a02","oid":"5f1a00000000000000000b01"},"body":{"fullName":"B. Okafor"}})");
    EXPECT_NE(benUser->fullName, "B. Okafor");

    model.push("UpdateUser", R"({"params":{"uid":"5f1a00000000000000000a02","oid":"5f1a00000000000000000b01"},"body":{"fullName":"B. Okafor"}})");
    EXPECT_EQ(benUser->fullName, "B. Okafor");
    EXPECT_EQ(benUser->emotar, Quendle::User::Emotar::robotFace);
    EXPECT_EQ(posted.posted.size(), 1u);
}

} // namespace
} // namespace Moxary
