/*
 * Resolves each dependency of the context: the injected client, center, settings or thumbnail
 * function when set, otherwise the process-wide network client, default notification center,
 * application QSettings or shared barrel controller.
 */
#include "ModelActionContext.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>

namespace Moxary {

NetworkClient& ModelActionContext::network() const
{
    return client ? *client : NetworkClient::shared();
}

NotificationCenter& ModelActionContext::notifications() const
{
    return center ? *center : NotificationCenter::defaultCenter();
}

void ModelActionContext::storeSetting(const QString& key, const QVariant& value) const
{
    if (settings) {
        settings->setValue(key, value);
        return;
    }
    // A temporary QSettings writes to the application's default settings store.
    QSettings().setValue(key, value);
}

void ModelActionContext::changeThumbnail(
    const std::shared_ptr<Quendle::Barrel>& barrel, const QUrl& url) const
{
    if (updateThumbnail) {
        updateThumbnail(barrel, url);
        return;
    }
    BarrelController::shared().changeThumbnail(barrel, url, {});
}

} // namespace Moxary
