#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QJsonDocument>
#include <QMessageAuthenticationCode>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

using Testing::PushClient;

const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString ben = QStringLiteral("5f1a00000000000000000a02");
// A channel name is a "private-" prefix, a kind, an "@" and an id. The tests build user channels
// the same way.
const QString weatherProject = QStringLiteral("private-project@5f1a00000000000000000c01");
const QString forecastScreen = QStringLiteral("5f1a00000000000000000d02");

class PushChannelTest : public Testing::StandinSuite
{
protected:
    // The key is a parameter so that a test can connect with the server's real push key or with a
    // wrong one.
    static QString socketUrl(const QByteArray& key)
    {
        return QStringLiteral("ws://127.0.0.1:%1/app/%2?protocol=7&client=test")
            .arg(server->port())
            .arg(QString::fromUtf8(key));
    }

    // Authorises the channel through the batch endpoint, as the application does, and subscribes.
    static QJsonObject authoriseAndSubscribe(
        PushClient& client, const QString& userId, const QString& channel)
    {
        // The "channel_name[0]" form lets one request authorise several channels. The reply is an
        // object keyed by channel name, each holding data.auth.
        const QJsonObject body { { QStringLiteral("socket_id"), client.socketId() },
            { QStringLiteral("channel_name[0]"), channel } };
        const auto reply = Testing::send("POST", server->pushBatchAuthUrl(),
            QJsonDocument(body).toJson(), { { "Moxary-Token", server->issueToken(userId) } });
        // If the reply lacks the channel, the chained lookups yield an undefined value, so auth is
        // empty. The subscribe then fails the way the "none" case below does.
        const QString auth = reply.json()
                                 .value(channel)[QStringLiteral("data")][QStringLiteral("auth")]
                                 .toString();
        client.send({ { QStringLiteral("event"), QStringLiteral("pusher:subscribe") },
            { QStringLiteral("data"),
                QJsonObject {
                    { QStringLiteral("channel"), channel }, { QStringLiteral("auth"), auth } } } });
        // The frame returned is the server's answer to the subscribe, either
        // subscription_succeeded or subscription_error. Callers check its event.
        return client.next();
    }

    // A pushed event carries its data as JSON text, not as an object, so it is parsed a second
    // time. Data that is not text gives an empty object.
    static QJsonObject data(const QJsonObject& message)
    {
        return QJsonDocument::fromJson(message.value(QStringLiteral("data")).toString().toUtf8())
            .object();
    }
};

TEST_F(PushChannelTest, GreetsWithSocketIdAndActivityTimeoutAndAnswersPings)
{
    PushClient client(socketUrl(server->pushKey()));
    ASSERT_TRUE(client.established());
    // The socket id must contain a dot. The server sends it in the greeting that established()
    // waits for.
    EXPECT_TRUE(client.socketId().contains(QLatin1Char('.')));
    client.send({ { QStringLiteral("event"), QStringLiteral("pusher:ping") },
        { QStringLiteral("data"), QJsonObject {} } });
    EXPECT_EQ(
        client.next().value(QStringLiteral("event")).toString(), QStringLiteral("pusher:pong"));
}

TEST_F(PushChannelTest, RefusesAWrongKeyWith4001)
{
    PushClient client(socketUrl(QByteArrayLiteral("0000000000wrongkey00")));
    const QJsonObject error = client.next();
    EXPECT_EQ(error.value(QStringLiteral("event")).toString(), QStringLiteral("pusher:error"));
    EXPECT_EQ(error.value(QStringLiteral("data"))[QStringLiteral("code")].toInt(), 4001);
    // After the error frame the server closes the socket, so the next read is empty. The close
    // code repeats the 4001 from the error data.
    EXPECT_TRUE(client.next().isEmpty()); // closed
    EXPECT_EQ(client.closeCode(), 4001);
}

TEST_F(PushChannelTest, SubscribesOnlyWithTheRightSignature)
{
    PushClient client(socketUrl(server->pushKey()));
    ASSERT_TRUE(client.established());
    const QString channel = QStringLiteral("private-user@") + ada;
    // Three wrong auth strings, each of which must give subscription_error. The last is a genuine
    // HMAC-SHA256 made with the push secret over "socketId:channel", but for another channel, so
    // it passes only if the server ignores the channel name. The auth format is the key, a colon
    // and the hex signature.
    const struct
    {
        const char* name;
        QString auth;
    } refused[] = {
        { "none", QString() },
        { "another socket's", QString::fromUtf8(server->pushKey()) + QStringLiteral(":0123") },
        { "signed for another channel",
            QString::fromUtf8(server->pushKey() + ':'
                + QMessageAuthenticationCode::hash(
                    (client.socketId() + QStringLiteral(":private-user@x")).toUtf8(),
                    server->settings().pushSecret, QCryptographicHash::Sha256)
                      .toHex()) },
    };
    for (const auto& entry : refused) {
        client.send({ { QStringLiteral("event"), QStringLiteral("pusher:subscribe") },
            { QStringLiteral("data"),
                QJsonObject { { QStringLiteral("channel"), channel },
                    { QStringLiteral("auth"), entry.auth } } } });
        EXPECT_EQ(client.next().value(QStringLiteral("event")).toString(),
            QStringLiteral("pusher:subscription_error"))
            << entry.name;
    }
    // Refused subscriptions must leave the channel with no subscriber at all.
    EXPECT_TRUE(server->subscribers(channel).isEmpty());

    const QJsonObject accepted = authoriseAndSubscribe(client, ada, channel);
    EXPECT_EQ(accepted.value(QStringLiteral("event")).toString(),
        QStringLiteral("pusher_internal:subscription_succeeded"));
    EXPECT_EQ(server->subscribers(channel), QStringList { client.socketId() });

    // Unsubscribe gets no answer frame. The test sends a ping and waits for the pong, relying on
    // frames being handled in order, so the subscriber list is checked only after the unsubscribe
    // has been processed.
    client.send({ { QStringLiteral("event"), QStringLiteral("pusher:unsubscribe") },
        { QStringLiteral("data"), QJsonObject { { QStringLiteral("channel"), channel } } } });
    client.send({ { QStringLiteral("event"), QStringLiteral("pusher:ping") } });
    EXPECT_EQ(
        client.next().value(QStringLiteral("event")).toString(), QStringLiteral("pusher:pong"));
    EXPECT_TRUE(server->subscribers(channel).isEmpty());
}

TEST_F(PushChannelTest, MalformedFramesGetAnErrorAndTheConnectionLives)
{
    PushClient client(socketUrl(server->pushKey()));
    ASSERT_TRUE(client.established());
    // One frame is a client event and the other is a subscribe whose data is a number instead of
    // an object. Each must get pusher:error without closing the socket, which the closing ping
    // proves.
    const QJsonObject frames[] = {
        { { QStringLiteral("event"), QStringLiteral("client-typing") } },
        { { QStringLiteral("event"), QStringLiteral("pusher:subscribe") },
            { QStringLiteral("data"), 5 } },
    };
    for (const QJsonObject& frame : frames) {
        client.send(frame);
        EXPECT_EQ(client.next().value(QStringLiteral("event")).toString(),
            QStringLiteral("pusher:error"));
    }
    client.send({ { QStringLiteral("event"), QStringLiteral("pusher:ping") } });
    EXPECT_EQ(
        client.next().value(QStringLiteral("event")).toString(), QStringLiteral("pusher:pong"));
}

TEST_F(PushChannelTest, AnotherUsersRenameChangesTheStoreAndReachesTheProjectChannel)
{
    PushClient client(socketUrl(server->pushKey()));
    ASSERT_TRUE(client.established());
    ASSERT_EQ(authoriseAndSubscribe(client, ada, weatherProject)
                  .value(QStringLiteral("event"))
                  .toString(),
        QStringLiteral("pusher_internal:subscription_succeeded"));

    // The rename by an unknown user returns false and pushes nothing. If it pushed anything, the
    // next() below would read that frame instead of ben's event.
    EXPECT_FALSE(server->renameScreen(
        QStringLiteral("5f1a00000000000000000a03"), forecastScreen, QStringLiteral("No")));
    // Ben, not the subscriber ada, makes the change. The event still reaches ada's socket through
    // the project channel.
    ASSERT_TRUE(server->renameScreen(ben, forecastScreen, QStringLiteral("Forecast v2")));
    const QJsonObject event = client.next();
    EXPECT_EQ(event.value(QStringLiteral("event")).toString(), QStringLiteral("UpdateScreen"));
    EXPECT_EQ(event.value(QStringLiteral("channel")).toString(), weatherProject);
    EXPECT_EQ(
        data(event)[QStringLiteral("params")][QStringLiteral("sid")].toString(), forecastScreen);
    EXPECT_EQ(data(event)[QStringLiteral("body")][QStringLiteral("name")].toString(),
        QStringLiteral("Forecast v2"));
    // The push and the stored record must agree: the screen's stored name is the new one as well.
    EXPECT_EQ(QJsonDocument::fromJson(server->record(QStringLiteral("screen"), forecastScreen))
                  .object()
                  .value(QStringLiteral("name")),
        QStringLiteral("Forecast v2"));

    // addComment returns the new comment's id, or an empty string if it failed. That id must
    // reappear as cmid in the pushed event.
    const QString comment = server->addComment(
        ben, QStringLiteral("5f1a00000000000000000g01"), QStringLiteral("Looks good"));
    ASSERT_FALSE(comment.isEmpty());
    const QJsonObject created = client.next();
    EXPECT_EQ(
        created.value(QStringLiteral("event")).toString(), QStringLiteral("CreateDotCommentV2"));
    EXPECT_EQ(data(created)[QStringLiteral("params")][QStringLiteral("cmid")].toString(), comment);
}

TEST_F(PushChannelTest, AClientsOwnWriteReachesTheOthersButNotItsOwnSocket)
{
    // Both sockets belong to ada and join the same user channel. Only the socket named as the
    // writer must be left out of the broadcast.
    const QString channel = QStringLiteral("private-user@") + ada;
    PushClient writer(socketUrl(server->pushKey()));
    PushClient other(socketUrl(server->pushKey()));
    ASSERT_TRUE(writer.established());
    ASSERT_TRUE(other.established());
    authoriseAndSubscribe(writer, ada, channel);
    authoriseAndSubscribe(other, ada, channel);

    // The socket id header tells the server which socket made the write. With it, the update goes
    // to the other socket but not to the writer.
    ASSERT_EQ(Testing::send("PUT", server->apiUrl(QStringLiteral("users/emotar")),
                  QByteArrayLiteral(R"({"emotar":null})"),
                  { { "Moxary-Token", server->issueToken(ada) },
                      { "Moxary-Socket-Id", writer.socketId().toUtf8() } })
                  .status,
        204);
    const QJsonObject event = other.next();
    EXPECT_EQ(event.value(QStringLiteral("event")).toString(), QStringLiteral("UpdateUserEmotar"));
    EXPECT_TRUE(data(event)[QStringLiteral("body")][QStringLiteral("emotar")].isNull());

    // The writer's next frame is the answer to its ping, not the event.
    writer.send({ { QStringLiteral("event"), QStringLiteral("pusher:ping") } });
    EXPECT_EQ(
        writer.next().value(QStringLiteral("event")).toString(), QStringLiteral("pusher:pong"));
}

TEST_F(PushChannelTest, TriggeredEventsCarryTheirDataAsText)
{
    PushClient client(socketUrl(server->pushKey()));
    ASSERT_TRUE(client.established());
    // A public channel is subscribed without any auth field.
    client.send({ { QStringLiteral("event"), QStringLiteral("pusher:subscribe") },
        { QStringLiteral("data"),
            QJsonObject { { QStringLiteral("channel"), QStringLiteral("public-test") } } } });
    ASSERT_EQ(client.next().value(QStringLiteral("event")).toString(),
        QStringLiteral("pusher_internal:subscription_succeeded"));
    // trigger takes raw JSON bytes. The test then checks that the client receives the data as a
    // string, not as a nested object.
    server->trigger(QStringLiteral("public-test"), QStringLiteral("DeleteScreen"),
        QByteArrayLiteral(R"({"params":{"sid":"s1"},"body":{}})"));
    const QJsonObject event = client.next();
    EXPECT_TRUE(event.value(QStringLiteral("data")).isString());
    EXPECT_EQ(data(event)[QStringLiteral("params")][QStringLiteral("sid")].toString(),
        QStringLiteral("s1"));
}

} // namespace
} // namespace Moxary::Standin
