// The push channel's ties to the shell: its desktop notifications go out through the shell's
// notifications (a click follows the route kept for that notification), and the session's
// sign-in and sign-out connect and disconnect it.

#include <Moxary/App/AppDelegate.h>
#include <Moxary/App/DesktopNotifications.h>
#include <Moxary/App/PushWiring.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Controllers/Push/PushEnvironment.h>
#include <Moxary/Controllers/Push/PusherController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <Quendle/SignedInUser.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Moxary {
namespace {

// One call to the sender callback given to DesktopNotifications, kept so the test can check what
// went out.
struct SentNotification
{
    QString title;
    QString body;
};

TEST(PushShellWiringTest, PushedNotificationsGoThroughTheShellAndAClickFollowsTheirRoute)
{
    std::vector<SentNotification> sent;
    // Every attempt is recorded, but only a returned id marks a notification as shown. So the
    // second delivery is sent yet not counted, and only the first id can later be clicked.
    auto notifications = std::make_unique<DesktopNotifications>(
        [&](const QString& title, const QString& body) -> std::optional<uint> {
            sent.push_back({ title, body });
            // The server shows the first one only.
            if (sent.size() > 1)
                return std::nullopt;
            return 41u;
        },
        nullptr);
    std::vector<QVariantMap> followed;
    QObject::connect(notifications.get(), &DesktopNotifications::activated,
        [&](const QVariantMap& userInfo) { followed.push_back(userInfo); });
    // Hooks the shell's notifications into the shared push environment; the delivery function read
    // next is only set after this call.
    PushWiring::deliverDesktopNotifications(*notifications);

    const auto& deliver = PushEnvironment::shared().deliverDesktopNotification;
    ASSERT_TRUE(deliver);
    const QString route = QStringLiteral("mxr://dot?pid=p1&sid=s1&did=d1");
    // The body's angle brackets reach the sender unchanged, and the userInfo holding the route is
    // kept for the id the sender returns.
    deliver(QStringLiteral("Ada mentioned you"), QStringLiteral("look <here>"),
        { { QStringLiteral("routeURLString"), route } });
    deliver(QStringLiteral("Ada mentioned you"), QStringLiteral("again"),
        { { QStringLiteral("routeURLString"), QStringLiteral("mxr://dot?pid=p2") } });
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].title, QStringLiteral("Ada mentioned you"));
    EXPECT_EQ(sent[0].body, QStringLiteral("look <here>"));
    // Two sends but one delivered, since only the first call returned an id.
    EXPECT_EQ(notifications->deliveredCount(), 1);

    // Another application's notification and another action are not ours to follow.
    notifications->actionInvoked(42, QStringLiteral("default"));
    notifications->actionInvoked(41, QStringLiteral("dismiss"));
    EXPECT_TRUE(followed.empty());
    // The returned id with the default action emits activated with the userInfo kept for that id,
    // here the first route.
    notifications->actionInvoked(41, QStringLiteral("default"));
    ASSERT_EQ(followed.size(), 1u);
    EXPECT_EQ(followed[0].value(QStringLiteral("routeURLString")).toString(), route);

    // Once the shell's notifications are gone, pushed notifications go nowhere.
    notifications.reset();
    // The delivery function is still set, yet the sender is not called again, so the count stays
    // at 2.
    deliver(QStringLiteral("Ada mentioned you"), QStringLiteral("late"), {});
    EXPECT_EQ(sent.size(), 2u);
}

// The test posts this by hand after each setUser so the push wiring sees the session change.
void postAuthenticationChange()
{
    NotificationCenter::defaultCenter().post(
        QLatin1String(UserController::authenticationDidChangeNotification));
}

TEST(PushShellWiringTest, SignInConnectsThePushChannelAndSignOutDisconnectsIt)
{
    // A loopback listener stands for the push service: the handshake reaching it shows the
    // connection was started.
    QTcpServer service;
    ASSERT_TRUE(service.listen(QHostAddress::LocalHost));
    // Points the push client at the loopback listener on its system-chosen port, with TLS off, so
    // a plain TCP connection arrives there.
    qputenv("MOXARY_PUSH_HOST", "127.0.0.1");
    qputenv("MOXARY_PUSH_PORT", QByteArray::number(service.serverPort()));
    qputenv("MOXARY_PUSH_TLS", "0");
    std::vector<QTcpSocket*> arrivals;
    // Drains all pending connections each time the signal fires, since several may be queued by
    // then.
    QObject::connect(&service, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = service.nextPendingConnection())
            arrivals.push_back(socket);
    });

    // Starts signed out so that install finds no user and leaves the client disconnected.
    UserController::shared().setUser(nullptr);
    UserDefaults defaults;
    AppDelegate delegate(defaults, {});
    PushWiring::install(delegate);
    // Lets queued events run, so a connection started by install would already have reached the
    // listener.
    QCoreApplication::processEvents();
    const PushClient& client = PusherController::shared().client();
    EXPECT_EQ(client.state(), PushConnectionState::disconnected);
    EXPECT_TRUE(arrivals.empty());

    UserController::shared().setUser(std::make_shared<Quendle::SignedInUser>(
        Quendle::User(Quendle::Identifier("5f1a0000000000000000a001")), std::nullopt));
    postAuthenticationChange();
    // The state leaves disconnected right after the post; the socket connects asynchronously,
    // hence the wait that follows.
    EXPECT_NE(client.state(), PushConnectionState::disconnected);
    EXPECT_TRUE(Testing::waitUntil([&] { return !arrivals.empty(); }, 5'000));

    UserController::shared().setUser(nullptr);
    postAuthenticationChange();
    EXPECT_TRUE(Testing::waitUntil(
        [&] { return client.state() == PushConnectionState::disconnected; }, 5'000));
    // Disconnection is checked from the listener's side too: every accepted socket must drop to
    // unconnected.
    EXPECT_TRUE(Testing::waitUntil([&] {
        return std::all_of(arrivals.begin(), arrivals.end(),
            [](QTcpSocket* socket) { return socket->state() == QAbstractSocket::UnconnectedState; });
    }, 5'000));
}

} // namespace
} // namespace Moxary
