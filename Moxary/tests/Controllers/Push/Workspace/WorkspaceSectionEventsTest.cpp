/*
 * Pushes workspace-section and section-link events through the dispatcher against workspace.json.
 * It holds the workspace w1, whose order of section identifiers includes a section ("hidden") that
 * is not loaded, plus a second organization. SetUp lists both organizations and gives w1 its
 * projects. The helpers read the order, the loaded sections and a loaded section's projects. Tests
 * check that reorders and project moves land at a clamped index, that deletions hand projects to
 * the first section, and that updates and link edits post once per changed field.
 */
#include "WorkspacePushTesting.h"

#include <Moxary/Controllers/Organizations/Organization+SectionActions.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>

namespace Moxary::Testing::WorkspacePush {
namespace {

using Quendle::Identifier;
using Strings = std::vector<std::string>;

class WorkspaceSectionEventsTest : public PushFixture
{
protected:
    void SetUp() override
    {
        PushFixture::SetUp();
        // Lists both organizations, with the other one first.
        organizations.setOrganizations(OrganizationController::Organizations { other, workspace });
        barrels.setProjectsBySource({ { BarrelSource::organization(Identifier("w1")),
            model.get<BarrelController::ProjectList>("projects") } });
    }

    // The full order, including sections not loaded here such as "hidden".
    Strings order() const { return texts(*workspace->sectionIdentifiers); }
    Strings loadedSections() const { return identifiersOf(*workspace->sections()); }
    Strings projectsOf(std::size_t index) const
    {
        return texts(workspace->sections()->at(index)->projectIdentifiers);
    }
    // The loaded section at index 1, sec2 in the starting model.
    const WorkspaceSection& second() const { return *workspace->sections()->at(1); }

    ModelFixture model { "workspace.json" };
    std::shared_ptr<Quendle::Organization> workspace
        = model.get<std::shared_ptr<Quendle::Organization>>("workspace");
    std::shared_ptr<Quendle::Organization> other
        = model.get<std::shared_ptr<Quendle::Organization>>("other");
};

TEST_F(WorkspaceSectionEventsTest, OrderFollowsTheWorkspaceAndStaysWithinIt)
{
    auto recorder = record({ OrganizationController::sectionsDidChangeNotification });
    // Unknown and repeated identifiers are passed over; the workspace's order decides.
    push("UpdateOrganizationSectionsOrder",
        R"({"params":{"oid":"w1"},"body":{"index":99,"sections":["sec3","nope","sec1","sec3"]}})");
    EXPECT_EQ(order(), (Strings { "hidden", "sec2", "sec1", "sec3" }));
    EXPECT_EQ(loadedSections(), (Strings { "sec2", "sec1", "sec3" }));
    // A negative index clamps to 0, moving sec3 to the front.
    push("UpdateOrganizationSectionsOrder",
        R"({"params":{"oid":"w1"},"body":{"index":-5,"sections":["sec3"]}})");
    EXPECT_EQ(order(), (Strings { "sec3", "hidden", "sec2", "sec1" }));
    EXPECT_EQ(loadedSections(), (Strings { "sec3", "sec2", "sec1" }));
    // An event naming only unknown sections changes nothing and posts nothing, so the recorder
    // holds just the two earlier moves.
    push("UpdateOrganizationSectionsOrder",
        R"({"params":{"oid":"w1"},"body":{"index":0,"sections":["nope"]}})");
    EXPECT_EQ(recorder.changes(),
        (Strings { "SectionsDidChangeNotification 0", "SectionsDidChangeNotification 1 @0" }));
}

TEST_F(WorkspaceSectionEventsTest, ProjectsMoveIntoASectionAtAPlaceWithinIt)
{
    struct Case
    {
        const char* body;
        Strings second;
    };
    // Starting from sec2's wp2,wp3, index -3 clamps to the front and index 1 inserts between. Both
    // 99 and a missing index append at the end, and a project already in sec2 (wp2 in the last
    // case) is moved rather than duplicated.
    const Case cases[] = {
        { R"({"index":-3,"projects":["wp4"]})", { "wp4", "wp2", "wp3" } },
        { R"({"index":1,"projects":["wp4","wp1"]})", { "wp2", "wp4", "wp1", "wp3" } },
        { R"({"index":99,"projects":["wp4"]})", { "wp2", "wp3", "wp4" } },
        { R"({"projects":["wp2","wp4"]})", { "wp3", "wp2", "wp4" } },
    };
    auto recorder = record({ organizationSectionDidChangeNotification });
    for (const auto& testCase : cases) {
        recorder.posted.clear();
        // A fresh workspace is decoded for each case, so the cases do not build on each other.
        workspace = model.get<std::shared_ptr<Quendle::Organization>>("workspace");
        organizations.setOrganizations(OrganizationController::Organizations { other, workspace });
        push("UpdateOrganizationSectionProjects",
            std::string(R"({"params":{"oid":"w1","oseid":"sec2"},"body":)") + testCase.body + "}");
        EXPECT_EQ(projectsOf(1), testCase.second) << testCase.body;
        EXPECT_EQ(projectsOf(2), Strings()) << testCase.body;
        // Only the section that took the projects announces the change.
        ASSERT_EQ(recorder.posted.size(), 1u) << testCase.body;
        EXPECT_EQ(recorder.posted.front().object, &second());
    }
}

TEST_F(WorkspaceSectionEventsTest, DeletedSectionsHandTheirProjectsToTheFirst)
{
    auto recorder = record({ OrganizationController::sectionsDidChangeNotification });
    // sec2's wp2 and wp3 are appended to the first loaded section, after sec1's wp1.
    push("DeleteOrganizationSection", R"({"params":{"oid":"w1","oseid":"sec2"},"body":{}})");
    EXPECT_EQ(order(), (Strings { "sec1", "hidden", "sec3" }));
    EXPECT_EQ(projectsOf(0), (Strings { "wp1", "wp2", "wp3" }));
    // A section not loaded here only leaves the order.
    push("DeleteOrganizationSection", R"({"params":{"oid":"w1","oseid":"hidden"},"body":{}})");
    // An event without a section identifier removes nothing.
    push("DeleteOrganizationSection", R"({"params":{"oid":"w1"},"body":{}})");
    EXPECT_EQ(order(), (Strings { "sec1", "sec3" }));
    // Only the deletion of the loaded sec2 posts; the "hidden" and empty deletions do not.
    EXPECT_EQ(recorder.changes(), (Strings { "SectionsDidChangeNotification 2 @2" }));
}

TEST_F(WorkspaceSectionEventsTest, SectionUpdatesChangeOnlyWhatDiffersInTheNamedWorkspace)
{
    auto recorder = record({ organizationSectionDidChangeNotification });
    push("UpdateOrganizationSection",
        R"({"params":{"oid":"w1","oseid":"sec2"},"body":{"name":"Second","projects":[]}})");
    push("UpdateOrganizationSection",
        R"({"params":{"oid":"w2","oseid":"sec2"},"body":{"name":"Elsewhere"}})");
    // Neither the first update nor the one for w2 posts anything. The empty projects list is not
    // applied either, since sec2 still holds wp2 and wp3 below.
    EXPECT_TRUE(recorder.posted.empty());
    push("UpdateOrganizationSection",
        R"({"params":{"oid":"w1","oseid":"sec2"},"body":{"name":"2nd","description":"Deux"}})");
    EXPECT_EQ(second().name, "2nd");
    EXPECT_EQ(second().description, "Deux");
    EXPECT_EQ(projectsOf(1), (Strings { "wp2", "wp3" }));
    ASSERT_EQ(recorder.changes(),
        (Strings { "OrganizationSectionDidChangeNotification name",
            "OrganizationSectionDidChangeNotification description" }));
    // The notification is marked as coming from a push.
    EXPECT_EQ(ModelChangeNotification::changeSource(recorder.posted.front()), ChangeSource::push);
}

TEST_F(WorkspaceSectionEventsTest, LinksAreListedOnceAndEditedFieldByField)
{
    const std::string params = R"({"params":{"oid":"w1","oseid":"sec2"},"body":)";
    push("CreateOrganizationSectionLink",
        params + R"({"_id":"l3","title":"Specs","url":"https://specs.example.com/"}})");
    push("CreateOrganizationSectionLink",
        params + R"({"_id":"l1","title":"Handbook","url":"https://guide.example.com/"}})");
    // Creating l1 again does not add a second l1, so three links remain, ordered l1, l2, l3.
    EXPECT_EQ(identifiersOf(second().links), (Strings { "l1", "l2", "l3" }));
    EXPECT_EQ(second().links.front()->name, "Handbook");

    auto recorder = record({ organizationSectionLinkDidChangeNotification });
    push("UpdateOrganizationSectionLink",
        R"({"params":{"oid":"w1","oseid":"sec2","oselid":"l2"},"body":{"title":"Brief"}})");
    push("UpdateOrganizationSectionLink",
        R"({"params":{"oid":"w1","oseid":"sec2"},"body":{"title":"Lost"}})");
    push("UpdateOrganizationSectionLink",
        R"({"params":{"oid":"w1","oseid":"sec2","oselid":"l2"},"body":{"url":"https://b.example.com/"}})");
    EXPECT_EQ(second().links[1]->url, "https://b.example.com/");
    // Only the url change posts. Neither the title update for l2 nor the update that names no link
    // produces a notification.
    EXPECT_EQ(recorder.changes(), (Strings { "OrganizationSectionLinkDidChangeNotification url" }));

    // An unknown link identifier deletes nothing; l1 is removed by the next event.
    push("DeleteOrganizationSectionLink",
        R"({"params":{"oid":"w1","oseid":"sec2","oselid":"zz"},"body":{}})");
    push("DeleteOrganizationSectionLink",
        R"({"params":{"oid":"w1","oseid":"sec2","oselid":"l1"},"body":{}})");
    EXPECT_EQ(identifiersOf(second().links), (Strings { "l2", "l3" }));
}

TEST_F(WorkspaceSectionEventsTest, ACreatedSectionThatIsLoadedAlreadyStaysAsItIs)
{
    auto recorder = record({ OrganizationController::sectionsDidChangeNotification });
    // sec3 is already loaded, so despite index 0 the order stays as it was and nothing is posted.
    push("CreateOrganizationSection", R"({"params":{"oid":"w1"},"body":{"_id":"sec3","index":0}})");
    EXPECT_EQ(order(), (Strings { "sec1", "hidden", "sec2", "sec3" }));
    EXPECT_TRUE(recorder.posted.empty());
}

} // namespace
} // namespace Moxary::Testing::WorkspacePush
