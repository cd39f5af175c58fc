/*
 * Wraps a user's JSON object: fromJSON checks its shape once, and each accessor then reads from
 * the kept object. setToken edits that same object, so json() always carries the current token.
 */
#include "SessionUser.h"

namespace Moxary {

SessionUser::SessionUser(QJsonObject json)
    : m_json(std::move(json))
{ }

std::optional<SessionUser> SessionUser::fromJSON(const QJsonObject& object)
{
    if (!object.value(QStringLiteral("_id")).isString())
        return std::nullopt;
    const QJsonValue email = object.value(QStringLiteral("email"));
    // A missing or null email is accepted, and email() then reads it as an empty string; only a
    // present value that is not a string rejects the object.
    if (!email.isUndefined() && !email.isNull() && !email.isString())
        return std::nullopt;
    const QJsonValue token = object.value(QStringLiteral("token"));
    if (!token.isUndefined() && !token.isNull() && !token.isString())
        return std::nullopt;
    return SessionUser(object);
}

QString SessionUser::identifier() const
{
    return m_json.value(QStringLiteral("_id")).toString();
}

QString SessionUser::email() const
{
    return m_json.value(QStringLiteral("email")).toString();
}

std::optional<QString> SessionUser::token() const
{
    const QJsonValue token = m_json.value(QStringLiteral("token"));
    // An absent token and a null token both read as none.
    if (!token.isString())
        return std::nullopt;
    return token.toString();
}

void SessionUser::setToken(const std::optional<QString>& token)
{
    if (token)
        m_json.insert(QStringLiteral("token"), *token);
    else
        m_json.remove(QStringLiteral("token"));
}

} // namespace Moxary
