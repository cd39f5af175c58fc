#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace Moxary {

// Where the tiles of a tiled snapshot come from: the shared image cache, and a download that
// fills it. The completion runs on the GUI thread while the context lives.
class SnapshotTileSource
{
public:
    virtual ~SnapshotTileSource() = default;
    virtual std::optional<QImage> cachedTile(const QString& url) const = 0;
    virtual void fetchTile(
        const QString& url, QObject* context, std::function<void(bool succeeded)> completion)
        = 0;
};

} // namespace Moxary
