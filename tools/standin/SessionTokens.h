#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

namespace Moxary::Standin {

// JWT-shaped session tokens: base64url header, payload {"jti", "sub", "iat", "exp"} and an
// HMAC-SHA256 signature with the stand-in's signing key. Revoked identifiers (sign-out) are
// kept in memory only; a reset forgets them together with the store.
class SessionTokens
{
public:
    struct Claims
    {
        QByteArray tokenId;
        QString userId;
        qint64 issuedAt = 0;
        qint64 expiresAt = 0;
    };

    // Why a token was refused: one that is not ours at all (malformed, forged, signed with
    // another key) is told apart from one that was ours and has ended.
    enum class Rejection {
        invalid,
        expired,
        revoked,
    };

    SessionTokens(QByteArray signingKey, qint64 lifetimeSeconds);

    QByteArray issue(const QString& userId, qint64 now) const;
    QByteArray issue(const QString& userId, qint64 now, qint64 lifetimeSeconds) const;
    // The claims of a well-signed, unexpired, unrevoked token; nothing otherwise, with the
    // reason in `rejection` when given.
    std::optional<Claims> verify(
        const QByteArray& token, qint64 now, Rejection* rejection = nullptr) const;
    void revoke(const QByteArray& tokenId);
    void forgetRevocations();

private:
    QByteArray sign(const QByteArray& signingInput) const;

    QByteArray m_signingKey;
    qint64 m_lifetimeSeconds;
    QSet<QByteArray> m_revoked;
};

} // namespace Moxary::Standin
