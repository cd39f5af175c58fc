// A session ended on another device: the stand-in revokes the token and tells the user's own
// channel which "jti" ended, so a client holding that token signs out and the others stay.
#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

// The user that both tokens are issued for; the pushed event's "uid" must equal it.
const QString ada = QStringLiteral("5f1a00000000000000000a01");

class UserChannelRoutesTest : public Testing::StandinSuite
{
protected:
    // Sends the token as a JSON string to the control route that ends its session. The route takes
    // no token header of its own.
    static Testing::Response terminate(const QByteArray& token)
    {
        return Testing::send("POST", server->origin() + QStringLiteral("/control/act/terminate-session"),
            QJsonDocument(QJsonObject { { QStringLiteral("token"), QString::fromUtf8(token) } }).toJson());
    }
    // Keeps only the status of reading the users route with `token`. 200 means the token still
    // works, and 401 means it has been revoked.
    static int profileStatus(const QByteArray& token)
    {
        return Testing::send("GET", server->apiUrl(QStringLiteral("users")), {}, { { "Moxary-Token", token } }).status;
    }
    // Takes the second dot-separated part of the token, decodes it as unpadded base64url and reads
    // its "jti". For "a.b.c" only "b" is decoded. A token with no second part yields an empty
    // string.
    static QString jti(const QByteArray& token)
    {
        const QByteArray payload = QByteArray::fromBase64(token.split('.').value(1),
            QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        return QJsonDocument::fromJson(payload).object().value(QStringLiteral("jti")).toString();
    }
};

TEST_F(UserChannelRoutesTest, EndsTheGivenSessionAndTellsTheUsersChannelItsTokenIdentifier)
{
    const QString channel = QStringLiteral("private-user@") + ada;
    Testing::PushClient client(QStringLiteral("ws://127.0.0.1:%1/app/%2?protocol=7")
                                   .arg(server->port())
                                   .arg(QString::fromUtf8(server->pushKey())));
    ASSERT_TRUE(client.established());
    const QByteArray ended = server->issueToken(ada);
    const QByteArray kept = server->issueToken(ada);
    const QJsonObject authorisation { { QStringLiteral("socket_id"), client.socketId() },
        { QStringLiteral("channel_name[0]"), channel } };
    // Authorised with the token that stays valid, so the channel is joined by a token this test
    // never ends.
    const auto authorised = Testing::send("POST", server->pushBatchAuthUrl(), QJsonDocument(authorisation).toJson(),
        { { "Moxary-Token", kept } });
    client.send({ { QStringLiteral("event"), QStringLiteral("pusher:subscribe") },
        { QStringLiteral("data"),
            QJsonObject { { QStringLiteral("channel"), channel },
                { QStringLiteral("auth"),
                    authorised.json().value(channel)[QStringLiteral("data")][QStringLiteral("auth")] } } } });
    // Reading the confirmation here leaves the termination event as the next message on the
    // socket.
    ASSERT_EQ(client.next().value(QStringLiteral("event")).toString(),
        QStringLiteral("pusher_internal:subscription_succeeded"));

    const auto answer = terminate(ended);
    ASSERT_EQ(answer.status, 200);
    const QJsonObject pushed = client.next();
    EXPECT_EQ(pushed.value(QStringLiteral("event")).toString(), QStringLiteral("TerminateSession"));
    EXPECT_EQ(pushed.value(QStringLiteral("channel")).toString(), channel);
    // The event's data is a JSON string inside the message and is parsed again.
    const QJsonObject data = QJsonDocument::fromJson(pushed.value(QStringLiteral("data")).toString().toUtf8()).object();
    EXPECT_EQ(data.value(QStringLiteral("params"))[QStringLiteral("uid")].toString(), ada);
    // Only the ended token's jti is listed, which is what lets a client holding the kept token
    // stay signed in.
    EXPECT_EQ(data.value(QStringLiteral("body"))[QStringLiteral("tokenIds")].toArray(), QJsonArray { jti(ended) });

    EXPECT_EQ(profileStatus(ended), 401);
    EXPECT_EQ(profileStatus(kept), 200);
    // Ending the same session again, or a token never issued, is answered with 404.
    EXPECT_EQ(terminate(ended).status, 404) << "already ended";
    EXPECT_EQ(terminate("made.up.token").status, 404);
}

} // namespace
} // namespace Moxary::Standin
