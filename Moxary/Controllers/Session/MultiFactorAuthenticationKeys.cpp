/*
 * Converts the authenticator key pair from and to JSON. decode accepts only an object holding both
 * fields as texts, and encode writes them in a fixed order.
 */
#include "MultiFactorAuthenticationKeys.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary {

std::optional<MultiFactorAuthenticationKeys> MultiFactorAuthenticationKeys::decode(
    const QByteArray& json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A parse error or any top-level value other than an object, such as an array, gives nothing.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue url = object.value(QStringLiteral("mfaURL"));
    const QJsonValue secret = object.value(QStringLiteral("secret"));
    if (!url.isString() || !secret.isString())
        return std::nullopt;
    return MultiFactorAuthenticationKeys { url.toString(), secret.toString() };
}

QByteArray MultiFactorAuthenticationKeys::encode() const
{
    // Written by hand: the order of the keys is part of the record's form.
    const auto quoted = [](const QString& text) {
        // Text t becomes {"v":"t"}; mid(5) drops {"v": and chopped(1) drops the closing brace,
        // leaving the JSON string literal with Qt's escaping.
        return QJsonDocument(QJsonObject { { QStringLiteral("v"), text } })
            .toJson(QJsonDocument::Compact)
            .mid(5)
            .chopped(1);
    };
    return QByteArrayLiteral("{\"mfaURL\":") + quoted(qrCodeMFAURL)
        + QByteArrayLiteral(",\"secret\":") + quoted(secretKey) + QByteArrayLiteral("}");
}

} // namespace Moxary
