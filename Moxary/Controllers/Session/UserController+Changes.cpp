/*
 * Setters for the signed-in user's fields, each passing through changeUser. That function applies
 * one change to the held user, posts userDidChangeNotification with the key paths of the changed
 * fields, and then saves the user. Without a signed-in user every setter does nothing, so nothing
 * is announced or saved.
 */
#include "UserController.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/SignedInUser.h>

namespace Moxary {

namespace {

std::optional<std::string> standard(const std::optional<QString>& text)
{
    // An absent text stays absent and an empty one stays an empty string, so a field can be
    // cleared or emptied distinctly.
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

} // namespace

void UserController::changeUser(
    const QStringList& keyPaths, const std::function<void(Quendle::SignedInUser&)>& change)
{
    // No user means no change, no notification and no save.
    if (!m_user)
        return;
    // Not compared with what is held: the push channel's word is announced and saved as it comes.
    change(*m_user);
    // Posted after the change so that observers read the new values, and before saving, so a save
    // that fails does not hold back the announcement.
    ModelChangeNotification::post(NotificationCenter::defaultCenter(),
        QLatin1String(userDidChangeNotification), keyPaths, m_user.get(),
        ChangeSource::unspecified);
    saveUser();
}

void UserController::setUsername(const std::optional<QString>& username)
{
    // Each key path names the field the closure writes; observers rely on that match.
    changeUser({ QStringLiteral("username") },
        [&](Quendle::SignedInUser& user) { user.user.username = standard(username); });
}

void UserController::setFullName(
    const std::optional<QString>& fullName, const std::optional<QString>& bio)
{
    // The name and bio always change together, and both are announced, even if only one differs.
    changeUser(
        { QStringLiteral("fullName"), QStringLiteral("bio") }, [&](Quendle::SignedInUser& user) {
            user.user.fullName = standard(fullName);
            user.user.bio = standard(bio);
        });
}

void UserController::setEmail(const QString& email)
{
    // A changed address has not been verified yet.
    changeUser(
        { QStringLiteral("email"), QStringLiteral("status") }, [&](Quendle::SignedInUser& user) {
            user.user.email = email.toStdString();
            // The status drops to registered even for a user who was verified, and "status" is
            // announced with the address.
            user.user.status = Quendle::User::Status::registered;
        });
}

void UserController::setEmotar(std::optional<Quendle::User::Emotar> emotar)
{
    changeUser({ QStringLiteral("emotar") },
        [&](Quendle::SignedInUser& user) { user.user.emotar = emotar; });
}

void UserController::setAvatarURL(const QString& avatarURL)
{
    // The stored text is the address as given; nothing checks that it parses.
    changeUser({ QStringLiteral("avatarURL") },
        [&](Quendle::SignedInUser& user) { user.user.avatarURL = avatarURL.toStdString(); });
}

void UserController::setStatus(Quendle::User::Status status)
{
    // Set as given; no rank comparison with the current status is made.
    changeUser({ QStringLiteral("status") },
        [&](Quendle::SignedInUser& user) { user.user.status = status; });
}

void UserController::setEmailNotificationsEnabled(bool enabled)
{
    // The notification carries only this key, even when the value is unchanged.
    changeUser({ QStringLiteral("emailNotificationsEnabled") },
        [&](Quendle::SignedInUser& user) { user.user.emailNotificationsEnabled = enabled; });
}

} // namespace Moxary
