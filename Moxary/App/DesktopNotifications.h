#pragma once

#include <QHash>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace Moxary {

// The application's user notifications on the desktop, through the freedesktop notification
// service on the session bus. A notification carries user info (the "routeURLString" of the page
// it reports); clicking it reports that user info through `activated`.
class DesktopNotifications : public QObject
{
    Q_OBJECT
public:
    // Sends one notification and answers its id on the service, none when it could not be shown.
    using Sender = std::function<std::optional<uint>(const QString& title, const QString& body)>;

    // Talks to the session bus's notification service.
    explicit DesktopNotifications(QObject* parent = nullptr);
    // Sends through `sender` (tests); clicks are reported by calling `actionInvoked`.
    DesktopNotifications(Sender sender, QObject* parent);

    void deliver(const QString& title, const QString& body, const QVariantMap& userInfo);

    // The service's signals.
    void actionInvoked(uint id, const QString& actionKey);
    void notificationClosed(uint id, uint reason);

    qsizetype deliveredCount() const { return m_userInfoById.size(); }

Q_SIGNALS:
    void activated(const QVariantMap& userInfo);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& actionKey) { actionInvoked(id, actionKey); }
    void onNotificationClosed(uint id, uint reason) { notificationClosed(id, reason); }

private:
    Sender m_sender;
    QHash<uint, QVariantMap> m_userInfoById;
};

} // namespace Moxary
