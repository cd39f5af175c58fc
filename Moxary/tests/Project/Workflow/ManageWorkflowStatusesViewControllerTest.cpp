/*
 * Exercises ManageWorkflowStatusesViewController against the StandinTest server, signed in with a
 * token issued for one user. SetUp loads the organizations, then one workspace's member profile
 * and detail so its workflowStatuses list is filled, and clears the request log so each test sees
 * only its own requests. The tests cover picking in filter mode, then customizing with rename,
 * remove and their alerts, and the footer layout. They also cover new statuses whose edits,
 * colours and deletion on Escape are held until the create returns a server identifier. The
 * resulting PUT and DELETE requests are read back from the server's log.
 */
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Organizations/WorkflowStatus+PseudoStatuses.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/Workflow/ManageWorkflowStatusesViewController.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Tables/WorkflowStatusCell.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Organization.h>
#include <Quendle/WorkflowStatus.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

// Identifier of the signed-in user, used both for the token and as the organization controller's
// signed-in identifier.
const QString queen = QStringLiteral("5f1a00000000000000000a02");
const Quendle::Identifier sideStudio("5f1a00000000000000000b02");
// The workspace's statuses endpoint: new statuses are POSTed here, and each one is updated or
// deleted under it by identifier.
const QString statusesPath = QStringLiteral("/api/organizations/5f1a00000000000000000b02/workflowStatuses");

class ManageWorkflowStatusesTest : public StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        // Signs the session in as queen before the client is created.
        session->token = QString::fromUtf8(server.issueToken(queen));
        client = makeClient();
        // Both controllers share one client; the organization controller also gets the barrel
        // controller and the signed-in identifier.
        organizations.setNetworkClient(client.get());
        organizations.setBarrelController(&barrels);
        organizations.setSignedInUserIdentifier([] { return Quendle::Identifier(queen.toStdString()); });
        barrels.setNetworkClient(client.get());
        bool listed = false;
        // The lookup below runs only after this fetch has answered.
        organizations.fetchOrganizations([&](const auto&, const auto&) { listed = true; });
        ASSERT_TRUE(waitUntil([&] { return listed; }));
        studio = organizations.organization(sideStudio);
        ASSERT_TRUE(studio);
        int answers = 0;
        // The profile and detail fetches run together and are counted; both must answer before
        // workflowStatuses is checked.
        organizations.fetchMemberProfile(sideStudio, [&](const auto&, const auto&) { ++answers; });
        organizations.fetchDetail(studio, false, [&](const auto&) { ++answers; });
        ASSERT_TRUE(waitUntil([&] { return answers == 2; }));
        ASSERT_TRUE(studio->workflowStatuses);
        // Drops SetUp's own requests from the log, so each test's checks see only its own traffic.
        server.clearRequestLog();
    }

    std::unique_ptr<ManageWorkflowStatusesViewController> make(WorkflowStatusesMode kind)
    {
        ManageWorkflowStatusesViewController::Mode mode;
        mode.kind = kind;
        mode.organization = studio;
        // One status is counted as used by 2 projects; that 2 appears in the first status cell and
        // in the delete question.
        mode.countsByIdentifier = { { "5f1a00000000000000000b41", 2 } };
        auto controller = std::make_unique<ManageWorkflowStatusesViewController>(
            mode, WorkflowStatusContext { center, organizations, client.get(), nullptr });
        controller->show();
        return controller;
    }

    // Collects the name field of each logged request body with this method and path, as an empty
    // string for a body without one.
    QStringList sentNames(const QByteArray& method, const QString& path) const
    {
        QStringList names;
        for (const auto& request : server.requests(method, path))
            names.append(QJsonDocument::fromJson(request.body).object().value(QStringLiteral("name")).toString());
        return names;
    }

    NotificationCenter center;
    BarrelController barrels { &center };
    OrganizationController organizations { &center };
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Organization> studio;
    RecordingDialogs dialogs;
};

} // namespace

TEST_F(ManageWorkflowStatusesTest, PickingAndCustomizingFollowTheWorkspace)
{
    auto controller = make(WorkflowStatusesMode::filter);
    EXPECT_EQ(controller->state(), WorkflowStatusesState::normal);
    ASSERT_EQ(controller->cells().size(), 4); // All, the two statuses, No status
    EXPECT_EQ(controller->cells().at(1)->countTextField()->text(), "2");
    Testing::grabForALook(*controller, "workflow-statuses-filter");
    std::shared_ptr<Quendle::WorkflowStatus> picked;
    QObject::connect(controller.get(), &ManageWorkflowStatusesViewController::statusSelected,
        [&](const auto& status) { picked = status; });
    // Cell 2 is the second real status, because cell 0 is the All entry.
    QTest::mouseClick(controller->cells().at(2), Qt::LeftButton);
    EXPECT_EQ(picked, studio->workflowStatuses->at(1));

    ASSERT_TRUE(controller->customizeButton()->isEnabled());
    controller->customize();
    // Customizing drops the All and No status rows, leaving the two real statuses.
    EXPECT_EQ(controller->cells().size(), 2);
    EXPECT_TRUE(controller->addButton()->isVisible());

    // Another status's exact name is refused with the alert, which puts the old name back.
    const auto doing = studio->workflowStatuses->at(0);
    controller->rename(doing, QStringLiteral("Done"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown.back().alert.messageText, "“Done” already exists");
    // Answering button 0 dismisses the alert, after which the field shows the old name again.
    dialogs.answer(0);
    EXPECT_EQ(controller->cell(doing.get())->nameTextField()->text(), "In progress");

    // A status projects use is deleted only after the question.
    controller->remove(doing);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown.back().alert.informativeText,
        "There are 2 projects using this status. Deleting the status will remove it from all of these projects.");
    dialogs.answer(1);
    EXPECT_EQ(studio->workflowStatuses->size(), 2u);
}

// The footer's buttons show their whole titles inside the popover in both states.
TEST_F(ManageWorkflowStatusesTest, FooterButtonsKeepTheirWholeTitles)
{
    auto controller = make(WorkflowStatusesMode::filter);
    // Each case lists the buttons expected in the footer, from left to right.
    const struct {
        const char* name;
        bool customizing;
        std::vector<Button*> shown;
    } cases[] = {
        { "normal", false, { controller->customizeButton() } },
        { "customizing", true, { controller->addButton(), controller->doneButton() } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The normal case runs first, since customizing is not undone between cases.
        if (c.customizing)
            controller->customize();
        drainEvents();
        int left = 0;
        for (Button* button : c.shown) {
            ASSERT_TRUE(button->isVisible()) << button->title().toStdString();
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->title().toStdString();
            // Each button starts at least 12 px right of the previous one's edge (or of the left
            // border), and the last one must end exactly 12 px from the right edge.
            EXPECT_GE(button->x(), left + 12) << button->title().toStdString();
            // geometry().right() is inclusive, hence the +1.
            left = button->geometry().right() + 1;
        }
        EXPECT_EQ(left, controller->width() - 12);
    }
}

TEST_F(ManageWorkflowStatusesTest, EditsOfANewStatusWaitForItsIdentifier)
{
    auto controller = make(WorkflowStatusesMode::filter);
    controller->customize();
    // add creates a status with a local identifier named New Status and appends it to the
    // workspace at once, before its POST returns.
    controller->add();
    const auto added = controller->newWorkflowStatus();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name, "New Status");
    EXPECT_EQ(studio->workflowStatuses->back(), added);
    // Typed before the create returns: shown at once, sent once the service knows the status.
    controller->rename(added, QStringLiteral("  Review "));
    // The name is trimmed and applied locally at once.
    EXPECT_EQ(added->name, "Review");
    // isLocal turns false once the POST's reply assigns the server identifier; only then is the
    // PUT path known.
    ASSERT_TRUE(waitUntil([&] { return !added->identifier.isLocal(); }));
    const QString path = statusesPath + QLatin1Char('/') + QString::fromStdString(added->identifier.rawValue);
    ASSERT_TRUE(waitUntil([&] { return !server.requests("PUT", path).isEmpty(); }));
    // Exactly one PUT carries the later name, while the POST carried the name the status was
    // created with.
    EXPECT_EQ(sentNames("PUT", path), QStringList { QStringLiteral("Review") });
    EXPECT_EQ(sentNames("POST", statusesPath), QStringList { QStringLiteral("New Status") });
}

TEST_F(ManageWorkflowStatusesTest, EscapeOnANewStatusDeletesItOnceCreated)
{
    auto controller = make(WorkflowStatusesMode::filter);
    controller->customize();
    controller->add();
    const auto added = controller->newWorkflowStatus();
    ASSERT_TRUE(added);
    controller->rename(added, QStringLiteral("Typed"));
    // Escape in a new status's name field discards it, even while its create is still out.
    QTest::keyClick(controller->cell(added.get())->nameTextField(), Qt::Key_Escape);
    EXPECT_FALSE(controller->newWorkflowStatus());
    ASSERT_TRUE(waitUntil([&] { return !added->identifier.isLocal(); }));
    const QString path = statusesPath + QLatin1Char('/') + QString::fromStdString(added->identifier.rawValue);
    ASSERT_TRUE(waitUntil([&] { return !server.requests("DELETE", path).isEmpty(); }));
    // The rename typed before Escape is never sent, and the status is gone from the local list
    // too.
    EXPECT_TRUE(server.requests("PUT", path).isEmpty());
    EXPECT_EQ(studio->workflowStatuses->size(), 2u);
    EXPECT_EQ(std::count(studio->workflowStatuses->begin(), studio->workflowStatuses->end(), added), 0);
}

// Colours picked for a new status while its create is out show at once; only the last one is
// sent, once, together with the name typed meanwhile, when the service has given it an identifier.
TEST_F(ManageWorkflowStatusesTest, ColoursOfANewStatusWaitForItsIdentifier)
{
    auto controller = make(WorkflowStatusesMode::filter);
    controller->customize();
    controller->add();
    const auto added = controller->newWorkflowStatus();
    ASSERT_TRUE(added);
    controller->recolor(added, QColor(200, 30, 40));
    controller->rename(added, QStringLiteral("Review"));
    controller->recolor(added, QColor(20, 160, 90));
    ASSERT_TRUE(added->color);
    EXPECT_EQ(std::tuple(added->color->red(), added->color->green(), added->color->blue()), std::tuple(20.0, 160.0, 90.0));
    EXPECT_EQ(added->name, "Review");
    ASSERT_TRUE(added->identifier.isLocal()); // all of it happened before the create returned

    ASSERT_TRUE(waitUntil([&] { return !added->identifier.isLocal(); }));
    const QString path = statusesPath + QLatin1Char('/') + QString::fromStdString(added->identifier.rawValue);
    // Across these PUTs the name appears once and only the last colour appears once; the earlier
    // red is never sent.
    ASSERT_TRUE(waitUntil([&] { return server.requests("PUT", path).size() >= 2; }));
    QStringList names;
    QList<QJsonObject> colors;
    for (const auto& request : server.requests("PUT", path)) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (body.contains(QStringLiteral("name")))
            names.append(body.value(QStringLiteral("name")).toString());
        if (body.contains(QStringLiteral("color")))
            colors.append(body.value(QStringLiteral("color")).toObject());
    }
    EXPECT_EQ(names, QStringList { QStringLiteral("Review") });
    ASSERT_EQ(colors.size(), 1);
    EXPECT_EQ(colors.front().value(QStringLiteral("r")).toDouble(), 20);
    EXPECT_EQ(colors.front().value(QStringLiteral("g")).toDouble(), 160);
    EXPECT_EQ(colors.front().value(QStringLiteral("b")).toDouble(), 90);
    // No further PUT follows the two awaited ones.
    EXPECT_EQ(server.requests("PUT", path).size(), 2);
    EXPECT_EQ(std::tuple(added->color->red(), added->color->green(), added->color->blue()), std::tuple(20.0, 160.0, 90.0));
}

TEST_F(ManageWorkflowStatusesTest, AssigningInAWorkspaceWithoutStatusesStartsCustomizing)
{
    // Resetting removes the list altogether rather than leaving it empty.
    studio->workflowStatuses.reset();
    auto controller = make(WorkflowStatusesMode::assign);
    // Assign mode on a workspace without a list opens straight into customizing, with the
    // empty-state label visible.
    EXPECT_EQ(controller->state(), WorkflowStatusesState::customizing);
    EXPECT_TRUE(controller->emptyStateLabel()->isVisible());
    EXPECT_EQ(controller->contentHeight(), 182);
    // A workspace that never had statuses gets its list with the first one.
    controller->add();
    ASSERT_TRUE(studio->workflowStatuses);
    EXPECT_EQ(studio->workflowStatuses->size(), 1u);
    EXPECT_EQ(controller->cells().size(), 1);
    // Waits for the create to finish before the list and controller are torn down.
    ASSERT_TRUE(waitUntil([&] { return !studio->workflowStatuses->front()->identifier.isLocal(); }));
    // A second controller on a workspace without statuses again; done must still ask to close,
    // although nothing was added.
    studio->workflowStatuses.reset();
    controller.reset();
    controller = make(WorkflowStatusesMode::assign);
    bool closed = false;
    QObject::connect(controller.get(), &ManageWorkflowStatusesViewController::closeRequested, [&] { closed = true; });
    controller->done();
    EXPECT_TRUE(closed);
}

TEST_F(ManageWorkflowStatusesTest, RemovingTheFilteredStatusSwitchesToAllAndCloses)
{
    ManageWorkflowStatusesViewController::Mode mode;
    mode.kind = WorkflowStatusesMode::filter;
    mode.organization = studio;
    const auto doing = studio->workflowStatuses->at(0);
    // The filter currently shows this status, so removing it must change the selection.
    mode.currentWorkflowStatus = doing;
    ManageWorkflowStatusesViewController controller(mode, WorkflowStatusContext { center, organizations, client.get(), nullptr });
    controller.show();
    std::shared_ptr<Quendle::WorkflowStatus> picked;
    bool closed = false;
    QObject::connect(&controller, &ManageWorkflowStatusesViewController::statusSelected, [&](const auto& status) { picked = status; });
    QObject::connect(&controller, &ManageWorkflowStatusesViewController::closeRequested, [&] { closed = true; });
    controller.customize();
    // No project is counted for it here: it goes without a question.
    controller.remove(doing);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(closed);
    // Removing the filtered status selects the All entry and asks to close, both before any reply
    // arrives.
    EXPECT_EQ(picked, allWorkflowStatus());
    // The DELETE goes to the removed status's own path.
    ASSERT_TRUE(waitUntil([&] { return !server.requests("DELETE", statusesPath + QStringLiteral("/5f1a00000000000000000b41")).isEmpty(); }));
}
