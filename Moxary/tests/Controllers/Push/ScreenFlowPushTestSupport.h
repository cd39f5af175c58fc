/*
 * Gives push-event tests a ScreenFlowPushTest whose SetUp loads the decoded fixture project into
 * its own controllers. SetUp also fills in the environment's desktop-notification, signed-in-user
 * and clock callbacks. Each push() wraps params and body into a PusherEvent on the project's
 * channel, dispatches it, and then walks the graph with expectSoundGraph. The NotificationRecorder
 * is attached to the fixture's center when the fixture is constructed, and changes() and
 * objectAt() read what it caught. Member order matters: center, barrels and environment are
 * references into controllers, so controllers must be declared before them.
 */
#pragma once

// What the tests of the screen, dot, asset and board events share: a project decoded from a
// fixture and loaded in a barrel controller of the test's own, events sent through the
// dispatcher as the push channel sends them, a recorder of what they announce, a recorder of the
// desktop notifications, and a check of the graph's back-links after every event.

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Push/PushEnvironment.h>
#include <Moxary/Controllers/Push/PusherController+Dispatch.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/NotificationRecorder.h>
#include <Quendle/Barrel.h>
#include <Quendle/Dot.h>
#include <Quendle/Flow.h>
#include <Quendle/FlowConnector.h>
#include <Quendle/FlowGroup.h>
#include <Quendle/FlowNode.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QFile>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Moxary::Testing {

inline std::shared_ptr<Quendle::Project> pushFixtureProject()
{
    // Returns nullptr when the fixture file cannot be opened, which SetUp's ASSERT turns into a
    // test failure.
    QFile file(QStringLiteral(MOXARY_FIXTURES_DIR "/push-project-screens-boards-and-dots.json"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    // The document views `bytes`, which stays alive until decoding returns.
    const Quendle::JsonDocument document(std::string_view(bytes.constData(), bytes.size()));
    return document.root().decode<std::shared_ptr<Quendle::Project>>();
}

// Controllers of a test's own, with a project loaded, and the push environment over them.
struct PushTestControllers
{
    explicit PushTestControllers(const std::shared_ptr<Quendle::Project>& project)
    {
        // A null project loads nothing; ScreenFlowPushTest passes nullptr and loads its project in
        // SetUp instead.
        if (project)
            barrels.setProjectsBySource({ { BarrelSource::personal(), { project } } });
    }

    NotificationCenter center;
    BarrelController barrels { &center };
    OrganizationController organizations { &center };
    // Initialised from the members declared above it, so it must stay declared after them. The
    // empty callbacks are filled per test; ScreenFlowPushTest::SetUp sets
    // deliverDesktopNotification, signedInUser and now.
    PushEnvironment environment { .barrels = barrels,
        .organizations = organizations,
        .center = center,
        .deliverDesktopNotification = {},
        .isChannelSubscribed = {},
        .signedInUser = {} };
};

// One desktop notification as captured by the fixture's delivery callback, in the order delivered.
struct DeliveredMention
{
    QString title;
    QString body;
    QVariantMap userInfo;
};

class ScreenFlowPushTest : public ::testing::Test
{
protected:
    // Tests may call this several times. Each call decodes a new project and replaces the
    // callbacks, but leaves recorder and delivered untouched.
    void SetUp() override
    {
        project = pushFixtureProject();
        ASSERT_TRUE(project);
        barrels.setProjectsBySource({ { BarrelSource::personal(), { project } } });
        environment.deliverDesktopNotification
            = [this](const QString& title, const QString& body, const QVariantMap& userInfo) {
                  delivered.push_back({ title, body, userInfo });
              };
        signedIn->username = "ada";
        signedIn->fullName = "Ada Lovelace";
        environment.signedInUser = [this] { return signedIn; };
        // A fixed clock keeps anything that depends on the current time reproducible.
        environment.now = [] {
            return QDateTime::fromString(QStringLiteral("2030-05-06T07:08:09Z"), Qt::ISODate);
        };
    }

    // The event as the channel hands it over; `params` and `body` are JSON texts.
    void push(const std::string& name, const std::string& params, const std::string& body = "{}")
    {
        // The channel is always the project channel, whatever the params name. The data is the
        // JSON text {"params":…,"body":…}, and the body defaults to "{}".
        const PusherEvent event { name, "private-project@p1",
            R"({"params":)" + params + R"(,"body":)" + body + "}" };
        // Dispatch must report the event as handled even when its target is not loaded;
        // EventsForWhatIsNotLoadedChangeNothingAndLogNothing relies on this. A failed ASSERT here
        // returns only from push, not from the test.
        ASSERT_TRUE(dispatchPusherEvent(event, false, nullptr, environment)) << name;
        expectSoundGraph();
    }

    std::vector<std::string> changes() const { return recorder.changes(); }
    const void* objectAt(std::size_t index) const
    {
        // Past the end, it yields null instead of indexing out of range.
        return index < recorder.posted.size() ? recorder.posted[index].object : nullptr;
    }

    std::shared_ptr<Quendle::Screen> screen(const std::string& identifier) const
    {
        return project->screensByIdentifier()->at(Quendle::Identifier(identifier));
    }
    std::shared_ptr<Quendle::Flow> flow(std::size_t index) const
    {
        return project->flows()->at(index);
    }

    // Every element of the loaded graph points back to what holds it.
    void expectSoundGraph() const
    {
        // An unloaded screen map or flow list is null and is skipped.
        if (const auto& screens = project->screensByIdentifier()) {
            for (const auto& [identifier, screen] : *screens) {
                EXPECT_EQ(screen->barrel().get(), project.get()) << identifier.rawValue;
                if (screen->dots())
                    for (const auto& dot : *screen->dots())
                        expectThread(*dot, dot->screen() == screen);
            }
        }
        if (!project->flows())
            return;
        for (const auto& board : *project->flows()) {
            EXPECT_EQ(board->barrel().get(), project.get()) << board->identifier().rawValue;
            // One generic check serves nodes, connectors and groups, whose lists may be null.
            const auto holds = [&](const auto& list) {
                if (!list)
                    return;
                for (const auto& element : *list)
                    EXPECT_EQ(element->flow(), board) << element->identifier().rawValue;
            };
            holds(board->nodes());
            holds(board->connectors());
            holds(board->groups());
            if (board->dots())
                for (const auto& dot : *board->dots())
                    expectThread(*dot, dot->flow() == board);
        }
    }

    // Built with nullptr so nothing is loaded until SetUp. The references below bind to its
    // members.
    PushTestControllers controllers { nullptr };
    NotificationCenter& center = controllers.center;
    BarrelController& barrels = controllers.barrels;
    PushEnvironment& environment = controllers.environment;
    // Only these notification names are recorded; any other posting never shows up in changes().
    NotificationRecorder recorder { center,
        { "ProjectScreensDidChangeNotification", "ScreenDidChangeNotification",
            "VariantGroupDidChangeNotification", "VariantGroupsDidChangeNotification",
            "ScreenVersionsDidChangeNotification", "VersionDidChangeNotification",
            "ScreenDotsDidChangeNotification", "DotDidChangeNotification",
            "FlowDotDidChangeNotification", "DotCommentsDidChangeNotification",
            "CommentDidChangeNotification", "FlowDotsDidChangeNotification",
            "AssetDidChangeNotification", "FlowsDidChangeNotification", "FlowDidChangeNotification",
            "FlowNodesDidChangeNotification", "FlowDidRemoveNodesPermanentlyNotification",
            "FlowConnectorsDidChangeNotification", "FlowDidRemoveConnectorsPermanentlyNotification",
            "FlowGroupsDidChangeNotification", "FlowGroupDidChangeNotification",
            "NodeDidChangeNotification", "ConnectorDidChangeNotification" } };
    std::shared_ptr<Quendle::Project> project;
    // Returned by the environment's signedInUser callback. SetUp sets its username and full name
    // each time.
    std::shared_ptr<Quendle::User> signedIn
        = std::make_shared<Quendle::User>(Quendle::Identifier("u1"), "ada@example.test");
    std::vector<DeliveredMention> delivered;

private:
    // The caller computes heldByOwner, so one helper serves both screen dots and board dots.
    static void expectThread(const Quendle::Dot& dot, bool heldByOwner)
    {
        EXPECT_TRUE(heldByOwner) << dot.identifier().rawValue;
        for (const auto& comment : dot.comments())
            EXPECT_EQ(comment->dot().get(), &dot) << comment->identifier().rawValue;
    }
};

} // namespace Moxary::Testing
