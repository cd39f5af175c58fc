/*
 * Lays out each section as a grid of equal-sized items between a full-width header and footer.
 * prepare() computes every frame from the view's width, the item size, spacing, insets and header
 * and footer heights, and caches them per section. The attribute queries read only that cache.
 * attributesInRect narrows the candidates by row arithmetic instead of scanning every item, and
 * adds the provider's decoration kinds per item after the items and supplementaries.
 */
#include "CollectionFlowLayout.h"

#include "CollectionViewBase.h"

#include <algorithm>
#include <cmath>

namespace Moxary {

void CollectionFlowLayout::setItemSize(const QSizeF& size)
{
    // Frames are computed only in prepare(), so a new value takes effect when prepare() runs
    // again.
    m_itemSize = size;
    invalidate();
}

void CollectionFlowLayout::setSpacing(qreal horizontal, qreal vertical)
{
    m_horizontalSpacing = horizontal;
    m_verticalSpacing = vertical;
    invalidate();
}

void CollectionFlowLayout::setInsets(const QMarginsF& insets)
{
    m_insets = insets;
    invalidate();
}

void CollectionFlowLayout::setHeaderHeight(qreal height)
{
    m_headerHeight = height;
    invalidate();
}

void CollectionFlowLayout::setFooterHeight(qreal height)
{
    m_footerHeight = height;
    invalidate();
}

void CollectionFlowLayout::setDecorationProvider(DecorationProvider provider)
{
    m_decorationProvider = std::move(provider);
    invalidate();
}

void CollectionFlowLayout::prepare()
{
    // Without a view, the width and the section count are both 0, which leaves one column and no
    // sections.
    m_width = collectionView() ? collectionView()->viewportContentWidth() : 0;
    const qreal available = m_width - m_insets.left() - m_insets.right();
    const qreal itemWidth = m_itemSize.width();
    const qreal itemHeight = m_itemSize.height();
    const qreal pitchX = itemWidth + m_horizontalSpacing;
    const qreal pitchY = itemHeight + m_verticalSpacing;
    const qreal left = m_insets.left();
    // At least one column, so that a view narrower than an item still shows every item.
    const int columns
        = pitchX > 0 ? std::max(1, int(std::floor((available + m_horizontalSpacing) / pitchX))) : 1;
    m_columns = columns;
    const int sectionCount = collectionView() ? collectionView()->numberOfSections() : 0;
    // Sections keep their storage between preparations; only the counts change it.
    m_sections.resize(size_t(sectionCount));
    qreal y = m_insets.top();
    for (int s = 0; s < sectionCount; ++s) {
        Section& section = m_sections[size_t(s)];
        const int count = collectionView()->numberOfItems(s);
        // Headers and footers span the full width from x = 0, ignoring the side insets. A zero
        // height still gives a rectangle, just an empty one.
        section.header = QRectF(0, y, m_width, m_headerHeight);
        section.itemsTop = y + m_headerHeight;
        section.items.resize(size_t(count));
        // Frames are written in item order, so position i in `items` is item i.
        QRectF* frame = section.items.data();
        // Ceiling division: 7 items in 3 columns make 3 rows.
        const int rows = (count + columns - 1) / columns;
        for (int row = 0; row < rows; ++row) {
            // Rows from multiplication, not repeated addition, so that attributesInRect()'s
            // arithmetic finds exactly these tops.
            const qreal top = section.itemsTop + row * pitchY;
            const int end = std::min(count, (row + 1) * columns);
            for (int i = row * columns, column = 0; i < end; ++i, ++column)
                *frame++ = QRectF(left + column * pitchX, top, itemWidth, itemHeight);
        }
        // The trailing vertical spacing is left out. For example, 3 rows of height 50 with spacing
        // 10 end 170 below itemsTop; with no rows, the footer sits right under the header.
        const qreal itemsBottom
            = section.itemsTop + (rows > 0 ? rows * pitchY - m_verticalSpacing : 0);
        section.footer = QRectF(0, itemsBottom, m_width, m_footerHeight);
        // The next section starts where this footer ends; there is no spacing between sections.
        y = section.footer.bottom();
    }
    m_height = y + m_insets.bottom();
}

QSizeF CollectionFlowLayout::contentSize() const
{
    // Even when the viewport is narrower than one item, the content is at least as wide as one
    // full row. For example, width 50, items 90 and no insets still report 90.
    const qreal minimumWidth = m_insets.left() + m_columns * m_itemSize.width()
        + (m_columns - 1) * m_horizontalSpacing + m_insets.right();
    // With no sections, the height is 0 even though the insets are non-zero.
    return { std::max(m_width, minimumWidth), m_sections.empty() ? 0 : m_height };
}

std::pair<int, int> CollectionFlowLayout::itemRange(
    const Section& section, qreal top, qreal bottom) const
{
    const int count = int(section.items.size());
    const qreal pitchY = m_itemSize.height() + m_verticalSpacing;
    if (count == 0 || pitchY <= 0)
        return { 0, count };
    // Rows are evenly spaced, so the rows that meet the rectangle follow from arithmetic; a
    // row counts when it only touches an edge.
    const int firstRow
        = std::max(0, int(std::floor((top - section.itemsTop - m_itemSize.height()) / pitchY)));
    const int lastRow = int(std::floor((bottom - section.itemsTop) / pitchY));
    if (lastRow < firstRow)
        return { 0, 0 };
    // lastRow may lie beyond the last row; clamping to `count` keeps the range inside the items.
    return { std::min(count, firstRow * m_columns), std::min(count, (lastRow + 1) * m_columns) };
}

std::vector<CollectionLayoutAttributes> CollectionFlowLayout::attributesInRect(
    const QRectF& rect) const
{
    std::vector<CollectionLayoutAttributes> result;
    std::vector<CollectionLayoutAttributes> decorations;
    const qreal top = rect.top();
    const qreal bottom = rect.bottom();
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        // Sections are stacked top to bottom in order, so once a header lies below the rectangle,
        // every later section does too.
        if (section.header.top() > bottom)
            break;
        if (section.footer.bottom() < top)
            continue;
        const IndexPath sectionPath { int(s), 0 };
        if (m_headerHeight > 0 && section.header.bottom() >= top)
            result.push_back(CollectionLayoutAttributes::forSupplementary(
                CollectionElementKind::sectionHeader, sectionPath, section.header, 1));
        const auto [first, last] = itemRange(section, top, bottom);
        for (int i = first; i < last; ++i) {
            const QRectF& frame = section.items[size_t(i)];
            // itemRange narrows only by rows, so each frame is still tested against all four
            // edges, including the horizontal ones.
            if (frame.top() > bottom || frame.bottom() < top || frame.right() < rect.left()
                || frame.left() > rect.right())
                continue;
            const IndexPath path { int(s), i };
            result.push_back(CollectionLayoutAttributes::forItem(path, frame));
            if (m_decorationProvider) {
                // The provider is asked once per item that passes the test; an empty kind means
                // that item has no decoration.
                const QString kind = m_decorationProvider(path);
                if (!kind.isEmpty())
                    decorations.push_back(
                        CollectionLayoutAttributes::forDecoration(kind, path, frame));
            }
        }
        if (m_footerHeight > 0 && section.footer.top() <= bottom && section.footer.bottom() >= top)
            result.push_back(CollectionLayoutAttributes::forSupplementary(
                CollectionElementKind::sectionFooter, sectionPath, section.footer, 1));
    }
    // Decorations come after all items and supplementaries, in the order they were found.
    result.insert(result.end(), decorations.begin(), decorations.end());
    return result;
}

std::optional<CollectionLayoutAttributes> CollectionFlowLayout::attributesForItem(
    const IndexPath& path) const
{
    // Out-of-range paths yield nullopt instead of indexing. The answers reflect the last
    // prepare().
    if (path.section < 0 || size_t(path.section) >= m_sections.size())
        return std::nullopt;
    const auto& items = m_sections[size_t(path.section)].items;
    if (path.item < 0 || size_t(path.item) >= items.size())
        return std::nullopt;
    return CollectionLayoutAttributes::forItem(path, items[size_t(path.item)]);
}

std::optional<CollectionLayoutAttributes> CollectionFlowLayout::attributesForSupplementary(
    const QString& kind, const IndexPath& path) const
{
    if (path.section < 0 || size_t(path.section) >= m_sections.size())
        return std::nullopt;
    const Section& section = m_sections[size_t(path.section)];
    // Header and footer paths always use item 0, and a zero height means the element does not
    // exist.
    if (kind == CollectionElementKind::sectionHeader && m_headerHeight > 0)
        return CollectionLayoutAttributes::forSupplementary(
            kind, { path.section, 0 }, section.header, 1);
    if (kind == CollectionElementKind::sectionFooter && m_footerHeight > 0)
        return CollectionLayoutAttributes::forSupplementary(
            kind, { path.section, 0 }, section.footer, 1);
    return std::nullopt;
}

std::optional<CollectionLayoutAttributes> CollectionFlowLayout::attributesForDecoration(
    const QString& kind, const IndexPath& path) const
{
    // The provider is asked again here, so it must return the same kind for a path as it did in
    // attributesInRect.
    if (!m_decorationProvider || m_decorationProvider(path) != kind)
        return std::nullopt;
    auto item = attributesForItem(path);
    if (!item)
        return std::nullopt;
    return CollectionLayoutAttributes::forDecoration(kind, path, item->frame);
}

} // namespace Moxary
