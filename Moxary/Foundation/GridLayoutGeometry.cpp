#include "GridLayoutGeometry.h"

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

bool usableLength(qreal value)
{
    return GridLayoutGeometry::isUsableLength(value);
}

bool usable(const GridLayoutGeometry::Parameters& p)
{
    const qreal lengths[] = { p.width, p.insets.left(), p.insets.top(), p.insets.right(),
        p.insets.bottom(), p.topMargin, p.itemSize.width(), p.itemSize.height(),
        p.interitemHorizontalMargin, p.interitemVerticalMargin };
    return std::all_of(std::begin(lengths), std::end(lengths), usableLength);
}

bool usable(const std::vector<int>& counts)
{
    qint64 total = 0;
    for (int count : counts) {
        if (count < 0)
            return false;
        total += count;
    }
    return total + qint64(counts.size()) <= GridLayoutGeometry::maximumElementCount;
}

} // namespace

bool GridLayoutGeometry::isUsableLength(qreal value)
{
    return std::isfinite(value) && value >= 0 && value <= maximumLength;
}

int GridLayoutGeometry::columnCount(qreal available, qreal itemWidth, qreal gap)
{
    if (!std::isfinite(available) || !usableLength(itemWidth) || !usableLength(gap)
        || itemWidth + gap <= 0)
        return -1;
    if (available < itemWidth)
        return 0;
    // The count from division, then corrected by the exact test that counting up would make, so
    // rounding never loses a column that fits exactly.
    const auto fits = [&](qint64 n) { return n * itemWidth + (n - 1) * gap <= available; };
    qint64 n = qint64(std::floor((available + gap) / (itemWidth + gap)));
    while (n > 0 && !fits(n))
        --n;
    while (fits(n + 1))
        ++n;
    return int(std::min<qint64>(n, maximumElementCount));
}

GridLayoutGeometry::Result GridLayoutGeometry::compute(const Parameters& p, const Sources& sources)
{
    Result result;
    if (!usable(p) || !usable(sources.itemCounts))
        return result;
    const qreal width = p.width;
    const qreal itemWidth = p.itemSize.width();
    const qreal gapX = p.interitemHorizontalMargin;
    const qreal gapY = p.interitemVerticalMargin;
    const int n = columnCount(width - p.insets.left() - p.insets.right(), itemWidth, gapX);
    if (n < 0)
        return result;
    result.columnCount = n;
    // Centred on the full width: the insets only limit how many columns fit.
    const qreal margin = (width - n * itemWidth - (n - 1) * gapX) * 0.5;
    result.calculatedHorizontalMargin = margin;
    if (n < 1)
        return result;
    const qreal side = p.insetsSupplementaryViews ? margin : 0;
    const qreal sideWidth = width - 2 * side;
    const auto height = [](const std::function<qreal(int)>& source, int section) {
        return source ? source(section) : qreal(0);
    };

    std::vector<SectionFrames> frames(sources.itemCounts.size());
    qreal y = p.topMargin + p.insets.top();
    for (size_t s = 0; s < frames.size(); ++s) {
        SectionFrames& section = frames[s];
        const qreal headerHeight = height(sources.headerHeight, int(s));
        if (!usableLength(headerHeight))
            return result;
        section.headerFrame = QRectF(side, y, sideWidth, headerHeight);
        qreal rowTop = y + headerHeight;
        // The items' bottom starts at their top rather than at 0, so a row after items that are
        // not shown never starts above its header.
        qreal bottom = rowTop;
        int row = 0;
        const int count = sources.itemCounts[s];
        section.itemFrames.resize(size_t(count));
        QRectF* frame = section.itemFrames.data();
        if (!sources.itemSize) {
            // Every item the same size: no per-item call, whole rows at a time.
            const qreal itemHeight = p.itemSize.height();
            for (int first = 0; first < count; first += n, ++row) {
                if (row > 0)
                    rowTop = bottom + gapY;
                const int end = std::min(count, first + n);
                for (int column = 0; column < end - first; ++column)
                    *frame++ = QRectF((gapX + itemWidth) * column + margin, rowTop, itemWidth,
                        itemHeight);
                bottom = std::max(bottom, rowTop + itemHeight);
            }
        } else {
            for (int j = 0; j < count; ++j, ++frame) {
                const QSizeF size = sources.itemSize(int(s), j);
                const int itemRow = j / n;
                const int column = j % n;
                if (itemRow != row) {
                    rowTop = bottom + gapY;
                    row = itemRow;
                }
                const qreal x = (gapX + size.width()) * column + margin;
                // An item without a usable height is not shown but keeps its index and its place
                // in the order, so later items keep their own frames.
                if (!(size.height() > 0) || !usableLength(size.height())
                    || !usableLength(size.width()) || !std::isfinite(x)) {
                    *frame = QRectF(margin, rowTop, 0, 0);
                    continue;
                }
                *frame = QRectF(x, rowTop, size.width(), size.height());
                bottom = std::max(bottom, rowTop + size.height());
            }
        }
        const qreal footerTop = std::max(rowTop, bottom);
        const qreal footerHeight = height(sources.footerHeight, int(s));
        if (!usableLength(footerHeight))
            return result;
        section.footerFrame = QRectF(side, footerTop, sideWidth, footerHeight);
        y = section.footerFrame.bottom();
        if (!(y <= maximumContentLength))
            return result;
    }
    result.frames = std::move(frames);
    return result;
}

} // namespace Moxary
