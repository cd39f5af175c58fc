/*
 * Keeps the user's muted projects and styleguides in step between the local model and the
 * notification settings endpoints. mute and unmute first change the local list, posting a change
 * notification and saving the user, then send a PUT. If the server fails and the local change was
 * theirs, the opposite local call undoes it. The Locally functions return true only when the list
 * actually changed, so a failed request leaves an already muted or unmuted barrel as it was.
 */
#include "UserController.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/SignedInUser.h>

#include <algorithm>

namespace Moxary {

namespace {

// Any kind other than project selects the styleguide list; the reference lets callers edit the
// user's vector in place.
std::vector<Quendle::Identifier>& mutedList(
    Quendle::User::NotificationSettings& settings, UserController::BarrelKind kind)
{
    return kind == UserController::BarrelKind::project ? settings.mutedProjectIdentifiers
                                                       : settings.mutedStyleguideIdentifiers;
}

QString settingsPath(UserController::BarrelKind kind, const QString& identifier, const char* verb)
{
    // Builds, for a project and verb "mute", users/notificationsettings/projects/ then the
    // identifier as passed through pathSegment, then /mute.
    return QStringLiteral("users/notificationsettings/")
        + (kind == UserController::BarrelKind::project ? QStringLiteral("projects")
                                                       : QStringLiteral("styleguides"))
        + QLatin1Char('/') + NetworkClient::pathSegment(identifier) + QLatin1Char('/')
        + QLatin1String(verb);
}

} // namespace

bool UserController::muteLocally(BarrelKind kind, const QString& barrelIdentifier)
{
    if (!m_user)
        return false;
    auto& settings = m_user->user.notificationSettings;
    // A user without settings gets an empty record, so the first mute also creates the settings.
    if (!settings)
        settings = std::make_shared<Quendle::User::NotificationSettings>();
    auto& list = mutedList(*settings, kind);
    const Quendle::Identifier identifier(barrelIdentifier.toStdString());
    // A duplicate is not added again and produces no notification or save.
    if (std::find(list.begin(), list.end(), identifier) != list.end())
        return false;
    list.push_back(identifier);
    ModelChangeNotification::post(NotificationCenter::defaultCenter(),
        QLatin1String(mutedBarrelsDidChangeNotification), ChangeType::insert, std::nullopt,
        barrelIdentifier, &m_user->user, ChangeSource::unspecified);
    saveUser();
    return true;
}

bool UserController::unmuteLocally(BarrelKind kind, const QString& barrelIdentifier)
{
    // Without a settings record there is no list to remove from.
    if (!m_user || !m_user->user.notificationSettings)
        return false;
    auto& list = mutedList(*m_user->user.notificationSettings, kind);
    const auto found
        = std::find(list.begin(), list.end(), Quendle::Identifier(barrelIdentifier.toStdString()));
    if (found == list.end())
        return false;
    // Only the first match is erased; muteLocally never adds a second one.
    list.erase(found);
    ModelChangeNotification::post(NotificationCenter::defaultCenter(),
        QLatin1String(mutedBarrelsDidChangeNotification), ChangeType::remove, std::nullopt,
        barrelIdentifier, &m_user->user, ChangeSource::unspecified);
    saveUser();
    return true;
}

std::optional<NetworkClient::Request> UserController::mute(NetworkClient& client, BarrelKind kind,
    const QString& barrelIdentifier, std::function<void(std::optional<Error>)> completion)
{
    const bool changed = muteLocally(kind, barrelIdentifier);
    // The request is sent even when nothing changed locally or there is no user; changed only
    // decides whether a failure rolls back.
    return client.send({ .method = "PUT", .path = settingsPath(kind, barrelIdentifier, "mute") },
        m_lifetime.get(),
        [this, changed, kind, barrelIdentifier, completion = std::move(completion)](
            std::optional<Error> error) {
            if (error && changed)
                unmuteLocally(kind, barrelIdentifier);
            if (completion)
                completion(error);
        });
}

std::optional<NetworkClient::Request> UserController::unmute(NetworkClient& client, BarrelKind kind,
    const QString& barrelIdentifier, std::function<void(std::optional<Error>)> completion)
{
    const bool changed = unmuteLocally(kind, barrelIdentifier);
    return client.send({ .method = "PUT", .path = settingsPath(kind, barrelIdentifier, "unmute") },
        m_lifetime.get(),
        [this, changed, kind, barrelIdentifier, completion = std::move(completion)](
            std::optional<Error> error) {
            if (error && changed)
                muteLocally(kind, barrelIdentifier);
            if (completion)
                completion(error);
        });
}

} // namespace Moxary
