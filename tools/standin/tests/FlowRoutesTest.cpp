#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

using Testing::send;

const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString ben = QStringLiteral("5f1a00000000000000000a02");
const QString cleo = QStringLiteral("5f1a00000000000000000a03");
const QString board
    = QStringLiteral("projects/5f1a00000000000000000c01/flows/5f1a00000000000000000f01");
const QString groups = QStringLiteral("projects/5f1a00000000000000000c01/variantGroups");

class FlowRoutesTest : public Testing::StandinSuite
{
protected:
    // Every request carries a token issued for user on the spot and a JSON content type; the raw
    // body bytes are sent as they are.
    Testing::Response call(const QByteArray& method, const QString& path, const QByteArray& body,
        const QString& user = ada) const
    {
        return send(method, server->apiUrl(path), body,
            { { QByteArrayLiteral("Moxary-Token"), server->issueToken(user) },
                { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") } });
    }
};

TEST_F(FlowRoutesTest, PathsAreMatchedStrictlyAndBodiesChecked)
{
    // Paths are matched exactly: a trailing slash, a "v3/" prefix or "variantgroups" in lower case
    // each give 404, as do strangers and ids outside the project. A missing or mistyped member,
    // such as a text index or a variant group of one screen, gives 400.
    const struct
    {
        const char* name;
        QByteArray method;
        QString path;
        QByteArray body;
        QString user;
        int status;
    } cases[] = {
        { "rename", "PUT", board + "/name", R"({"name": "Intro"})", ada, 204 },
        { "rename without a name", "PUT", board + "/name", R"({"title": "Intro"})", ada, 400 },
        { "a stranger's rename", "PUT", board + "/name", R"({"name": "Intro"})", cleo, 404 },
        { "a trailing slash", "PUT", board + "/name/", R"({"name": "Intro"})", ada, 404 },
        { "a label update outside v2", "PUT", "v3/" + board + "/nodes/5f1a00000000000000000f13",
            R"({"text": "x"})", ada, 404 },
        { "an unknown node", "PUT", board + "/nodes/5f1a00000000000000000fff", R"({"text": "x"})",
            ada, 404 },
        { "a group without colour", "POST", board + "/groups",
            R"({"groups": [{"name": "G", "nodes": []}]})", ada, 400 },
        { "a group order with a text index", "PUT", board + "/groups/order",
            R"({"index": "1", "groups": ["5f1a00000000000000000f31"]})", ada, 400 },
        { "a transfer without a target", "POST", board + "/nodes/transfer",
            R"({"nodes": ["5f1a00000000000000000f11"]})", ada, 400 },
        { "a transfer to another project's board", "POST", board + "/nodes/transfer",
            R"({"targetFlid": "5f1a00000000000000000fzz", "nodes": []})", ada, 404 },
        { "lower-case variant groups", "POST", "projects/5f1a00000000000000000c01/variantgroups",
            R"({"screenIds": ["5f1a00000000000000000d01", "5f1a00000000000000000d02"]})", ada,
            404 },
        { "a variant group of one", "POST", groups,
            R"({"screenIds": ["5f1a00000000000000000d01"]})", ada, 400 },
        { "a variant group of another project's screens", "POST", groups,
            R"({"screenIds": ["5f1a00000000000000000d01", "5f1a00000000000000000d03"]})", ada,
            404 },
        { "a variant name that is not text", "PUT",
            groups + "/5f1a00000000000000000v01/screens/5f1a00000000000000000d01/variantName",
            R"({"variantName": 3})", ada, 400 },
    };
    for (const auto& test : cases) {
        // Attaches the case's name to any failure inside this iteration.
        SCOPED_TRACE(test.name);
        EXPECT_EQ(call(test.method, test.path, test.body, test.user).status, test.status);
    }
}

TEST_F(FlowRoutesTest, ACreatedBoardIsStoredWithIdentifiedPlacedNodes)
{
    // The node names only its type and screen; the reply must fill in an id and a position and
    // expand the screen id into an object with its name.
    const auto created = call("POST", QStringLiteral("projects/5f1a00000000000000000c01/flows"),
        R"({"nodes": [{"type": "ScreenNode", "screen": "5f1a00000000000000000d01"}]})");
    ASSERT_EQ(created.status, 200);
    const QJsonObject reply = created.json();
    const QString id = reply.value("_id").toString();
    ASSERT_FALSE(id.isEmpty());
    const QJsonObject node = reply.value("nodes").toArray().first().toObject();
    EXPECT_FALSE(node.value("_id").toString().isEmpty());
    EXPECT_TRUE(node.value("position").isObject());
    EXPECT_EQ(node.value("screen").toObject().value("name").toString(), QStringLiteral("Welcome"));
    // Reads the stored bytes of the new flow record straight from the server, so the check does
    // not rest on the reply alone.
    const QJsonObject stored = QJsonDocument::fromJson(server->record("flow", id)).object();
    EXPECT_EQ(stored.value("nodes").toArray().size(), 1);
    const QJsonObject list
        = QJsonDocument::fromJson(server->record("flowList", "5f1a00000000000000000c01")).object();
    // The new board's id is appended at the end of the project's flowList record.
    EXPECT_EQ(list.value("flows").toArray().last().toString(), id);
}

TEST_F(FlowRoutesTest, AWriteReachesTheProjectsOtherSubscribers)
{
    // Connects a push client to the server's port with its push key in the path.
    Testing::PushClient client(QStringLiteral("ws://127.0.0.1:%1/app/%2?protocol=7&client=test")
                                   .arg(server->port())
                                   .arg(QString::fromUtf8(server->pushKey())));
    ASSERT_TRUE(client.established());
    const QString channel = QStringLiteral("private-project@5f1a00000000000000000c01");
    const QJsonObject authorisation { { QStringLiteral("socket_id"), client.socketId() },
        { QStringLiteral("channel_name[0]"), channel } };
    // Authorisation is asked for as ben while the write below is made as ada by default, so the
    // event must reach a subscriber other than the writer.
    const auto reply = send("POST", server->pushBatchAuthUrl(),
        QJsonDocument(authorisation).toJson(), { { "Moxary-Token", server->issueToken(ben) } });
    // The subscribe message carries the signature found in the reply under the channel's name, at
    // data.auth.
    client.send({ { QStringLiteral("event"), QStringLiteral("pusher:subscribe") },
        { QStringLiteral("data"),
            QJsonObject { { QStringLiteral("channel"), channel },
                { QStringLiteral("auth"),
                    reply.json().value(
                        channel)[QStringLiteral("data")][QStringLiteral("auth")] } } } });
    ASSERT_EQ(client.next().value(QStringLiteral("event")).toString(),
        QStringLiteral("pusher_internal:subscription_succeeded"));

    ASSERT_EQ(call("PUT", board + "/name", R"({"name": "Intro"})").status, 204);
    const QJsonObject event = client.next();
    EXPECT_EQ(event.value(QStringLiteral("event")).toString(), QStringLiteral("UpdateFlowName"));
    // The event's data is a JSON string, so it is parsed a second time; it carries the route's
    // params and the request body, here the flow id from the path and the new name.
    const QJsonObject data
        = QJsonDocument::fromJson(event.value(QStringLiteral("data")).toString().toUtf8()).object();
    EXPECT_EQ(data[QStringLiteral("params")][QStringLiteral("flowId")].toString(),
        QStringLiteral("5f1a00000000000000000f01"));
    EXPECT_EQ(
        data[QStringLiteral("body")][QStringLiteral("name")].toString(), QStringLiteral("Intro"));
}

} // namespace
} // namespace Moxary::Standin
