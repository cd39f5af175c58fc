#pragma once

#include <Moxary/Foundation/ScopedTask.h>
#include <Moxary/Screen/Canvas/SnapshotTileSource.h>

#include <QHash>

#include <memory>
#include <vector>

namespace Moxary {

// The tiles of the shown snapshot: downloaded through the shared image manager into the snapshot
// image cache, and kept decoded here while the screen view shows that snapshot.
class ScreenSnapshotTileSource : public SnapshotTileSource
{
public:
    ScreenSnapshotTileSource();
    ~ScreenSnapshotTileSource() override;

    std::optional<QImage> cachedTile(const QString& url) const override;
    void fetchTile(
        const QString& url, QObject* context, std::function<void(bool succeeded)> completion) override;

private:
    std::shared_ptr<QHash<QString, QImage>> m_tiles;
    std::vector<ScopedTask> m_downloads;
};

} // namespace Moxary
