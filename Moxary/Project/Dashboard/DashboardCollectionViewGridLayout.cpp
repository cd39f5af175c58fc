/*
 * Extends the plain grid layout for the project dashboard. Every frame the base grid computes is
 * shifted right by its section's indentation, which comes from the section levels that prepare
 * caches from the delegate. On top of the base attributes it adds split indicators beside visible
 * items, collapse bars for visible sections and their ancestors, and a placeholder decoration for
 * every item, and it maps points back to drop targets. The geometry helpers work in unindented
 * section coordinates, so each of their results is translated afterwards.
 */
#include "DashboardCollectionViewGridLayout.h"

#include "DashboardCollectionViewGridLayoutDelegate.h"

#include <Moxary/Views/Collection/CollectionViewBase.h>

#include <set>

namespace Moxary {

DashboardCollectionViewGridLayout::DashboardCollectionViewGridLayout(
    DashboardCollectionViewGridLayoutDelegate* delegate)
    : CollectionViewGridLayout(QSizeF(itemWidth, 0),
        Configuration { .insets = QMarginsF(40, 0, 44, 0),
            .decorationKinds = { CollectionElementKind::draggedItemPlaceholder } })
    , m_delegate(delegate)
{
    // Accepting every index path and kind gives every item the dragged-item placeholder
    // decoration.
    setDecorationFilter([](const IndexPath&, const QString&) { return true; });
}

void DashboardCollectionViewGridLayout::prepare()
{
    // Refreshed before the base preparation, so nothing computed from here on uses the previous
    // levels; without a delegate the levels are empty.
    m_levels = m_delegate ? m_delegate->visibleSectionLevels() : std::vector<int> {};
    CollectionViewGridLayout::prepare();
}

qreal DashboardCollectionViewGridLayout::indentation(int section) const
{
    return DashboardGridGeometry::indentation(levels(), section);
}

std::vector<CollectionLayoutAttributes> DashboardCollectionViewGridLayout::attributesInRect(
    const QRectF& rect) const
{
    auto result = CollectionViewGridLayout::attributesInRect(rect);
    if (!m_delegate || !frames())
        return result;
    std::set<int> seen;
    // Indicators are appended to result inside the loop, so only the base entries counted here are
    // visited.
    const size_t count = result.size();
    for (size_t i = 0; i < count; ++i) {
        const auto& attributes = result[i];
        seen.insert(attributes.indexPath.section);
        if (attributes.category != CollectionElementCategory::item)
            continue;
        // Copied because push_back below may reallocate and invalidate the reference to the entry.
        const IndexPath path = attributes.indexPath;
        for (const auto& kind :
            { CollectionElementKind::divideIndicatorBefore, CollectionElementKind::divideIndicatorAfter }) {
            if (auto indicator = divideIndicator(kind, path))
                result.push_back(std::move(*indicator));
        }
    }
    if (!m_delegate->keepsCustomOrder() || seen.empty())
        return result;
    // A subsection scrolled into view still shows the bars of the sections around it.
    const auto& levelList = levels();
    // std::set keeps sections in ascending order, so these are the ancestors of the lowest visible
    // section.
    for (int ancestor : DashboardGridGeometry::visibleAncestorIndexes(levelList, *seen.begin()))
        seen.insert(ancestor);
    for (int section : seen) {
        if (auto bar = collapseBar({ section, 0 }))
            result.push_back(std::move(*bar));
    }
    return result;
}

std::optional<CollectionLayoutAttributes> DashboardCollectionViewGridLayout::attributesForItem(
    const IndexPath& path) const
{
    auto attributes = CollectionViewGridLayout::attributesForItem(path);
    if (attributes)
        attributes->frame.translate(indentation(path.section), 0);
    return attributes;
}

std::optional<CollectionLayoutAttributes> DashboardCollectionViewGridLayout::attributesForSupplementary(
    const QString& kind, const IndexPath& path) const
{
    // These two kinds and the collapse bar are answered entirely here, not by the base layout.
    if (kind == CollectionElementKind::divideIndicatorBefore
        || kind == CollectionElementKind::divideIndicatorAfter)
        return divideIndicator(kind, path);
    if (kind == CollectionElementKind::sectionCollapseIndicator)
        return collapseBar(path);
    auto attributes = CollectionViewGridLayout::attributesForSupplementary(kind, path);
    // Without a delegate, supplementary frames are returned exactly as the base grid made them.
    if (!attributes || !m_delegate)
        return attributes;
    const qreal dx = indentation(path.section);
    if (kind == CollectionElementKind::sectionHeader)
        attributes->frame = DashboardGridGeometry::indentedHeaderFrame(attributes->frame, dx);
    else
        attributes->frame.translate(dx, 0);
    return attributes;
}

std::optional<CollectionLayoutAttributes> DashboardCollectionViewGridLayout::attributesForDecoration(
    const QString& kind, const IndexPath& path) const
{
    const auto item = attributesForItem(path);
    if (!item)
        return std::nullopt;
    // The placeholder follows the already indented item frame; -1 places it below the thumbnail.
    return CollectionLayoutAttributes::forDecoration(
        kind, path, DashboardGridGeometry::placeholderFrame(item->frame), -1);
}

std::optional<CollectionLayoutAttributes> DashboardCollectionViewGridLayout::divideIndicator(
    const QString& kind, const IndexPath& path) const
{
    if (!collectionView() || !frames())
        return std::nullopt;
    const auto& sections = frames()->sections();
    if (path.section < 0 || path.section >= int(sections.size()))
        return std::nullopt;
    const auto frame = kind == CollectionElementKind::divideIndicatorBefore
        ? DashboardGridGeometry::divideIndicatorBefore(sections[path.section], path.section, path.item)
        : DashboardGridGeometry::divideIndicatorAfter(sections[path.section], path.item);
    if (!frame)
        return std::nullopt;
    return CollectionLayoutAttributes::forSupplementary(
        kind, path, frame->translated(indentation(path.section), 0), path.item + 1);
}

std::optional<CollectionLayoutAttributes> DashboardCollectionViewGridLayout::collapseBar(
    const IndexPath& path) const
{
    // Only item 0 of a section carries its collapse bar, so a section yields at most one bar.
    if (path.item != 0 || !frames() || !m_delegate)
        return std::nullopt;
    const auto& levelList = levels();
    const auto frame = DashboardGridGeometry::collapseBar(
        frames()->sections(), levelList, path.section, calculatedHorizontalMargin());
    if (!frame)
        return std::nullopt;
    return CollectionLayoutAttributes::forSupplementary(CollectionElementKind::sectionCollapseIndicator,
        path, frame->translated(DashboardGridGeometry::indentation(levelList, path.section), 0), 1);
}

std::optional<DashboardGridGeometry::DropTarget> DashboardCollectionViewGridLayout::dropTargetAt(
    const QPointF& point) const
{
    if (!frames())
        return std::nullopt;
    const auto& sections = frames()->sections();
    // A linear scan of every item frame; the first thumbnail containing the point decides, even
    // when it yields no target.
    for (int s = 0; s < int(sections.size()); ++s) {
        const qreal dx = indentation(s);
        for (int item = 0; item < int(sections[s].itemFrames.size()); ++item) {
            const QRectF frame = sections[s].itemFrames[item];
            // Empty frames are skipped; the point is tested against the indented frame, then moved
            // back into unindented coordinates for the geometry.
            if (frame.isEmpty() || !frame.translated(dx, 0).contains(point))
                continue;
            const bool canDrop = m_delegate && m_delegate->canDropOnItem({ s, item });
            auto target = DashboardGridGeometry::dropTarget(
                sections[s], item, point - QPointF(dx, 0), canDrop);
            if (target)
                target->frame.translate(dx, 0);
            return target;
        }
    }
    return std::nullopt;
}

} // namespace Moxary
