#pragma once

#include <QByteArray>
#include <QString>

namespace Moxary::Standin {

// Time-based one-time passwords as authenticator apps make them: HMAC-SHA1 over 30-second steps,
// six digits, from a base32 secret.
struct Totp
{
    // The secret's bytes; empty when the text is not base32.
    static QByteArray decodeBase32(const QString& secret);
    static QString code(const QByteArray& key, qint64 unixSeconds);
    // True for the code of this step or of the one before or after (clocks drift).
    static bool accepts(const QByteArray& key, const QString& code, qint64 unixSeconds);
};

} // namespace Moxary::Standin
