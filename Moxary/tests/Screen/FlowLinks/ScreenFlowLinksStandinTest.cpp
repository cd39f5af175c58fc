// The flow links beside "Checkout Summary" of the stand-in's demo "Checkout Flow" project: the
// screen's flows, the project's board list and the board itself come from the stand-in.
// MOXARY_SCREEN_FLOW_LINKS_PNG names a file that receives a picture of the screen view.

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Screen/FlowLinks/FlowLinkView.h>
#include <Moxary/Screen/FlowLinks/FlowLinksContainerView.h>
#include <Moxary/Screen/FlowLinks/ScreenFlowLinksController.h>
#include <Moxary/Screen/Window/ScreenViewController.h>
#include <Moxary/tests/Controllers/Notes/ActionStandinTest.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <Quendle/FlowNode.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Version.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace Moxary;
using Moxary::Testing::waitUntil;

namespace {

// Identifiers given to the project and to the shown screen, and the screen that the left tab's
// route is expected to open.
const QString checkoutProject = QStringLiteral("5f1a00000000000000000c02");
const QString checkoutSummary = QStringLiteral("5f1a00000000000000000d41");
const QString orderHistory = QStringLiteral("5f1a00000000000000000d42");

class ScreenFlowLinksStandinTest : public Testing::Notes::ActionStandinTest
{
protected:
    // The shared BarrelController points at the fixture's client during the test. It is cleared
    // first, so it keeps no pointer to that client afterwards.
    void TearDown() override
    {
        BarrelController::shared().setNetworkClient(nullptr);
        ActionStandinTest::TearDown();
    }
};

TEST_F(ScreenFlowLinksStandinTest, TheCheckoutFlowLinksTheSummaryToItsNeighbours)
{
    BarrelController::shared().setNetworkClient(client.get());
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier(checkoutProject.toStdString());
    // Reads the version record held by the fixture's server and decodes it from its raw bytes.
    const QByteArray versionJson = server.record(QStringLiteral("version"), QStringLiteral("5f1a00000000000000000e42"));
    auto version = Quendle::decodeJson<std::shared_ptr<Quendle::Version>>(
        std::string_view(versionJson.constData(), static_cast<std::size_t>(versionJson.size())));
    ASSERT_TRUE(version);
    auto screen = Quendle::Screen::make(Quendle::Identifier(checkoutSummary.toStdString()), "Checkout Summary", "",
        version, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    screen->setBarrel(project);
    // The screen is given its project and registered in it before the view controller is built.
    project->setScreensByIdentifier(
        std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> { { screen->identifier(), screen } });

    ScreenViewController::Services services;
    services.context.client = client.get();
    services.context.center = &center;
    // Image requests return no task and never call back, so no image loads in this test.
    services.loadImage = [](const QUrl&, QObject*, std::function<void(const QImage&)>) {
        return std::shared_ptr<CancelableTask>();
    };
    services.componentCandidates = [] { return ComponentCandidates {}; };
    services.hasDeveloperAccess = [] { return true; };
    ScreenFlowLinksController* links = nullptr;
    // The view controller calls this hook with its attachment places. The hook attaches a
    // flow-links controller that uses the same client and notification center, and keeps a pointer
    // to it.
    services.attachFlowLinks = [&](ScreenViewController& view, const ScreenViewController::Attachments& places) {
        ScreenFlowLinksController::Services flowServices;
        flowServices.context.client = client.get();
        flowServices.context.center = &center;
        links = ScreenFlowLinksController::attach(view, places, flowServices);
    };
    ScreenViewController controller(screen, version, std::move(services));
    controller.view()->resize(900, 600);
    controller.view()->show();
    // The hook must have run once the view is built and shown.
    ASSERT_TRUE(links);
    // The columns are found by their object names inside the screen view.
    auto* left = controller.view()->findChild<FlowLinksContainerView*>(QStringLiteral("leftFlowLinksContainer"));
    auto* right = controller.view()->findChild<FlowLinksContainerView*>(QStringLiteral("rightFlowLinksContainer"));
    ASSERT_TRUE(left && right);
    // The requests complete asynchronously, so the test waits until both columns hold a tab, then
    // drains the events still queued.
    ASSERT_TRUE(waitUntil([&] { return !left->linkViews().empty() && !right->linkViews().empty(); }));
    Testing::drainEvents();

    // "Order History" leads into the summary from the left; the payment shape follows on the right.
    EXPECT_EQ(left->linkViews().size(), 1u);
    EXPECT_EQ(right->linkViews().size(), 1u);
    EXPECT_TRUE(left->linkViews()[0]->showsArrow());
    EXPECT_TRUE(right->linkViews()[0]->isDashed());
    // The attachment places holding the columns are visible as well.
    EXPECT_TRUE(controller.attachments().leftFlowLinks->isVisible());
    EXPECT_TRUE(controller.attachments().rightFlowLinks->isVisible());
    // Setting MOXARY_SCREEN_FLOW_LINKS_PNG saves a picture of the whole screen view.
    if (const QByteArray path = qgetenv("MOXARY_SCREEN_FLOW_LINKS_PNG"); !path.isEmpty())
        controller.view()->grab().save(QString::fromLocal8Bit(path));

    // Its tab opens "Order History" by its route.
    QSignalSpy routes(&controller, &ScreenViewController::routeRequested);
    QTest::mouseClick(left->linkViews()[0], Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(routes.count(), 1);
    const auto route = routes.at(0).at(0).value<std::shared_ptr<Route>>();
    ASSERT_TRUE(route && route->screenIdentifier);
    EXPECT_EQ(*route->screenIdentifier, orderHistory);
}

} // namespace
