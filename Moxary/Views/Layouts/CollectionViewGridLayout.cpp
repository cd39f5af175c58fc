/*
 * Lays out a collection view as a grid: `prepare` gathers viewport width, insets, margins, item
 * size and per-section item counts into parameters for `GridLayoutGeometry::compute`, then stores
 * the margin, column count and frames it returns. Each provider setter invalidates so the next
 * preparation uses the new provider, and the prepared handler is told only when frames came out.
 */
#include "CollectionViewGridLayout.h"

#include <Moxary/Views/Collection/CollectionViewBase.h>

namespace Moxary {

CollectionViewGridLayout::CollectionViewGridLayout(QSizeF itemSize, Configuration configuration)
    : SectionedCollectionLayout(std::move(configuration))
    , m_itemSize(itemSize)
{
}

void CollectionViewGridLayout::setHeaderHeightProvider(std::function<qreal(int)> provider)
{
    m_headerHeight = std::move(provider);
    invalidate();
}

void CollectionViewGridLayout::setFooterHeightProvider(std::function<qreal(int)> provider)
{
    m_footerHeight = std::move(provider);
    invalidate();
}

void CollectionViewGridLayout::setItemSizeProvider(std::function<QSizeF(const IndexPath&)> provider)
{
    m_itemSizeProvider = std::move(provider);
    invalidate();
}

void CollectionViewGridLayout::setPreparedHandler(std::function<void()> handler)
{
    // No invalidation here, since the handler does not affect geometry.
    m_prepared = std::move(handler);
}

void CollectionViewGridLayout::prepare()
{
    // Cleared first so that returning without a collection view leaves no frames.
    setFrames(std::nullopt);
    CollectionViewBase* view = collectionView();
    if (!view)
        return;
    GridLayoutGeometry::Parameters parameters;
    parameters.width = view->viewportContentWidth();
    parameters.insets = insets();
    parameters.topMargin = topMargin();
    parameters.itemSize = m_itemSize;
    parameters.interitemHorizontalMargin = interitemHorizontalMargin();
    parameters.interitemVerticalMargin = interitemVerticalMargin();
    parameters.insetsSupplementaryViews = insetsSupplementaryViews();

    GridLayoutGeometry::Sources sources;
    const int sectionCount = view->numberOfSections();
    // A negative section count reserves nothing, and the loop below adds no counts.
    sources.itemCounts.reserve(size_t(std::max(0, sectionCount)));
    for (int s = 0; s < sectionCount; ++s)
        sources.itemCounts.push_back(view->numberOfItems(s));
    sources.headerHeight = m_headerHeight;
    sources.footerHeight = m_footerHeight;
    if (m_itemSizeProvider) {
        // Adapts the `IndexPath` provider to the section-and-item form the geometry asks for.
        sources.itemSize = [this](int section, int item) {
            return m_itemSizeProvider({ section, item });
        };
    }

    auto result = GridLayoutGeometry::compute(parameters, sources);
    m_calculatedHorizontalMargin = result.calculatedHorizontalMargin;
    m_columnCount = result.columnCount;
    // Read before the move; no frames means the view was too narrow for one column, and then the
    // handler is not told.
    const bool prepared = result.frames.has_value();
    setFrames(std::move(result.frames));
    if (prepared && m_prepared)
        m_prepared();
}

} // namespace Moxary
