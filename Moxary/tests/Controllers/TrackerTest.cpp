/*
 * Checks that the tracker hands events to its client with the groups, role and targets the caller
 * picks, that event names and property keys come out exactly as spelled, and that event operations
 * put their own values over the caller's properties. Before each test the fixture installs a
 * recording client, turns sending on and routes support-chat messages into a local vector. After
 * each test it detaches the client and the sender. The tracker is set up only through static
 * calls, so this is what keeps one test's sinks and switches out of the next. Tests then read the
 * recorded events and calls in order.
 */
#include <Moxary/Controllers/Analytics/Tracker+EventOperations.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Analytics/TrackerEvent.h>
#include <Moxary/Controllers/Analytics/TrackerPropertyKey.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

class TrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        client = std::make_shared<Testing::RecordingAnalyticsClient>();
        Tracker::setClient(client);
        // Reset on every test because the debug-build test turns sending off, and the tracker
        // holds that setting, not the fixture.
        Tracker::setSendsEvents(true);
        // The sender captures this, so TearDown must clear it before the fixture is destroyed.
        Tracker::setIntercomSender(
            [this](const QString& name, const std::optional<QVariantMap>& metadata) {
                intercom.push_back({ name, metadata });
            });
    }
    void TearDown() override
    {
        Tracker::setClient(nullptr);
        Tracker::setIntercomSender({});
    }
    std::shared_ptr<Testing::RecordingAnalyticsClient> client;
    // Each entry is an event name and its properties; an event tracked with an empty property map
    // arrives here as nullopt, as the second test checks.
    std::vector<std::pair<QString, std::optional<QVariantMap>>> intercom;
};

} // namespace

TEST_F(TrackerTest, EventsCarryGroupsAndTheRoleThatTheSourceGives)
{
    using Kind = Tracker::GroupSource::Kind;
    Tracker::track(QStringLiteral("Viewed screen"));
    // The organization kind becomes the "workspace_id" group, and the source's last field, when
    // set, replaces the caller's "User Role": "caller" comes out as "queen".
    Tracker::track(QStringLiteral("Created tag"),
        { { QStringLiteral("User Role"), QStringLiteral("caller") } },
        Tracker::GroupSource {
            Kind::organization, QStringLiteral("w1"), std::nullopt, QStringLiteral("queen") });
    // A project source gives a "project_id" group; with no role in the source, the caller's "User
    // Role" stays as given.
    Tracker::track(QStringLiteral("Opened project"),
        { { QStringLiteral("User Role"), QStringLiteral("caller") } },
        Tracker::GroupSource { Kind::project, QStringLiteral("p1"), std::nullopt, std::nullopt });

    ASSERT_EQ(client->events.size(), 3u);
    // With no group source the event has no groups and gets no "User Role" of its own.
    EXPECT_TRUE(client->events[0].groups.isEmpty());
    EXPECT_FALSE(client->events[0].properties.contains(QStringLiteral("User Role")));
    EXPECT_EQ(client->events[1].groups,
        (QMap<QString, QString> { { QStringLiteral("workspace_id"), QStringLiteral("w1") } }));
    EXPECT_EQ(client->events[1].properties.value(QStringLiteral("User Role")),
        QVariant(QStringLiteral("queen")));
    EXPECT_EQ(client->events[2].groups,
        (QMap<QString, QString> { { QStringLiteral("project_id"), QStringLiteral("p1") } }));
    EXPECT_EQ(client->events[2].properties.value(QStringLiteral("User Role")),
        QVariant(QStringLiteral("caller")));
}

TEST_F(TrackerTest, SupportChatTargetGetsOnlyNameAndRawProperties)
{
    // Sent to both targets: the client records it, and the support-chat sender receives it with
    // nullopt in place of the empty properties.
    Tracker::trackToTargets(QStringLiteral("Created project"), {}, std::nullopt,
        { Tracker::Target::mixpanel, Tracker::Target::intercom });
    // A support-chat-only target skips the client, so the client's names hold just the first event
    // while the sender sees both.
    Tracker::track(QStringLiteral("Logged in"),
        { { QStringLiteral("Source"), QStringLiteral("app") } }, std::nullopt,
        Tracker::Target::intercom);
    EXPECT_EQ(client->eventNames(), QStringList { QStringLiteral("Created project") });
    ASSERT_EQ(intercom.size(), 2u);
    EXPECT_EQ(intercom[0].second, std::nullopt);
    EXPECT_EQ(intercom[1].second->value(QStringLiteral("Source")), QVariant(QStringLiteral("app")));
}

TEST_F(TrackerTest, DebugBuildsSendNoEventsButStillIdentify)
{
    // Events are dropped, but identity calls still reach the client in the recorded order:
    // identify with no second value records optIn, with true it records optOut, and each identify
    // and reset is followed by a "register 4" call.
    Tracker::setSendsEvents(false);
    Tracker::track(QStringLiteral("Viewed screen"));
    Tracker::identify({ QStringLiteral("u1"), std::nullopt });
    Tracker::identify({ QStringLiteral("u2"), true });
    Tracker::reset();
    EXPECT_TRUE(client->events.empty());
    EXPECT_EQ(client->calls,
        (QStringList { QStringLiteral("optIn"), QStringLiteral("register 4"),
            QStringLiteral("identify u1"), QStringLiteral("optOut"), QStringLiteral("register 4"),
            QStringLiteral("identify u2"), QStringLiteral("reset"),
            QStringLiteral("register 4") }));
}

TEST(TrackerVocabulary, NamesAndKeysAreSentLetterForLetter)
{
    // Parameterised events build their names from the argument; displayOptimized picks "Enabled"
    // or "Disabled" and the format's plural.
    EXPECT_EQ(TrackerEvent::addedToSlack(QStringLiteral("project")).name(),
        QStringLiteral("Added project to Slack"));
    EXPECT_EQ(TrackerEvent::movedToStyleguide(QStringLiteral("text styles")).name(),
        QStringLiteral("Moved text styles to styleguide"));
    EXPECT_EQ(TrackerEvent::displayOptimized(true, AssetFormat::webp).name(),
        QStringLiteral("Enabled display optimized WebPs"));
    EXPECT_EQ(TrackerEvent::displayOptimized(false, AssetFormat::png).name(),
        QStringLiteral("Disabled display optimized PNGs"));
    EXPECT_EQ(TrackerEvent(TrackerEvent::Fixed::addedAnnotation).name(),
        QStringLiteral("Added annotation"));
    EXPECT_EQ(trackerPropertyKey(QStringLiteral("Component ID")),
        TrackerPropertyKey::componentIdentifier);
    // Key lookup by raw name is case-sensitive: the lower-case spelling finds no key.
    EXPECT_EQ(trackerPropertyKey(QStringLiteral("component id")), std::nullopt);
    EXPECT_EQ(rawValue(TrackerPropertyKey::screenCount), QStringLiteral("Screen count"));
}

TEST_F(TrackerTest, EventOperationsSetTheirPropertiesInPlaceOfTheCallers)
{
    using namespace TrackerValues;
    // The operation's own "Target" value replaces the caller's "caller", while the caller's
    // "Extra" passes through unchanged.
    TrackerEvents::trackCopiedLink(false, CopiedLinkTarget::screenSection, std::nullopt,
        { { QStringLiteral("Target"), QStringLiteral("caller") }, { QStringLiteral("Extra"), 1 } });
    // nullopt arguments add no key, so only "Source" and "Count" remain.
    TrackerEvents::trackDownloadedAsset(
        DownloadedAssetSource::assetsTab, std::nullopt, 1, std::nullopt, std::nullopt);
    // With nothing set, the event carries no properties at all.
    TrackerEvents::trackShowedInvitePopUp(std::nullopt);
    // Unlike nullopt, an empty search term and false are still sent as values, as the last two
    // checks show.
    TrackerEvents::trackSearchFilter(
        SearchFilterSource::workspaceProjects, QString(), false, std::nullopt);

    ASSERT_EQ(client->events.size(), 4u);
    EXPECT_EQ(client->events[0].name, QStringLiteral("Copied web link"));
    EXPECT_EQ(client->events[0].properties,
        (QVariantMap { { QStringLiteral("Target"), QStringLiteral("Screen section") },
            { QStringLiteral("Extra"), 1 } }));
    EXPECT_EQ(client->events[1].properties,
        (QVariantMap { { QStringLiteral("Source"), QStringLiteral("Assets tab") },
            { QStringLiteral("Count"), qint64(1) } }));
    EXPECT_TRUE(client->events[2].properties.isEmpty());
    EXPECT_EQ(
        client->events[3].properties.value(QStringLiteral("Search Term")), QVariant(QString()));
    EXPECT_EQ(client->events[3].properties.value(QStringLiteral("Has Result")), QVariant(false));
}
