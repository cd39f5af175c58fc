#pragma once

#include "SectionFrames.h"

#include <QMarginsF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <vector>

namespace Moxary {

// The geometry of a sectioned grid of equal columns, centred on the collection's full width, with
// a full-width header above and footer below each section. Pure arithmetic: the grid layout of the
// views feeds it the collection view's width and counts and answers queries from its frames.
//
// The column count comes from `itemSize` only; an item size of the sizes provider changes only that
// item's own frame and the step to its column. Rows start `interitemVerticalMargin` below the
// tallest item of the previous row; headers, items and footers follow each other without gaps.
struct GridLayoutGeometry
{
    struct Parameters
    {
        qreal width = 0;
        QMarginsF insets;
        qreal topMargin = 0;
        QSizeF itemSize;
        qreal interitemHorizontalMargin = 0;
        qreal interitemVerticalMargin = 0;
        // Whether headers and footers are inset like the columns, or span the full width.
        bool insetsSupplementaryViews = false;
    };

    struct Sources
    {
        std::vector<int> itemCounts;
        // Each is optional; absent means 0 high, respectively `itemSize`.
        std::function<qreal(int section)> headerHeight;
        std::function<qreal(int section)> footerHeight;
        std::function<QSizeF(int section, int item)> itemSize;
    };

    struct Result
    {
        // Absent when nothing can be laid out: no column fits, or the input is unusable.
        std::optional<std::vector<SectionFrames>> frames;
        // The left edge of the first column; still computed when no column fits.
        qreal calculatedHorizontalMargin = 0;
        int columnCount = 0;
    };

    // The largest n with n columns and n - 1 gaps fitting in `available` (equality fits); -1 when
    // the arguments are unusable (not finite, negative widths, or columns that take no room).
    static int columnCount(qreal available, qreal itemWidth, qreal gap);

    // Lengths beyond this, and more elements than maximumElementCount, make the input unusable.
    static constexpr qreal maximumLength = 1e7;
    static constexpr qreal maximumContentLength = 1e9;
    static constexpr qint64 maximumElementCount = 10'000'000;
    // Finite, not negative and not beyond maximumLength: what the layouts accept as a length.
    static bool isUsableLength(qreal value);

    static Result compute(const Parameters& parameters, const Sources& sources);
};

} // namespace Moxary
