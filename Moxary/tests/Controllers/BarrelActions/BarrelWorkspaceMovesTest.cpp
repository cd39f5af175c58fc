/*
 * Tests that moving a project or styleguide between a workspace organization and the personal
 * source updates several things at once: the controller's per-source lists, the organization
 * sections, member roles, workflow status and styleguide link status. The fixture wires a
 * BarrelController to a NotificationCenter and resolves the identifiers w1 and w2 to two in-memory
 * organizations. It also turns every projects or styleguides list post into a "list type source
 * @index" string, so each test can compare the exact posts in order. Helpers build barrels with a
 * preset workflow status, sections holding project identifiers, and active styleguide links.
 */
#include <Moxary/tests/Controllers/BarrelActions/BarrelActionTestSupport.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>
#include <Quendle/WorkflowStatus.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::BarrelActions;
using Quendle::Identifier;
using Role = Quendle::BarrelMember::Role;
using LinkStatus = Quendle::Project::StyleguideLink::Status;

namespace {

// Builds a member update for moveProject. With a user, the partial names that identifier; without
// one, it still carries an empty user, so a role arrives with no identifier to match. A nullopt
// role leaves the partial's role unset.
Quendle::BarrelMember::Partial update(std::optional<std::string> user, std::optional<Role> role)
{
    Quendle::BarrelMember::Partial partial;
    if (user) {
        partial.user.emplace();
        partial.user->identifier = Identifier(*user);
    } else {
        partial.user.emplace();
    }
    partial.role = role;
    return partial;
}

template <class T> std::shared_ptr<T> barrelNamed(const std::string& identifier, std::vector<std::shared_ptr<Quendle::BarrelMember>> members = {})
{
    auto barrel = std::make_shared<T>();
    barrel->identifier = Identifier(identifier);
    barrel->setMembers(std::move(members));
    // A non-null workflow status lets tests assert either that a move cleared it, or that it was
    // left alone on a barrel the controller never stored.
    barrel->workflowStatus = std::make_shared<Quendle::WorkflowStatus>(Identifier("ws"), "Ready", nullptr);
    return barrel;
}

std::shared_ptr<Quendle::Organization::Section> section(const std::string& identifier, std::vector<Identifier> projects)
{
    // The identifier doubles as the section's name; the section has no links and lists projects in
    // the given order, which the tests compare exactly.
    return std::make_shared<Quendle::Organization::Section>(Identifier(identifier), identifier, std::nullopt,
        std::vector<std::shared_ptr<Quendle::Organization::Section::Link>> {}, std::move(projects));
}

std::shared_ptr<Quendle::Project::StyleguideLink> linkTo(const std::string& styleguide)
{
    // The link starts active and carries no ancestor identifiers.
    return std::make_shared<Quendle::Project::StyleguideLink>(Identifier(styleguide), LinkStatus::active, std::nullopt);
}

class BarrelWorkspaceMovesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // w1 has one section listing a and p, so a project leaving it must drop out of that list.
        // w2 has two sections, the first already holding x, so an arriving project is expected
        // after x in the first.
        workspaceOrganization->identifier = Identifier("w1");
        workspaceOrganization->setSections(std::vector { section("first", { Identifier("a"), Identifier("p") }) });
        otherOrganization->identifier = Identifier("w2");
        otherOrganization->setSections(std::vector { section("top", { Identifier("x") }), section("second", {}) });
        // Only w1 and w2 resolve to organizations; any other identifier yields nullptr.
        controller.setOrganizationLookup([this](const Identifier& identifier) {
            return identifier == Identifier("w1") ? workspaceOrganization
                : identifier == Identifier("w2") ? otherOrganization
                                                 : nullptr;
        });
        // Both observers accept every sender, so posts for all sources land in one ordered list.
        center.addObserver(BarrelController::projectsDidChangeNotification, nullptr, nullptr,
            [this](const Notification& notification) { listPosts.push_back(describe("projects", notification)); });
        center.addObserver(BarrelController::styleguidesDidChangeNotification, nullptr, nullptr,
            [this](const Notification& notification) { listPosts.push_back(describe("styleguides", notification)); });
    }

    // Renders a list post as the list name, the numeric type, then the posting source's
    // organization identifier. It writes "personal" when there is no source or no organization,
    // and adds " @index" only when the user info has an index; p leaving index 1 of w1's projects
    // gives "projects 2 w1 @1".
    std::string describe(const char* list, const Notification& notification) const
    {
        const auto* source = static_cast<const BarrelSource*>(notification.object);
        std::string text = std::string(list) + " " + std::to_string(notification.userInfo.value("type").toInt()) + " "
            + (source && source->organizationIdentifier() ? std::string(source->organizationIdentifier()->rawValue) : "personal");
        if (notification.userInfo.contains("index"))
            text += " @" + std::to_string(notification.userInfo.value("index").toInt());
        return text;
    }

    NotificationCenter center;
    BarrelController controller { &center };
    std::shared_ptr<Quendle::Organization> workspaceOrganization = std::make_shared<Quendle::Organization>();
    std::shared_ptr<Quendle::Organization> otherOrganization = std::make_shared<Quendle::Organization>();
    std::vector<std::string> listPosts;
};

TEST_F(BarrelWorkspaceMovesTest, AProjectLeavingAWorkspaceLeavesItsSectionAndItsLinkTurnsInvalid)
{
    // p has two members, me as king and you as pawn. a lives beside it in w1, and p's link points
    // at sg, which lives only in w1.
    auto project = barrelNamed<Quendle::Project>("p", { memberOf(QStringLiteral("me"), Role::king), memberOf(QStringLiteral("you"), Role::pawn) });
    project->styleguideLink = linkTo("sg");
    auto other = barrelNamed<Quendle::Project>("a");
    auto styleguide = barrelNamed<Quendle::Styleguide>("sg");
    controller.setProjectsBySource({ { BarrelSource::organization(Identifier("w1")), { other, project } },
        { BarrelSource::personal(), {} } });
    controller.setStyleguidesBySource({ { BarrelSource::organization(Identifier("w1")), { styleguide } } });
    // Counts membersDidChange posts sent for this project only.
    int memberPosts = 0;
    center.addObserver(BarrelNotification::membersDidChange, project.get(), nullptr, [&](const Notification&) { ++memberPosts; });

    // Of the four updates, only me and you name members: me becomes owner and you loses its role.
    // The update naming nobody and the one with no user change nothing, and all of it yields a
    // single members post.
    controller.moveProject(project, nullptr,
        { update("me", Role::owner), update("nobody", Role::admin), update(std::nullopt, Role::admin), update("you", std::nullopt) });

    EXPECT_EQ(memberPosts, 1);
    EXPECT_EQ(project->members()[0]->role, Role::owner);
    EXPECT_FALSE(project->members()[1]->role);
    // The w1 post carries index 1, p's position in {a, p}; the personal post has no index.
    EXPECT_EQ(listPosts, (std::vector<std::string> { "projects 2 w1 @1", "projects 0 personal" }));
    EXPECT_EQ(controller.projectsBySource().at(BarrelSource::personal()).back(), project);
    EXPECT_EQ(source(*project), BarrelSource::personal());
    // Only a remains in w1's first section.
    EXPECT_EQ(workspaceOrganization->sections()->front()->projectIdentifiers, std::vector<Identifier> { Identifier("a") });
    EXPECT_FALSE(project->workflowStatus);
    // sg stays in w1, so once p is personal its link is invalid.
    EXPECT_EQ(project->styleguideLink->status, LinkStatus::invalid);
}

TEST_F(BarrelWorkspaceMovesTest, AProjectMovingIntoAWorkspaceJoinsItsFirstSectionAndAnActiveLink)
{
    auto project = barrelNamed<Quendle::Project>("p");
    project->styleguideLink = linkTo("sg");
    project->styleguideLink->status = LinkStatus::invalid;
    // The w2 list exists but is empty.
    controller.setProjectsBySource({ { BarrelSource::personal(), { project } }, { BarrelSource::organization(Identifier("w2")), {} } });
    controller.setStyleguidesBySource({ { BarrelSource::organization(Identifier("w2")), { barrelNamed<Quendle::Styleguide>("sg") } } });

    controller.moveProject(project, otherOrganization, {});

    // p is appended after x in w2's first section. Its earlier invalid link to sg, now in the same
    // source, becomes active.
    EXPECT_EQ(otherOrganization->sections()->front()->projectIdentifiers,
        (std::vector<Identifier> { Identifier("x"), Identifier("p") }));
    EXPECT_EQ(project->styleguideLink->status, LinkStatus::active);
    // p leaves the personal list from index 0.
    EXPECT_EQ(listPosts, (std::vector<std::string> { "projects 2 personal @0", "projects 0 w2" }));
}

TEST_F(BarrelWorkspaceMovesTest, AMoveWithinTheSameSourceChangesNoListButClearsTheWorkflowStatus)
{
    auto project = barrelNamed<Quendle::Project>("p");
    controller.setProjectsBySource({ { BarrelSource::organization(Identifier("w1")), { project } } });
    // Moving to the organization that already holds it posts nothing and keeps the list size, yet
    // the workflow status is still cleared.
    controller.moveProject(project, workspaceOrganization, {});
    EXPECT_TRUE(listPosts.empty());
    EXPECT_FALSE(project->workflowStatus);
    EXPECT_EQ(controller.projectsBySource().at(BarrelSource::organization(Identifier("w1"))).size(), 1u);

    // A barrel the controller never stored is left alone.
    auto stray = barrelNamed<Quendle::Project>("stray");
    controller.moveProject(stray, nullptr, {});
    EXPECT_TRUE(stray->workflowStatus);
}

TEST_F(BarrelWorkspaceMovesTest, AStyleguideTakesItsDescendantsAlongAndTheLinksFollowTheirSources)
{
    // Three personal styleguides form a chain parent, moved, child, with ancestorIdentifiers
    // running from the root down. pp is linked to child, and wp in w1 has an invalid link to
    // moved.
    auto parent = barrelNamed<Quendle::Styleguide>("parent");
    auto moved = barrelNamed<Quendle::Styleguide>("moved", { memberOf(QStringLiteral("me"), Role::owner) });
    moved->parentIdentifier = Identifier("parent");
    moved->ancestorIdentifiers = { Identifier("parent") };
    auto child = barrelNamed<Quendle::Styleguide>("child", { memberOf(QStringLiteral("me"), Role::owner) });
    child->parentIdentifier = Identifier("moved");
    child->ancestorIdentifiers = { Identifier("parent"), Identifier("moved") };
    auto personalProject = barrelNamed<Quendle::Project>("pp", { memberOf(QStringLiteral("me"), Role::owner) });
    personalProject->styleguideLink = linkTo("child");
    auto workspaceProject = barrelNamed<Quendle::Project>("wp");
    workspaceProject->styleguideLink = linkTo("moved");
    workspaceProject->styleguideLink->status = LinkStatus::invalid;
    controller.setStyleguidesBySource({ { BarrelSource::personal(), { parent, moved, child } },
        { BarrelSource::organization(Identifier("w1")), {} } });
    controller.setProjectsBySource({ { BarrelSource::personal(), { personalProject } },
        { BarrelSource::organization(Identifier("w1")), { workspaceProject } } });

    // Moving moved carries child along with it but leaves parent behind.
    controller.moveStyleguide(moved, workspaceOrganization, {});

    // moved loses its parent. child's ancestors drop parent and keep only moved, since parent
    // stays personal.
    EXPECT_FALSE(moved->parentIdentifier);
    EXPECT_EQ(child->ancestorIdentifiers, std::vector<Identifier> { Identifier("moved") });
    EXPECT_EQ(controller.styleguidesBySource().at(BarrelSource::personal()), BarrelController::StyleguideList { parent });
    EXPECT_EQ(controller.styleguidesBySource().at(BarrelSource::organization(Identifier("w1"))),
        (BarrelController::StyleguideList { moved, child }));
    // Only one post is recorded: the w1 styleguides list, with no index.
    EXPECT_EQ(listPosts, (std::vector<std::string> { "styleguides 0 w1" }));
    // Links follow their targets' new source. pp stays personal while child is now in w1, so its
    // link is invalid; wp shares w1 with moved, so its link becomes active.
    EXPECT_EQ(personalProject->styleguideLink->status, LinkStatus::invalid);
    EXPECT_EQ(workspaceProject->styleguideLink->status, LinkStatus::active);
}

TEST_F(BarrelWorkspaceMovesTest, PersonalLinksStayActiveOnlyBetweenBarrelsOfTheSameOwner)
{
    // Each case sets the single owner of the personal project and of the personal styleguide, with
    // nullptr meaning no members.
    const struct
    {
        const char* projectOwner;
        const char* styleguideOwner;
        LinkStatus expected;
    } cases[] = { { "me", "me", LinkStatus::active }, { "me", "you", LinkStatus::invalid },
        { nullptr, nullptr, LinkStatus::active }, { "me", nullptr, LinkStatus::invalid } };
    // Each round replaces both lists, so no round sees another round's barrels. Moving the
    // styleguide to personal, where it already is, re-evaluates the link. The link stays active
    // when both owners are the same user or both have none, and turns invalid otherwise, even when
    // only the styleguide lacks an owner.
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<Quendle::BarrelMember>> projectMembers;
        if (c.projectOwner)
            projectMembers.push_back(memberOf(QString::fromLatin1(c.projectOwner), Role::owner));
        std::vector<std::shared_ptr<Quendle::BarrelMember>> styleguideMembers;
        if (c.styleguideOwner)
            styleguideMembers.push_back(memberOf(QString::fromLatin1(c.styleguideOwner), Role::owner));
        auto project = barrelNamed<Quendle::Project>("p", projectMembers);
        project->styleguideLink = linkTo("sg");
        auto styleguide = barrelNamed<Quendle::Styleguide>("sg", styleguideMembers);
        controller.setProjectsBySource({ { BarrelSource::personal(), { project } } });
        controller.setStyleguidesBySource({ { BarrelSource::personal(), { styleguide } } });
        controller.moveStyleguide(styleguide, nullptr, {});
        // The failure message prints both owners, with "-" for none.
        EXPECT_EQ(project->styleguideLink->status, c.expected) << (c.projectOwner ? c.projectOwner : "-") << " "
                                                               << (c.styleguideOwner ? c.styleguideOwner : "-");
    }
}

} // namespace
