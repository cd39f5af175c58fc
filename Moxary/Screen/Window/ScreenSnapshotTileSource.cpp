/*
 * Keeps decoded tiles in a hash keyed by URL, behind a shared pointer that download callbacks
 * reach only through a weak one. cachedTile only reads the hash. fetchTile refuses anything but a
 * valid http or https address, asks the shared image manager to retrieve the tile into the
 * snapshot cache, and keeps the returned task in m_downloads.
 */
#include "ScreenSnapshotTileSource.h"

#include <Moxary/Controllers/Images/ImageCache.h>
#include <Moxary/Controllers/Images/ImageManager.h>

#include <QPointer>
#include <QUrl>

namespace Moxary {

ScreenSnapshotTileSource::ScreenSnapshotTileSource()
    : m_tiles(std::make_shared<QHash<QString, QImage>>())
{
}

ScreenSnapshotTileSource::~ScreenSnapshotTileSource() = default;

std::optional<QImage> ScreenSnapshotTileSource::cachedTile(const QString& url) const
{
    const auto found = m_tiles->constFind(url);
    if (found == m_tiles->constEnd())
        return std::nullopt;
    return *found;
}

void ScreenSnapshotTileSource::fetchTile(
    const QString& url, QObject* context, std::function<void(bool succeeded)> completion)
{
    // StrictMode makes malformed input invalid instead of being corrected, so the check below
    // rejects it.
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    // Tile addresses come from the service: only web addresses are fetched.
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        if (completion)
            completion(false);
        return;
    }
    ImageManager::Options options;
    options.targetCache = &ImageCache::snapshot();
    // Once this source is destroyed the lock fails and the tile is dropped, while the completion
    // still runs as long as its context lives.
    std::weak_ptr<QHash<QString, QImage>> tiles = m_tiles;
    QPointer<QObject> guard(context);
    m_downloads.emplace_back(ImageManager::shared().retrieve(address, options, context,
        [tiles, url, guard, completion = std::move(completion)](const ImageManager::Result& result) {
            const auto* image = std::get_if<ImageManager::Image>(&result);
            // Only a non-null decoded image counts as success; an error result or an empty image
            // reports false and stores nothing.
            const bool succeeded = image && !image->image.isNull();
            if (const auto store = tiles.lock(); store && succeeded)
                store->insert(url, image->image);
            if (guard && completion)
                completion(succeeded);
        }));
}

} // namespace Moxary
