/*
 * Exercises the barrel controller's project and linked-project mutations against in-memory lists,
 * with no network involved. The fixture files five projects under one workspace source, gives that
 * workspace an organization with two sections that both name "p2", and records every projects-list
 * notification as a (type, index) pair. Each test then drives the controller and checks three
 * things: the returned index, the lists, and the pairs posted. Removals are expected to clean the
 * project out of sections and styleguide link lists. Insertions are expected to clamp positions,
 * file the project into a section and set its source.
 */
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/REMPreferences.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// The organization lookup in SetUp resolves only "w1", so only this source has sections to file
// projects into.
const BarrelSource workspace = BarrelSource::organization(Identifier("w1"));

// A project carrying nothing but its identifier; two calls with the same text give distinct
// objects.
std::shared_ptr<Quendle::Project> makeProject(const std::string& identifier)
{
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Identifier(identifier);
    return project;
}

// Builds a section whose name repeats its identifier, with no links and the given project
// identifiers in order.
std::shared_ptr<Quendle::Organization::Section> section(const std::string& identifier,
    std::vector<std::string> projects)
{
    std::vector<Identifier> ids;
    for (auto& project : projects)
        ids.emplace_back(project);
    return std::make_shared<Quendle::Organization::Section>(
        Identifier(identifier), identifier, std::nullopt, std::vector<std::shared_ptr<Quendle::Organization::Section::Link>> {}, ids);
}

// Turns identifiers into raw strings so section contents can be compared with string literals.
std::vector<std::string> ids(const std::vector<Identifier>& identifiers)
{
    std::vector<std::string> result;
    for (const auto& identifier : identifiers)
        result.push_back(identifier.rawValue);
    return result;
}

class BarrelProjectMutationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Yields p0 to p4; projects[2] is "p2", the identifier both sections list.
        for (int i = 0; i < 5; ++i)
            projects.push_back(makeProject("p" + std::to_string(i)));
        controller.setProjectsBySource({ { workspace, projects } });
        // "x" names no project in the list, so the checks can see that cleaning a section removes
        // only the matching identifier.
        organization->setSections(std::vector { section("s1", { "p2", "x" }), section("s2", { "p2" }) });
        controller.setOrganizationLookup([this](const Identifier& identifier) {
            return identifier == Identifier("w1") ? organization : nullptr;
        });
        center.addObserver(BarrelController::projectsDidChangeNotification, nullptr, nullptr,
            [this](const Notification& notification) {
                // A post without an "index" entry is recorded with -1, which is how a whole-list
                // change shows up in the pairs.
                posts.emplace_back(notification.userInfo.value("type").toInt(),
                    notification.userInfo.value("index", -1).toInt());
            });
    }

    NotificationCenter center;
    BarrelController controller { &center };
    std::vector<std::shared_ptr<Quendle::Project>> projects;
    std::shared_ptr<Quendle::Organization> organization = std::make_shared<Quendle::Organization>();
    std::vector<std::pair<int, int>> posts;
};

TEST_F(BarrelProjectMutationsTest, RemovalTakesOnlyThatObjectAndCleansSectionsAndLinks)
{
    // A distinct object with the same identifier as p2 is not taken, so removal here goes by
    // object rather than identifier, and nothing is posted.
    EXPECT_FALSE(controller.removeProject(makeProject("p2"), true));
    EXPECT_TRUE(posts.empty());

    auto entry = std::make_shared<Quendle::Styleguide::LinkedProject>(Identifier("p2"), "p2", Quendle::Date {}, std::nullopt);
    auto other = std::make_shared<Quendle::Styleguide::LinkedProject>(Identifier("p3"), "p3", Quendle::Date {}, std::nullopt);
    // The styleguide "s" holds link entries for p3 and p2, so the removal below must drop only the
    // p2 entry.
    controller.linkedProjectsByStyleguideIdentifier()[Identifier("s")] = { other, entry };

    // The returned value is p2's former position, 2; the single post below carries the same index
    // with type 2.
    EXPECT_EQ(controller.removeProject(projects[2], true), 2);
    EXPECT_EQ(controller.projectsBySource().at(workspace).size(), 4u);
    EXPECT_EQ(posts, (std::vector<std::pair<int, int>> { { 2, 2 } }));
    // p2 leaves both sections: s1 keeps only "x" and s2 ends up empty.
    EXPECT_EQ(ids((*organization->sections())[0]->projectIdentifiers), std::vector<std::string> { "x" });
    EXPECT_TRUE((*organization->sections())[1]->projectIdentifiers.empty());
    EXPECT_EQ(controller.linkedProjectsByStyleguideIdentifier()[Identifier("s")],
        BarrelController::LinkedProjects { other });
}

TEST_F(BarrelProjectMutationsTest, InsertionClampsItsPositionAndFilesTheProject)
{
    const auto added = makeProject("new");
    // Position 10 in a list of five is clamped to 5, as the posted pair {1, 5} shows. The section
    // identifier matches no section, yet the project is still expected at position 1 of the first
    // section.
    controller.insertProject(added, 10, workspace, Identifier("unknown"), 1);
    EXPECT_EQ(posts, (std::vector<std::pair<int, int>> { { 1, 5 } }));
    EXPECT_EQ(controller.projectsBySource().at(workspace).back(), added);
    EXPECT_EQ(source(*added), workspace);
    EXPECT_EQ(ids((*organization->sections())[0]->projectIdentifiers),
        (std::vector<std::string> { "p2", "new", "x" }));

    // Moved within its section, the position is kept.
    controller.insertProject(makeProject("p2"), -4, workspace, Identifier("s1"), 0, true);
    EXPECT_EQ(posts.back(), std::make_pair(1, 0));
    EXPECT_EQ(ids((*organization->sections())[0]->projectIdentifiers),
        (std::vector<std::string> { "p2", "new", "x" }));
    EXPECT_TRUE((*organization->sections())[1]->projectIdentifiers.empty());

    const auto stray = makeProject("stray");
    // This controller holds no personal list, so the insert changes nothing: no source is set and
    // no notification is posted, leaving the count at two.
    controller.insertProject(stray, 0, BarrelSource::personal());
    EXPECT_FALSE(source(*stray));
    EXPECT_EQ(posts.size(), 2u);
}

TEST_F(BarrelProjectMutationsTest, AnAddedWorkspaceTakesItsProjectsOutOfThePersonalList)
{
    // The personal list shares "p1" and "p3" with the workspace through distinct objects; only
    // "mine" is unique to it.
    controller.setProjectsBySource({ { workspace, projects },
        { BarrelSource::personal(), { makeProject("p1"), makeProject("mine"), makeProject("p3") } } });
    // An identifier the personal list lacks removes nothing and posts nothing.
    controller.removePersonalProjects({ makeProject("nothing") });
    EXPECT_TRUE(posts.empty());
    // Here matching goes by identifier, unlike removeProject: p1 and p3 go, "mine" stays, and a
    // single post without an index (type 0, -1) covers both.
    controller.removePersonalProjects(projects);
    EXPECT_EQ(posts, (std::vector<std::pair<int, int>> { { 0, -1 } }));
    EXPECT_EQ(controller.projectsBySource().at(BarrelSource::personal()).size(), 1u);
}

TEST_F(BarrelProjectMutationsTest, LinkingAWebProjectFollowsTheREMRules)
{
    using Status = Quendle::REMPreferences::Status;
    using Link = Quendle::Project::StyleguideLink;
    // One active link to styleguide "s" serves every case; a case that is not linking passes null
    // instead.
    const auto link = std::make_shared<Link>(Identifier("s"), Link::Status::active, std::nullopt);
    struct Case
    {
        const char* name;
        std::optional<Quendle::Barrel::Kind> kind;
        std::optional<Status> before;
        bool linking;
        std::optional<Status> after;
    };
    // Each row sets the project's kind and starting REM status, links or unlinks, and expects a
    // status afterwards. Only web projects are expected to change.
    const Case cases[] = {
        { "web without preferences becomes linked", Quendle::Barrel::Kind::web, std::nullopt, true, Status::linked },
        { "web disabled becomes linked", Quendle::Barrel::Kind::web, Status::disabled, true, Status::linked },
        { "web enabled stays", Quendle::Barrel::Kind::web, Status::enabled, true, Status::enabled },
        { "web linked unlinks to disabled", Quendle::Barrel::Kind::web, Status::linked, false, Status::disabled },
        { "iOS never changes", Quendle::Barrel::Kind::iOS, std::nullopt, true, std::nullopt },
    };
    int projectPosts = 0;
    center.addObserver(BarrelController::projectDidChangeNotification, nullptr, nullptr,
        [&](const Notification&) { ++projectPosts; });
    for (const auto& entry : cases) {
        // The same project is reused across rows, so each row overwrites kind and preferences
        // before acting.
        const auto& project = projects[0];
        project->kind = entry.kind;
        // Preferences start with status "before" and the values true, true, 20; rows with no
        // status start with no preferences at all.
        project->remPreferences = entry.before
            ? std::make_shared<Quendle::REMPreferences>(entry.before, true, true, 20)
            : nullptr;
        controller.setStyleguideLink(entry.linking ? link : nullptr, *project);
        EXPECT_EQ(project->remPreferences ? project->remPreferences->status() : std::nullopt, entry.after)
            << entry.name;
        if (!entry.linking) {
            // Unlinking is expected to stop the preferences from driving font sizes and to put the
            // size back to 16.
            EXPECT_FALSE(project->remPreferences->shouldUseForFontSizes()) << entry.name;
            EXPECT_EQ(project->remPreferences->fontSize(), 16) << entry.name;
        }
    }
    // One change notification per row, including the iOS row whose preferences stay untouched.
    EXPECT_EQ(projectPosts, 5);

    const auto stray = makeProject("stray");
    // A project in no list of the controller is left unlinked.
    controller.setStyleguideLink(link, *stray);
    EXPECT_FALSE(stray->styleguideLink);
}

TEST_F(BarrelProjectMutationsTest, LinkedProjectEntriesClampAndRemoveByIdentifier)
{
    // Inserting under a styleguide identifier with no list is expected not to create that list.
    controller.insertLinkedProject(std::make_shared<Quendle::Styleguide::LinkedProject>(), 0, Identifier("none"));
    EXPECT_FALSE(controller.linkedProjectsByStyleguideIdentifier().contains(Identifier("none")));

    auto& list = controller.linkedProjectsByStyleguideIdentifier()[Identifier("s")];
    for (const char* name : { "a", "b", "c" })
        list.push_back(std::make_shared<Quendle::Styleguide::LinkedProject>(Identifier(name), name, Quendle::Date {}, std::nullopt));
    const auto late = std::make_shared<Quendle::Styleguide::LinkedProject>(Identifier("d"), "d", Quendle::Date {}, std::nullopt);
    // Position 9 in a list of three is clamped, so "d" lands at the end.
    controller.insertLinkedProject(late, 9, Identifier("s"));
    EXPECT_EQ(controller.linkedProjectsByStyleguideIdentifier()[Identifier("s")].back(), late);
    const auto sameIdentifier = std::make_shared<Quendle::Styleguide::LinkedProject>(Identifier("b"), "b", Quendle::Date {}, std::nullopt);
    // A distinct entry with identifier "b" removes the held one and returns its index, 1. A second
    // attempt finds nothing and returns a falsy result.
    EXPECT_EQ(controller.removeLinkedProject(sameIdentifier, Identifier("s")), 1);
    EXPECT_FALSE(controller.removeLinkedProject(sameIdentifier, Identifier("s")));
}

} // namespace
