/*
 * Merges server copies of the user's profile into the signed-in session, and sends profile edits
 * that are shown before the server confirms them. applyProfile is the shared merge step: it copies
 * each differing field from a fetched user into the local one and returns the key paths that
 * changed. fetchUserProfile turns each of those key paths into its own userDidChange notification.
 * updateEmotar and markNotificationsAsRead write the new value at once, post a notification, and
 * on failure restore the value captured beforehand. They save only after success, and only while
 * the same session is still m_user.
 */
#include "UserController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/EnumText.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/SignedInUser.h>

namespace Moxary {

namespace {

// Two absent records are equal, and an absent record differs from any present one. Present records
// compare both identifier lists in order, so the same items in another order count as a change.
bool sameSettings(const std::shared_ptr<Quendle::User::NotificationSettings>& a,
    const std::shared_ptr<Quendle::User::NotificationSettings>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->mutedProjectIdentifiers == b->mutedProjectIdentifiers
        && a->mutedStyleguideIdentifiers == b->mutedStyleguideIdentifiers;
}

// Same null rules as sameSettings; only the tracking opt-out is compared.
bool samePrivacy(const std::shared_ptr<Quendle::User::PrivacyPreferences>& a,
    const std::shared_ptr<Quendle::User::PrivacyPreferences>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->trackingOptedOut == b->trackingOptedOut;
}

} // namespace

QStringList UserController::applyProfile(const Quendle::User& f, Quendle::User& u, bool* copied)
{
    QStringList changed;
    if (copied)
        *copied = false;
    // Copies value into target when differs holds, sets *copied and records keyPath. A null
    // keyPath copies silently, so the field is saved but no notification names it.
    const auto copyIf = [&](bool differs, auto& target, const auto& value, const char* keyPath) {
        if (!differs)
            return;
        target = value;
        if (copied)
            *copied = true;
        if (keyPath)
            changed.append(QString::fromLatin1(keyPath));
    };
    // Fields tested with f.field first skip absent values, so a reply missing username, name or
    // bio never clears the local value. Fields such as emotar are copied on any difference, so an
    // absent emotar in the reply clears the local one.
    copyIf(f.username && f.username != u.username, u.username, f.username, "username");
    copyIf(f.email != u.email, u.email, f.email, "email");
    copyIf(f.fullName && f.fullName != u.fullName, u.fullName, f.fullName, "fullName");
    copyIf(f.bio && f.bio != u.bio, u.bio, f.bio, "bio");
    copyIf(f.avatarURL && f.avatarURL != u.avatarURL, u.avatarURL, f.avatarURL, "avatarURL");
    copyIf(f.emotar != u.emotar, u.emotar, f.emotar, "emotar");
    copyIf(f.status != u.status, u.status, f.status, "status");
    copyIf(f.notificationLastReadDate && f.notificationLastReadDate != u.notificationLastReadDate,
        u.notificationLastReadDate, f.notificationLastReadDate, "notificationLastReadDate");
    copyIf(f.notificationSettings && !sameSettings(f.notificationSettings, u.notificationSettings),
        u.notificationSettings, f.notificationSettings, "notificationSettings");
    copyIf(
        f.emailNotificationsEnabled && f.emailNotificationsEnabled != u.emailNotificationsEnabled,
        u.emailNotificationsEnabled, f.emailNotificationsEnabled, "emailNotificationsEnabled");
    copyIf(f.intercomHash != u.intercomHash, u.intercomHash, f.intercomHash, "intercomHash");
    // Any difference reaches Tracker::identify, including a record appearing or disappearing; an
    // absent record is passed as nullopt rather than false.
    if (!samePrivacy(f.privacyPreferences, u.privacyPreferences)) {
        // Analytics follow the new opt-out before anything else sees the new preferences.
        Tracker::identify({ QString::fromStdString(f.identifier.rawValue),
            f.privacyPreferences ? std::optional<bool>(f.privacyPreferences->trackingOptedOut)
                                 : std::nullopt });
        copyIf(true, u.privacyPreferences, f.privacyPreferences, nullptr);
    }
    copyIf(f.registrationDate || u.registrationDate, u.registrationDate, f.registrationDate,
        "registrationDate");
    copyIf(f.primaryDesignTool || u.primaryDesignTool, u.primaryDesignTool, f.primaryDesignTool,
        nullptr);
    copyIf(f.profession || u.profession, u.profession, f.profession, "profession");
    return changed;
}

std::optional<NetworkClient::Request> UserController::updateEmotar(NetworkClient& client,
    std::optional<Quendle::User::Emotar> emotar,
    std::function<void(std::optional<Error>)> completion)
{
    if (!m_user)
        return std::nullopt;
    // The session is held as a shared pointer, so the rollback and save act on the session that
    // made the request even if another one has signed in meanwhile.
    const auto user = m_user;
    const auto previous = user->user.emotar;
    const auto announce = [user] {
        ModelChangeNotification::post(NotificationCenter::defaultCenter(),
            QLatin1String(userDidChangeNotification), QStringList { QStringLiteral("emotar") },
            user.get(), ChangeSource::api);
    };
    user->user.emotar = emotar;
    announce();
    NetworkClient::Parameters body;
    // Clearing the emotar sends a JSON null; a set emotar goes as its enumToText form.
    body.insert(QStringLiteral("emotar"),
        emotar ? QVariant(QString::fromUtf8(Quendle::enumToText(*emotar)))
               : QVariant::fromValue(nullptr));
    return client.send(
        { .method = "PUT", .path = QStringLiteral("users/emotar"), .parameters = body },
        m_lifetime.get(),
        [this, user, emotar, previous, announce, completion = std::move(completion)](
            std::optional<Error> error) {
            // On failure nothing is saved, so the stored copy keeps the old emotar; the rollback
            // is announced even for a session no longer current.
            if (error) {
                // Only this change is undone: a later one stays.
                if (user->user.emotar == emotar) {
                    user->user.emotar = previous;
                    announce();
                }
            } else if (user == m_user) {
                saveUser();
            }
            if (completion)
                completion(error);
        });
}

void UserController::fetchUserProfile(NetworkClient& client,
    std::shared_ptr<Quendle::SignedInUser> user,
    std::function<void(std::optional<Error>)> completion)
{
    // Nothing is sent for a missing session.
    if (!user)
        return;
    client.send<std::shared_ptr<Quendle::User>>({ .path = QStringLiteral("users") },
        modelResponseDecoder<Quendle::User>(QStringLiteral("User")), m_lifetime.get(),
        [this, user, completion = std::move(completion)](
            NetworkResult<std::shared_ptr<Quendle::User>> result) {
            // A reply that decoded to a null user is reported as an object error; any other
            // failure passes on its own Error.
            auto* fetched = std::get_if<std::shared_ptr<Quendle::User>>(&result);
            if (!fetched || !*fetched) {
                if (completion)
                    completion(fetched
                            ? NetworkClient::clientError(NetworkClient::ClientError::object)
                            : std::get<Error>(result));
                return;
            }
            // Another account's answer (the session changed hands meanwhile) is not merged.
            if ((*fetched)->identifier != user->user.identifier) {
                if (completion)
                    completion(std::nullopt);
                return;
            }
            bool copied = false;
            // Each changed key path gets its own notification, naming just that field.
            const QStringList changed = applyProfile(**fetched, user->user, &copied);
            for (const QString& keyPath : changed)
                ModelChangeNotification::post(NotificationCenter::defaultCenter(),
                    QLatin1String(userDidChangeNotification), QStringList { keyPath }, user.get(),
                    ChangeSource::api);
            // Only the session still signed in is saved; a refresh of an earlier one is dropped.
            if (copied && user == m_user)
                saveUser();
            if (completion)
                completion(std::nullopt);
        });
}

void UserController::postNotificationLastReadDateChange()
{
    ModelChangeNotification::post(NotificationCenter::defaultCenter(),
        QLatin1String(userDidChangeNotification),
        QStringList { QStringLiteral("notificationLastReadDate") }, m_user.get(),
        ChangeSource::unspecified);
}

std::optional<NetworkClient::Request> UserController::markNotificationsAsRead(
    NetworkClient& client, std::function<void(std::optional<Error>)> completion, QDateTime now)
{
    if (!m_user)
        return std::nullopt;
    const auto user = m_user;
    const auto previous = user->user.notificationLastReadDate;
    // The mark is set to now at millisecond precision and shown at once; it is saved only if the
    // server answers with a different date.
    user->user.notificationLastReadDate
        = Quendle::Date(std::chrono::milliseconds(now.toMSecsSinceEpoch()));
    postNotificationLastReadDateChange();
    ResponseDecoder<Quendle::User::Partial> decoder;
    decoder.typeName = QStringLiteral("User.Partial");
    // The whole reply root decodes as User.Partial, and only its notificationLastReadDate is used.
    decoder.decode = [](const QByteArray& bytes) {
        const Quendle::JsonDocument document(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return document.root().decode<Quendle::User::Partial>();
    };
    return client.send<Quendle::User::Partial>(
        { .method = "PUT", .path = QStringLiteral("users/notificationLastReadTime") },
        std::move(decoder), m_lifetime.get(),
        [this, user, previous, completion = std::move(completion)](
            NetworkResult<Quendle::User::Partial> result) {
            if (const auto* error = std::get_if<Error>(&result)) {
                // Only this request's own mark is taken back; the interim value was never saved.
                user->user.notificationLastReadDate = previous;
                // postNotificationLastReadDateChange names m_user rather than the captured
                // session, so it is posted only while the two are the same.
                if (user == m_user)
                    postNotificationLastReadDateChange();
                if (completion)
                    completion(*error);
                return;
            }
            const auto& answered
                = std::get<Quendle::User::Partial>(result).notificationLastReadDate;
            // The server's date wins when it has one. Example: a local mark at 1,700 ms answered
            // as 1,000 ms is replaced, announced and saved. An answer without a date keeps the
            // local mark.
            if (answered && user->user.notificationLastReadDate != answered) {
                user->user.notificationLastReadDate = answered;
                if (user == m_user) {
                    postNotificationLastReadDateChange();
                    saveUser();
                }
            }
            if (completion)
                completion(std::nullopt);
        });
}

} // namespace Moxary
