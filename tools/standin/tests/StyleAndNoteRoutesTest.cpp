/*
 * Tests the styleguide and note routes of the shared server: exact path matching, membership and
 * whole-body checks on writes, and the push event a colour change sends to another subscriber. The
 * call helper signs each request with a token issued for the chosen user and can name a push
 * socket. It sends the body as JSON only when the body is not empty. The last test walks the push
 * protocol by hand: connect, read the greeting, get the channel signed through batch auth,
 * subscribe, then wait for the event.
 */
#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

using Testing::PushClient;

const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString ben = QStringLiteral("5f1a00000000000000000a02");
// Path prefixes of seeded objects: a styleguide ada can write to, whose colours the tests read
// back, and the dots of one flow in project c01.
const QString styleguide = QStringLiteral("styleguides/5f1a00000000000000000h01");
const QString flowDots
    = QStringLiteral("projects/5f1a00000000000000000c01/flows/5f1a0000000000000000f001/dots");

class StyleAndNoteRoutesTest : public Testing::StandinSuite
{
protected:
    // A new token is issued for every call, so calls never depend on one another's session.
    Testing::Response call(const QByteArray& method, const QString& path,
        const QJsonObject& body = {}, const QString& user = ada, const QByteArray& socket = {})
    {
        QList<QPair<QByteArray, QByteArray>> headers { { "Moxary-Token",
            server->issueToken(user) } };
        if (!socket.isEmpty())
            headers.append({ "Moxary-Socket-Id", socket });
        return Testing::send(method, server->apiUrl(path),
            body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(), headers);
    }
};

TEST_F(StyleAndNoteRoutesTest, PathsAreMatchedExactly)
{
    struct Case
    {
        QByteArray method;
        QString path;
        int status;
    };
    // One spacing-token body is sent with every case; only the route decides the status.
    const QJsonObject token { { QStringLiteral("token"), QStringLiteral("Gap") },
        { QStringLiteral("value"), 4 } };
    const std::vector<Case> cases {
        // The spacing paths are all lower case.
        { "POST", styleguide + QStringLiteral("/spacingSections"), 404 },
        { "POST",
            styleguide + QStringLiteral("/spacingsections/5f1a00000000000000000h31/spacingtokens"),
            200 },
        // Only a flow dot's comment deletion ends in "/".
        { "DELETE", flowDots + QStringLiteral("/d1/comments/c1"), 404 },
        { "DELETE",
            QStringLiteral(
                "projects/5f1a00000000000000000c01/screens/5f1a00000000000000000d02/dots/"
                "5f1a00000000000000000g01/comments/5f1a00000000000000000g11/"),
            404 },
        // Only the creations on a screen take "v2".
        { "POST",
            QStringLiteral(
                "projects/5f1a00000000000000000c01/screens/5f1a00000000000000000d02/dots"),
            404 },
    };
    // Each case is a near miss or the exact form: camel case instead of lower case, a flow dot's
    // comment deletion without its trailing slash, a screen dot's deletion with one, and a screen
    // dot creation without v2.
    for (const auto& [method, path, status] : cases)
        EXPECT_EQ(call(method, path, token).status, status)
            << method.constData() << " " << path.toStdString();
}

TEST_F(StyleAndNoteRoutesTest, OnlyMembersWriteAndBodiesMustBeWhole)
{
    const QJsonObject colour { { QStringLiteral("name"), QStringLiteral("Lime") },
        { QStringLiteral("r"), 1 }, { QStringLiteral("g"), 2 }, { QStringLiteral("b"), 3 },
        { QStringLiteral("a"), 1 } };
    // Ben is no member of Ada's own styleguide.
    EXPECT_EQ(
        call("POST", QStringLiteral("styleguides/5f1a00000000000000000h02/colors"), colour, ben)
            .status,
        404);
    // A non-member gets 404 rather than 403, as if the styleguide did not exist. Below, a colour
    // missing one channel value is refused with 400.
    QJsonObject partial = colour;
    partial.remove(QStringLiteral("g"));
    EXPECT_EQ(call("POST", styleguide + QStringLiteral("/colors"), partial).status, 400);
    // A reorder naming an id that matches no colour is refused as a whole.
    EXPECT_EQ(
        call("PUT", styleguide + QStringLiteral("/colors/order"),
            { { QStringLiteral("colors"),
                QJsonArray { QJsonObject { { QStringLiteral("_id"), QStringLiteral("missing") },
                    { QStringLiteral("to"), 0 } } } } })
            .status,
        400);
    const auto stored = QJsonDocument::fromJson(
        server->record(QStringLiteral("styleguide"), QStringLiteral("5f1a00000000000000000h01")))
                            .object();
    // The styleguide still holds its three seeded colours, so none of the refused writes added
    // one.
    EXPECT_EQ(stored.value(QStringLiteral("colors")).toArray().size(), 3);
}

TEST_F(StyleAndNoteRoutesTest, AColourWriteReachesTheStyleguidesOtherSubscribers)
{
    const QString channel = QStringLiteral("private-styleguide@5f1a00000000000000000h01");
    // The push URL carries the server's port and push key, plus protocol and client query values.
    const auto url = QStringLiteral("ws://127.0.0.1:%1/app/%2?protocol=7&client=test")
                         .arg(server->port())
                         .arg(QString::fromUtf8(server->pushKey()));
    PushClient other(url);
    ASSERT_TRUE(other.established());
    const QJsonObject body { { QStringLiteral("socket_id"), other.socketId() },
        { QStringLiteral("channel_name[0]"), channel } };
    // The batch-auth call uses ada's token and the socket id from the greeting. Its data.auth
    // value is what the subscribe frame must carry.
    const auto authorised = Testing::send("POST", server->pushBatchAuthUrl(),
        QJsonDocument(body).toJson(), { { "Moxary-Token", server->issueToken(ada) } });
    other.send({ { QStringLiteral("event"), QStringLiteral("pusher:subscribe") },
        { QStringLiteral("data"),
            QJsonObject { { QStringLiteral("channel"), channel },
                { QStringLiteral("auth"),
                    authorised.json().value(
                        channel)[QStringLiteral("data")][QStringLiteral("auth")] } } } });
    // Subscription must be confirmed before the write; otherwise the event could be sent before
    // the socket hears the channel.
    ASSERT_EQ(other.next().value(QStringLiteral("event")).toString(),
        QStringLiteral("pusher_internal:subscription_succeeded"));

    // Renames colour h11 through a call that sends no socket id, so the change comes from outside
    // the subscribed socket.
    const auto renamed
        = call("PUT", styleguide + QStringLiteral("/colors/5f1a00000000000000000h11"),
            { { QStringLiteral("name"), QStringLiteral("Ocean") } });
    ASSERT_EQ(renamed.status, 200);
    // The next frame on the other socket must be the colour update event.
    const QJsonObject event = other.next();
    EXPECT_EQ(
        event.value(QStringLiteral("event")).toString(), QStringLiteral("UpdateStyleguideColor"));
    const auto stored = QJsonDocument::fromJson(
        server->record(QStringLiteral("styleguide"), QStringLiteral("5f1a00000000000000000h01")))
                            .object();
    // The first stored colour now bears the new name, so h11 is the first colour in the seed.
    EXPECT_EQ(
        stored.value(QStringLiteral("colors"))[0][QStringLiteral("name")].toString(), "Ocean");
}

} // namespace
} // namespace Moxary::Standin
