#pragma once

#include "CollectionElementKind.h"
#include "IndexPath.h"

#include <QRectF>

namespace Moxary {

// Where a layout places one element, in the collection view's content coordinates (y grows
// downward from the top of the content). Elements with a higher z-index are stacked above.
struct CollectionLayoutAttributes
{
    CollectionElementCategory category = CollectionElementCategory::item;
    // CollectionElementKind::item for items, the registered kind otherwise.
    QString kind = CollectionElementKind::item;
    IndexPath indexPath;
    QRectF frame;
    int zIndex = 0;
    bool hidden = false;

    static CollectionLayoutAttributes forItem(IndexPath path, QRectF frame, int zIndex = 0)
    {
        return { CollectionElementCategory::item, CollectionElementKind::item, path, frame, zIndex,
            false };
    }
    static CollectionLayoutAttributes forSupplementary(
        QString kind, IndexPath path, QRectF frame, int zIndex = 0)
    {
        return { CollectionElementCategory::supplementary, std::move(kind), path, frame, zIndex,
            false };
    }
    static CollectionLayoutAttributes forDecoration(
        QString kind, IndexPath path, QRectF frame, int zIndex = -1)
    {
        return { CollectionElementCategory::decoration, std::move(kind), path, frame, zIndex,
            false };
    }
};

} // namespace Moxary
