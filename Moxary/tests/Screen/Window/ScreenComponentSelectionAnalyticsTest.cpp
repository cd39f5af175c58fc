/*
 * Checks the "Selected a component" analytics event sent when a component instance is selected on
 * the screen canvas. Its four link flags must follow the kinds of the instance's code connections.
 * A storybook link with metadata counts as the integration's story, and one without as a story
 * from the code. Kinds with no flag count for nothing, and the flags are combined over every
 * connected component. The test also requires that the event is sent synchronously and that
 * connected components are read on the main thread.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Window/ScreenViewController.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <Quendle/ConnectedComponent.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

using namespace Moxary;
using namespace Moxary::ScreenTesting;
using Connection = Quendle::ConnectedComponent::Connection;
using Kind = Connection::Kind;

namespace {

// One instance layer "i" of the component "button", which the canvas can select.
const char* instanceJson = R"({"_id":"snap","width":400,"height":300,"layers":[
 {"_id":"i","name":"Pay","sourceId":"s-i","type":"group","rect":{"x":10,"y":10,"width":100,"height":40},"opacity":1,
  "componentId":"button","componentName":"Button","interactionLevel":"top","layers":[]}]})";

// Makes a connection of the given kind, or of no kind; metadata is what marks a storybook link as
// coming from the integration rather than from the code.
Connection connection(std::optional<Kind> kind, bool withMetadata = false)
{
    Connection made;
    made.kind = kind;
    made.url = "https://example.com/button";
    if (withMetadata)
        made.metadata = Connection::Metadata { { "button", "primary" } };
    return made;
}

class ScreenComponentSelectionAnalyticsTest : public ::testing::Test
{
protected:
    // Each test routes Tracker events into a recording client and turns sending on; TearDown
    // detaches the client so later tests do not record into it.
    void SetUp() override
    {
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }
    void TearDown() override { Tracker::setClient(nullptr); }

    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
};

TEST_F(ScreenComponentSelectionAnalyticsTest, SelectingAnInstanceTellsWhereItsCodeConnectionsLead)
{
    // Every one of these flags must be present on the event, true or false, in every case.
    const QStringList flags { "hasStorybookLink", "hasStorybookLinkFromCoCo", "hasGitHubLinkFromCoCo",
        "hasCustomLinkFromCoCo" };
    struct Case
    {
        const char* name;
        std::vector<std::vector<Connection>> connected;
        QStringList raised;
    };
    const std::vector<Case> cases {
        { "no connected component", {}, {} },
        { "a story of the integration", { { connection(Kind::storybook, true) } }, { "hasStorybookLink" } },
        { "a story from the code", { { connection(Kind::storybook) } }, { "hasStorybookLinkFromCoCo" } },
        { "unknown and other kinds count for nothing",
            { { connection(std::nullopt), connection(Kind::gitlab), connection(Kind::bitbucket) } }, {} },
        { "over every connected component",
            { { connection(Kind::github) }, { connection(Kind::custom), connection(Kind::storybook) } },
            { "hasStorybookLinkFromCoCo", "hasGitHubLinkFromCoCo", "hasCustomLinkFromCoCo" } },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Events from the previous case are cleared so that only this case's selection is
        // inspected.
        analytics->events.clear();
        const auto shown = showOnScreen(decodeSnapshot(instanceJson), "Checkout");
        const auto button = component("button", "Button");
        std::vector<QThread*> readOn;
        ScreenViewController::Services services;
        // Images are never loaded here; a null task stands for a load that needs no cancelling.
        services.loadImage = [](const QUrl&, QObject*, std::function<void(const QImage&)>) {
            return std::shared_ptr<CancelableTask>();
        };
        services.componentCandidates = [button] { return ComponentCandidates { button }; };
        // Records the thread of every call and returns connections only for the "button"
        // component, one connected component per inner vector of the case.
        services.connectedComponents = [&](const Quendle::Component& component) {
            readOn.push_back(QThread::currentThread());
            ConnectedComponentList list;
            if (component.identifier() != Quendle::Identifier("button"))
                return list;
            for (const auto& connections : each.connected) {
                list.push_back(Quendle::ConnectedComponent::create(std::nullopt, Quendle::Identifier("button"),
                    std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, connections));
            }
            return list;
        };
        ScreenViewController controller(shown.screen, shown.version, std::move(services));
        controller.view();
        // Selecting the layer is what sends the event; the event loop is not run afterwards, so
        // only a synchronous send is seen.
        controller.canvas()->layersView()->setSelectedLayer(shown.layer("i"));

        // Sent at once, before the event loop turns: nothing waits on another thread.
        const Testing::RecordingAnalyticsClient::Event* sent = nullptr;
        // The last matching event wins, should the selection send more than one.
        for (const auto& event : analytics->events) {
            if (event.name == QLatin1String("Selected a component"))
                sent = &event;
        }
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->properties.value("componentType").toString(), QStringLiteral("Styleguide"));
        EXPECT_EQ(sent->properties.value("popUpOn").toString(), QStringLiteral("Layer"));
        EXPECT_EQ(sent->properties.value("componentIdentifier").toString(), QStringLiteral("button"));
        for (const auto& flag : flags) {
            ASSERT_TRUE(sent->properties.contains(flag)) << flag.toStdString();
            EXPECT_EQ(sent->properties.value(flag).toBool(), each.raised.contains(flag)) << flag.toStdString();
        }
        // The services must have been asked at least once, and each time on the application's main
        // thread.
        ASSERT_FALSE(readOn.empty());
        for (auto* thread : readOn)
            EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    }
}

} // namespace
