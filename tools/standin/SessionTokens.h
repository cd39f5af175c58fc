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

    SessionTokens(QByteArray signingKey, qint64 lifetimeSeconds);

    QByteArray issue(const QString& userId, qint64 now) const;
    QByteArray issue(const QString& userId, qint64 now, qint64 lifetimeSeconds) const;
    // The claims of a well-signed, unexpired, unrevoked token; nothing otherwise.
    std::optional<Claims> verify(const QByteArray& token, qint64 now) const;
    void revoke(const QByteArray& tokenId);
    void forgetRevocations();

private:
    QByteArray sign(const QByteArray& signingInput) const;

    QByteArray m_signingKey;
    qint64 m_lifetimeSeconds;
    QSet<QByteArray> m_revoked;
};

} // namespace Moxary::Standin
