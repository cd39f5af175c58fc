/*
 * Tests the barrel controller's member actions against the scripted server: inviting, joining, tag
 * invitations, removal, role changes and resent invitations. The fixture gives the project a
 * workspace source and two members, ada as owner and ben as user, and records every
 * membersDidChange notification's change type and source in order. Completions report through
 * recordInto or through recordMember, which also keeps the member the answer produced. Removals
 * and role changes apply at once and are undone on refusal, while a member is added only after an
 * accepted, well-formed answer.
 */
#include "BarrelActionTestSupport.h"

#include <Moxary/Controllers/Barrels/Barrel+Actions.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/User.h>

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using namespace Moxary::Testing::BarrelSeed;
using Quendle::Identifier;
using Role = Quendle::BarrelMember::Role;

namespace {

// The identifier that the added member carries once the invitation of cleo is answered; it also
// builds paths for members the project does not hold.
const QString cleo = QStringLiteral("5f1a00000000000000000a03");

// Wraps a user that has only an identifier; an empty role gives a member with no role at all.
std::shared_ptr<Quendle::BarrelMember> member(const QString& userId, std::optional<Role> role)
{
    return std::make_shared<Quendle::BarrelMember>(
        std::make_shared<Quendle::User>(Identifier(userId.toStdString())), role, std::nullopt, std::nullopt);
}

class BarrelMemberActionsTest : public BarrelActionTest
{
protected:
    void SetUp() override
    {
        BarrelActionTest::SetUp();
        // The workspace source is what allows tag invitations for this project.
        setSource(*project, workspace);
        project->setMembers({ adaMember, benMember });
        // Each notification appends one pair, so tests can compare the exact sequence of changes
        // and their sources.
        center.addObserver(BarrelNotification::membersDidChange, project.get(), nullptr, [this](const Notification& n) {
            changes.emplace_back(*ModelChangeNotification::changeType(n), ModelChangeNotification::changeSource(n));
        });
    }

    std::shared_ptr<Quendle::BarrelMember> adaMember = member(ada, Role::owner);
    std::shared_ptr<Quendle::BarrelMember> benMember = member(ben, Role::user);
    std::vector<std::pair<ChangeType, ChangeSource>> changes;
    std::vector<std::shared_ptr<Quendle::BarrelMember>> answered;
    // answered gets a null pointer when the answer carried no member, and codes gets 0 or the
    // error code, so both vectors grow by one on every answer.
    MemberCompletion recordMember()
    {
        return [this](const std::shared_ptr<Quendle::BarrelMember>& added, const std::optional<Error>& error) {
            answered.push_back(added);
            codes.push_back(error ? error->code() : 0);
        };
    }
};

TEST_F(BarrelMemberActionsTest, InvitationBodiesCarryOnlyWhatIsGiven)
{
    struct Case
    {
        const char* name;
        MemberInvitation invitation;
        QJsonObject body;
    };
    // Bodies hold only the given fields: an empty invitation joins with an empty body, a role is
    // sent by name, and restricted is sent whether true or false.
    const Case cases[] = {
        { "joining", {}, QJsonObject {} },
        { "by user name as king, unrestricted",
            { QStringLiteral("cleo"), Role::king, false, std::nullopt, std::nullopt },
            QJsonObject { { "handle", "cleo" }, { "role", "king" }, { "restricted", false } } },
        { "by e-mail, restricted", { QStringLiteral("cleo@demo.moxary.test"), std::nullopt, true, std::nullopt, std::nullopt },
            QJsonObject { { "handle", "cleo@demo.moxary.test" }, { "restricted", true } } },
    };
    const QString path = apiPath("projects/" + weatherAppId + "/users/");
    for (const Case& test : cases) {
        // Clearing the log limits the request lookup to this case's POST, and waiting for one more
        // answer than already recorded waits only for this case.
        server.clearRequestLog();
        ASSERT_TRUE(addMember(controller, project, test.invitation, recordMember())) << test.name;
        ASSERT_TRUE(waitForAnswers(answered.size() + 1)) << test.name;
        const auto requests = server.requests("POST", path);
        ASSERT_EQ(requests.size(), 1) << test.name;
        EXPECT_EQ(bodyOf(requests.front()), test.body) << test.name;
    }
}

TEST_F(BarrelMemberActionsTest, AnAnsweredMemberIsAppendedOnceWithWhatWasKnown)
{
    // The added member's identifier comes from the answer, while the full name and bio checked
    // below are the ones this invitation gave.
    addMember(controller, project, { QStringLiteral("cleo"), Role::admin, std::nullopt, "Cleo M.", "Designs." },
        recordMember());
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(codes.back(), 0);
    ASSERT_EQ(project->members().size(), 3u);
    const auto& added = project->members().back();
    EXPECT_EQ(added, answered.back());
    EXPECT_EQ(added->user->identifier.rawValue, cleo.toStdString());
    EXPECT_EQ(added->user->fullName, "Cleo M.");
    EXPECT_EQ(added->user->bio, "Designs.");
    EXPECT_EQ(added->role, Role::admin);

    // Joining as someone who is a member already answers the member and adds nothing.
    addMember(controller, project, {}, recordMember());
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_TRUE(answered.back());
    EXPECT_EQ(project->members().size(), 3u);
}

TEST_F(BarrelMemberActionsTest, TagInvitationsAreForWorkspaceBarrelsOnly)
{
    // Tag invitations need a workspace source: a personal source or no source at all yields a task
    // that tests false with nothing sent.
    auto personal = summary<Quendle::Project>("personal");
    setSource(*personal, BarrelSource::personal());
    EXPECT_FALSE(addMembers(controller, personal, QStringLiteral("Design"), recordInto(codes)));
    EXPECT_FALSE(addMembers(controller, summary<Quendle::Project>("no source"), QStringLiteral("Design"), recordInto(codes)));

    ASSERT_TRUE(addMembers(controller, project, QStringLiteral("Design"), recordInto(codes)));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(codes, (std::vector<int> { 0 }));
    const auto requests = server.requests(
        "POST", apiPath("organizations/" + workspaceId + "/projects/" + weatherAppId + "/users"));
    ASSERT_EQ(requests.size(), 1);
    // The tag goes to the workspace's project users path as the only field of the body.
    EXPECT_EQ(bodyOf(requests.front()), (QJsonObject { { "tag", "Design" } }));
}

TEST_F(BarrelMemberActionsTest, ARefusedRemovalPutsTheMemberBackAtItsPlace)
{
    refuse("DELETE", "projects/" + weatherAppId + "/users/" + ada.toStdString());
    ASSERT_TRUE(deleteMember(controller, project, adaMember, recordInto(codes)));
    // ada leaves the list at once; the refusal reinserts her at index 0, ahead of ben.
    EXPECT_EQ(project->members(), (std::vector { benMember }));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_NE(codes.back(), 0);
    EXPECT_EQ(project->members(), (std::vector { adaMember, benMember }));
    // The removal is announced with the api source and the undo as an insert with the unspecified
    // source.
    const std::vector<std::pair<ChangeType, ChangeSource>> expected {
        { ChangeType::remove, ChangeSource::api }, { ChangeType::insert, ChangeSource::unspecified } };
    EXPECT_EQ(changes, expected);
}

TEST_F(BarrelMemberActionsTest, MembersMadeHereOrNotHeldAreNeverSent)
{
    // A member with a local identifier is held by the project but was never sent, and cleo's
    // member is not held at all.
    const auto local = std::make_shared<Quendle::BarrelMember>(
        std::make_shared<Quendle::User>(Identifier::local()), Role::user, std::nullopt, std::nullopt);
    project->modifyMembers([&](auto& members) { members.push_back(local); });
    const auto stranger = member(cleo, Role::user);
    EXPECT_FALSE(deleteMember(controller, project, local, recordInto(codes)));
    EXPECT_FALSE(deleteMember(controller, project, stranger, recordInto(codes)));
    EXPECT_FALSE(changeRole(controller, project, local, Role::admin, recordInto(codes)));
    EXPECT_FALSE(changeRole(controller, project, stranger, Role::admin, recordInto(codes)));
    drainEvents();
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
    // Refusing both members locally leaves the local member in place, so the list still has 3
    // entries.
    EXPECT_EQ(project->members().size(), 3u);
}

TEST_F(BarrelMemberActionsTest, ARefusedRoleChangeRestoresTheFormerRoleEvenNone)
{
    const auto roleless = member(cleo, std::nullopt);
    project->modifyMembers([&](auto& members) { members.push_back(roleless); });
    refuse("PUT", "projects/" + weatherAppId + "/users/" + cleo.toStdString() + "/role");
    ASSERT_TRUE(changeRole(controller, project, roleless, Role::admin, recordInto(codes)));
    // The new role is applied before the answer; the refusal restores the former absent role
    // rather than any default.
    EXPECT_EQ(roleless->role, Role::admin);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_NE(codes.back(), 0);
    EXPECT_FALSE(roleless->role);

    changeRole(controller, project, benMember, Role::admin, recordInto(codes));
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_EQ(benMember->role, Role::admin);
    const auto users = stored("project", weatherAppId).value("users").toArray();
    // ben is the second user in the stored project, so index 1 holds his accepted role.
    EXPECT_EQ(users[1][QStringLiteral("role")].toString(), "admin");
}

TEST_F(BarrelMemberActionsTest, ARemovalTheServiceAcceptsIsStoredAndInvitationsAreResent)
{
    deleteMember(controller, project, benMember, recordInto(codes));
    resendInvitation(controller, project, adaMember, recordInto(codes));
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(codes, (std::vector<int> { 0, 0 }));
    // ben's accepted removal leaves one user in the stored project, and the resent invitation for
    // ada is posted with an empty body.
    EXPECT_EQ(stored("project", weatherAppId).value("users").toArray().size(), 1);
    const auto resent = server.requests("POST", apiPath("projects/" + weatherAppId + "/users/" + ada.toStdString() + "/reinvite"));
    ASSERT_EQ(resent.size(), 1);
    EXPECT_TRUE(resent.front().body.isEmpty());
}

TEST_F(BarrelMemberActionsTest, IdentifiersStayOneEncodedPathSegment)
{
    const auto slashed = member(QStringLiteral("a/../b"), Role::user);
    project->modifyMembers([&](auto& members) { members.push_back(slashed); });
    ASSERT_TRUE(deleteMember(controller, project, slashed, recordInto(codes)));
    ASSERT_TRUE(waitForAnswers(1));
    const auto log = server.requestLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.front().method, "DELETE");
    // Slashes in the identifier are percent-encoded, so the whole identifier stays one segment
    // after users/ and its dots are not taken as path steps.
    EXPECT_TRUE(log.front().encodedPath.endsWith(QStringLiteral("/users/a%2F..%2Fb"))) << log.front().encodedPath.toStdString();
}

TEST_F(BarrelMemberActionsTest, AMalformedAnswerAddsNobody)
{
    server.scriptReply("POST", apiPath("projects/" + weatherAppId + "/users/"),
        Standin::ScriptedReply { 201, R"({"user": "not an object"})", {}, 0 });
    addMember(controller, project, { QStringLiteral("cleo"), std::nullopt, std::nullopt, std::nullopt, std::nullopt },
        recordMember());
    ASSERT_TRUE(waitForAnswers(1));
    // The malformed answer is reported as an error, the completion gets no member and the list
    // stays at 2.
    EXPECT_NE(codes.back(), 0);
    EXPECT_FALSE(answered.back());
    EXPECT_EQ(project->members().size(), 2u);
}

} // namespace
