#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace Moxary {

// The signed-in user as the session keeps it: the user's JSON form, which is what the keychain
// item holds, with the few fields the session itself reads.
class SessionUser
{
public:
    // None unless the object carries the user's identifier ("_id").
    static std::optional<SessionUser> fromJSON(const QJsonObject& object);

    QString identifier() const;
    QString email() const;
    std::optional<QString> token() const;
    void setToken(const std::optional<QString>& token);

    const QJsonObject& json() const { return m_json; }
    friend bool operator==(const SessionUser&, const SessionUser&) = default;

private:
    explicit SessionUser(QJsonObject json);
    QJsonObject m_json;
};

} // namespace Moxary
