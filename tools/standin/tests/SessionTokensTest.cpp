#include "SessionTokens.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace Moxary::Standin {
namespace {

constexpr qint64 now = 1'700'000'000;

TEST(SessionTokensTest, PayloadCarriesTheClaimsTheApplicationReads)
{
    const SessionTokens tokens(QByteArrayLiteral("key"), 3600);
    const QList<QByteArray> pieces = tokens.issue(QStringLiteral("u1"), now).split('.');
    ASSERT_EQ(pieces.size(), 3);
    const auto payload = QByteArray::fromBase64Encoding(pieces[1], QByteArray::Base64UrlEncoding);
    ASSERT_TRUE(payload);
    const QJsonObject claims = QJsonDocument::fromJson(*payload).object();
    EXPECT_FALSE(claims.value(QStringLiteral("jti")).toString().isEmpty());
    EXPECT_EQ(claims.value(QStringLiteral("iat")).toInteger(), now);
    EXPECT_EQ(claims.value(QStringLiteral("exp")).toInteger(), now + 3600);
}

TEST(SessionTokensTest, AcceptsOnlyWellSignedLiveTokens)
{
    SessionTokens tokens(QByteArrayLiteral("key"), 3600);
    const QByteArray token = tokens.issue(QStringLiteral("u1"), now);
    const auto claims = tokens.verify(token, now + 10);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->userId, QStringLiteral("u1"));

    const QList<QByteArray> pieces = token.split('.');
    const QByteArray forgedPayload
        = QByteArrayLiteral(R"({"jti":"x","sub":"u2","iat":0,"exp":9999999999})")
              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const SessionTokens otherKey(QByteArrayLiteral("other key"), 3600);
    const struct
    {
        const char* name;
        QByteArray token;
        qint64 at;
    } refused[] = {
        { "expired", token, now + 3600 },
        { "forged payload", pieces[0] + '.' + forgedPayload + '.' + pieces[2], now },
        { "signed with another key", otherKey.issue(QStringLiteral("u1"), now), now },
        { "not three pieces", pieces[0] + '.' + pieces[1], now },
        { "empty", QByteArray(), now },
    };
    for (const auto& entry : refused)
        EXPECT_FALSE(tokens.verify(entry.token, entry.at)) << entry.name;

    tokens.revoke(claims->tokenId);
    EXPECT_FALSE(tokens.verify(token, now + 10));
}

} // namespace
} // namespace Moxary::Standin
