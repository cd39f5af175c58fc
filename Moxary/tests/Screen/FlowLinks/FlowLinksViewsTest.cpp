/*
 * Checks the flow-link columns beside a screen and the controller that fills them. All tests use
 * one board in which screen-1 sits between an incoming screen and an outgoing shape. Container
 * views are reloaded with flows directly to test sides, arrows, dashes, colours, tooltips and
 * hiding. ScreenFlowLinksController is then driven either from models already filled in, or
 * through stubbed Services that record each call. The stubs pin the fetch order: the screen's
 * connected flows, then the project's flows, then each flow's full content, with a node-insert
 * notification asking again for the connected flows.
 */
#include <Moxary/Controllers/Flows/FlowNotifications.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Screen/FlowLinks/FlowLinkView.h>
#include <Moxary/Screen/FlowLinks/FlowLinksContainerView.h>
#include <Moxary/Screen/FlowLinks/ScreenFlowLinksController.h>
#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <Quendle/FlowNode.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace Moxary;

namespace {

// A board with this screen in the middle: a screen to its left whose connector comes in with an
// arrow, and a shape to its right reached by a dashed connector in the default colour.
const char* boardJson = R"({"_id":"flow-1","name":"Checkout","nodes":[
 {"_id":"history","type":"ScreenNode","position":{"x":0,"y":0},"screen":{"_id":"screen-2","name":"Order <b>History</b>"}},
 {"_id":"here","type":"ScreenNode","position":{"x":480,"y":0},"screen":{"_id":"screen-1","name":"Summary"}},
 {"_id":"pay","type":"ShapeNode","position":{"x":960,"y":0},"shapeType":"pill","text":"Payment","width":200,"height":80,
  "color":{"r":52,"g":152,"b":219,"a":1},"flexibleHeight":false}],
 "connectors":[
 {"_id":"c1","type":"solid-line","color":{"r":46,"g":204,"b":113,"a":1},
  "start":{"node":"history","nodePosition":{"x":1,"y":0.5,"side":"right","dotIndex":0}},
  "end":{"node":"here","nodePosition":{"x":0,"y":0.5,"side":"left","dotIndex":0},"style":"arrow"}},
 {"_id":"c2","type":"dashed-line",
  "start":{"node":"here","nodePosition":{"x":1,"y":0.5,"side":"right","dotIndex":0}},
  "end":{"node":"pay","nodePosition":{"x":0,"y":0.5,"side":"left","dotIndex":0},"style":"arrow"}}],
 "groups":[],"dots":[]})";

// Decodes a new copy on each call, so one test's changes to its flow do not reach another copy.
std::shared_ptr<Quendle::Flow> board()
{
    return Quendle::decodeJson<std::shared_ptr<Quendle::Flow>>(std::string_view(boardJson));
}

class FlowLinksViewsTest : public ::testing::Test
{
protected:
    // The screen belongs to project-1, the identifier a route from one of its tabs carries. host
    // is the parent widget for the columns.
    void SetUp() override
    {
        project->identifier = Quendle::Identifier("project-1");
        screen = Quendle::Screen::make(Quendle::Identifier("screen-1"), "Summary", "", nullptr, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
        screen->setBarrel(project);
        host.resize(400, 300);
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> screen;
    QWidget host;
};

TEST_F(FlowLinksViewsTest, EachColumnShowsItsSidesConnectorsAndEmptiesOnReload)
{
    FlowLinksContainerView left(FlowLinksLocation::left, &host);
    FlowLinksContainerView right(FlowLinksLocation::right, &host);
    const auto flow = board();
    ASSERT_TRUE(flow);
    // Both columns get the same flow, and each keeps only the nodes on its own side of here at x
    // 480.
    for (auto* column : { &left, &right })
        column->reloadLinks({ flow }, screen->identifier());
    ASSERT_EQ(left.linkViews().size(), 1u);
    ASSERT_EQ(right.linkViews().size(), 1u);
    const FlowLinkView* history = left.linkViews()[0];
    const FlowLinkView* payment = right.linkViews()[0];
    EXPECT_EQ(history->target().node->identifier().rawValue, "history");
    // history's connector ends at here with an arrow, so its tab shows one, and its green comes
    // from that connector's colour.
    EXPECT_TRUE(history->showsArrow());
    EXPECT_FALSE(history->isDashed());
    EXPECT_EQ(history->glyphColor(), QColor(46, 204, 113));
    EXPECT_EQ(payment->target().node->identifier().rawValue, "pay");
    // c2's arrow points away at the shape, so the right tab shows none, and the dashed-line type
    // makes it dashed.
    EXPECT_FALSE(payment->showsArrow());
    EXPECT_TRUE(payment->isDashed());
    // A name from the service never becomes markup in the tooltip.
    EXPECT_TRUE(history->toolTip().contains(QStringLiteral("Order &lt;b&gt;History&lt;/b&gt;")));
    EXPECT_FALSE(left.isHidden());

    host.show();
    // Setting MOXARY_FLOW_LINKS_PNG saves a picture of both columns side by side. Otherwise
    // nothing is written.
    if (const QByteArray path = qgetenv("MOXARY_FLOW_LINKS_PNG"); !path.isEmpty()) {
        left.move(0, 0);
        right.move(300, 0);
        host.grab().save(QString::fromLocal8Bit(path));
    }

    // Reloading with no flows drops every tab and hides the column.
    left.reloadLinks({}, screen->identifier());
    EXPECT_TRUE(left.linkViews().empty());
    EXPECT_TRUE(left.isHidden());
}

TEST_F(FlowLinksViewsTest, TheDefaultGreySwapsWithTheAppearance)
{
    FlowLinksContainerView right(FlowLinksLocation::right);
    right.reloadLinks({ board() }, screen->identifier());
    ASSERT_EQ(right.linkViews().size(), 1u);
    const FlowLinkView* payment = right.linkViews()[0];
    // c2 has no colour, so the payment tab uses the default grey of the current appearance.
    EXPECT_EQ(payment->glyphColor(), FlowLinkView::lightAppearanceDefaultColor());
    // The same view reports the dark grey once the shared appearance changes, with no reload in
    // between.
    Appearance::shared().setMode(Appearance::Mode::dark);
    EXPECT_EQ(payment->glyphColor(), FlowLinkView::darkAppearanceDefaultColor());
    // The appearance is shared, so light mode is restored for the tests that follow.
    Appearance::shared().setMode(Appearance::Mode::light);
}

TEST_F(FlowLinksViewsTest, ATabOpensTheScreenAtItsOtherEndOnlyForAClickInsideIt)
{
    auto flow = board();
    // The flow is on the project with its detail marked fetched, and the screen already names it.
    // That is everything the stubbed requests in the next test supply.
    project->setFlows(std::vector { flow });
    flow->isFlowDetailFetched = true;
    screen->setConnectedFlowIdentifiers(std::vector { flow->identifier() });
    // Created with new and parented to host, which deletes them.
    auto* left = new FlowLinksContainerView(FlowLinksLocation::left, &host);
    auto* right = new FlowLinksContainerView(FlowLinksLocation::right, &host);
    ScreenFlowLinksController controller(screen, left, right);
    QSignalSpy routes(&controller, &ScreenFlowLinksController::routeRequested);
    controller.updateFlowLinks();
    host.show();
    ASSERT_EQ(left->linkViews().size(), 1u);
    FlowLinkView* history = left->linkViews()[0];

    // Pressed in the tab, released outside it: nothing opens.
    QTest::mousePress(history, Qt::LeftButton, {}, QPoint(5, 5));
    // The release lands outside the tab, so press and release make no click and no route is sent.
    QTest::mouseRelease(history, Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_EQ(routes.count(), 0);

    QTest::mouseClick(history, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(routes.count(), 1);
    // The route opens screen-2, the history node's screen, within project-1, taken from this
    // screen's project.
    const auto route = routes.at(0).at(0).value<std::shared_ptr<Route>>();
    ASSERT_TRUE(route && route->screenIdentifier && route->barrelIdentifier);
    EXPECT_EQ(route->destination(), Route::Destination::screen);
    EXPECT_EQ(*route->screenIdentifier, QStringLiteral("screen-2"));
    EXPECT_EQ(route->barrelIdentifier->identifier, QStringLiteral("project-1"));

    // A shape leads nowhere.
    ASSERT_EQ(right->linkViews().size(), 1u);
    // The shape node has no screen, so clicking its tab sends no route.
    QTest::mouseClick(right->linkViews()[0], Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(routes.count(), 1);
}

TEST_F(FlowLinksViewsTest, UnknownFlowsAreAskedForThenEachFlowIsFetchedInFullOnce)
{
    const auto flow = board();
    // The board list carries no content yet.
    flow->setNodes(std::nullopt);
    flow->setConnectors(std::nullopt);
    // Each stub appends to asked, so the order of requests can be checked.
    std::vector<std::string> asked;
    ScreenFlowLinksController::Completion pendingDetail;
    ScreenFlowLinksController::Services services;
    // Answers at once, naming flow-1 as the flow that shows the screen.
    services.fetchConnectedFlows = [&](const auto&, const std::shared_ptr<Quendle::Screen>& of, QObject*, auto done) {
        asked.push_back("connected");
        of->setConnectedFlowIdentifiers(std::vector { Quendle::Identifier("flow-1") });
        done(std::nullopt);
    };
    services.fetchFlows = [&](const std::shared_ptr<Quendle::Project>& of, QObject*, auto done) {
        asked.push_back("flows");
        of->setFlows(std::vector { flow });
        done(std::nullopt);
    };
    // Keeps the completion instead of calling it, leaving the detail request open until the test
    // finishes it.
    services.fetchFlow = [&](const std::shared_ptr<Quendle::Flow>& which, const auto&, QObject*, auto done) {
        asked.push_back("flow " + which->identifier().rawValue);
        pendingDetail = done;
    };
    auto* left = new FlowLinksContainerView(FlowLinksLocation::left, &host);
    auto* right = new FlowLinksContainerView(FlowLinksLocation::right, &host);
    ScreenFlowLinksController controller(screen, left, right, services);
    controller.updateFlowLinks();
    // Connected flows come first, then the project's flow list, then flow-1's full content. With
    // no content yet, no tab is shown.
    EXPECT_EQ(asked, std::vector<std::string>({ "connected", "flows", "flow flow-1" }));
    EXPECT_TRUE(left->linkViews().empty());

    // The content arrives: the links show; another update asks for nothing more.
    const auto full = board();
    // The content goes onto the same flow object before the pending completion is called.
    flow->setNodes(full->nodes());
    flow->setConnectors(full->connectors());
    ASSERT_TRUE(pendingDetail);
    pendingDetail(std::nullopt);
    EXPECT_EQ(left->linkViews().size(), 1u);
    EXPECT_EQ(right->linkViews().size(), 1u);
    // flow-1 now has its content, so a second update makes no request.
    controller.updateFlowLinks();
    EXPECT_EQ(asked.size(), 3u);

    // A node added to the board asks again which flows show the screen; a removal does not.
    ModelChangeNotification::post(NotificationCenter::defaultCenter(), FlowNotification::flowNodesDidChange,
        ChangeType::remove, std::nullopt, {}, flow.get());
    EXPECT_EQ(asked.size(), 3u);
    ModelChangeNotification::post(NotificationCenter::defaultCenter(), FlowNotification::flowNodesDidChange,
        ChangeType::insert, std::nullopt, {}, flow.get());
    // An insert asks only for the connected flows again. That stub answers at once and no further
    // request follows.
    EXPECT_EQ(asked.back(), "connected");
    EXPECT_EQ(asked.size(), 4u);
}

TEST_F(FlowLinksViewsTest, AFailedRequestForTheScreensFlowsShowsNothing)
{
    bool askedForFlows = false;
    ScreenFlowLinksController::Services services;
    // Fails straight away with an offline error.
    services.fetchConnectedFlows = [](const auto&, const auto&, QObject*, auto done) {
        done(Error(QStringLiteral("NSURLErrorDomain"), -1009, QStringLiteral("offline")));
    };
    services.fetchFlows = [&](const auto&, QObject*, auto) { askedForFlows = true; };
    services.fetchFlow = [&](const auto&, const auto&, QObject*, auto) { askedForFlows = true; };
    auto* left = new FlowLinksContainerView(FlowLinksLocation::left, &host);
    // No right column is passed, and the controller takes a null one here.
    ScreenFlowLinksController controller(screen, left, nullptr, services);
    controller.updateFlowLinks();
    // After the failure, neither the flow list nor any flow is requested, the screen's connected
    // flows stay unset, and the left column is hidden.
    EXPECT_FALSE(askedForFlows);
    EXPECT_FALSE(screen->connectedFlowIdentifiers());
    EXPECT_TRUE(left->isHidden());
}

} // namespace
