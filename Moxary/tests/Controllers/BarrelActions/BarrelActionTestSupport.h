#pragma once

// What the tests of the barrel actions share: members, the signed-in user and request bodies.

#include <Moxary/Controllers/Session/UserController.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>
#include <tools/standin/RequestRecord.h>

namespace Moxary::Testing::BarrelActions {

inline std::shared_ptr<Quendle::BarrelMember> memberOf(
    const QString& user, std::optional<Quendle::BarrelMember::Role> role)
{
    return std::make_shared<Quendle::BarrelMember>(
        std::make_shared<Quendle::User>(Quendle::Identifier(user.toStdString())), role, std::nullopt, std::nullopt);
}

// The user the controllers see as signed in; null signs out.
inline void setSignedInUser(const std::optional<QString>& user)
{
    UserController::shared().setUser(user ? std::make_shared<Quendle::SignedInUser>(
                                                Quendle::User(Quendle::Identifier(user->toStdString())), std::nullopt)
                                          : nullptr);
}

inline QJsonObject bodyOf(const Standin::RequestRecord& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace Moxary::Testing::BarrelActions
