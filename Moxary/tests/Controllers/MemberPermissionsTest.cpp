/*
 * Checks the role rules behind isActionPermitted and roleRestrictionMessage. An action is granted
 * when the member's role reaches the lowest role that allows it. Project roles (user, admin,
 * owner) and workspace roles (pawn up to king) are ranked apart. Tables of action, role and
 * expected outcome run through one EXPECT per row, so a failing row prints its action and role as
 * integers. The overload taking a user and a project is checked to read the user's first member
 * entry. A refusal is checked to yield a sentence naming both the asker's role and the role
 * required.
 */
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Role = Quendle::BarrelMember::Role;

namespace {

// Actions looped over by the admin test: queen and king must be granted each of them, and a
// missing role must be refused each of them.
constexpr MemberAction everyAction[] = {
    MemberAction::editResources, MemberAction::deleteOthersNotes, MemberAction::deleteOthersComments,
    MemberAction::createProject, MemberAction::createStyleguide, MemberAction::editBarrelSettings,
    MemberAction::manageShareLink, MemberAction::manageAppIntegrations,
    MemberAction::manageDeveloperIntegrations, MemberAction::transferOwnership, MemberAction::makeCopy,
    MemberAction::editWorkspaceProfile, MemberAction::archive, MemberAction::deleteBarrel,
    MemberAction::leave, MemberAction::removeExtension, MemberAction::manageScreens,
    MemberAction::manageComponents, MemberAction::editCommitMessage, MemberAction::setVersionColor,
    MemberAction::moveScreens, MemberAction::inspectLayers, MemberAction::editREMPreferences,
    MemberAction::manageWorkflowStatuses, MemberAction::mentionWorkspace, MemberAction::reorder,
    MemberAction::accessTechnicalSpecs, MemberAction::viewConnectedComponents,
    MemberAction::manageScreenVariants, MemberAction::editFlows, MemberAction::createAnnotations,
    MemberAction::accessVersionSource, MemberAction::highlightComponents,
};

struct PermissionCase
{
    MemberAction action;
    Role role;
    bool permitted;
};

TEST(MemberPermissionsTest, RolesMeetTheLowestRoleOfTheirFamily)
{
    // Most actions appear twice, with the highest role refused and the lowest role granted, so
    // moving a threshold up or down by one rank breaks a row. highlightComponents is granted from
    // knight in the workspace family and also to a plain user in the project family.
    const PermissionCase cases[] = {
        { MemberAction::moveScreens, Role::user, false },
        { MemberAction::moveScreens, Role::admin, true },
        { MemberAction::transferOwnership, Role::admin, false },
        { MemberAction::transferOwnership, Role::owner, true },
        { MemberAction::inspectLayers, Role::pawn, false },
        { MemberAction::inspectLayers, Role::knight, true },
        { MemberAction::createProject, Role::knight, false },
        { MemberAction::createProject, Role::rook, true },
        { MemberAction::deleteOthersNotes, Role::rook, false },
        { MemberAction::deleteOthersNotes, Role::queen, true },
        { MemberAction::mentionWorkspace, Role::pawn, true },
        { MemberAction::highlightComponents, Role::pawn, false },
        { MemberAction::highlightComponents, Role::knight, true },
        { MemberAction::highlightComponents, Role::user, true },
        // Project and workspace ranks are separate: a project owner is not above a Reviewer.
        { MemberAction::editWorkspaceProfile, Role::owner, true },
        { MemberAction::editWorkspaceProfile, Role::rook, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isActionPermitted(c.action, c.role), c.permitted)
            << static_cast<int>(c.action) << " for role " << static_cast<int>(c.role);
    }
}

TEST(MemberPermissionsTest, OnlyAProjectOwnerMayNotLeave)
{
    EXPECT_FALSE(isActionPermitted(MemberAction::leave, Role::owner));
    // Every other role listed, from both families, may leave.
    for (const auto role : { Role::user, Role::admin, Role::pawn, Role::knight, Role::rook, Role::queen, Role::king })
        EXPECT_TRUE(isActionPermitted(MemberAction::leave, role)) << static_cast<int>(role);
}

TEST(MemberPermissionsTest, WorkspaceAdminsMayDoEverythingAndNoRoleNothing)
{
    for (const auto action : everyAction) {
        EXPECT_TRUE(isActionPermitted(action, Role::queen)) << static_cast<int>(action);
        EXPECT_TRUE(isActionPermitted(action, Role::king)) << static_cast<int>(action);
        // With no role the action is refused, and no refusal sentence is produced either, since
        // there is no role to name.
        EXPECT_FALSE(isActionPermitted(action, std::nullopt)) << static_cast<int>(action);
        EXPECT_FALSE(roleRestrictionMessage(action, std::nullopt)) << static_cast<int>(action);
    }
}

TEST(MemberPermissionsTest, BarrelLookupUsesTheUsersFirstEntry)
{
    auto me = std::make_shared<Quendle::User>(Quendle::Identifier("me"));
    auto other = std::make_shared<Quendle::User>(Quendle::Identifier("other"));
    auto project = std::make_shared<Quendle::Project>();
    // Members are read in order: the user's entry with the user role comes first, then an owner
    // entry for the same user that must not count.
    project->setMembers({
        std::make_shared<Quendle::BarrelMember>(other, Role::owner, std::nullopt, std::nullopt),
        std::make_shared<Quendle::BarrelMember>(me, Role::user, std::nullopt, std::nullopt),
        std::make_shared<Quendle::BarrelMember>(me, Role::owner, std::nullopt, std::nullopt),
    });

    // moveScreens needs admin, so its refusal shows the first entry was used rather than the later
    // owner one. leave being granted shows the same thing, since an owner may not leave.
    EXPECT_FALSE(isActionPermitted(MemberAction::moveScreens, me.get(), *project));
    EXPECT_TRUE(isActionPermitted(MemberAction::leave, me.get(), *project));
    EXPECT_TRUE(isActionPermitted(MemberAction::moveScreens, other.get(), *project));

    Quendle::User stranger(Quendle::Identifier("stranger"));
    // A user with no member entry is refused even mentionWorkspace, which the lowest workspace
    // role holds; a null user is refused too.
    EXPECT_FALSE(isActionPermitted(MemberAction::mentionWorkspace, &stranger, *project));
    EXPECT_FALSE(isActionPermitted(MemberAction::leave, nullptr, *project));
}

TEST(MemberPermissionsTest, RefusalSentencesNameBothRoles)
{
    struct Case
    {
        MemberAction action;
        Role role;
        std::optional<QString> sentence;
    };
    // A project role gives "Your role is …" and a workspace role gives "Your workspace role is …"
    // plus that role's emoji. The sentence then names the plural of the lowest granting role and
    // ends in a %@ placeholder for the action. A granted pair yields no sentence.
    const Case cases[] = {
        { MemberAction::moveScreens, Role::user, QStringLiteral("Your role is Member, only Admins or higher can %@") },
        { MemberAction::createProject, Role::knight,
            QStringLiteral("Your workspace role is Developer 👓, only Editors or higher can %@") },
        { MemberAction::inspectLayers, Role::pawn,
            QStringLiteral("Your workspace role is Reviewer 🧐, only Developers or higher can %@") },
        { MemberAction::editWorkspaceProfile, Role::rook,
            QStringLiteral("Your workspace role is Editor 🎩, only Admins or higher can %@") },
        { MemberAction::moveScreens, Role::admin, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(roleRestrictionMessage(c.action, c.role), c.sentence) << static_cast<int>(c.action);
}

} // namespace
