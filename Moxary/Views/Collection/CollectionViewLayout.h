#pragma once

#include "CollectionLayoutAttributes.h"

#include <QSizeF>

#include <optional>
#include <vector>

namespace Moxary {

class CollectionViewBase;

// The geometry of a collection view. A layout is given to one CollectionViewBase, which owns it and
// asks it, in this order:
//   1. prepare() whenever the layout is invalid (after invalidate(), a reload, or a size change for
//      which shouldInvalidateForSizeChange() answers true). A layout computes everything it needs
//      here, from collectionView()'s width and its section and item counts.
//   2. contentSize(), to size the scrolled area.
//   3. attributesInRect() for the visible part of the content, on every scroll step, so it must be
//      cheap; and attributesForItem() / attributesForSupplementary() / attributesForDecoration()
//      for single elements (scrolling to an item, keyboard moves, drop targets).
// Coordinates are content coordinates: y grows downward from the top of the content. Subclasses
// return elements that touch the rectangle's edges too.
class CollectionViewLayout
{
public:
    virtual ~CollectionViewLayout();

    CollectionViewLayout(const CollectionViewLayout&) = delete;
    CollectionViewLayout& operator=(const CollectionViewLayout&) = delete;

    CollectionViewBase* collectionView() const { return m_collectionView; }

    virtual void prepare() = 0;
    virtual QSizeF contentSize() const = 0;
    virtual std::vector<CollectionLayoutAttributes> attributesInRect(const QRectF& rect) const = 0;
    virtual std::optional<CollectionLayoutAttributes> attributesForItem(
        const IndexPath& path) const = 0;
    virtual std::optional<CollectionLayoutAttributes> attributesForSupplementary(
        const QString& kind, const IndexPath& path) const;
    virtual std::optional<CollectionLayoutAttributes> attributesForDecoration(
        const QString& kind, const IndexPath& path) const;

    // Whether a new viewport size makes the prepared geometry stale. The default answers true when
    // the width changed, so that scrolling and height changes never re-prepare.
    virtual bool shouldInvalidateForSizeChange(const QSizeF& oldSize, const QSizeF& newSize) const;
    // The narrowest width at which the content can be shown; a horizontally scrollable collection
    // view never becomes narrower. Tree layouts answer the width of their widest tree.
    virtual qreal minimumContentWidth() const { return 0; }

    // Marks the geometry stale; the collection view prepares it again before its next layout pass.
    void invalidate();
    bool isValid() const { return m_valid; }

protected:
    CollectionViewLayout() = default;

private:
    friend class CollectionViewBase;
    CollectionViewBase* m_collectionView = nullptr;
    bool m_valid = false;
};

} // namespace Moxary
