/*
 * Checks SessionTokens, which issues dot-separated three-piece tokens whose middle piece is
 * base64url JSON claims: jti, iat, and exp set to iat plus the lifetime. verify checks a token at
 * a given time and can report why it was refused through an optional pointer. The current time is
 * always passed in, so the tests do not depend on the clock.
 */
#include "SessionTokens.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace Moxary::Standin {
namespace {

// A fixed clock value in seconds, used for both issuing and verifying.
constexpr qint64 now = 1'700'000'000;

TEST(SessionTokensTest, PayloadCarriesTheClaimsTheApplicationReads)
{
    const SessionTokens tokens(QByteArrayLiteral("key"), 3600);
    const QList<QByteArray> pieces = tokens.issue(QStringLiteral("u1"), now).split('.');
    ASSERT_EQ(pieces.size(), 3);
    // The decode result converts to false if the text is not valid base64url, and it is
    // dereferenced only after that check.
    const auto payload = QByteArray::fromBase64Encoding(pieces[1], QByteArray::Base64UrlEncoding);
    ASSERT_TRUE(payload);
    const QJsonObject claims = QJsonDocument::fromJson(*payload).object();
    EXPECT_FALSE(claims.value(QStringLiteral("jti")).toString().isEmpty());
    EXPECT_EQ(claims.value(QStringLiteral("iat")).toInteger(), now);
    // With a lifetime of 3600, exp is now + 3600.
    EXPECT_EQ(claims.value(QStringLiteral("exp")).toInteger(), now + 3600);
}

TEST(SessionTokensTest, AcceptsOnlyWellSignedLiveTokens)
{
    SessionTokens tokens(QByteArrayLiteral("key"), 3600);
    const QByteArray token = tokens.issue(QStringLiteral("u1"), now);
    // Ten seconds after issue lies well inside the 3600-second lifetime.
    const auto claims = tokens.verify(token, now + 10);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->userId, QStringLiteral("u1"));

    const QList<QByteArray> pieces = token.split('.');
    const QByteArray forgedPayload
        = QByteArrayLiteral(R"({"jti":"x","sub":"u2","iat":0,"exp":9999999999})")
              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const SessionTokens otherKey(QByteArrayLiteral("other key"), 3600);
    using Rejection = SessionTokens::Rejection;
    // "expired" is checked exactly at exp, so a token is already refused at that instant. "forged
    // and expired" is both badly signed and past its time but must be reported as invalid, so the
    // signature is judged before expiry.
    const struct
    {
        const char* name;
        QByteArray token;
        qint64 at;
        Rejection reason;
    } refused[] = {
        { "expired", token, now + 3600, Rejection::expired },
        { "forged payload", pieces[0] + '.' + forgedPayload + '.' + pieces[2], now,
            Rejection::invalid },
        { "signed with another key", otherKey.issue(QStringLiteral("u1"), now), now,
            Rejection::invalid },
        { "forged and expired", otherKey.issue(QStringLiteral("u1"), now - 7200), now,
            Rejection::invalid },
        { "not three pieces", pieces[0] + '.' + pieces[1], now, Rejection::invalid },
        { "empty", QByteArray(), now, Rejection::invalid },
    };
    for (const auto& entry : refused) {
        // The reason starts as a value that no case expects, so a verify that never writes it
        // fails the check.
        Rejection reason = Rejection::revoked;
        EXPECT_FALSE(tokens.verify(entry.token, entry.at, &reason)) << entry.name;
        EXPECT_EQ(reason, entry.reason) << entry.name;
    }

    // Revoking by the token's jti turns a token that was valid at now + 10 into a revoked one.
    // Here the reason starts as invalid for the same purpose as above.
    tokens.revoke(claims->tokenId);
    Rejection reason = Rejection::invalid;
    EXPECT_FALSE(tokens.verify(token, now + 10, &reason));
    EXPECT_EQ(reason, Rejection::revoked);
}

} // namespace
} // namespace Moxary::Standin
