/*
 * Tests BarrelController's choosers and the free permission checks without any network. The
 * controller's per-source project and styleguide lists are filled directly, and the checks read
 * those lists. The questions are which projects a styleguide may link, which styleguides may
 * become a parent, link or move target, who may link a styleguide, and developer access. The
 * fixture signs in "me" and answers every member-profile lookup with profile, a rook unless a test
 * replaces it. Results are turned into name lists so that order is compared as well as content.
 */
#include <Moxary/tests/Controllers/BarrelActions/BarrelActionTestSupport.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/Barrel+MemberLookup.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::BarrelActions;
using Quendle::Identifier;
using Role = Quendle::BarrelMember::Role;
using Kind = Quendle::Barrel::Kind;

namespace {

// Two sources: a workspace with identifier "w1" and the personal one.
const BarrelSource workspace = BarrelSource::organization(Identifier("w1"));
const BarrelSource personal = BarrelSource::personal();

// Builds an active barrel whose name equals its identifier, so a list of names also shows which
// barrels were chosen; kind and members are optional.
template <class T>
std::shared_ptr<T> barrelNamed(const std::string& identifier, std::optional<Kind> kind = std::nullopt,
    std::vector<std::shared_ptr<Quendle::BarrelMember>> members = {})
{
    auto barrel = std::make_shared<T>();
    barrel->identifier = Identifier(identifier);
    barrel->name = identifier;
    barrel->status = Quendle::Barrel::Status::active;
    barrel->kind = kind;
    barrel->setMembers(std::move(members));
    return barrel;
}

// Keeps the controller's order, so the comparisons also check sorting.
std::vector<std::string> names(const BarrelController::ProjectList& projects)
{
    std::vector<std::string> result;
    for (const auto& project : projects)
        result.push_back(project->name);
    return result;
}

class BarrelChoosersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setSignedInUser(QStringLiteral("me"));
        controller.setMemberProfileLookup([this](const Identifier&) { return profile; });
    }
    void TearDown() override { setSignedInUser(std::nullopt); }

    NotificationCenter center;
    BarrelController controller { &center };
    // The workspace role the controller sees comes from this member; tests assign a new one to
    // change the role.
    std::shared_ptr<Quendle::BarrelMember> profile = memberOf(QStringLiteral("me"), Role::rook);
};

// Of these projects only the active, unlinked iOS ones fit: "linked" drops out on its link even
// though that link's status is invalid, "archived" and "no status" on their status, and "web" on
// its platform.
TEST_F(BarrelChoosersTest, LinkableWorkspaceProjectsAreActiveUnlinkedOfAFittingPlatformAndSortedNaturally)
{
    auto styleguide = barrelNamed<Quendle::Styleguide>("sg", Kind::iOS);
    auto linked = barrelNamed<Quendle::Project>("linked", Kind::iOS);
    linked->styleguideLink = std::make_shared<Quendle::Project::StyleguideLink>(
        Identifier("other"), Quendle::Project::StyleguideLink::Status::invalid, std::nullopt);
    auto archived = barrelNamed<Quendle::Project>("archived", Kind::iOS);
    archived->status = Quendle::Barrel::Status::archived;
    auto withoutStatus = barrelNamed<Quendle::Project>("no status", Kind::iOS);
    withoutStatus->status.reset();
    controller.setProjectsBySource({ { workspace,
        { barrelNamed<Quendle::Project>("App 10", Kind::iOS), linked, archived, withoutStatus,
            barrelNamed<Quendle::Project>("web", Kind::web), barrelNamed<Quendle::Project>("app 9", Kind::iOS) } } });
    controller.setStyleguidesBySource({ { workspace, { styleguide } } });

    // "app 9" comes before "App 10": numbers are compared by value and case is ignored, whereas a
    // plain character comparison would put "App 10" first.
    EXPECT_EQ(names(controller.linkableProjects(*styleguide)), (std::vector<std::string> { "app 9", "App 10" }));

    // A base styleguide takes every platform; a reviewer's workspace role links nothing.
    styleguide->kind = Kind::base;
    EXPECT_EQ(names(controller.linkableProjects(*styleguide)), (std::vector<std::string> { "app 9", "App 10", "web" }));
    profile = memberOf(QStringLiteral("me"), Role::pawn);
    EXPECT_TRUE(controller.linkableProjects(*styleguide).empty());
}

TEST_F(BarrelChoosersTest, PersonalProjectsAreOfferedOnlyWhenTheyShareTheStyleguidesOwner)
{
    // Every barrel here is personal, and the styleguide's owner is "me".
    auto styleguide = barrelNamed<Quendle::Styleguide>("sg", std::nullopt, { memberOf(QStringLiteral("me"), Role::owner) });
    auto mine = barrelNamed<Quendle::Project>("mine", std::nullopt, { memberOf(QStringLiteral("me"), Role::owner) });
    auto theirs = barrelNamed<Quendle::Project>(
        "theirs", std::nullopt, { memberOf(QStringLiteral("them"), Role::owner), memberOf(QStringLiteral("me"), Role::admin) });
    auto ownerless = barrelNamed<Quendle::Project>("ownerless", std::nullopt, { memberOf(QStringLiteral("me"), Role::user) });
    controller.setProjectsBySource({ { personal, { mine, theirs, ownerless } } });
    controller.setStyleguidesBySource({ { personal, { styleguide } } });

    // "theirs" is left out because its owner is "them", even though "me" is an admin there;
    // "ownerless" has no owner member and is still offered.
    EXPECT_EQ(names(controller.linkableProjects(*styleguide)), (std::vector<std::string> { "mine", "ownerless" }));
    // A styleguide that is in no loaded list gets no projects.
    EXPECT_TRUE(controller.linkableProjects(*barrelNamed<Quendle::Styleguide>("not loaded")).empty());
}

TEST_F(BarrelChoosersTest, AStyleguideNeverTakesItselfItsParentOrItsDescendantsAsParent)
{
    // The chain is top, middle, child, each child naming its parent and all ancestors; sibling has
    // none. Every check asks what may become middle's parent.
    auto top = barrelNamed<Quendle::Styleguide>("top");
    auto middle = barrelNamed<Quendle::Styleguide>("middle");
    middle->parentIdentifier = Identifier("top");
    middle->ancestorIdentifiers = { Identifier("top") };
    auto child = barrelNamed<Quendle::Styleguide>("child");
    child->parentIdentifier = Identifier("middle");
    child->ancestorIdentifiers = { Identifier("top"), Identifier("middle") };
    auto sibling = barrelNamed<Quendle::Styleguide>("sibling");
    controller.setStyleguidesBySource({ { workspace, { top, middle, child, sibling } } });

    const struct
    {
        std::shared_ptr<Quendle::Styleguide> candidate;
        bool offered;
    } cases[] = { { middle, false }, { top, false }, { child, false }, { sibling, true } };
    for (const auto& c : cases) {
        // middle itself, its current parent top and its descendant child are refused; only sibling
        // is offered.
        EXPECT_EQ(controller.isLinkableStyleguide(*c.candidate, workspace, nullptr, *middle), c.offered)
            << c.candidate->name;
    }

    // With its current parent gone from the lists, no candidate can be checked for cycles.
    controller.setStyleguidesBySource({ { workspace, { middle, sibling } } });
    EXPECT_FALSE(controller.isLinkableStyleguide(*sibling, workspace, nullptr, *middle));
}

TEST_F(BarrelChoosersTest, StyleguidesForAProjectMatchThePlatformAndMoveTargetsTheDensity)
{
    auto project = barrelNamed<Quendle::Project>("p", Kind::iOS);
    const struct
    {
        std::optional<Kind> kind;
        bool linkable;
    } platforms[] = { { Kind::iOS, true }, { Kind::base, true }, { Kind::web, false }, { std::nullopt, false } };
    for (const auto& c : platforms) {
        EXPECT_EQ(controller.isLinkableStyleguide(*barrelNamed<Quendle::Styleguide>("sg", c.kind), workspace, nullptr, *project),
            c.linkable);
    }
    // A project with no platform accepts a styleguide with no platform.
    EXPECT_TRUE(controller.isLinkableStyleguide(
        *barrelNamed<Quendle::Styleguide>("sg"), workspace, nullptr, *barrelNamed<Quendle::Project>("no kind")));

    auto target = barrelNamed<Quendle::Styleguide>("target");
    target->densityScale = 2;
    project->densityScale = 3;
    // With the last flag true, densities 2 and 3 no longer match and the target is refused; a
    // project with no density is refused too. With the flag false, density is not compared.
    EXPECT_TRUE(controller.isMoveTargetStyleguide(*target, workspace, nullptr, *project, false));
    EXPECT_FALSE(controller.isMoveTargetStyleguide(*target, workspace, nullptr, *project, true));
    project->densityScale.reset();
    EXPECT_FALSE(controller.isMoveTargetStyleguide(*target, workspace, nullptr, *project, true));
    // A styleguide is not a move target for itself, and an archived target is refused.
    EXPECT_FALSE(controller.isMoveTargetStyleguide(*target, workspace, nullptr, *target, false));
    target->status = Quendle::Barrel::Status::archived;
    EXPECT_FALSE(controller.isMoveTargetStyleguide(*target, workspace, nullptr, *project, false));
}

TEST_F(BarrelChoosersTest, LinkingAStyleguideAsksOnlyTheBarrelsOwnMembers)
{
    const struct
    {
        std::optional<Role> role;
        bool permitted;
    } roles[] = { { Role::user, true }, { Role::owner, true }, { Role::knight, false }, { Role::rook, true },
        { std::nullopt, false } };
    for (const auto& c : roles) {
        auto project = barrelNamed<Quendle::Project>("p", std::nullopt, { memberOf(QStringLiteral("me"), c.role) });
        EXPECT_EQ(canLinkStyleguide(*project), c.permitted);
        // Once the project has any link, no role may link another styleguide.
        project->styleguideLink = std::make_shared<Quendle::Project::StyleguideLink>(Identifier("sg"), std::nullopt, std::nullopt);
        EXPECT_FALSE(canLinkStyleguide(*project));
    }
    // A styleguide is never a linker, even for its owner, and nothing may be linked once signed
    // out.
    EXPECT_FALSE(canLinkStyleguide(*barrelNamed<Quendle::Styleguide>("sg", std::nullopt, { memberOf(QStringLiteral("me"), Role::owner) })));
    setSignedInUser(std::nullopt);
    EXPECT_FALSE(canLinkStyleguide(*barrelNamed<Quendle::Project>("p", std::nullopt, { memberOf(QStringLiteral("me"), Role::owner) })));
}

TEST_F(BarrelChoosersTest, PersonalBarrelsGiveDeveloperAccessWhateverTheRole)
{
    // The member has no role, yet a personal project still grants developer access, before and
    // after it is listed under the personal source.
    auto project = barrelNamed<Quendle::Project>("p", std::nullopt, { memberOf(QStringLiteral("me"), std::nullopt) });
    EXPECT_TRUE(hasDeveloperAccess(*project));
    controller.setProjectsBySource({ { personal, { project } } });
    EXPECT_TRUE(hasDeveloperAccess(*project));
}

} // namespace
