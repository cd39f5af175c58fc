/*
 * Checks how BarrelController applies archiving and membership changes to the lists it already
 * holds, with no network involved. SetUp signs in the user "me" through the shared UserController,
 * because membership handling compares members against the signed-in user. The member helper
 * builds plain user-role members, and make builds barrels, giving styleguides their ancestor
 * identifiers with the last one as parent. Each test installs lists directly with the setters,
 * applies one change, then inspects the same shared objects and the notifications posted on them.
 */
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;
using Link = Quendle::Project::StyleguideLink;
using Status = Quendle::Barrel::Status;

namespace {

const BarrelSource workspace = BarrelSource::organization(Identifier("w1"));

std::shared_ptr<Quendle::BarrelMember> member(const std::string& user)
{
    return std::make_shared<Quendle::BarrelMember>(
        std::make_shared<Quendle::User>(Identifier(user)), Quendle::BarrelMember::Role::user, std::nullopt, std::nullopt);
}

// Ancestors are given root first, so the last one becomes the direct parent.
template <class T> std::shared_ptr<T> make(const std::string& identifier, std::vector<std::string> ancestors = {})
{
    auto barrel = std::make_shared<T>();
    barrel->identifier = Identifier(identifier);
    if constexpr (std::is_same_v<T, Quendle::Styleguide>) {
        for (const auto& ancestor : ancestors)
            barrel->ancestorIdentifiers.emplace_back(ancestor);
        if (!ancestors.empty())
            barrel->parentIdentifier = Identifier(ancestors.back());
    }
    return barrel;
}

class BarrelMembershipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserController::shared().setUser(
            std::make_shared<Quendle::SignedInUser>(Quendle::User(Identifier("me")), std::nullopt));
    }
    void TearDown() override { UserController::shared().setUser(nullptr); }

    NotificationCenter center;
    BarrelController controller { &center };
};

// Archiving a parent also archives its descendant and the project links that point at it, and
// marking active undoes both; unrelated styleguides and links stay as they were.
TEST_F(BarrelMembershipTest, ArchivingAStyleguideTakesItsFamilyAndLinksAlong)
{
    const auto parent = make<Quendle::Styleguide>("P");
    const auto child = make<Quendle::Styleguide>("C", { "P" });
    const auto other = make<Quendle::Styleguide>("O");
    const auto linkedToChild = make<Quendle::Project>("p1");
    linkedToChild->styleguideLink = std::make_shared<Link>(Identifier("C"), Link::Status::invalid, std::nullopt);
    const auto linkedElsewhere = make<Quendle::Project>("p2");
    linkedElsewhere->styleguideLink = std::make_shared<Link>(Identifier("O"), Link::Status::invalid, std::nullopt);
    controller.setStyleguidesBySource({ { workspace, { parent, child, other } } });
    controller.setProjectsBySource({ { workspace, { linkedToChild, linkedElsewhere } } });

    controller.markArchived(parent);
    EXPECT_EQ(child->status, Status::archived);
    // The unrelated styleguide's status stays unset rather than being set to active.
    EXPECT_FALSE(other->status);
    EXPECT_EQ(linkedToChild->styleguideLink->status, Link::Status::archived);
    EXPECT_EQ(linkedElsewhere->styleguideLink->status, Link::Status::invalid);

    controller.markActive(parent);
    EXPECT_EQ(child->status, Status::active);
    EXPECT_EQ(linkedToChild->styleguideLink->status, Link::Status::active);

    controller.markArchived(child);
    // Archiving the child on its own detaches it from its parent.
    EXPECT_FALSE(child->parentIdentifier);

    const auto stray = make<Quendle::Project>("stray");
    controller.markArchived(stray);
    // A barrel in no list is left untouched.
    EXPECT_FALSE(stray->status);
}

// A delivered copy of a loaded project is merged into the loaded object, keeping one entry per
// identifier; repeating the same delivery changes nothing and posts no second notification.
TEST_F(BarrelMembershipTest, JoiningALoadedBarrelAddsTheMemberNotASecondEntry)
{
    const auto loaded = make<Quendle::Project>("p1");
    controller.setProjectsBySource({ { workspace, { loaded } } });
    const auto delivered = make<Quendle::Project>("p1");
    delivered->setMembers({ member("someone"), member("me") });
    int memberPosts = 0;
    center.addObserver(BarrelNotification::membersDidChange, loaded.get(), nullptr, [&](const Notification&) { ++memberPosts; });

    controller.applyMembershipAdded(delivered, workspace, std::nullopt);
    controller.applyMembershipAdded(delivered, workspace, std::nullopt);
    EXPECT_EQ(controller.projectsBySource().at(workspace).size(), 1u);
    ASSERT_EQ(loaded->members().size(), 1u);
    // Only the signed-in user's member entry is taken from the delivered copy.
    EXPECT_EQ(loaded->members().front()->user->identifier, Identifier("me"));
    EXPECT_EQ(memberPosts, 1);

    // An unknown project joins the loaded workspace list, but a styleguide for a source whose
    // styleguide list was never set creates no list.
    controller.applyMembershipAdded(make<Quendle::Project>("p2"), workspace, std::nullopt);
    EXPECT_EQ(controller.projectsBySource().at(workspace).size(), 2u);
    controller.applyMembershipAdded(make<Quendle::Styleguide>("s"), workspace, std::nullopt);
    EXPECT_TRUE(controller.styleguidesBySource().empty());
}

// Leaving removes the signed-in user's member entry with a push change source; the project leaves
// the list only when the workspace profile is restricted.
TEST_F(BarrelMembershipTest, LeavingDependsOnTheWorkspaceRestriction)
{
    const auto project = make<Quendle::Project>("p1");
    const auto mine = member("me");
    project->setMembers({ member("other"), mine });
    controller.setProjectsBySource({ { workspace, { project } } });
    std::shared_ptr<Quendle::BarrelMember> profile = member("me");
    // The lookup captures profile by reference, so setting isRestricted later changes what the
    // controller sees.
    controller.setMemberProfileLookup([&](const Identifier&) { return profile; });
    ChangeSource changeSource = ChangeSource::unspecified;
    center.addObserver(BarrelNotification::membersDidChange, project.get(), nullptr,
        [&](const Notification& notification) { changeSource = ModelChangeNotification::changeSource(notification); });

    controller.applyMembershipRemoved(project);
    EXPECT_EQ(project->members().size(), 1u);
    EXPECT_EQ(changeSource, ChangeSource::push);
    EXPECT_EQ(controller.projectsBySource().at(workspace).size(), 1u);

    project->setMembers({ mine });
    profile->isRestricted = true;
    controller.applyMembershipRemoved(project);
    EXPECT_TRUE(controller.projectsBySource().at(workspace).empty());
}

// Leaving a personal project removes it and also its entries in the linked-projects map under any
// styleguide.
TEST_F(BarrelMembershipTest, LeavingAPersonalProjectRemovesItsLinkedEntries)
{
    const auto project = make<Quendle::Project>("p1");
    controller.setProjectsBySource({ { BarrelSource::personal(), { project } } });
    controller.linkedProjectsByStyleguideIdentifier()[Identifier("s")]
        = { std::make_shared<Quendle::Styleguide::LinkedProject>(Identifier("p1"), "p1", Quendle::Date {}, std::nullopt) };
    controller.applyMembershipRemoved(project);
    EXPECT_TRUE(controller.projectsBySource().at(BarrelSource::personal()).empty());
    EXPECT_TRUE(controller.linkedProjectsByStyleguideIdentifier()[Identifier("s")].empty());
}

} // namespace
