/*
 * Checks how pushed events create, delete, archive, reparent, rename and pin projects and
 * styleguides held by the barrel controller. SetUp reads barrels.json into one workspace w1 with
 * its sections, personal and workspace project lists, and personal styleguides, then hands them to
 * the controllers. The helpers turn lists, sections and lookups into identifier strings so each
 * test can compare them with expected orders. loaded finds a barrel by identifier across every
 * list and yields nullptr when it is absent.
 */
#include "WorkspacePushTesting.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <algorithm>

namespace Moxary::Testing::WorkspacePush {
namespace {

using Quendle::Identifier;
using ProjectList = BarrelController::ProjectList;

// These are the keys of the per-source lists; only these two project sources are loaded.
const auto personal = BarrelSource::personal();
const auto workspace = BarrelSource::organization(Identifier("w1"));

// users defaults to an empty member array.
std::string projectJSON(const std::string& identifier, const std::string& users = "[]")
{
    return R"({"_id":")" + identifier
        + R"(","name":"New","created":"2024-03-01T00:00:00.000Z","users":)" + users + "}";
}

// This works for any range of pointers whose targets carry an identifier with a rawValue.
std::vector<std::string> identifiers(const auto& list)
{
    std::vector<std::string> result;
    for (const auto& item : list)
        result.push_back(item->identifier.rawValue);
    return result;
}

class BarrelEventsTest : public PushFixture
{
protected:
    void SetUp() override
    {
        PushFixture::SetUp();
        // The organization is registered so that section events naming w1 can find its sections.
        organization = model.get<std::shared_ptr<Quendle::Organization>>("workspace");
        organizations.setOrganizations(OrganizationController::Organizations { organization });
        barrels.setProjectsBySource({ { personal, model.get<ProjectList>("personalProjects") },
            { workspace, model.get<ProjectList>("workspaceProjects") } });
        barrels.setStyleguidesBySource(
            { { personal, model.get<BarrelController::StyleguideList>("styleguides") } });
    }

    std::vector<std::string> projects(const BarrelSource& source)
    {
        return identifiers(barrels.projectsBySource()[source]);
    }
    std::vector<std::string> styleguides()
    {
        return identifiers(barrels.styleguidesBySource()[personal]);
    }
    // The index is a position among the organization's sections; for example, index 1 is sec2,
    // which starts as wp2 x1 x2.
    std::vector<std::string> section(std::size_t index)
    {
        return identifiersOf(organization->sections()->at(index)->projectIdentifiers);
    }
    static std::vector<std::string> identifiersOf(const std::vector<Identifier>& list)
    {
        std::vector<std::string> result;
        for (const auto& identifier : list)
            result.push_back(identifier.rawValue);
        return result;
    }
    std::shared_ptr<Quendle::Barrel> loaded(const std::string& identifier)
    {
        const auto found = barrels.barrel(Identifier(identifier));
        // nullptr lets tests assert absence with EXPECT_FALSE.
        return found ? found->barrel : nullptr;
    }

    // Members are initialized in declaration order, and this fixture is read by SetUp, which runs
    // after construction.
    ModelFixture model { "barrels.json" };
    std::shared_ptr<Quendle::Organization> organization;
};

TEST_F(BarrelEventsTest, CreatedProjectsJoinTheirLoadedListOnceAndTheirSectionWithinBounds)
{
    auto recorder = record({ BarrelController::projectsDidChangeNotification });
    // push reports whether the event name was handled; a recognized name gives true.
    ASSERT_TRUE(push("CreateProject", R"({"body":)" + projectJSON("n1") + "}"));
    EXPECT_EQ(projects(personal), (std::vector<std::string> { "p1", "p2", "n1" }));
    // The same announcement again replaces the entry instead of listing the project twice.
    push("CopyProject", R"({"body":)" + projectJSON("n1") + "}");
    EXPECT_EQ(projects(personal), (std::vector<std::string> { "p1", "p2", "n1" }));
    // Both the create and the repeated copy must each leave one entry, and the two entries differ.
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { "BarrelControllerProjectsDidChangeNotification 1 @2",
            "BarrelControllerProjectsDidChangeNotification 3 @2" }));
    // The lookup must return the very object that sits at the end of the personal list.
    EXPECT_EQ(loaded("n1"), barrels.projectsBySource()[personal].back());

    // Section positions out of range are clamped to the section.
    push("CreateProject",
        R"({"params":{"oid":"w1","oseid":"sec2","index":-4},"body":)" + projectJSON("n2") + "}");
    push("FinalizeOnboardingProject",
        R"({"params":{"oid":"w1","oseid":"sec2","index":99},"body":)" + projectJSON("n3") + "}");
    push("CreateProject",
        R"({"params":{"oid":"w1","oseid":"sec2"},"body":)" + projectJSON("n4") + "}");
    EXPECT_EQ(projects(workspace), (std::vector<std::string> { "wp1", "wp2", "n2", "n3", "n4" }));
    EXPECT_EQ(section(1), (std::vector<std::string> { "n2", "wp2", "x1", "x2", "n3", "n4" }));

    // A workspace whose projects were never fetched takes nothing.
    push("CreateProject", R"({"params":{"oid":"w9"},"body":)" + projectJSON("n5") + "}");
    EXPECT_FALSE(loaded("n5"));
}

TEST_F(BarrelEventsTest, StyleguideCopiesGoWhereTheirIndexSaysWithinTheList)
{
    const std::string body
        = R"(,"body":{"_id":"c1","name":"Copy","created":"2024-03-01T00:00:00.000Z","users":[]}})";
    // Index -2 clamps to the front of the personal styleguides.
    push("CopyStyleguide", R"({"params":{"index":-2})" + body);
    EXPECT_EQ(styleguides().front(), "c1");
    // std::string(body) makes a copy, so replace edits that copy and body keeps c1 for later
    // pushes.
    push("CreateStyleguide",
        R"({"params":{"index":99})" + std::string(body).replace(body.find("c1"), 2, "c2"));
    EXPECT_EQ(styleguides().back(), "c2");
    // Only the personal source has a styleguide list here, so a copy for w1 has nowhere to go.
    push("CreateStyleguide",
        R"({"params":{"oid":"w1","index":0})"
            + std::string(body).replace(body.find("c1"), 2, "c3"));
    EXPECT_FALSE(loaded("c3"));
}

TEST_F(BarrelEventsTest, DeletionsTakeOnlyBarrelsOfTheirOwnKind)
{
    // The parameter key must match the event's kind: stid on a project delete and pid on a
    // styleguide delete both leave the barrels loaded.
    push("DeleteProject", R"({"params":{"stid":"s4"},"body":{}})");
    push("DeleteStyleguide", R"({"params":{"pid":"p2"},"body":{}})");
    EXPECT_TRUE(loaded("s4"));
    EXPECT_TRUE(loaded("p2"));
    push("DeleteProject", R"({"params":{"pid":"p2"},"body":{}})");
    push("DeleteStyleguide", R"({"params":{"stid":"s4"},"body":{}})");
    EXPECT_FALSE(loaded("p2"));
    EXPECT_FALSE(loaded("s4"));
}

TEST_F(BarrelEventsTest, ArchivingAStyleguideTakesItsDescendantsAndTheirLinksAlong)
{
    auto recorder = record({ BarrelController::styleguidesDidChangeNotification });
    // s2 and s3 count as descendants of s1 in the fixture, while s4 is unrelated and keeps an
    // empty status.
    push("ArchiveStyleguide", R"({"params":{"stid":"s1"},"body":{}})");
    for (const char* identifier : { "s1", "s2", "s3" })
        EXPECT_EQ(loaded(identifier)->status, Quendle::Barrel::Status::archived) << identifier;
    EXPECT_FALSE(loaded("s4")->status);
    const auto p1 = std::dynamic_pointer_cast<Quendle::Project>(loaded("p1"));
    // p1 links to an archived styleguide, so its link is marked archived too.
    EXPECT_EQ(p1->styleguideLink->status, Quendle::Project::StyleguideLink::Status::archived);
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { "BarrelControllerStyleguidesDidChangeNotification 0" }));

    // The project identifier is unknown, so this push must not disturb what follows.
    push("ActivateProject", R"({"params":{"pid":"nowhere"},"body":{}})");
    push("ActivateStyleguide", R"({"params":{"stid":"s2"},"body":{}})");
    const auto s2 = std::dynamic_pointer_cast<Quendle::Styleguide>(loaded("s2"));
    EXPECT_EQ(s2->status, Quendle::Barrel::Status::active);
    // Activation detaches a styleguide from its parent.
    EXPECT_FALSE(s2->parentIdentifier);
}

TEST_F(BarrelEventsTest, PropertyEventsSetOnlyWhatTheyCarryOnTheBarrelTheParametersName)
{
    auto recorder = record({ QStringLiteral("BarrelDidChangeNotification"),
        BarrelController::projectDidChangeNotification });
    // A body without name must post nothing.
    push("UpdateProjectName", R"({"params":{"pid":"p1"},"body":{"description":"d"}})");
    EXPECT_TRUE(recorder.changes().empty());
    push("UpdateProjectName", R"({"params":{"pid":"p1"},"body":{"name":"Alpha"}})");
    // The stid parameter sends a project-named event to styleguide s4, so the parameter key picks
    // the barrel.
    push("UpdateProjectName", R"({"params":{"stid":"s4"},"body":{"name":"Renamed"}})");
    push("UpdateProjectAccessibility", R"({"params":{"stid":"s4"},"body":{"public":true}})");
    push("UpdateProjectAccessibility", R"({"params":{"pid":"p2"},"body":{"public":false}})");
    push("UpdateStyleguideDensityScale", R"({"params":{"stid":"s4"},"body":{"densityScale":2}})");
    push("UpdateStyleguideThumbnail",
        R"({"params":{"stid":"s4"},"body":{"thumbnail":"https://example.com/t.png"}})");
    EXPECT_EQ(loaded("s4")->name, "Renamed");
    EXPECT_EQ(loaded("s4")->densityScale, 2.0);
    EXPECT_EQ(loaded("s4")->thumbnailURL, "https://example.com/t.png");
    EXPECT_EQ(std::dynamic_pointer_cast<Quendle::Project>(loaded("p2"))->isPublic, false);
    // Five entries are expected, in push order. The accessibility push on styleguide s4 adds none,
    // and the property name is carried in each entry.
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { "BarrelDidChangeNotification name",
            "BarrelDidChangeNotification name", "ProjectDidChangeNotification isPublic",
            "BarrelDidChangeNotification densityScale",
            "BarrelDidChangeNotification thumbnailURL" }));
}

TEST_F(BarrelEventsTest, PinningIntoAFullListDropsTheOldestItem)
{
    std::vector<BarrelController::FocusBarrelItem> items;
    auto styleguideLists = barrels.styleguidesBySource();
    auto projectLists = barrels.projectsBySource();
    // The four personal styleguides s1 to s4 come first, then the workspace projects wp1 and wp2,
    // which fills the list with six items.
    for (const auto& barrel : styleguideLists[personal])
        items.push_back({ barrel, BarrelIdentifier::Kind::styleguide });
    for (const auto& barrel : projectLists[workspace])
        items.push_back({ barrel, BarrelIdentifier::Kind::project });
    ASSERT_EQ(items.size(), 6u);
    barrels.setFocusBarrelItemsBySource({ { workspace, items } });
    auto recorder = record({ BarrelController::focusBarrelsDidChangeNotification });
    // Without oid the pin names no workspace, and the single recorded change comes from the next
    // push.
    push("AddProjectToOrganizationMemberFocus", R"({"params":{"pid":"p1"},"body":{}})");
    push("AddProjectToOrganizationMemberFocus", R"({"params":{"pid":"p1","oid":"w1"},"body":{}})");
    const auto list = barrels.focusBarrelItemsBySource()[workspace];
    // The list stays at six: the front item s1 is dropped and p1 is appended.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.front().barrel->identifier.rawValue, "s2");
    EXPECT_EQ(list.back().barrel->identifier.rawValue, "p1");
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { "BarrelControllerFocusBarrelsDidChangeNotification 1 @5" }));
}

TEST_F(BarrelEventsTest, ANewParentPutsItsAncestorsBeforeTheStyleguideInItsDescendants)
{
    push("UpdateStyleguideParent",
        R"({"params":{"stid":"s2"},"body":{"parent":"y","ancestors":["x","y"]}})");
    const auto s3 = std::dynamic_pointer_cast<Quendle::Styleguide>(loaded("s3"));
    EXPECT_EQ(
        identifiersOf(s3->ancestorIdentifiers), (std::vector<std::string> { "x", "y", "s2" }));
    // A project key cannot remove a styleguide's parent, so s2 keeps y.
    push("RemoveStyleguideParent", R"({"params":{"pid":"p1"},"body":{}})");
    EXPECT_EQ(std::dynamic_pointer_cast<Quendle::Styleguide>(loaded("s2"))->parentIdentifier,
        Identifier("y"));
}

TEST_F(BarrelEventsTest, MalformedEventsAreLoggedOnceAndChangeNothing)
{
    // The name holds 100000 nested arrays, which the parser must reject with a single log line
    // instead of descending through them.
    const std::string deep = R"({"params":{"pid":"p1"},"body":{"name":)" + std::string(100000, '[')
        + std::string(100000, ']') + "}}";
    // The cases cover deep nesting, a body that is not an object, a non-string name, an array pid,
    // a missing body, bytes that are not JSON, and truncated input.
    const std::string cases[] = {
        deep,
        R"({"params":{"pid":"p1"},"body":"Renamed"})",
        R"({"params":{"pid":"p1"},"body":{"name":7}})",
        R"({"params":{"pid":["p1"]},"body":{"name":"Renamed"}})",
        R"({"params":{"pid":"p1"}})",
        "\xff\xfe",
        R"({"params":{"pid":"p1"},"body":)",
    };
    for (const auto& data : cases) {
        // A fresh sink per case makes the count of one log line apply to each case separately.
        auto sink = RecordingLogSink::install();
        push("UpdateProjectName", data);
        // substr keeps failure output short for the 200000-character case.
        EXPECT_EQ(sink->texts().size(), 1) << data.substr(0, 60);
        EXPECT_EQ(loaded("p1")->name, "Alpha") << data.substr(0, 60);
    }
    // Event names are matched case-sensitively, so a lowercase first letter is not handled.
    EXPECT_FALSE(push("updateProjectName", R"({"params":{"pid":"p1"},"body":{"name":"x"}})"));
}

} // namespace
} // namespace Moxary::Testing::WorkspacePush
