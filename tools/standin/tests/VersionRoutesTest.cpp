// Short links of web links: stable per link, on the stand-in's own origin, and only for http(s).
#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

// The user every token in these tests is issued for.
const QString ada = QStringLiteral("5f1a00000000000000000a01");

class VersionRoutesTest : public Testing::StandinSuite
{
protected:
    // An empty token sends no Moxary-Token header at all, which the route must answer with 401.
    static Testing::Response shorten(const QByteArray& body, const QByteArray& token)
    {
        if (token.isEmpty())
            return Testing::send("POST", server->apiUrl(QStringLiteral("urls")), body);
        return Testing::send("POST", server->apiUrl(QStringLiteral("urls")), body, { { "Moxary-Token", token } });
    }
};

TEST_F(VersionRoutesTest, AGivenLinkAlwaysGetsTheSameShortLink)
{
    const QByteArray token = server->issueToken(ada);
    // The long link's host does not matter: the short link is built on the server's own origin.
    const QByteArray body = R"({"url":"https://app.example/project/p/screen/s?vid=v1"})";
    const auto first = shorten(body, token);
    ASSERT_EQ(first.status, 200);
    const QString link = first.json().value(QStringLiteral("url")).toString();
    EXPECT_TRUE(link.startsWith(server->origin() + QStringLiteral("/s/"))) << link.toStdString();
    // Shortening the same body again must return the identical link, so links are kept per long
    // link instead of made anew. A different long link must get a different one.
    EXPECT_EQ(shorten(body, token).json().value(QStringLiteral("url")).toString(), link);
    EXPECT_NE(shorten(R"({"url":"https://app.example/other"})", token).json().value(QStringLiteral("url")).toString(),
        link);

    // Only http(s) links are taken. A file URL, a body without "url" and a body that is not JSON
    // all get 400.
    EXPECT_EQ(shorten(R"({"url":"file:///etc/passwd"})", token).status, 400);
    EXPECT_EQ(shorten(R"({"link":"https://app.example"})", token).status, 400);
    EXPECT_EQ(shorten("not json", token).status, 400);
    EXPECT_EQ(shorten(body, "").status, 401);
}

TEST_F(VersionRoutesTest, CommitChangesAndDeletionsAreStored)
{
    const QByteArray token = server->issueToken(ada);
    const QString screen = QStringLiteral("projects/5f1a00000000000000000c01/screens/5f1a00000000000000000d01");
    const QString version = screen + QStringLiteral("/versions/5f1a00000000000000000e11");
    // Returns only the status of a PUT carrying the token.
    const auto put = [&](const QString& path, const QByteArray& body) {
        return Testing::send("PUT", server->apiUrl(path), body, { { "Moxary-Token", token } }).status;
    };
    // Reads the screen's versions through the v2 route and indexes them by "_id". A version that
    // was removed then shows as a count of zero.
    const auto listed = [&] {
        const auto answer = Testing::send(
            "GET", server->apiUrl(QStringLiteral("v2/") + screen + QStringLiteral("/versions")), {}, { { "Moxary-Token", token } });
        std::map<QString, QJsonObject> versions;
        for (const auto& value : answer.json().value(QStringLiteral("versions")).toArray())
            versions[value.toObject().value(QStringLiteral("_id")).toString()] = value.toObject();
        return versions;
    };

    EXPECT_EQ(put(version + QStringLiteral("/commit/message"), R"({"message":"Second look"})"), 204);
    EXPECT_EQ(put(version + QStringLiteral("/commit/color"), R"({"color":{"r":1,"g":2,"b":3,"a":1}})"), 204);
    auto versions = listed();
    // The map's operator[] inserts an empty object for a missing id, so a version that isn't
    // stored fails the checks below instead of crashing.
    const QJsonObject commit = versions[QStringLiteral("5f1a00000000000000000e11")].value(QStringLiteral("commit")).toObject();
    EXPECT_EQ(commit.value(QStringLiteral("message")).toString(), "Second look");
    EXPECT_EQ(commit.value(QStringLiteral("color")).toObject().value(QStringLiteral("g")).toInt(), 2);
    // A null message must remove the key from the stored commit, not store a null.
    EXPECT_EQ(put(version + QStringLiteral("/commit/message"), R"({"message":null})"), 204);
    EXPECT_FALSE(listed()[QStringLiteral("5f1a00000000000000000e11")]
                     .value(QStringLiteral("commit"))
                     .toObject()
                     .contains(QStringLiteral("message")));

    // A message that is not a string, or a colour sent under the wrong key, is refused with 400.
    EXPECT_EQ(put(version + QStringLiteral("/commit/message"), R"({"message":3})"), 400);
    EXPECT_EQ(put(version + QStringLiteral("/commit/color"), R"({"colour":{}})"), 400);
    // The id is well formed but not stored under this screen, so the route answers 404.
    EXPECT_EQ(put(screen + QStringLiteral("/versions/5f1a00000000000000000e21/commit/message"), R"({"message":"x"})"), 404)
        << "a version of another screen";

    // Deleting the version must take out only that version: the sibling ending in e12 must still
    // be listed afterwards.
    EXPECT_EQ(Testing::send("DELETE", server->apiUrl(version), {}, { { "Moxary-Token", token } }).status, 204);
    versions = listed();
    EXPECT_EQ(versions.count(QStringLiteral("5f1a00000000000000000e11")), 0u);
    EXPECT_EQ(versions.count(QStringLiteral("5f1a00000000000000000e12")), 1u);
}

} // namespace
} // namespace Moxary::Standin
