/*
 * Lays out a collection view whose sections are trees, answering the owner's questions through a
 * Source of callbacks. prepare() reads every section's levels, parents, active flag and optional
 * header from the source. It hands them with the stored parameters to TreeLayoutGeometry::compute,
 * and keeps the result and each tree's connector bottom margins. The query methods then answer
 * only from that cached result, so they reflect the last prepare(). Setters that change the input
 * call invalidate() so the view prepares again. The horizontal margin found by one preparation is
 * fed into the next.
 */
#include "CollectionViewTreeLayout.h"

#include <Moxary/Views/Collection/CollectionViewBase.h>

namespace Moxary {

CollectionViewTreeLayout::CollectionViewTreeLayout(QSizeF itemSize, QMarginsF insets,
    qreal interitemHorizontalMargin, qreal interitemMaximumHorizontalMargin)
{
    m_parameters.itemSize = itemSize;
    m_parameters.insets = insets;
    m_parameters.interitemHorizontalMargin = interitemHorizontalMargin;
    m_parameters.interitemMaximumHorizontalMargin = interitemMaximumHorizontalMargin;
}

void CollectionViewTreeLayout::setSource(Source source)
{
    m_source = std::move(source);
    // A new source changes every answer, so the layout must be prepared again.
    invalidate();
}

void CollectionViewTreeLayout::setTopMargin(qreal margin)
{
    m_parameters.topMargin = margin;
    invalidate();
}

void CollectionViewTreeLayout::prepare()
{
    // Cleared first so an early return below leaves no trees, and every query then answers none.
    m_result = {};
    m_bottomMargins.clear();
    CollectionViewBase* view = collectionView();
    // The header callback is optional; the other three must all be set, or nothing is placed.
    if (!view || !m_source.isActive || !m_source.level || !m_source.parentIndex)
        return;
    std::vector<TreeLayoutGeometry::Section> sections(size_t(view->numberOfSections()));
    for (int s = 0; s < int(sections.size()); ++s) {
        auto& section = sections[size_t(s)];
        const int count = view->numberOfItems(s);
        // Activity is decided per section, from its first item only.
        section.active = m_source.isActive({ s, 0 });
        section.levels.reserve(size_t(count));
        section.parents.reserve(size_t(count));
        for (int item = 0; item < count; ++item) {
            section.levels.push_back(m_source.level({ s, item }));
            section.parents.push_back(m_source.parentIndex({ s, item }));
        }
        if (m_source.header)
            section.header = m_source.header(s);
    }
    auto parameters = m_parameters;
    // The geometry sees the viewport's current content width both as the width to fill and as the
    // visible width.
    parameters.width = view->viewportContentWidth();
    parameters.visibleWidth = parameters.width;
    // The standalone items settle centred one preparation later, from the margin found last time.
    parameters.calculatedHorizontalMargin = m_calculatedHorizontalMargin;
    // The margin from the previous result is kept so the next prepare() can pass it back in.
    m_result = TreeLayoutGeometry::compute(parameters, sections);
    m_calculatedHorizontalMargin = m_result.calculatedHorizontalMargin;
    // One list of bottom margins per tree, in the same order, so connection() can index it by
    // section and item.
    m_bottomMargins.reserve(m_result.trees.size());
    for (const auto& tree : m_result.trees)
        m_bottomMargins.push_back(TreeLayoutGeometry::connectorBottomMargins(tree));
}

const TreeLayoutGeometry::Tree* CollectionViewTreeLayout::tree(int section) const
{
    // Guards negative and past-the-end sections; callers get null instead of an out-of-range read.
    if (section < 0 || size_t(section) >= m_result.trees.size())
        return nullptr;
    return &m_result.trees[size_t(section)];
}

std::optional<CollectionViewTreeLayout::ConnectionGeometry> CollectionViewTreeLayout::connection(
    const IndexPath& path) const
{
    const auto* t = tree(path.section);
    // None for an item past the end or for one whose connection slot is empty, such as an item
    // without children.
    if (!t || path.item < 0 || size_t(path.item) >= t->connections.size()
        || !t->connections[size_t(path.item)])
        return std::nullopt;
    // A connector without a computed bottom margin gets 24.
    return ConnectionGeometry { *t->connections[size_t(path.item)],
        m_bottomMargins[size_t(path.section)][size_t(path.item)].value_or(24) };
}

QSizeF CollectionViewTreeLayout::contentSize() const
{
    if (!collectionView())
        return {};
    // Width never drops below the widest tree's needs, so a tree wider than the viewport makes the
    // content wider and scroll sideways; height is zero with no trees.
    return { std::max(collectionView()->viewportContentWidth(), minimumContentWidth()),
        m_result.trees.empty() ? 0 : TreeLayoutGeometry::contentHeight(m_result, m_parameters.insets) };
}

qreal CollectionViewTreeLayout::minimumContentWidth() const
{
    // No trees means no width requirement, leaving the viewport width to decide.
    if (m_result.trees.empty())
        return 0;
    return TreeLayoutGeometry::minimumLayoutWidth(m_result, m_parameters.insets);
}

std::vector<CollectionLayoutAttributes> CollectionViewTreeLayout::attributesInRect(const QRectF&) const
{
    std::vector<CollectionLayoutAttributes> result;
    // The rectangle is not consulted: every item, connector and header of every tree is returned.
    for (int s = 0; s < int(m_result.trees.size()); ++s) {
        const auto& t = m_result.trees[size_t(s)];
        for (int item = 0; item < int(t.nodes.size()); ++item) {
            result.push_back(
                CollectionLayoutAttributes::forItem({ s, item }, t.nodes[size_t(item)].frame, item));
            if (auto connections
                = attributesForSupplementary(CollectionElementKind::treeConnections, { s, item }))
                result.push_back(std::move(*connections));
            // The header is added once per section, alongside item 0, so a section without nodes
            // yields no header.
            if (item == 0) {
                if (auto header = attributesForSupplementary(sectionHeaderKind, { s, 0 }))
                    result.push_back(std::move(*header));
            }
        }
    }
    return result;
}

std::optional<CollectionLayoutAttributes> CollectionViewTreeLayout::attributesForItem(
    const IndexPath& path) const
{
    const auto* t = tree(path.section);
    // Paths outside the prepared trees answer none rather than reading past the node list.
    if (!t || path.item < 0 || size_t(path.item) >= t->nodes.size())
        return std::nullopt;
    return CollectionLayoutAttributes::forItem(path, t->nodes[size_t(path.item)].frame, path.item);
}

std::optional<CollectionLayoutAttributes> CollectionViewTreeLayout::attributesForSupplementary(
    const QString& kind, const IndexPath& path) const
{
    const auto* t = tree(path.section);
    if (!t)
        return std::nullopt;
    if (kind == CollectionElementKind::treeConnections) {
        // Same bounds and empty-slot rules as connection(), so both agree on which parents have
        // connectors.
        if (path.item < 0 || size_t(path.item) >= t->connections.size()
            || !t->connections[size_t(path.item)])
            return std::nullopt;
        return CollectionLayoutAttributes::forSupplementary(
            kind, path, t->connections[size_t(path.item)]->frame, -1);
    }
    // The header exists only where the geometry gave the tree a header frame; any other kind
    // answers none.
    if (kind == sectionHeaderKind && t->headerFrame)
        return CollectionLayoutAttributes::forSupplementary(kind, path, *t->headerFrame, -1);
    return std::nullopt;
}

} // namespace Moxary
