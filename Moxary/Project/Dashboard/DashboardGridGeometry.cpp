/*
 * Computes section and thumbnail rectangles for the dashboard grid from two inputs: the visible
 * sections' levels in display order and each section's plain-grid frames. Tree relations come from
 * levels alone: a section's ancestors are the earlier, shallower entries, and its subtree runs
 * until the next entry at its level or shallower. Indicator and drop rectangles use item frames
 * looked up through frameAt, and thumbnails count as one row when their tops match. Nothing is
 * kept between calls.
 */
#include "DashboardGridGeometry.h"

#include <algorithm>
#include <limits>

namespace Moxary {

namespace {

std::optional<QRectF> frameAt(const SectionFrames& section, int item)
{
    // An empty frame counts as missing, like an out-of-range index, so callers get nothing for it.
    if (item < 0 || item >= int(section.itemFrames.size()) || section.itemFrames[item].isEmpty())
        return std::nullopt;
    return section.itemFrames[item];
}

// The height a gap or indicator between two thumbnails of one row may take: the shorter one's.
qreal sharedHeight(const QRectF& frame, const std::optional<QRectF>& neighbour)
{
    // The +1 moves both tops away from zero, where qFuzzyCompare's relative tolerance would reject
    // tiny differences.
    if (neighbour && qFuzzyCompare(neighbour->top() + 1, frame.top() + 1))
        return std::min(frame.height(), neighbour->height());
    return frame.height();
}

} // namespace

std::vector<int> DashboardGridGeometry::visibleAncestorIndexes(
    const std::vector<int>& levels, int index)
{
    std::vector<int> ancestors;
    if (index < 0 || index >= int(levels.size()))
        return ancestors;
    int level = levels[index];
    // Walks back, keeping each entry shallower than the last one kept, and stops at level 0;
    // levels {0,1,2,1,2} from index 4 give {3,0}.
    for (int j = index - 1; j >= 0 && level > 0; --j) {
        if (levels[j] < level) {
            ancestors.push_back(j);
            level = levels[j];
        }
    }
    return ancestors;
}

int DashboardGridGeometry::lastVisibleSubsectionIndex(const std::vector<int>& levels, int index)
{
    if (index < 0 || index >= int(levels.size()))
        return index;
    const int level = levels[index];
    // The subtree ends just before the first later entry at the same or a shallower level; levels
    // {0,1,2,1} from index 1 give 2.
    for (int j = index + 1; j < int(levels.size()); ++j) {
        if (levels[j] <= level)
            return j - 1;
    }
    return int(levels.size()) - 1;
}

qreal DashboardGridGeometry::indentation(const std::vector<int>& levels, int section)
{
    if (section < 0 || section >= int(levels.size()))
        return 0;
    // Negative levels are clamped to 0, so a section never moves left.
    return indentationPerLevel * std::max(0, levels[section]);
}

QRectF DashboardGridGeometry::indentedHeaderFrame(const QRectF& header, qreal dx)
{
    QRectF frame = header.translated(dx, 0);
    // Subtracting dx keeps the right edge at the plain right plus headerWidening; a 300 wide
    // header moved by 32 stays 300 wide and ends 32 further right.
    frame.setWidth(frame.width() + headerWidening - dx);
    return frame;
}

std::optional<QRectF> DashboardGridGeometry::divideIndicatorBefore(
    const SectionFrames& section, int sectionIndex, int item)
{
    const auto frame = frameAt(section, item);
    // The first thumbnail of any section except section 0 gets no indicator.
    if (!frame || (item == 0 && sectionIndex != 0))
        return std::nullopt;
    const qreal height = sharedHeight(*frame, frameAt(section, item - 1));
    return QRectF(frame->left() - divideIndicatorWidth / 2, frame->top(), divideIndicatorWidth, height);
}

std::optional<QRectF> DashboardGridGeometry::divideIndicatorAfter(const SectionFrames& section, int item)
{
    const auto frame = frameAt(section, item);
    const auto next = frameAt(section, item + 1);
    // Only a thumbnail that ends a row, because the next one starts lower, gets an indicator after
    // it.
    if (!frame || !next || qFuzzyCompare(next->top() + 1, frame->top() + 1))
        return std::nullopt;
    return QRectF(frame->right() - divideIndicatorWidth / 2, frame->top(), divideIndicatorWidth,
        frame->height());
}

std::optional<QRectF> DashboardGridGeometry::collapseBar(const std::vector<SectionFrames>& sections,
    const std::vector<int>& levels, int section, qreal calculatedHorizontalMargin)
{
    if (section < 0 || section >= int(sections.size()))
        return std::nullopt;
    const QRectF header = sections[section].headerFrame;
    if (!(header.height() > 0))
        return std::nullopt;
    QRectF footer = sections[section].footerFrame;
    const int last = lastVisibleSubsectionIndex(levels, section);
    // With no visible subsections, last is the section itself, so the bar runs down to its own
    // footer.
    if (last >= 0 && last < int(sections.size()))
        footer = sections[last].footerFrame;
    const qreal top = header.top() + collapseBarOffset;
    // The height is clamped to 0 when the footer sits above the header top plus the offset.
    return QRectF(header.left() + calculatedHorizontalMargin - collapseBarOffset, top,
        collapseBarWidth, std::max<qreal>(0, footer.top() - top));
}

QRectF DashboardGridGeometry::placeholderFrame(const QRectF& item)
{
    // A 200×240 item gives a 176 wide placeholder that is 181 high (240 − 24 − 35).
    return QRectF(item.x() + placeholderInset, item.y() + placeholderInset,
        item.width() - 2 * placeholderInset,
        std::max<qreal>(0, item.height() - 2 * placeholderInset - nameAreaHeight));
}

std::optional<DashboardGridGeometry::DropTarget> DashboardGridGeometry::dropTarget(
    const SectionFrames& section, int item, const QPointF& point, bool canDropOnItem)
{
    const auto frame = frameAt(section, item);
    if (!frame)
        return std::nullopt;
    // Without drop-on, the centre of the thumbnail splits the before side from the after side.
    bool before = point.x() <= frame->center().x();
    if (canDropOnItem) {
        // The band dropOnInset inside each side targets the thumbnail: for a frame from 0 to 200,
        // x from 24 to 176 is on it and only x below 24 counts as before.
        if (point.x() >= frame->left() + dropOnInset && point.x() <= frame->right() - dropOnInset)
            return DropTarget { true, item, *frame };
        before = point.x() < frame->left() + dropOnInset;
    }
    if (before) {
        const qreal height = sharedHeight(*frame, frameAt(section, item - 1));
        return DropTarget { false, item,
            QRectF(frame->left() - dropGapWidth / 2, frame->top(), dropGapWidth, height) };
    }
    // After means the gap before item + 1, sized against the next thumbnail's height if it shares
    // the row.
    const qreal height = sharedHeight(*frame, frameAt(section, item + 1));
    return DropTarget { false, item + 1,
        QRectF(frame->right() - dropGapWidth / 2, frame->top(), dropGapWidth, height) };
}

} // namespace Moxary
