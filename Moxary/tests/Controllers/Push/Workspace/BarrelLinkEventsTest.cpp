/*
 * Checks pushed events that change links between barrels: project-to-styleguide links, workflow
 * statuses, Jira workspace addresses and connected components. SetUp registers the personal
 * projects and styleguides from barrels.json, gives s2 and s4 linked-project lists, and lists p1
 * under s2. The tests then read the fixture's own project objects and expect the pushes to have
 * changed them. workspaceModel supplies a project with connected components for the last test.
 */
#include "WorkspacePushTesting.h"

#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/WorkflowStatus.h>

namespace Moxary::Testing::WorkspacePush {
namespace {

using Quendle::Identifier;
using Strings = std::vector<std::string>;

class BarrelLinkEventsTest : public PushFixture
{
protected:
    void SetUp() override
    {
        PushFixture::SetUp();
        barrels.setProjectsBySource({ { BarrelSource::personal(), projects } });
        barrels.setStyleguidesBySource({ { BarrelSource::personal(), styleguides } });
        // Both styleguides get a list, starting empty, so a relink can be checked on each side.
        for (const char* styleguide : { "s2", "s4" })
            barrels.linkedProjectsByStyleguideIdentifier()[Identifier(styleguide)] = {};
        barrels.linkedProjectsByStyleguideIdentifier()[Identifier("s2")].push_back(
            std::make_shared<Quendle::Styleguide::LinkedProject>(
                Identifier("p1"), "Alpha", Quendle::Date {}, std::nullopt));
    }

    Strings linked(const char* styleguide)
    {
        return identifiersOf(
            barrels.linkedProjectsByStyleguideIdentifier()[Identifier(styleguide)]);
    }

    // model must be declared before projects and styleguides, because their initializers read it
    // and members are initialized in declaration order.
    ModelFixture model { "barrels.json" };
    BarrelController::ProjectList projects
        = model.get<BarrelController::ProjectList>("personalProjects");
    BarrelController::StyleguideList styleguides
        = model.get<BarrelController::StyleguideList>("styleguides");
    ModelFixture workspaceModel { "workspace.json" };
};

TEST_F(BarrelLinkEventsTest, RelinkingMovesTheProjectBetweenLinkedListsOnce)
{
    const std::string relink
        = R"({"params":{"pid":"p1"},"body":{"styleguideLink":{"styleguide":{"_id":"s4","ancestors":[]},"status":"active"}}})";
    push("UpdateProjectStyleguideLink", relink);
    // Pushing the same relink twice must leave p1 listed once under s4.
    push("UpdateProjectStyleguideLink", relink);
    EXPECT_EQ(projects.front()->styleguideLink->styleguideIdentifier, Identifier("s4"));
    EXPECT_EQ(linked("s2"), Strings());
    EXPECT_EQ(linked("s4"), (Strings { "p1" }));

    // A link event for a styleguide, or an unlink without the link, changes nothing.
    push("UpdateProjectStyleguideLink",
        R"({"params":{"stid":"s1"},"body":{"styleguideLink":{"styleguide":{"_id":"s4"}}}})");
    // An unlink whose body carries no link must keep the project's link.
    push("RemoveProjectStyleguideLink", R"({"params":{"pid":"p1"},"body":{}})");
    EXPECT_TRUE(projects.front()->styleguideLink);
    push("RemoveProjectStyleguideLink",
        R"({"params":{"pid":"p1"},"body":{"styleguideLink":{"styleguide":{"_id":"s4"}}}})");
    EXPECT_FALSE(projects.front()->styleguideLink);
    EXPECT_EQ(linked("s4"), Strings());
}

TEST_F(BarrelLinkEventsTest, WorkflowStatusesAreReplacedAndClearedOnTheNamedBarrel)
{
    // A styleguide-named event carrying a pid sets the status on project p2.
    push("UpdateStyleguideWorkflowStatus",
        R"({"params":{"pid":"p2"},"body":{"_id":"ws1","name":"Doing","color":{"r":1,"g":1,"b":1,"a":1}}})");
    const auto first = projects[1]->workflowStatus;
    ASSERT_TRUE(first);
    push("UpdateProjectWorkflowStatus",
        R"({"params":{"pid":"p2"},"body":{"_id":"ws1","name":"Doing","color":{"r":1,"g":1,"b":1,"a":1}}})");
    // An identical status pushed again is a new object, not the old one updated in place.
    EXPECT_NE(projects[1]->workflowStatus, first);
    // With no color in the body, the status is still replaced and keeps its name.
    push("UpdateProjectWorkflowStatus",
        R"({"params":{"pid":"p2"},"body":{"_id":"ws1","name":"Doing"}})");
    EXPECT_EQ(projects[1]->workflowStatus->name, "Doing");
    // The wsid does not have to match: a status id of other still clears p2's status.
    push("DeleteProjectWorkflowStatus", R"({"params":{"pid":"p2","wsid":"other"},"body":{}})");
    EXPECT_FALSE(projects[1]->workflowStatus);
}

TEST_F(BarrelLinkEventsTest, JiraAddressesChangeOnlyOnAnExistingWorkspace)
{
    projects[1]->jiraIntegrationWorkspace
        = std::make_shared<Quendle::JiraWorkspace>(true, "https://old.example.com", "Old");
    // p1 has no Jira workspace, so an address change must not create one.
    push("UpdateJiraDeploymentUrl",
        R"({"params":{"pid":"p1"},"body":{"newDeploymentUrl":"https://new.example.com"}})");
    EXPECT_FALSE(projects[0]->jiraIntegrationWorkspace);
    auto sink = RecordingLogSink::install();
    // An address that does not parse is logged once and leaves the workspace unchanged.
    push("UpdateJiraDeploymentUrl",
        R"({"params":{"pid":"p2"},"body":{"newDeploymentUrl":"http://a b:x"}})");
    EXPECT_EQ(sink->texts().size(), 1);
    push("UpdateJiraDeploymentUrl",
        R"({"params":{"pid":"p2"},"body":{"newDeploymentUrl":"https://new.example.com"}})");
    const auto& workspace = *projects[1]->jiraIntegrationWorkspace;
    EXPECT_EQ(workspace.url, "https://new.example.com");
    // The new address clears the name while hasToken survives the change.
    EXPECT_FALSE(workspace.name);
    EXPECT_TRUE(workspace.hasToken);
}

TEST_F(BarrelLinkEventsTest, ConnectedComponentsLeaveByIdentifierOrAllAtOnce)
{
    // The first project from workspace.json, wp1, arrives with three connected components: cc1,
    // cc2 and one more.
    const auto project = workspaceModel.get<BarrelController::ProjectList>("projects").front();
    barrels.setProjectsBySource({ { BarrelSource::personal(), { project } } });
    auto recorder
        = record({ BarrelNotification::didChange, BarrelNotification::metadataDidChange });
    // A styleguide-named event with a pid removes cc2 from the project, while the unknown cid zz
    // that follows removes nothing.
    push("DeleteStyleguideConnectedComponentItem",
        R"({"params":{"pid":"wp1"},"body":{"cid":"cc2"}})");
    push("DeleteProjectConnectedComponentItem", R"({"params":{"pid":"wp1"},"body":{"cid":"zz"}})");
    ASSERT_EQ(project->connectedComponents()->size(), 2u);
    EXPECT_EQ(project->connectedComponents()->front()->identifier(), Identifier("cc1"));
    // Removing them all leaves no component list at all rather than an empty one.
    push("DeleteProjectConnectedComponents", R"({"params":{"pid":"wp1"},"body":{}})");
    EXPECT_FALSE(project->connectedComponents());
    EXPECT_EQ(recorder.changes(),
        (Strings { "BarrelDidChangeNotification connectedComponents",
            "BarrelMetadataDidChangeNotification",
            "BarrelDidChangeNotification connectedComponents" }));
}

} // namespace
} // namespace Moxary::Testing::WorkspacePush
