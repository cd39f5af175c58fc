/*
 * Shows desktop notifications through the freedesktop notification service on the session bus, and
 * turns clicks on them back into the user info each one was sent with. The default constructor
 * subscribes to the service's ActionInvoked and NotificationClosed signals and installs a sender
 * that calls Notify; the second constructor takes any sender. deliver records the user info under
 * the id the sender answers, actionInvoked emits activated for a recorded id, and
 * notificationClosed drops that id, so the hash holds only notifications still open.
 */
#include "DesktopNotifications.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QLoggingCategory>

namespace Moxary {

namespace {

Q_LOGGING_CATEGORY(lcNotifications, "moxary.notifications")

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus no sender is set, so deliver does nothing.
    if (!bus.isConnected()) {
        qCInfo(lcNotifications) << "No session bus: desktop notifications are off";
        return;
    }
    bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
        SLOT(onActionInvoked(uint, QString)));
    bus.connect(service, path, service, QStringLiteral("NotificationClosed"), this,
        SLOT(onNotificationClosed(uint, uint)));
    m_sender = [](const QString& title, const QString& body) -> std::optional<uint> {
        QDBusMessage call
            = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
        // Bodies may hold markup on some servers; the texts come from the service and users.
        QString plainBody = body.toHtmlEscaped();
        // A replaces id of 0 asks for a new notification, the action list pairs the key "default"
        // with its label, and a timeout of -1 leaves expiry to the server.
        call << QApplication::applicationDisplayName() << uint(0) << QStringLiteral("moxary")
             << title << plainBody << QStringList { QStringLiteral("default"), QObject::tr("Show") }
             << QVariantMap {} << int(-1);
        // Blocks the caller for up to 2000 ms while it waits for the id.
        const QDBusReply<uint> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
        if (!reply.isValid()) {
            qCInfo(lcNotifications) << "Notification not shown:" << reply.error().message();
            return std::nullopt;
        }
        return reply.value();
    };
}

DesktopNotifications::DesktopNotifications(Sender sender, QObject* parent)
    : QObject(parent)
    , m_sender(std::move(sender))
{ }

void DesktopNotifications::deliver(
    const QString& title, const QString& body, const QVariantMap& userInfo)
{
    if (!m_sender)
        return;
    if (const auto id = m_sender(title, body))
        m_userInfoById.insert(*id, userInfo);
}

void DesktopNotifications::actionInvoked(uint id, const QString& actionKey)
{
    // Other applications' notifications share the service: only our own ids count.
    const auto it = m_userInfoById.constFind(id);
    if (it == m_userInfoById.cend() || actionKey != u"default")
        return;
    const QVariantMap userInfo = *it;
    Q_EMIT activated(userInfo);
}

void DesktopNotifications::notificationClosed(uint id, uint)
{
    m_userInfoById.remove(id);
}

} // namespace Moxary
