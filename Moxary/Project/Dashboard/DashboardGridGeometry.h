#pragma once

#include <Moxary/Foundation/SectionFrames.h>

#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace Moxary {

// The arithmetic of the screens grid on top of the plain grid: sections indented by their level,
// headers widened to the right, the split indicators beside thumbnails, the collapse bar that
// runs along a section and its subsections, the placeholder behind a thumbnail and the drop
// targets of dragged screens. Pure: it reads the visible sections' levels and the plain grid's
// frames, so that every rule can be checked without a view.
struct DashboardGridGeometry
{
    static constexpr qreal indentationPerLevel = 16;
    static constexpr qreal headerWidening = 32;
    static constexpr qreal divideIndicatorWidth = 24;
    static constexpr qreal dropGapWidth = 12;
    static constexpr qreal dropOnInset = 24;
    static constexpr qreal collapseBarWidth = 16;
    static constexpr qreal collapseBarOffset = 25;
    static constexpr qreal placeholderInset = 12;
    static constexpr qreal nameAreaHeight = 35;

    // The visible indexes of a visible section's ancestors, nearest first; empty out of range.
    static std::vector<int> visibleAncestorIndexes(const std::vector<int>& levels, int index);
    // The last visible index inside the subtree of a visible section; the index itself when it is
    // out of range.
    static int lastVisibleSubsectionIndex(const std::vector<int>& levels, int index);
    // How far a section's elements move right: 0 for a section out of range.
    static qreal indentation(const std::vector<int>& levels, int section);
    // A header moved by `dx` still ends `headerWidening` right of the plain header's right edge.
    static QRectF indentedHeaderFrame(const QRectF& header, qreal dx);

    // The split indicators of a thumbnail, in the plain grid's coordinates. "Before" exists beside
    // every thumbnail but the first of a section (the first of section 0 has one); "after" only
    // where the next thumbnail starts a new row.
    static std::optional<QRectF> divideIndicatorBefore(
        const SectionFrames& section, int sectionIndex, int item);
    static std::optional<QRectF> divideIndicatorAfter(const SectionFrames& section, int item);

    // The bar beside a section that collapses it, from 25 points below its header down to the
    // footer of its last visible subsection; none without a positive header height.
    static std::optional<QRectF> collapseBar(const std::vector<SectionFrames>& sections,
        const std::vector<int>& levels, int section, qreal calculatedHorizontalMargin);

    // Behind a thumbnail: its image area without the margins and the name below.
    static QRectF placeholderFrame(const QRectF& item);

    // Where screens dragged over the thumbnail `item` of a section would go.
    struct DropTarget
    {
        // On the thumbnail itself, or into the gap before `item` (which may be one past the
        // thumbnail the pointer is over).
        bool on = false;
        int item = 0;
        QRectF frame;
        friend bool operator==(const DropTarget&, const DropTarget&) = default;
    };
    static std::optional<DropTarget> dropTarget(
        const SectionFrames& section, int item, const QPointF& point, bool canDropOnItem);
};

} // namespace Moxary
