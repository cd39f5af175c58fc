#pragma once

#include "SectionedCollectionLayout.h"

#include <Moxary/Foundation/GridLayoutGeometry.h>

namespace Moxary {

// A grid of equal columns centred in the collection view, with a full-width header above and a
// full-width footer below each section (the projects list, a project's screens, styleguide grids).
// The column count comes from `itemSize`; an item sizes provider may give single items another
// size. Header and footer heights come from their providers (none: 0 high).
//
//     auto layout = std::make_unique<CollectionViewGridLayout>(QSizeF(240, 200),
//         CollectionViewGridLayout::Configuration { .insets = ptInsets(20, 20, 20, 20),
//             .interitemHorizontalMargin = pt(16), .interitemVerticalMargin = pt(24) });
//     layout->setHeaderHeightProvider([](int) { return pt(44); });
//     collectionView->setLayout(std::move(layout));
//
// A view too narrow for one column gets no frames: every query answers none.
class CollectionViewGridLayout : public SectionedCollectionLayout
{
public:
    using Configuration = SectionedCollectionLayout::Configuration;

    CollectionViewGridLayout(QSizeF itemSize, Configuration configuration);

    QSizeF itemSize() const { return m_itemSize; }
    // The left edge of the first column, from the last preparation (0 before the first).
    qreal calculatedHorizontalMargin() const { return m_calculatedHorizontalMargin; }
    int columnCount() const { return m_columnCount; }

    void setHeaderHeightProvider(std::function<qreal(int section)> provider);
    void setFooterHeightProvider(std::function<qreal(int section)> provider);
    void setItemSizeProvider(std::function<QSizeF(const IndexPath&)> provider);
    // Told after every preparation that produced frames (an empty list included).
    void setPreparedHandler(std::function<void()> handler);

    void prepare() override;

private:
    QSizeF m_itemSize;
    qreal m_calculatedHorizontalMargin = 0;
    int m_columnCount = 0;
    std::function<qreal(int)> m_headerHeight;
    std::function<qreal(int)> m_footerHeight;
    std::function<QSizeF(const IndexPath&)> m_itemSizeProvider;
    std::function<void()> m_prepared;
};

} // namespace Moxary
