// Support-chat events: strict bodies, recorded in order with the session's user.
#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString ben = QStringLiteral("5f1a00000000000000000a02");

class IntercomRoutesTest : public Testing::StandinSuite
{
protected:
    // An empty token sends no Moxary-Token header at all, which lets the last check expect 401.
    static int post(const QByteArray& body, const QByteArray& token)
    {
        Testing::Response response = token.isEmpty()
            ? Testing::send("POST", server->apiUrl(QStringLiteral("intercom/users/events")), body)
            : Testing::send("POST", server->apiUrl(QStringLiteral("intercom/users/events")), body,
                { { "Moxary-Token", token } });
        return response.status;
    }

    // Reads what the server recorded through its control route on the origin, outside the API and
    // without a token.
    static QJsonArray recorded()
    {
        const auto response
            = Testing::send("GET", server->origin() + QStringLiteral("/control/intercom/events"));
        EXPECT_EQ(response.status, 200);
        return QJsonDocument::fromJson(response.body).array();
    }
};

TEST_F(IntercomRoutesTest, EventsAreRecordedInOrderWithTheirUser)
{
    // Metadata values of text, number and boolean are all accepted and come back unchanged.
    ASSERT_EQ(post(R"({"name":"Invited user","metadata":{"client":"Linux","Count":3,"Child":true}})",
                  server->issueToken(ada)),
        204);
    ASSERT_EQ(post(R"({"name":"Logged in","metadata":{}})", server->issueToken(ben)), 204);

    const QJsonArray events = recorded();
    ASSERT_EQ(events.size(), 2);
    const QJsonObject first = events.at(0).toObject();
    // The user comes from the token each post was made with; the body never names one.
    EXPECT_EQ(first.value("user").toString(), ada);
    EXPECT_EQ(first.value("name").toString(), "Invited user");
    EXPECT_EQ(first.value("metadata").toObject(),
        (QJsonObject { { "client", "Linux" }, { "Count", 3 }, { "Child", true } }));
    EXPECT_EQ(events.at(1).toObject().value("user").toString(), ben);
    EXPECT_EQ(events.at(1).toObject().value("name").toString(), "Logged in");

    // Resetting the server clears the recorded events.
    server->reset();
    EXPECT_TRUE(recorded().isEmpty());
}

TEST_F(IntercomRoutesTest, MalformedBodiesAndMissingSessionsAreRefusedAndNotRecorded)
{
    const QByteArray token = server->issueToken(ada);
    // Together these cases require a top-level object with exactly the keys name and metadata. The
    // name must be non-blank text, and metadata must be a flat object whose values are not null.
    const struct
    {
        const char* why;
        QByteArray body;
    } refused[] = {
        { "no metadata", R"({"name":"Invited user"})" },
        { "no name", R"({"metadata":{}})" },
        { "blank name", R"({"name":"  ","metadata":{}})" },
        { "name not text", R"({"name":5,"metadata":{}})" },
        { "metadata not an object", R"({"name":"A","metadata":["x"]})" },
        { "nested metadata", R"({"name":"A","metadata":{"path":{"x":"y"}}})" },
        { "null metadata value", R"({"name":"A","metadata":{"path":null}})" },
        { "unknown key", R"({"name":"A","metadata":{},"extra":1})" },
        { "not JSON", "name=A" },
        { "an array", R"([{"name":"A","metadata":{}}])" },
    };
    for (const auto& item : refused) {
        SCOPED_TRACE(item.why);
        EXPECT_EQ(post(item.body, token), 400);
    }
    // A well-formed body without a session is refused with 401 rather than 400.
    EXPECT_EQ(post(R"({"name":"A","metadata":{}})", {}), 401);
    // None of the refused posts, with or without a session, left a recorded event.
    EXPECT_TRUE(recorded().isEmpty());
}

} // namespace
} // namespace Moxary::Standin
