// Short links of web links: stable per link, on the stand-in's own origin, and only for http(s).
#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

const QString ada = QStringLiteral("5f1a00000000000000000a01");

class VersionRoutesTest : public Testing::StandinSuite
{
protected:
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
    const QByteArray body = R"({"url":"https://app.example/project/p/screen/s?vid=v1"})";
    const auto first = shorten(body, token);
    ASSERT_EQ(first.status, 200);
    const QString link = first.json().value(QStringLiteral("url")).toString();
    EXPECT_TRUE(link.startsWith(server->origin() + QStringLiteral("/s/"))) << link.toStdString();
    EXPECT_EQ(shorten(body, token).json().value(QStringLiteral("url")).toString(), link);
    EXPECT_NE(shorten(R"({"url":"https://app.example/other"})", token).json().value(QStringLiteral("url")).toString(),
        link);

    EXPECT_EQ(shorten(R"({"url":"file:///etc/passwd"})", token).status, 400);
    EXPECT_EQ(shorten(R"({"link":"https://app.example"})", token).status, 400);
    EXPECT_EQ(shorten("not json", token).status, 400);
    EXPECT_EQ(shorten(body, "").status, 401);
}

} // namespace
} // namespace Moxary::Standin
