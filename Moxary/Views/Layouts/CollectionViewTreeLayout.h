#pragma once

#include <Moxary/Foundation/TreeLayoutGeometry.h>
#include <Moxary/Views/Collection/CollectionViewLayout.h>

#include <functional>

namespace Moxary {

// The layout of the styleguides list: each section is a tree of items (parents above children,
// joined by one connections element per parent) or one standalone item; archived items form bands
// of their own, and each band may start under a section header. Trees wider than the view make the
// content scroll sideways; a single tree and the standalone items are centred.
//
// The owner answers, through the source, whether a section is active, each item's level and parent
// and each section's header:
//
//     auto layout = std::make_unique<CollectionViewTreeLayout>(QSizeF(200, 160),
//         ptInsets(20, 20, 40, 20), pt(16), pt(48));
//     layout->setSource({ .isActive = ..., .level = ..., .parentIndex = ..., .header = ... });
//
// Without a source nothing is placed and every query answers none. The connections view of a
// parent reads its connector and the bottom margin of its bar from connection().
class CollectionViewTreeLayout : public CollectionViewLayout
{
public:
    static inline const QString sectionHeaderKind
        = QStringLiteral("CollectionViewTreeLayoutSupplementaryElementKindSectionHeader");

    struct Source
    {
        // Asked for item 0 of each section.
        std::function<bool(const IndexPath&)> isActive;
        std::function<int(const IndexPath&)> level;
        std::function<std::optional<int>(const IndexPath&)> parentIndex;
        std::function<std::optional<TreeLayoutGeometry::Header>(int section)> header;
    };

    struct ConnectionGeometry
    {
        TreeLayoutGeometry::Connection connection;
        // Where the connector's horizontal bar sits above its children, staggered for overlaps.
        qreal bottomMargin = 24;
    };

    CollectionViewTreeLayout(QSizeF itemSize, QMarginsF insets, qreal interitemHorizontalMargin,
        qreal interitemMaximumHorizontalMargin);

    void setSource(Source source);
    void setTopMargin(qreal margin);

    const std::vector<TreeLayoutGeometry::Tree>& trees() const { return m_result.trees; }
    std::optional<qreal> calculatedHorizontalMargin() const { return m_calculatedHorizontalMargin; }
    // The connector of the parent at `path`, none for an item without children.
    std::optional<ConnectionGeometry> connection(const IndexPath& path) const;

    void prepare() override;
    QSizeF contentSize() const override;
    qreal minimumContentWidth() const override;
    // Every element: the list is small (one per styleguide plus connectors and headers).
    std::vector<CollectionLayoutAttributes> attributesInRect(const QRectF& rect) const override;
    std::optional<CollectionLayoutAttributes> attributesForItem(
        const IndexPath& path) const override;
    std::optional<CollectionLayoutAttributes> attributesForSupplementary(
        const QString& kind, const IndexPath& path) const override;

private:
    const TreeLayoutGeometry::Tree* tree(int section) const;

    TreeLayoutGeometry::Parameters m_parameters;
    Source m_source;
    TreeLayoutGeometry::Result m_result;
    std::optional<qreal> m_calculatedHorizontalMargin;
    std::vector<std::vector<std::optional<qreal>>> m_bottomMargins;
};

} // namespace Moxary
