/*
 * Issues and checks HS256 JWT-shaped tokens. issue() base64url-encodes a fixed header and a claims
 * payload and appends sign()'s HMAC of the two joined by a dot. verify() recomputes that signature
 * before reading any claim, then checks the required claims, expiry against the caller's clock and
 * the in-memory revocation set. Time comes in as a number from the caller, in the same units as
 * the lifetime.
 */
#include "SessionTokens.h"

#include "ConstantTime.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QUuid>

namespace Moxary::Standin {

namespace {

// URL-safe alphabet without "=" padding, used for both encoding and decoding so that verify()
// reads what issue() wrote.
constexpr auto base64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

} // namespace

SessionTokens::SessionTokens(QByteArray signingKey, qint64 lifetimeSeconds)
    : m_signingKey(std::move(signingKey))
    , m_lifetimeSeconds(lifetimeSeconds)
{ }

QByteArray SessionTokens::issue(const QString& userId, qint64 now) const
{
    return issue(userId, now, m_lifetimeSeconds);
}

QByteArray SessionTokens::issue(const QString& userId, qint64 now, qint64 lifetimeSeconds) const
{
    const QByteArray header
        = QByteArrayLiteral(R"({"alg":"HS256","typ":"JWT"})").toBase64(base64url);
    // A fresh random jti gives each token its own identifier, so revoke() ends one session without
    // touching others for the same user.
    const QJsonObject claims {
        { QStringLiteral("jti"), QUuid::createUuid().toString(QUuid::WithoutBraces) },
        { QStringLiteral("sub"), userId },
        { QStringLiteral("iat"), now },
        { QStringLiteral("exp"), now + lifetimeSeconds },
    };
    const QByteArray payload
        = QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(base64url);
    const QByteArray signingInput = header + '.' + payload;
    return signingInput + '.' + sign(signingInput);
}

std::optional<SessionTokens::Claims> SessionTokens::verify(
    const QByteArray& token, qint64 now, Rejection* rejection) const
{
    auto refuse = [rejection](Rejection reason) {
        if (rejection)
            *rejection = reason;
        return std::nullopt;
    };
    const QList<QByteArray> pieces = token.split('.');
    // Exactly three dot-separated pieces; "a.b" or "a.b.c.d" is invalid.
    if (pieces.size() != 3)
        return refuse(Rejection::invalid);
    // The signature is compared on the raw encoded pieces, so a forged token's payload is never
    // parsed.
    if (!equalInConstantTime(sign(pieces[0] + '.' + pieces[1]), pieces[2]))
        return refuse(Rejection::invalid);
    const auto decoded = QByteArray::fromBase64Encoding(pieces[1], base64url);
    if (!decoded)
        return refuse(Rejection::invalid);
    const QJsonDocument document = QJsonDocument::fromJson(*decoded);
    if (!document.isObject())
        return refuse(Rejection::invalid);
    const QJsonObject object = document.object();
    Claims claims;
    claims.tokenId = object.value(QStringLiteral("jti")).toString().toUtf8();
    claims.userId = object.value(QStringLiteral("sub")).toString();
    claims.issuedAt = object.value(QStringLiteral("iat")).toInteger();
    claims.expiresAt = object.value(QStringLiteral("exp")).toInteger();
    // A missing or non-string jti or sub reads as empty and is invalid; a missing exp reads as 0
    // and so counts as expired for any positive now.
    if (claims.tokenId.isEmpty() || claims.userId.isEmpty())
        return refuse(Rejection::invalid);
    // Equal counts as ended: issued at 1000 with lifetime 3600, the token is refused from 4600 on,
    // and a lifetime of 0 makes it expired at once.
    if (claims.expiresAt <= now)
        return refuse(Rejection::expired);
    // Checked last, so a token that is both expired and revoked reports expired.
    if (m_revoked.contains(claims.tokenId))
        return refuse(Rejection::revoked);
    return claims;
}

void SessionTokens::revoke(const QByteArray& tokenId)
{
    m_revoked.insert(tokenId);
}

void SessionTokens::forgetRevocations()
{
    // Revoked tokens that are still unexpired and signed with this key verify again.
    m_revoked.clear();
}

QByteArray SessionTokens::sign(const QByteArray& signingInput) const
{
    // HMAC-SHA256 of the "header.payload" text, base64url without padding; verify() needs the
    // third piece to equal it byte for byte.
    return QMessageAuthenticationCode::hash(signingInput, m_signingKey, QCryptographicHash::Sha256)
        .toBase64(base64url);
}

} // namespace Moxary::Standin
