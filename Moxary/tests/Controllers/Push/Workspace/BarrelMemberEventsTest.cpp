/*
 * Checks pushed membership events: invitations, role updates, removals and ownership transfers on
 * projects and styleguides. SetUp registers the personal projects from barrels.json and the
 * workspace projects from workspace.json under source w1, plus an empty styleguide list for w1
 * that a transferred styleguide can join. shared is the second workspace project, wp2, whose
 * members start as me and u2. Tests push events and then read member lists and per-source lists
 * back.
 */
#include "WorkspacePushTesting.h"

#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

namespace Moxary::Testing::WorkspacePush {
namespace {

using Quendle::Identifier;
using Strings = std::vector<std::string>;
using Role = Quendle::BarrelMember::Role;

const auto workspaceSource = BarrelSource::organization(Identifier("w1"));

class BarrelMemberEventsTest : public PushFixture
{
protected:
    void SetUp() override
    {
        PushFixture::SetUp();
        barrels.setProjectsBySource(
            { { BarrelSource::personal(), personal }, { workspaceSource, workspaceProjects } });
        // Without a list for w1, a transferred styleguide would have no list to join.
        barrels.setStyleguidesBySource({ { workspaceSource, {} } });
    }

    Strings users(const Quendle::Barrel& barrel) const
    {
        Strings result;
        for (const auto& member : barrel.members())
            result.push_back(member->user->identifier.rawValue);
        return result;
    }
    Strings listed(const BarrelSource& source)
    {
        return identifiersOf(barrels.projectsBySource()[source]);
    }

    // Both fixtures must precede the lists below, because those initializers read them in
    // declaration order.
    ModelFixture model { "workspace.json" };
    ModelFixture personalModel { "barrels.json" };
    BarrelController::ProjectList personal
        = personalModel.get<BarrelController::ProjectList>("personalProjects");
    BarrelController::ProjectList workspaceProjects
        = model.get<BarrelController::ProjectList>("projects");
    Quendle::Project& shared = *workspaceProjects[1];
};

TEST_F(BarrelMemberEventsTest, InvitationsOnABarrelChannelListEachUserOnce)
{
    auto recorder = record({ BarrelNotification::membersDidChange });
    // u3 is new and is appended, while u2 already belongs to wp2, so the second invite only
    // changes its role and adds no duplicate.
    push("InviteProjectUser",
        R"({"params":{"pid":"wp2"},"body":{"user":{"_id":"u3"},"role":"user"}})");
    push("InviteProjectUser",
        R"({"params":{"pid":"wp2"},"body":{"user":{"_id":"u2"},"role":"admin"}})");
    EXPECT_EQ(users(shared), (Strings { "me", "u2", "u3" }));
    EXPECT_EQ(shared.members()[1]->role, Role::admin);
    EXPECT_EQ(recorder.changes(),
        (Strings { "BarrelMembersDidChangeNotification 1 @2",
            "BarrelMembersDidChangeNotification 2 @1",
            "BarrelMembersDidChangeNotification 1 @1" }));
}

TEST_F(BarrelMemberEventsTest, RemovalsAndRolesFindTheMemberByUser)
{
    auto recorder = record({ BarrelNotification::membersDidChange });
    // A body without role, and a member id that matches no user, must both post nothing.
    push("UpdateProjectUserRole", R"({"params":{"pid":"wp2","mid":"u2"},"body":{}})");
    push("UpdateProjectUserRole", R"({"params":{"pid":"wp2","mid":"u9"},"body":{"role":"admin"}})");
    EXPECT_TRUE(recorder.posted.empty());
    // The styleguide-named event carries pid wp2 and still updates the project's member.
    push("UpdateStyleguideUserRole",
        R"({"params":{"pid":"wp2","mid":"u2"},"body":{"role":"admin"}})");
    EXPECT_EQ(shared.members()[1]->role, Role::admin);
    push("RemoveUserFromStyleguide", R"({"params":{"pid":"wp2","mid":"u2"},"body":{}})");
    EXPECT_EQ(users(shared), (Strings { "me" }));
    ASSERT_EQ(recorder.posted.size(), 2u);
    EXPECT_EQ(ModelChangeNotification::changeSource(recorder.posted.back()), ChangeSource::push);

    // The signed-in user leaving a personal project loses the project, not just the membership.
    push("RemoveUserFromProject", R"({"params":{"pid":"p1","mid":"me"},"body":{}})");
    EXPECT_EQ(listed(BarrelSource::personal()), (Strings { "p2" }));
}

TEST_F(BarrelMemberEventsTest, TransfersKeepTheBarrelOnlyForThoseStillListed)
{
    // A body without users keeps the barrel listed, so w1 still has four projects.
    push("TransferProjectOwnership", R"({"params":{"pid":"wp2"},"body":{"name":"No users"}})");
    EXPECT_EQ(listed(workspaceSource).size(), 4u);
    // The new member list lacks the signed-in user me, so wp2 leaves the workspace list.
    push("TransferProjectOwnership",
        R"({"params":{"pid":"wp2"},"body":{"users":[{"user":{"_id":"u2"},"role":"owner"}]}})");
    EXPECT_EQ(listed(workspaceSource), (Strings { "wp1", "wp3", "wp4" }));
    // me stays listed as a plain user, so p1 remains and its first member's role becomes user. The
    // entry without a user must not break the update.
    push("TransferProjectOwnership",
        R"({"params":{"pid":"p1"},"body":{"users":[{"user":{"_id":"me"},"role":"user"},{"role":"owner"}]}})");
    EXPECT_EQ(personal.front()->members().front()->role, Role::user);
}

TEST_F(BarrelMemberEventsTest, ATransferredBarrelArrivesWhereItsWorkspaceChannelIsOpen)
{
    const std::string event
        = R"({"params":{"oid":"w1","stid":"new"},"body":{"_id":"new","name":"Moved","created":"2024-01-01T00:00:00.000Z","users":[]}})";
    // With no open channel for w1, the styleguide is not added.
    push("TransferStyleguideOwnership", event);
    EXPECT_FALSE(barrels.barrel(Identifier("new")));
    std::vector<std::string> asked;
    environment.isChannelSubscribed = [&](const std::string& channel) {
        asked.push_back(channel);
        return true;
    };
    push("TransferStyleguideOwnership", event);
    // The check is made once, with the channel of the workspace named by oid.
    EXPECT_EQ(asked, (Strings { "private-organization@w1" }));
    EXPECT_EQ(identifiersOf(barrels.styleguidesBySource()[workspaceSource]), (Strings { "new" }));
}

TEST_F(BarrelMemberEventsTest, OwnInvitationsAddTheBarrelOrOnlyTheMembership)
{
    // There is no pid and the body is not loaded yet; it lists me, so n1 joins the personal
    // projects.
    push("InviteProjectUser",
        R"({"params":{"oseid":"sec1"},"body":{"_id":"n1","name":"Invited","created":"2024-01-01T00:00:00.000Z","users":[{"user":{"_id":"me"}}]}})",
        true);
    EXPECT_EQ(listed(BarrelSource::personal()), (Strings { "p1", "p2", "n1" }));
    // Already loaded: the pushed copy lends only the signed-in user's membership.
    push("InviteProjectUser",
        R"({"params":{"pid":"wp3"},"body":{"_id":"wp3","name":"Three","created":"2024-01-01T00:00:00.000Z","users":[{"user":{"_id":"me"},"role":"user"}]}})",
        true);
    EXPECT_EQ(listed(workspaceSource).size(), 4u);
    // wp3 keeps its four-project list unchanged, and its members become only me.
    EXPECT_EQ(users(*workspaceProjects[2]), (Strings { "me" }));
}

} // namespace
} // namespace Moxary::Testing::WorkspacePush
