/*
 * Checks that property edits on listed barrels are applied locally at once and then sent to the
 * test service, with results collected as completion codes through recordInto. The fixture signs
 * in as ada, wires a fresh network client into the controller, and places one project and one
 * styleguide summary under the workspace source. It then clears the request log so each test sees
 * only its own requests. The tests cover the request paths and bodies, the rollback of a refused
 * change, and edits on barrels that no list holds.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/WorkflowStatus.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;
using namespace Moxary::Testing::BarrelSeed;

namespace {


// Parses a recorded request body as a JSON object; a body that is not an object gives an empty
// one.
QJsonObject bodyOf(const Standin::RequestRecord& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

class BarrelPropertyChangesTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        session->token = QString::fromUtf8(server.issueToken(ada));
        client = makeClient();
        controller.setNetworkClient(client.get());
        project->name = "Weather App";
        controller.setProjectsBySource({ { workspace, { project } } });
        controller.setStyleguidesBySource({ { workspace, { styleguide } } });
        // Setup work may already have reached the server, so the log is emptied here to leave only
        // the requests the test makes.
        server.clearRequestLog();
    }

    NotificationCenter center;
    BarrelController controller { &center };
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Project> project = summary<Quendle::Project>(weatherAppId);
    std::shared_ptr<Quendle::Styleguide> styleguide = summary<Quendle::Styleguide>(designSystemId);
    std::vector<int> codes;
};

TEST_F(BarrelPropertyChangesTest, ChangesAreAppliedFirstAndStoredByTheService)
{
    // The name changes in memory before any reply arrives; the server's stored record confirms the
    // write once both completions report 0.
    ASSERT_TRUE(controller.changeName(project, "Forecast", recordInto(codes)));
    EXPECT_EQ(project->name, "Forecast");
    controller.changeDensityScale(styleguide, 3, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes, (std::vector<int> { 0, 0 }));

    // The density scale travels as a PUT to the styleguide's own densityscale path, with the new
    // value in the "densityScale" field.
    const auto density = server.requests("PUT", QStringLiteral("/api/styleguides/") + QString::fromStdString(designSystemId) + "/densityscale");
    ASSERT_EQ(density.size(), 1);
    EXPECT_EQ(bodyOf(density.front()).value("densityScale").toDouble(), 3);
    const auto stored = QJsonDocument::fromJson(server.record("project", QString::fromStdString(weatherAppId))).object();
    EXPECT_EQ(stored.value("name").toString(), "Forecast");
}

TEST_F(BarrelPropertyChangesTest, WorkflowStatusIsSetWithPutAndClearedWithADeleteBody)
{
    // Setting a status sends a PUT whose body carries the status identifier as "wsid".
    controller.changeWorkflowStatus(project,
        std::make_shared<Quendle::WorkflowStatus>(Identifier("ws1"), "Ready", nullptr), recordInto(codes));
    // Clearing the status uses DELETE on the same path; its body lists the project identifiers and
    // leaves out "wsid".
    controller.changeWorkflowStatus(project, nullptr, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes, (std::vector<int> { 0, 0 }));
    const auto set = server.requests("PUT", QStringLiteral("/api/projects/workflowStatus"));
    const auto cleared = server.requests("DELETE", QStringLiteral("/api/projects/workflowStatus"));
    ASSERT_EQ(set.size(), 1);
    ASSERT_EQ(cleared.size(), 1);
    EXPECT_EQ(bodyOf(set.front()).value("wsid").toString(), "ws1");
    EXPECT_EQ(bodyOf(cleared.front()).value("projects").toArray().first().toString().toStdString(), weatherAppId);
    EXPECT_FALSE(bodyOf(cleared.front()).contains("wsid"));
    EXPECT_FALSE(project->workflowStatus);
}

TEST_F(BarrelPropertyChangesTest, ARefusedChangeIsUndoneOnlyWhileItStands)
{
    const auto entry = std::make_shared<Quendle::Styleguide::LinkedProject>(project->identifier, "Weather App",
        Quendle::Date {}, std::nullopt);
    // A styleguide link entry that shares the project's identifier, so a rename is expected to
    // reach it too.
    controller.linkedProjectsByStyleguideIdentifier()[styleguide->identifier] = { entry };
    const QString path = QStringLiteral("/api/projects/") + QString::fromStdString(weatherAppId) + "/name";
    // The rename path is scripted to answer with a 500 error, so the change is refused.
    server.scriptReply("PUT", path, Standin::ScriptedReply::error(500, "Oops", "Broken"), 2);

    controller.changeName(project, "Refused", recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_NE(codes.back(), 0);
    // After the refusal both the project and its link entry are back to the old name.
    EXPECT_EQ(project->name, "Weather App");
    EXPECT_EQ(entry->name, "Weather App");

    // A later change stands when the earlier one is refused.
    server.scriptReply("PUT", path, Standin::ScriptedReply { 500, "{}", {}, 200 });
    controller.changeName(project, "First", recordInto(codes));
    // A newer name arrives while the refused request is still pending. The rollback must not
    // overwrite it, because the value it would undo no longer stands.
    controller.updateName(*project, "Pushed by someone else");
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(project->name, "Pushed by someone else");
}

TEST_F(BarrelPropertyChangesTest, ABarrelNoListHoldsSendsNothing)
{
    // Neither barrel is held by a list, so both calls return false before any request is built.
    EXPECT_FALSE(controller.changeDescription(summary<Quendle::Project>("stray"), "x", recordInto(codes)));
    EXPECT_FALSE(controller.changeThumbnail(summary<Quendle::Project>("stray"), QUrl("https://x.test/a.png"), recordInto(codes)));
    // Pending events are processed so a late completion or request would still be seen by the
    // checks below.
    Testing::drainEvents();
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
}

} // namespace
