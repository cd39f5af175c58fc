#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

using Testing::PushClient;

// Two user ids and two workspace ids that the tests address and subscribe to.
const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString ben = QStringLiteral("5f1a00000000000000000a02");
const QString demo = QStringLiteral("5f1a00000000000000000b01");
const QString side = QStringLiteral("5f1a00000000000000000b02");

// Other people's workspace changes: the store changes, the event reaches the channel, and the
// fetch the event causes finds the change.
class WorkspacePushRoutesTest : public Testing::StandinSuite
{
protected:
    void SetUp() override
    {
        StandinSuite::SetUp();
        // After the reset, which closes every push socket.
        socket = std::make_unique<PushClient>(
            QStringLiteral("ws://127.0.0.1:%1/app/%2?protocol=7&client=test")
                .arg(server->port())
                .arg(QString::fromUtf8(server->pushKey())));
        // A failed assertion here ends the test before any helper touches a socket that never
        // connected.
        ASSERT_TRUE(socket->established());
    }

    // Listens on a channel as `userId` may.
    void listen(const QString& userId, const QString& channel)
    {
        // The batch authorisation form names each channel as channel_name[N], and its JSON answer
        // is keyed by that channel name.
        const QJsonObject request { { QStringLiteral("socket_id"), socket->socketId() },
            { QStringLiteral("channel_name[0]"), channel } };
        // The token is issued for `userId`, so the signed auth carries that user's right to the
        // channel. A user without that right gets no auth, and the confirmation check below fails.
        const auto reply = Testing::send("POST", server->pushBatchAuthUrl(),
            QJsonDocument(request).toJson(), { { "Moxary-Token", server->issueToken(userId) } });
        socket->send({ { QStringLiteral("event"), QStringLiteral("pusher:subscribe") },
            { QStringLiteral("data"),
                QJsonObject { { QStringLiteral("channel"), channel },
                    { QStringLiteral("auth"),
                        reply.json().value(
                            channel)[QStringLiteral("data")][QStringLiteral("auth")] } } } });
        // This reads away the confirmation, so the next message on the socket is the event of the
        // change made after listening.
        ASSERT_EQ(socket->next().value(QStringLiteral("event")),
            QStringLiteral("pusher_internal:subscription_succeeded"));
    }

    // Posts the JSON body to /control/act/<action> with no token header; the acting user, if any,
    // is named inside the body.
    static Testing::Response act(const char* action, const QJsonObject& body)
    {
        return Testing::send("POST",
            server->origin() + QStringLiteral("/control/act/") + QLatin1String(action),
            QJsonDocument(body).toJson());
    }

    // Issues a new token for `userId` on every call, so reads as different users can be mixed
    // within one test.
    static Testing::Response get(const QString& userId, const QString& path)
    {
        return Testing::send(
            "GET", server->apiUrl(path), {}, { { "Moxary-Token", server->issueToken(userId) } });
    }

    // The next pushed event: its name and its data.
    std::pair<QString, QJsonObject> nextEvent()
    {
        // The event's data arrives as a JSON string inside the message and has to be parsed a
        // second time.
        const QJsonObject message = socket->next();
        return { message.value(QStringLiteral("event")).toString(),
            QJsonDocument::fromJson(message.value(QStringLiteral("data")).toString().toUtf8())
                .object() };
    }

    // Created anew in SetUp for each test, because the reset before it closes every push socket.
    std::unique_ptr<PushClient> socket;
};

// The requested place is 99, but both the pushed event and the later fetch must report 3. That
// means the clamped value is the one stored, not only the one told.
TEST_F(WorkspacePushRoutesTest, ACreatedSectionIsToldWithItsClampedPlaceAndServed)
{
    listen(ada, QStringLiteral("private-organization@") + side);
    const auto created = act("create-section",
        { { QStringLiteral("organizationId"), side }, { QStringLiteral("userId"), ben },
            { QStringLiteral("name"), QStringLiteral("Late") }, { QStringLiteral("index"), 99 } });
    ASSERT_EQ(created.status, 200);
    const QString id = created.json().value(QStringLiteral("_id")).toString();
    const auto [name, data] = nextEvent();
    EXPECT_EQ(name, QStringLiteral("CreateOrganizationSection"));
    EXPECT_EQ(data[QStringLiteral("body")][QStringLiteral("_id")].toString(), id);
    EXPECT_EQ(data[QStringLiteral("body")][QStringLiteral("index")].toInt(), 3);
    EXPECT_EQ(data[QStringLiteral("params")][QStringLiteral("oid")].toString(), side);
    // The section is read back as the listening user, not as the one who created it.
    const auto fetched = get(ada, QStringLiteral("organizations/%1/sections/%2").arg(side, id));
    EXPECT_EQ(fetched.json().value(QStringLiteral("index")).toInt(), 3);

    // A stranger to the workspace cannot act in it.
    EXPECT_EQ(act("create-section",
                  { { QStringLiteral("organizationId"), side },
                      { QStringLiteral("userId"), QStringLiteral("5f1a00000000000000000a03") },
                      { QStringLiteral("name"), QStringLiteral("x") } })
                  .status,
        404);
}

// Ben restricts himself here, so the same member id appears as "mid" in the event and in the
// profile path.
TEST_F(WorkspacePushRoutesTest, ARestrictionReachesTheMembersProfile)
{
    listen(ben, QStringLiteral("private-organization@") + demo);
    ASSERT_EQ(act("restrict-member",
                  { { QStringLiteral("organizationId"), demo }, { QStringLiteral("userId"), ben },
                      { QStringLiteral("restricted"), true } })
                  .status,
        204);
    const auto [name, data] = nextEvent();
    EXPECT_EQ(name, QStringLiteral("UpdateOrganizationMemberAccessibility"));
    EXPECT_EQ(data[QStringLiteral("params")][QStringLiteral("mid")].toString(), ben);
    EXPECT_TRUE(data[QStringLiteral("body")][QStringLiteral("restricted")].toBool());
    const auto profile
        = get(ben, QStringLiteral("organizations/%1/members/%2/profile").arg(demo, ben));
    EXPECT_TRUE(profile.json().value(QStringLiteral("restricted")).toBool());
}

// The workspace event arrives on the owner's own user channel, because no channel for the new
// workspace exists yet to listen on.
TEST_F(WorkspacePushRoutesTest, ANewWorkspaceIsToldOnItsOwnersChannelAndListed)
{
    listen(ada, QStringLiteral("private-user@") + ada);
    const auto created = act("create-workspace",
        { { QStringLiteral("userId"), ada }, { QStringLiteral("name"), QStringLiteral("Fresh") } });
    ASSERT_EQ(created.status, 200);
    const QString id = created.json().value(QStringLiteral("_id")).toString();
    const auto [name, data] = nextEvent();
    EXPECT_EQ(name, QStringLiteral("CreateOrganization"));
    EXPECT_EQ(data[QStringLiteral("body")][QStringLiteral("_id")].toString(), id);
    const QJsonArray listed = get(ada, QStringLiteral("organizations"))
                                  .json()
                                  .value(QStringLiteral("organizations"))
                                  .toArray();
    // The new workspace only has to be among the listed ones; its position in the list is not
    // checked.
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
        [&](const QJsonValue& item) { return item[QStringLiteral("_id")].toString() == id; }));
    // A 200 on the owner's member profile shows the creator was made a member of the new
    // workspace.
    EXPECT_EQ(
        get(ada, QStringLiteral("organizations/%1/members/%2/profile").arg(id, ada)).status, 200);
}

// Listening is on the project's channel. The event carries the target workspace id as "oid" and
// the whole project, users array included, in the body.
TEST_F(WorkspacePushRoutesTest, ATransferCarriesTheWholeProjectAndItsWorkspace)
{
    const QString project = QStringLiteral("5f1a00000000000000000c01");
    listen(ada, QStringLiteral("private-project@") + project);
    ASSERT_EQ(act("transfer-project",
                  { { QStringLiteral("projectId"), project },
                      { QStringLiteral("organizationId"), side } })
                  .status,
        204);
    const auto [name, data] = nextEvent();
    EXPECT_EQ(name, QStringLiteral("TransferProjectOwnership"));
    EXPECT_EQ(data[QStringLiteral("params")][QStringLiteral("oid")].toString(), side);
    EXPECT_EQ(data[QStringLiteral("body")][QStringLiteral("_id")].toString(), project);
    EXPECT_TRUE(data[QStringLiteral("body")][QStringLiteral("users")].isArray());
    // A workspace id the store does not hold makes the transfer fail with 404 instead of moving
    // the project.
    EXPECT_EQ(act("transfer-project",
                  { { QStringLiteral("projectId"), project },
                      { QStringLiteral("organizationId"), QStringLiteral("nowhere") } })
                  .status,
        404);
}

} // namespace
} // namespace Moxary::Standin
