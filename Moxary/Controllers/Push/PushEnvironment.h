#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <string>

namespace Quendle {
class User;
}

namespace Moxary {

class BarrelController;
class NetworkClient;
class NotificationCenter;
class OrganizationController;
class UserController;

// What the push handlers act on: the loaded barrels and workspaces, the center their changes are
// posted on, the client of the re-fetches some events cause, the clock and the desktop's
// notifications. The application's is `shared()`; tests make their own over their own
// controllers.
struct PushEnvironment
{
    BarrelController& barrels;
    OrganizationController& organizations;
    NotificationCenter& center;
    // None: events that would re-fetch something only change what is loaded.
    NetworkClient* client = nullptr;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    // Shows one desktop notification whose click follows userInfo's "routeURLString"; none shows
    // nothing. The application fills it in.
    std::function<void(const QString& title, const QString& body, const QVariantMap& userInfo)>
        deliverDesktopNotification = {};

    // Whether the push channel of that name is subscribed now; filled in by the push controller
    // (none: no channel is).
    std::function<bool(const std::string& channelName)> isChannelSubscribed = {};

    // The owner of the signed-in user and its session, for the user's own events; none: they
    // change nothing.
    UserController* users = nullptr;
    // Who is signed in, when it is not the user `users` holds (tests); none: ask `users`.
    std::function<std::shared_ptr<Quendle::User>()> signedInUser = {};

    // The signed-in user's profile, from `signedInUser` when given, else from `users`; none when
    // nobody is signed in.
    std::shared_ptr<Quendle::User> currentUser() const;

    // The shared controllers, the default center and the shared client.
    static PushEnvironment& shared();
};

} // namespace Moxary
