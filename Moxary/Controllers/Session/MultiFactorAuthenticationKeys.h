#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Moxary {

// The service's answer to a request for a user's authenticator keys ("users/mfa"): the address the
// authenticator application reads from a QR code, and the same secret in text form for typing in.
// Both are the user's own and stay in memory only; neither is ever logged.
struct MultiFactorAuthenticationKeys
{
    QString qrCodeMFAURL;
    QString secretKey;

    // Nothing unless the reply is an object with both "mfaURL" and "secret" as texts.
    static std::optional<MultiFactorAuthenticationKeys> decode(const QByteArray& json);
    // "mfaURL" first, then "secret".
    QByteArray encode() const;

    bool operator==(const MultiFactorAuthenticationKeys&) const = default;
};

} // namespace Moxary
