// Support-chat events against the stand-in: the body the service receives, the client's default
// metadata under the caller's entries, and the failures a caller hears of.
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/Styleguide.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;
using namespace Moxary::Testing::BarrelSeed;

namespace {

// Every test filters the server's request log by POST on this path, so events reach the service
// here and nowhere else.
const QString eventsPath = QStringLiteral("/api/intercom/users/events");

// The fixture signs the session in as ada, builds a client and clears the log. Each test then sees
// only its own requests. TearDown puts back the tracker's sender and send switch, because tests
// here change both.
class IntercomEventsTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        // The token comes from the server itself, so the event requests carry one it issued for
        // ada.
        session->token = QString::fromUtf8(server.issueToken(ada));
        client = makeClient();
        // Cleared after makeClient, so requests made while setting up never show in acceptedBodies
        // or requests().
        server.clearRequestLog();
    }
    void TearDown() override
    {
        // The sender set in the tracker test captures this fixture, so it is emptied before the
        // fixture is destroyed and no later tracker call reaches it.
        Tracker::setIntercomSender({});
        // sentEvents was read when the fixture was built, before SetUp or any test changed the
        // switch.
        Tracker::setSendsEvents(sentEvents);
    }

    // The bodies the stand-in took, oldest first.
    QList<QJsonObject> acceptedBodies() const
    {
        // Only requests answered 204 count, so a test can script refusals and still count just the
        // bodies that went through. A body that is not a JSON object parses to an empty object.
        QList<QJsonObject> bodies;
        for (const auto& record : server.requests("POST", eventsPath)) {
            if (record.status == 204)
                bodies.append(QJsonDocument::fromJson(record.body).object());
        }
        return bodies;
    }

    // Read afresh on each call and turned into JSON, so it compares directly with a parsed body.
    static QJsonObject defaults()
    {
        return QJsonObject::fromVariantMap(UserController::defaultIntercomMetadata());
    }

    // The switch as the program had it: other tests of the program rely on it.
    const bool sentEvents = Tracker::sendsEvents();
    // One controller per test. Its sendIntercomEvent is what every test here ends up calling.
    UserController users;
    std::unique_ptr<NetworkClient> client;
};

TEST_F(IntercomEventsTest, TheBodyCarriesTheNameAndTheDefaultsUnderTheGivenEntries)
{
    // The version appears twice: for a version V, clientVersion is "V (V)", e.g. "1.2 (1.2)".
    const QString version = QStringLiteral(MOXARY_VERSION);
    // shortOSVersion is copied from the defaults because it differs between machines. Only its
    // shape is checked below.
    const QJsonObject expectedDefaults { { "client", "Linux" },
        { "clientVersion", QString(version + " (" + version + ")") },
        { "shortOSVersion", defaults().value("shortOSVersion") } };
    // This is an ASSERT because both body comparisons below rest on exactly these three keys.
    ASSERT_EQ(defaults(), expectedDefaults);
    // Two runs of digits joined by one dot: "22.04" matches, while "22" or "22.04.3" does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$"))
                    .match(defaults().value("shortOSVersion").toString())
                    .hasMatch());

    // The count lets each wait tell the first completion from the second. lastError keeps only the
    // latest outcome.
    int completions = 0;
    std::optional<Error> lastError;
    const auto complete = [&](std::optional<Error> error) {
        ++completions;
        lastError = std::move(error);
    };
    // With no metadata, the body's metadata is exactly the defaults.
    users.sendIntercomEvent(*client, QStringLiteral("Invited user"), std::nullopt, complete);
    // Waiting before the second send fixes the order of the two bodies, which bodies[0] and
    // bodies[1] rely on.
    ASSERT_TRUE(waitUntil([&] { return completions == 1; }));
    EXPECT_FALSE(lastError);
    // The caller's "client" clashes with a default key. The caller's value must win, and "path" is
    // added beside the defaults.
    users.sendIntercomEvent(*client, QStringLiteral("Reading Quillet version failed"),
        QVariantMap { { "client", "Quillet" }, { "path", "/opt/xd/quillet" } }, complete);
    ASSERT_TRUE(waitUntil([&] { return completions == 2; }));
    EXPECT_FALSE(lastError);

    const auto bodies = acceptedBodies();
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(bodies[0], (QJsonObject { { "name", "Invited user" }, { "metadata", expectedDefaults } }));
    // The expected merge: the defaults with client replaced and path added, while clientVersion
    // and shortOSVersion stay.
    QJsonObject merged = expectedDefaults;
    merged.insert("client", "Quillet");
    merged.insert("path", "/opt/xd/quillet");
    EXPECT_EQ(bodies[1],
        (QJsonObject { { "name", "Reading Quillet version failed" }, { "metadata", merged } }));
}

TEST_F(IntercomEventsTest, ARefusalReachesTheCompletionAsAnError)
{
    // Four refusal statuses in turn, and SCOPED_TRACE names the one that fails.
    for (const int status : { 400, 403, 404, 422 }) {
        SCOPED_TRACE(status);
        // Each scripted reply answers only the next matching request. The last step of this test
        // depends on that, since its second send is accepted.
        server.scriptReply("POST", eventsPath,
            Standin::ScriptedReply { status, R"({"title":"No","message":"Refused"})" });
        bool done = false;
        std::optional<Error> error;
        users.sendIntercomEvent(*client, QStringLiteral("Invited user"), std::nullopt,
            [&](std::optional<Error> e) {
                done = true;
                error = std::move(e);
            });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        // Each status must reach the completion as an error. The title and message in the reply
        // are not checked.
        EXPECT_TRUE(error.has_value());
    }
    // None of the refused requests was answered 204, so no body counts as accepted.
    EXPECT_TRUE(acceptedBodies().isEmpty());

    // Without a completion a refusal goes unheard and nothing else happens.
    server.scriptReply("POST", eventsPath, Standin::ScriptedReply { 400, "{}" });
    // The overload without a completion. The scripted 400 answers this first send.
    users.sendIntercomEvent(*client, QStringLiteral("Invited user"));
    users.sendIntercomEvent(*client, QStringLiteral("Logged in"));
    // The first send was refused, so exactly one accepted body is expected, and it must be the
    // second event.
    ASSERT_TRUE(waitUntil([&] { return acceptedBodies().size() == 1; }));
    EXPECT_EQ(acceptedBodies().front().value("name").toString(), "Logged in");
}

// The tracker's support-chat events go through the same sender, scalars of the caller kept as
// they are; a build that sends no events sends none of them.
TEST_F(IntercomEventsTest, TrackerEventsGoThroughTheSenderOnlyWhenEventsAreSent)
{
    // The sender forwards to this fixture's controller and client, which is why TearDown empties
    // it.
    Tracker::setIntercomSender([this](const QString& name, const std::optional<QVariantMap>& metadata) {
        users.sendIntercomEvent(*client, name, metadata);
    });
    // With sending off, this track call must not produce any request.
    Tracker::setSendsEvents(false);
    Tracker::track(QStringLiteral("Logged in"), {}, std::nullopt, Tracker::Target::intercom);
    Tracker::setSendsEvents(true);
    // The bool and the string must arrive as a JSON true and a JSON string.
    Tracker::track(QStringLiteral("Created styleguide"),
        { { "Child", true }, { "Type", "Web" } }, std::nullopt, Tracker::Target::intercom);
    // The test waits for any request, then asserts there is exactly one, so the call made while
    // sending was off never went out.
    ASSERT_TRUE(waitUntil([&] { return !server.requests("POST", eventsPath).isEmpty(); }));

    const auto sent = server.requests("POST", eventsPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.front().status, 204);
    const QJsonObject body = QJsonDocument::fromJson(sent.front().body).object();
    EXPECT_EQ(body.value("name").toString(), "Created styleguide");
    QJsonObject metadata = defaults();
    metadata.insert("Child", true);
    metadata.insert("Type", "Web");
    // Metadata is the defaults plus the caller's two entries, with no default overwritten.
    EXPECT_EQ(body.value("metadata").toObject(), metadata);
}

// A detail reply that does not decode is reported through the user controller on the barrel
// controller's own client, with the identifier and the failure beside the defaults.
TEST_F(IntercomEventsTest, AnUndecodableDetailReplyIsReportedOnlyWhenEventsAreSent)
{
    NotificationCenter center;
    BarrelController controller { &center };
    // The barrel controller uses this fixture's client, so its report reaches the same server log.
    controller.setNetworkClient(client.get());
    auto styleguide = summary<Quendle::Styleguide>(designSystemId);
    // A single styleguide summary under the workspace gives fetchBarrel a source to fetch from.
    controller.setStyleguidesBySource({ { workspace, { styleguide } } });
    const QString detailPath
        = QStringLiteral("/api/styleguides/") + QString::fromStdString(designSystemId);

    // The first round runs with sending off and the second with it on. Only the second may produce
    // a report, hence exactly one body.
    for (const bool sends : { false, true }) {
        SCOPED_TRACE(sends);
        Tracker::setSendsEvents(sends);
        // The reply is an unclosed JSON object, so decoding the detail fails on both rounds.
        server.scriptReply("GET", detailPath, Standin::ScriptedReply { 200, "{\"_id\": 5" });
        bool answered = false;
        // Each round's completion must receive an error, whether or not a report is sent.
        controller.fetchBarrel(styleguide, nullptr, false, [&](const std::optional<Error>& error) {
            answered = true;
            EXPECT_TRUE(error.has_value());
        });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }
    // The report may arrive after the fetch's completion has run, so it is awaited on its own.
    ASSERT_TRUE(waitUntil([&] { return !acceptedBodies().isEmpty(); }));
    const auto bodies = acceptedBodies();
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0].value("name").toString(), "Failed to decode styleguide");
    const QJsonObject metadata = bodies[0].value("metadata").toObject();
    EXPECT_EQ(metadata.value("Identifier").toString().toStdString(), designSystemId);
    EXPECT_FALSE(metadata.value("Error").toString().isEmpty());
    // Every default key must keep its default value next to Identifier and Error.
    for (const QString& key : defaults().keys())
        EXPECT_EQ(metadata.value(key), defaults().value(key)) << key.toStdString();
}

} // namespace
