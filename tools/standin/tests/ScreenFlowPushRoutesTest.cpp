/*
 * Checks the control action add-flow-comment. Given a user, a board dot and a text, it stores a
 * comment on the dot and pushes CreateFlowDotComment on the project channel. act posts to the
 * control endpoint without a session token, because the acting user is named in the body. The
 * first test subscribes ada's socket to the project channel, using the same batch auth steps as
 * the push channel tests, then has ben comment. The second test checks that refused calls leave
 * the stored dot unchanged.
 */
#include "StandinServer.h"
#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary::Standin {
namespace {

using Testing::PushClient;

const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString ben = QStringLiteral("5f1a00000000000000000a02");
const QString project = QStringLiteral("5f1a00000000000000000c01");
const QString board = QStringLiteral("5f1a00000000000000000f01");
// The dot is a dot on the board above, and all of them belong to the project.
const QString boardDot = QStringLiteral("5f1a00000000000000000j01");

class ScreenFlowPushRoutesTest : public Testing::StandinSuite
{
protected:
    static Testing::Response act(const QString& user, const QString& dot, const QString& text)
    {
        const QJsonObject body { { QStringLiteral("userId"), user },
            { QStringLiteral("dotId"), dot }, { QStringLiteral("text"), text } };
        return Testing::send("POST",
            server->origin() + QStringLiteral("/control/act/add-flow-comment"),
            QJsonDocument(body).toJson());
    }
};

TEST_F(ScreenFlowPushRoutesTest, ABoardCommentIsStoredAndPushedWithItsBoard)
{
    const QString channel = QStringLiteral("private-project@") + project;
    // The tests connect with the server's own push key, so the socket is accepted.
    PushClient client(QStringLiteral("ws://127.0.0.1:%1/app/%2?protocol=7&client=test")
                          .arg(server->port())
                          .arg(QString::fromUtf8(server->pushKey())));
    ASSERT_TRUE(client.established());
    const QJsonObject authBody { { QStringLiteral("socket_id"), client.socketId() },
        { QStringLiteral("channel_name[0]"), channel } };
    const auto auth = Testing::send("POST", server->pushBatchAuthUrl(),
        QJsonDocument(authBody).toJson(), { { "Moxary-Token", server->issueToken(ada) } });
    client.send({ { QStringLiteral("event"), QStringLiteral("pusher:subscribe") },
        { QStringLiteral("data"),
            QJsonObject { { QStringLiteral("channel"), channel },
                { QStringLiteral("auth"),
                    auth.json().value(
                        channel)[QStringLiteral("data")][QStringLiteral("auth")] } } } });
    ASSERT_EQ(client.next().value(QStringLiteral("event")).toString(),
        QStringLiteral("pusher_internal:subscription_succeeded"));

    // A successful act answers 200 with the new comment, whose _id is matched against the push and
    // the store below.
    const auto reply = act(ben, boardDot, QStringLiteral("@ada what do you think?"));
    ASSERT_EQ(reply.status, 200);
    const QString comment = reply.json().value(QStringLiteral("_id")).toString();

    const QJsonObject pushed = client.next();
    EXPECT_EQ(
        pushed.value(QStringLiteral("event")).toString(), QStringLiteral("CreateFlowDotComment"));
    // The pushed data must name the whole chain: project, board, dot, comment and the acting user,
    // with the author repeated in the body.
    const QJsonObject data
        = QJsonDocument::fromJson(pushed.value(QStringLiteral("data")).toString().toUtf8())
              .object();
    const QJsonObject params = data.value(QStringLiteral("params")).toObject();
    EXPECT_EQ(params.value(QStringLiteral("pid")).toString(), project);
    EXPECT_EQ(params.value(QStringLiteral("flid")).toString(), board);
    EXPECT_EQ(params.value(QStringLiteral("did")).toString(), boardDot);
    EXPECT_EQ(params.value(QStringLiteral("cmid")).toString(), comment);
    EXPECT_EQ(params.value(QStringLiteral("uid")).toString(), ben);
    EXPECT_EQ(
        data[QStringLiteral("body")][QStringLiteral("author")][QStringLiteral("_id")].toString(),
        ben);

    const QJsonObject stored
        = QJsonDocument::fromJson(server->record(QStringLiteral("flowDot"), boardDot)).object();
    const QJsonArray comments = stored.value(QStringLiteral("comments")).toArray();
    // The comment is appended, so it is the last entry. The count of two includes the one comment
    // the dot already holds, as the next test shows.
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(comments.last()[QStringLiteral("_id")].toString(), comment);
}

TEST_F(ScreenFlowPushRoutesTest, StrangersAndUnknownDotsAreRefused)
{
    // An unknown user, an id that is not a board dot, and empty text are each answered 404. None
    // of them adds anything to the dot.
    EXPECT_EQ(act(QStringLiteral("nobody"), boardDot, QStringLiteral("Hi")).status, 404);
    EXPECT_EQ(
        act(ben, QStringLiteral("5f1a00000000000000000g01"), QStringLiteral("Hi")).status, 404);
    EXPECT_EQ(act(ben, boardDot, QString()).status, 404);
    const QJsonObject stored
        = QJsonDocument::fromJson(server->record(QStringLiteral("flowDot"), boardDot)).object();
    EXPECT_EQ(stored.value(QStringLiteral("comments")).toArray().size(), 1);
}

} // namespace
} // namespace Moxary::Standin
