#pragma once

#include "DashboardGridGeometry.h"

#include <Moxary/Views/Layouts/CollectionViewGridLayout.h>

#include <optional>

namespace Moxary {

class DashboardCollectionViewGridLayoutDelegate;

// The screens grid of a project: the plain grid of 264-point columns, with each section indented
// by its level, headers reaching 32 points past the columns, split indicators beside thumbnails,
// a collapse bar along each section (only while the sorting keeps the project's order), a
// placeholder behind every thumbnail, and drop targets for dragged screens.
class DashboardCollectionViewGridLayout : public CollectionViewGridLayout
{
public:
    static constexpr qreal itemWidth = 264;

    // The delegate is not owned and must outlive the layout (the dashboard owns both).
    explicit DashboardCollectionViewGridLayout(DashboardCollectionViewGridLayoutDelegate* delegate);

    // Reads the sections' levels once per preparation: every query of the prepared geometry uses
    // them, on every scroll step.
    void prepare() override;
    std::vector<CollectionLayoutAttributes> attributesInRect(const QRectF& rect) const override;
    std::optional<CollectionLayoutAttributes> attributesForItem(const IndexPath& path) const override;
    std::optional<CollectionLayoutAttributes> attributesForSupplementary(
        const QString& kind, const IndexPath& path) const override;
    std::optional<CollectionLayoutAttributes> attributesForDecoration(
        const QString& kind, const IndexPath& path) const override;

    // Where screens dragged to a point of the content would go: the gap before an item (its
    // frame is the 12-point gap), the thumbnail itself, or none away from thumbnails.
    std::optional<DashboardGridGeometry::DropTarget> dropTargetAt(const QPointF& point) const;

private:
    const std::vector<int>& levels() const { return m_levels; }
    qreal indentation(int section) const;
    std::optional<CollectionLayoutAttributes> divideIndicator(
        const QString& kind, const IndexPath& path) const;
    std::optional<CollectionLayoutAttributes> collapseBar(const IndexPath& path) const;

    DashboardCollectionViewGridLayoutDelegate* m_delegate;
    std::vector<int> m_levels;
};

} // namespace Moxary
