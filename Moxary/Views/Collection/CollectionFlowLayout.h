#pragma once

#include "CollectionViewLayout.h"

#include <QMarginsF>

#include <functional>

namespace Moxary {

// A plain layout of equal items in rows, left to right and top to bottom, wrapping at the view's
// width, section after section; each section may have a full-width header and footer of a fixed
// height. It serves simple grids and lists, the tests and the benchmarks; the application's own
// grid and tree layouts derive from CollectionViewLayout the same way.
//
//     auto layout = std::make_unique<CollectionFlowLayout>();
//     layout->setItemSize({ 120, 90 });
//     layout->setSpacing(8, 8);
//     collectionView->setLayout(std::move(layout));
class CollectionFlowLayout : public CollectionViewLayout
{
public:
    // Decides, per item, whether a decoration is placed under it and of which kind (empty: none).
    using DecorationProvider = std::function<QString(const IndexPath&)>;

    CollectionFlowLayout() = default;

    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF& size);
    void setSpacing(qreal horizontal, qreal vertical);
    qreal horizontalSpacing() const { return m_horizontalSpacing; }
    qreal verticalSpacing() const { return m_verticalSpacing; }
    void setInsets(const QMarginsF& insets);
    // Heights of every section's header and footer; 0 (the default) means none.
    void setHeaderHeight(qreal height);
    void setFooterHeight(qreal height);
    void setDecorationProvider(DecorationProvider provider);

    // The number of columns of the last preparation (at least 1).
    int columnCount() const { return m_columns; }

    void prepare() override;
    QSizeF contentSize() const override;
    std::vector<CollectionLayoutAttributes> attributesInRect(const QRectF& rect) const override;
    std::optional<CollectionLayoutAttributes> attributesForItem(
        const IndexPath& path) const override;
    std::optional<CollectionLayoutAttributes> attributesForSupplementary(
        const QString& kind, const IndexPath& path) const override;
    std::optional<CollectionLayoutAttributes> attributesForDecoration(
        const QString& kind, const IndexPath& path) const override;

private:
    struct Section
    {
        QRectF header;
        QRectF footer;
        qreal itemsTop = 0;
        std::vector<QRectF> items;
    };

    // The first and one past the last item of a section whose rows meet [top, bottom].
    std::pair<int, int> itemRange(const Section& section, qreal top, qreal bottom) const;

    QSizeF m_itemSize { 100, 100 };
    qreal m_horizontalSpacing = 0;
    qreal m_verticalSpacing = 0;
    QMarginsF m_insets;
    qreal m_headerHeight = 0;
    qreal m_footerHeight = 0;
    DecorationProvider m_decorationProvider;

    int m_columns = 1;
    qreal m_width = 0;
    qreal m_height = 0;
    std::vector<Section> m_sections;
};

} // namespace Moxary
