/*
 * Tests how workspace push events change the signed-in user's organizations and the projects filed
 * under them. The fixture loads two organizations and a project list from a JSON model and hands
 * them to the organization and barrel controllers before each test. Each test then calls push with
 * an event name and a JSON payload, and checks the model objects, the notification recorder or the
 * recording log sink. Name, status, role and logo edits, workflow status edits, member removal and
 * member tag updates are covered.
 */
#include "WorkspacePushTesting.h"

#include <Moxary/Controllers/Organizations/Organization+WorkflowStatusActions.h>
#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Quendle/Color.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/WorkflowStatus.h>

namespace Moxary::Testing::WorkspacePush {
namespace {

using Quendle::Identifier;
using Strings = std::vector<std::string>;

class WorkspaceSettingsEventsTest : public PushFixture
{
protected:
    void SetUp() override
    {
        PushFixture::SetUp();
        // Both organizations are known to the controller, with other first; the removal test
        // relies on this, because other is the one ("w2") left behind.
        organizations.setOrganizations(OrganizationController::Organizations { other, workspace });
        // The projects are filed under organization "w1", so workflow status edits on the
        // workspace can reach the projects' copies of a status.
        barrels.setProjectsBySource({ { BarrelSource::organization(Identifier("w1")), projects } });
    }

    ModelFixture model { "workspace.json" };
    std::shared_ptr<Quendle::Organization> workspace
        = model.get<std::shared_ptr<Quendle::Organization>>("workspace");
    std::shared_ptr<Quendle::Organization> other
        = model.get<std::shared_ptr<Quendle::Organization>>("other");
    BarrelController::ProjectList projects = model.get<BarrelController::ProjectList>("projects");
};

// Each setting is applied only when the body carries its own field and the organization is known,
// and each applied change posts one notification naming the changed key.
TEST_F(WorkspaceSettingsEventsTest, SettingsChangeOnlyWhenTheBodyCarriesThem)
{
    auto recorder = record({ OrganizationController::organizationDidChangeNotification });
    // The field does not match the event: a name event carrying only a logo, and a logo event
    // carrying only a name, change nothing.
    push("UpdateOrganizationName",
        R"({"params":{"oid":"w1"},"body":{"logo":"https://l.example.com/a.png"}})");
    push("UpdateOrganizationLogo", R"({"params":{"oid":"w1"},"body":{"name":"Ignored"}})");
    push("UpdateOrganizationStatus", R"({"params":{"oid":"w1"},"body":{"status":"active"}})");
    push("UpdateOrganizationMinRoleForMemberManagement",
        R"({"params":{"oid":"w1"},"body":{"minRoleForMemberManagement":"emperor"}})");
    // "w3" is not one of the fixture's organizations, so the event finds nothing to rename.
    push("UpdateOrganizationName", R"({"params":{"oid":"w3"},"body":{"name":"Nobody"}})");
    // None of the five pushes above posts a change notification.
    EXPECT_TRUE(recorder.posted.empty());

    // Each of these four pushes carries a new value, so the recorder gets one line per push, in
    // push order; the logo event reports the key logoURL.
    push("UpdateOrganizationName", R"({"params":{"oid":"w1"},"body":{"name":"Studio"}})");
    push("UpdateOrganizationStatus", R"({"params":{"oid":"w1"},"body":{"status":"frozen"}})");
    push("UpdateOrganizationMinRoleForMemberManagement",
        R"({"params":{"oid":"w1"},"body":{"minRoleForMemberManagement":"king"}})");
    push("UpdateOrganizationLogo",
        R"({"params":{"oid":"w1"},"body":{"logo":"https://l.example.com/a.png"}})");
    EXPECT_EQ(workspace->status, Quendle::Organization::Status::frozen);
    EXPECT_EQ(workspace->minRoleForMemberManagement, Quendle::BarrelMember::Role::king);
    EXPECT_EQ(workspace->logoURL, "https://l.example.com/a.png");
    EXPECT_EQ(recorder.changes(),
        (Strings { "OrganizationDidChangeNotification name",
            "OrganizationDidChangeNotification status",
            "OrganizationDidChangeNotification minRoleForMemberManagement",
            "OrganizationDidChangeNotification logoURL" }));

    // A state the workspace does not know fails the whole event.
    auto sink = RecordingLogSink::install();
    // The body also carries a name, but the test below shows that the unknown status leaves the
    // status unchanged; the event is reported with a log line.
    push("UpdateOrganizationStatus",
        R"({"params":{"oid":"w1"},"body":{"status":"melted","name":"x"}})");
    // One failed event gives exactly one log line.
    EXPECT_EQ(sink->texts().size(), 1);
    EXPECT_EQ(workspace->status, Quendle::Organization::Status::frozen);
}

// Statuses "ws1" and "ws2" come from the model; the test adds, edits and deletes statuses and
// checks that the projects' copies follow the edits.
TEST_F(WorkspaceSettingsEventsTest, WorkflowStatusesAreListedOnceAndTheirEditsReachTheBarrels)
{
    auto recorder
        = record({ workflowStatusesDidChangeNotification, workflowStatusDidChangeNotification });
    const std::string added
        = R"({"params":{"oid":"w1"},"body":{"_id":"ws3","name":"Review","color":{"r":9,"g":9,"b":9,"a":1}}})";
    // "ws3" is new and is appended after the two existing statuses.
    push("AddOrganizationWorkflowStatus", added);
    // "ws1" already exists, so it is replaced in place: the list still has three entries and only
    // the front entry's name changes.
    push("AddOrganizationWorkflowStatus",
        R"({"params":{"oid":"w1"},"body":{"_id":"ws1","name":"Doing now","color":{"r":1,"g":2,"b":3,"a":1}}})");
    EXPECT_EQ(identifiersOf(*workspace->workflowStatuses), (Strings { "ws1", "ws2", "ws3" }));
    EXPECT_EQ(workspace->workflowStatuses->front()->name, "Doing now");

    // Changing both name and color posts two status notifications, one for each key.
    push("UpdateOrganizationWorkflowStatus",
        R"({"params":{"oid":"w1","wsid":"ws2"},"body":{"name":"Shipped","color":{"r":0,"g":0,"b":0,"a":1}}})");
    // Only the name is in this body, so only one status notification follows.
    push("UpdateOrganizationWorkflowStatus",
        R"({"params":{"oid":"w1","wsid":"ws1"},"body":{"name":"Busy"}})");
    EXPECT_EQ(workspace->workflowStatuses->at(1)->name, "Shipped");
    // The projects' copies of a status follow it.
    EXPECT_EQ(projects.front()->workflowStatus->name, "Busy");

    // "ws1" leaves the workspace list, but the project's copy keeps its identifier, as the check
    // below shows.
    push("DeleteOrganizationWorkflowStatus", R"({"params":{"oid":"w1","wsid":"ws1"},"body":{}})");
    // Without "wsid" the delete names no status, and the list is left as it was.
    push("DeleteOrganizationWorkflowStatus", R"({"params":{"oid":"w1"},"body":{}})");
    EXPECT_EQ(identifiersOf(*workspace->workflowStatuses), (Strings { "ws2", "ws3" }));
    EXPECT_EQ(projects.front()->workflowStatus->identifier, Identifier("ws1"));
    EXPECT_EQ(recorder.changes(),
        (Strings { "WorkflowStatusesDidChangeNotification 1 @2",
            "WorkflowStatusesDidChangeNotification 2 @0",
            "WorkflowStatusesDidChangeNotification 1 @0",
            "WorkflowStatusDidChangeNotification name", "WorkflowStatusDidChangeNotification color",
            "WorkflowStatusDidChangeNotification name",
            "WorkflowStatusesDidChangeNotification 2 @0" }));

    // The copy swaps the first "w1" in the payload for "w2", so the same status is added to the
    // other organization instead.
    push("AddOrganizationWorkflowStatus", std::string(added).replace(added.find("w1"), 2, "w2"));
    // The other organization has no status list at all, and the add does not create one.
    EXPECT_FALSE(other->workflowStatuses);
}

// A removal notice drops an organization from the list only when the removed member is the
// signed-in user ("me"); DeleteOrganization drops it outright.
TEST_F(WorkspaceSettingsEventsTest, LosingAWorkspaceRemovesItOnlyForTheSignedInUser)
{
    auto recorder = record({ OrganizationController::organizationsDidChangeNotification });
    // Without "mid" the event names no member, and the list keeps both organizations.
    push("RemoveMemberFromOrganization", R"({"params":{"oid":"w1"},"body":{}})");
    // Another member leaving, here "u2", does not touch the signed-in user's list.
    push("RemoveMemberFromOrganization", R"({"params":{"oid":"w1","mid":"u2"},"body":{}})");
    EXPECT_EQ(organizations.organizations()->size(), 2u);
    push("RemoveMemberFromOrganization", R"({"params":{"oid":"w1","mid":"me"},"body":{}})");
    EXPECT_EQ(identifiersOf(*organizations.organizations()), (Strings { "w2" }));
    push("DeleteOrganization", R"({"params":{"oid":"w2"},"body":{}})");
    EXPECT_TRUE(organizations.organizations()->empty());
    // Only the two pushes that changed the list post a notification.
    EXPECT_EQ(recorder.changes(),
        (Strings { "OrganizationControllerOrganizationsDidChangeNotification 2 @1",
            "OrganizationControllerOrganizationsDidChangeNotification 2 @0" }));
}

// The first member entry is valid, but the unknown "toggle" operation in the second makes the
// whole update fail.
TEST_F(WorkspaceSettingsEventsTest, AnUnknownTagOperationDropsTheWholeEvent)
{
    auto sink = RecordingLogSink::install();
    push("UpdateOrganizationMembersTags",
        R"({"params":{"oid":"w1"},"body":{"members":[{"_id":"u2","operation":"add","tags":["x"]},{"_id":"u2","operation":"toggle","tags":["y"]}]}})");
    ASSERT_EQ(sink->texts().size(), 1);
    // The single log line names the event that failed.
    EXPECT_TRUE(sink->texts().front().contains(QStringLiteral("UpdateOrganizationMembersTags")));
}

} // namespace
} // namespace Moxary::Testing::WorkspacePush
