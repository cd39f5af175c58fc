#pragma once

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <QSettings>
#include <QUrl>

#include <functional>
#include <memory>

namespace Quendle {
class Barrel;
}

namespace Moxary {

// What the screen and version actions talk to: the API client, the notification center and the
// barrel controller's thumbnail change. Each defaults to the process-wide one; tests hand in
// their own. Replies are bound to the client alone, so a request that was sent always reaches
// its completion, also when the object that started it has gone.
struct ModelActionContext
{
    NetworkClient* client = nullptr;
    NotificationCenter* center = nullptr;
    // Applies a barrel's new thumbnail and stores it; the outcome is not reported back.
    std::function<void(const std::shared_ptr<Quendle::Barrel>&, const QUrl&)> updateThumbnail = {};
    // The user's defaults; the application's own settings when null.
    QSettings* settings = nullptr;

    NetworkClient& network() const;
    NotificationCenter& notifications() const;
    void storeSetting(const QString& key, const QVariant& value) const;
    void changeThumbnail(const std::shared_ptr<Quendle::Barrel>& barrel, const QUrl& url) const;
};

using ActionCompletion = std::function<void(const std::optional<Error>&)>;
using ActionRequest = std::optional<NetworkClient::Request>;

} // namespace Moxary
