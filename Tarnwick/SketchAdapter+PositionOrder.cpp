/*
 * Orders a page's artboards, each a version collection with its frame, in one of four ways; the
 * position order follows a reading of the canvas. It sorts the artboards in row order, derives one
 * gap threshold from neighbouring artboards, and gathers groups around a merge rectangle that
 * grows from the first remaining artboard. It then reads each group through a sparse grid of rows
 * and columns, orders the groups and joins them. Every ordering goes through precedenceSort
 * because the tolerant comparisons here are not transitive.
 */
#include "NameRules.h"
#include "PrecedenceSort.h"
#include "SketchAdapter+PositionOrder.h"

#include <Quendle/VersionCollection.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>

namespace Tarnwick {

namespace {

// Origins closer than this on the other axis share a row or column; y values 100 and 104 share a
// row.
constexpr double sameLineTolerance = 5;
// The largest horizontal gap for an artboard to sit under another, or vertical gap for it to sit
// beside another, in a group's grid.
constexpr double alignmentTolerance = 5;
// The floor of margin(): a rectangle's margin is 4% of its shorter side, but never less than 5.
constexpr double minimumMargin = 5;
constexpr double marginFactor = 0.04;
// Used when no pair of neighbouring artboards yields a threshold.
constexpr double defaultThreshold = 120;

// The sets that track grouped, placed and read artboards tell them apart by their version
// collection's identifier, not by frame.
const Quendle::IdentifierText& key(const VersionCollectionWithFrame& artboard)
{
    return artboard.versionCollection->identifier().rawValue;
}

double shorterSide(const Quendle::Rect& rect)
{
    return std::min(rect.width(), rect.height());
}

// Picks the left rectangle by origin alone, then measures from its right edge to the other's
// origin, clamping overlaps to 0; x 0 width 100 and x 130 give 30, and equal origins give 0.
double horizontalGap(const Quendle::Rect& a, const Quendle::Rect& b)
{
    if (a.origin.x == b.origin.x)
        return 0;
    const Quendle::Rect& left = a.origin.x < b.origin.x ? a : b;
    const Quendle::Rect& right = a.origin.x < b.origin.x ? b : a;
    return std::max(0.0, right.origin.x - (left.origin.x + left.width()));
}

// The same measure on the vertical axis, taken from the upper rectangle's bottom edge.
double verticalGap(const Quendle::Rect& a, const Quendle::Rect& b)
{
    if (a.origin.y == b.origin.y)
        return 0;
    const Quendle::Rect& top = a.origin.y < b.origin.y ? a : b;
    const Quendle::Rect& bottom = a.origin.y < b.origin.y ? b : a;
    return std::max(0.0, bottom.origin.y - (top.origin.y + top.height()));
}

// A 200 by 400 frame gives 0.04 × 200 = 8; a 100 by 100 frame gives 4, which is raised to 5.
double margin(const Quendle::Rect& rect)
{
    const double share = marginFactor * shorterSide(rect);
    return share > minimumMargin ? share : minimumMargin;
}

void sortInRowOrder(std::vector<VersionCollectionWithFrame>& artboards)
{
    precedenceSort(artboards,
        [](const auto& a, const auto& b) { return isBeforeInRowOrder(a.frame, b.frame); });
}

// A group's artboards in reading order, with the rectangle that covered them while they were
// gathered; groups are ordered by that rectangle.
struct Group
{
    std::vector<VersionCollectionWithFrame> versionCollections;
    Quendle::Rect mergeRect;
};

// Takes the first waiting artboard that `fits`, keeping the waiting order of the others.
template <class Fits>
std::optional<VersionCollectionWithFrame> takeFirst(
    std::vector<VersionCollectionWithFrame>& waiting, Fits&& fits)
{
    const auto found = std::find_if(waiting.begin(), waiting.end(), fits);
    if (found == waiting.end())
        return std::nullopt;
    VersionCollectionWithFrame taken = std::move(*found);
    waiting.erase(found);
    return taken;
}

} // namespace

// When b's y lies within 5 of a's, the two share a row and x decides; otherwise y decides. With y
// values 0, 4 and 8, each neighbour shares a row but the ends do not, so the relation is not
// transitive.
bool isBeforeInRowOrder(const Quendle::Rect& a, const Quendle::Rect& b)
{
    if (b.origin.y >= a.origin.y - sameLineTolerance
        && b.origin.y <= a.origin.y + sameLineTolerance)
        return a.origin.x < b.origin.x;
    return a.origin.y < b.origin.y;
}

// The transpose of row order: close x values share a column, and y decides between them.
bool isBeforeInColumnOrder(const Quendle::Rect& a, const Quendle::Rect& b)
{
    if (b.origin.x >= a.origin.x - sameLineTolerance
        && b.origin.x <= a.origin.x + sameLineTolerance)
        return a.origin.y < b.origin.y;
    return a.origin.x < b.origin.x;
}

// Row-order neighbours are tried first. For each pair whose second artboard lies to the right,
// with a gap shorter than the first's shorter side, gap plus margin is a candidate and the largest
// wins; two 100 by 100 artboards 40 apart give 40 + 5 = 45.
double groupThreshold(const std::vector<VersionCollectionWithFrame>& artboards)
{
    std::optional<double> horizontal;
    std::vector<VersionCollectionWithFrame> rows = artboards;
    sortInRowOrder(rows);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const Quendle::Rect& a = rows[i].frame;
        const Quendle::Rect& b = rows[i + 1].frame;
        const double gap = horizontalGap(a, b);
        if (b.origin.x > a.origin.x && gap < shorterSide(a))
            horizontal = std::max(horizontal.value_or(gap + margin(a)), gap + margin(a));
    }
    if (horizontal)
        return *horizontal;

    // Columns are tried the same way only when no horizontal pair qualified; with neither, 120
    // applies.
    std::optional<double> vertical;
    std::vector<VersionCollectionWithFrame> columns = artboards;
    precedenceSort(columns,
        [](const auto& a, const auto& b) { return isBeforeInColumnOrder(a.frame, b.frame); });
    for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
        const Quendle::Rect& a = columns[i].frame;
        const Quendle::Rect& b = columns[i + 1].frame;
        const double gap = verticalGap(a, b);
        if (b.origin.y > a.origin.y && gap < shorterSide(a))
            vertical = std::max(vertical.value_or(gap + margin(a)), gap + margin(a));
    }
    return vertical.value_or(defaultThreshold);
}

// Artboards that fit no cell of the grid are left out of the result; the caller keeps them pending
// for later groups.
std::vector<VersionCollectionWithFrame> orderGroupWithHorizontalNeighbors(
    const std::vector<VersionCollectionWithFrame>& group, double threshold)
{
    if (group.empty())
        return {};
    const std::size_t n = group.size();
    std::vector<VersionCollectionWithFrame> sorted = group;
    sortInRowOrder(sorted);

    // The n by n grid is sparse: each row keeps only its filled cells, by column, so a group of
    // many artboards costs memory in proportion to its size.
    std::vector<std::map<std::size_t, VersionCollectionWithFrame>> rows(1);
    // The top row is the leading run of row-ordered artboards whose x keeps increasing; the first
    // one not right of its predecessor starts the waiting list.
    std::size_t topRowLength = 1;
    rows[0].emplace(0, sorted[0]);
    while (topRowLength < n
        && sorted[topRowLength].frame.origin.x > sorted[topRowLength - 1].frame.origin.x) {
        rows[0].emplace(topRowLength, sorted[topRowLength]);
        ++topRowLength;
    }
    std::vector<VersionCollectionWithFrame> waiting(
        sorted.begin() + static_cast<std::ptrdiff_t>(topRowLength), sorted.end());

    // Under the artboard of the row above, column by column, row by row.
    for (std::size_t r = 1; r < n && !waiting.empty() && !rows[r - 1].empty(); ++r) {
        rows.emplace_back();
        for (const auto& [k, upperBinding] : rows[r - 1]) {
            if (waiting.empty())
                break;
            // A named reference: clang 14 cannot capture a structured binding in a lambda.
            const auto& upper = upperBinding;
            auto placed = takeFirst(waiting, [&](const VersionCollectionWithFrame& candidate) {
                return verticalGap(candidate.frame, upper.frame) < threshold
                    && horizontalGap(candidate.frame, upper.frame) <= alignmentTolerance
                    && candidate.frame.origin.y > upper.frame.origin.y;
            });
            if (placed)
                rows[r].emplace(k, std::move(*placed));
        }
    }

    // To the right of an artboard; a chain of neighbours fills its row from left to right.
    for (std::size_t r = 0; r < rows.size() && !waiting.empty(); ++r) {
        auto& row = rows[r];
        for (auto cell = row.begin(); cell != row.end() && !waiting.empty(); ++cell) {
            const std::size_t k = cell->first;
            if (k + 1 >= n || row.contains(k + 1))
                continue;
            const VersionCollectionWithFrame& left = cell->second;
            auto placed = takeFirst(waiting, [&](const VersionCollectionWithFrame& candidate) {
                return horizontalGap(candidate.frame, left.frame) < threshold
                    && verticalGap(candidate.frame, left.frame) <= alignmentTolerance
                    && candidate.frame.origin.x > left.frame.origin.x;
            });
            if (placed) {
                // hasUpperGap marks the artboard as a right-hand neighbour, which the read-out
                // below follows from its left cell.
                placed->hasUpperGap = true;
                row.emplace(k + 1, std::move(*placed));
            }
        }
    }

    // Read column by column; below the top row, right-hand neighbours follow their left artboard.
    std::vector<VersionCollectionWithFrame> result;
    // Keeps an artboard from being read twice when two walks reach the same cell.
    std::unordered_set<std::string> taken;
    auto cellAt = [&](std::size_t r, std::size_t c) -> const VersionCollectionWithFrame* {
        if (r >= rows.size())
            return nullptr;
        const auto found = rows[r].find(c);
        return found == rows[r].end() ? nullptr : &found->second;
    };
    // Only columns filled in the top row are walked; a lower cell in any other column is read only
    // as a marked neighbour reached from its left.
    for (const auto& [c, top] : rows[0]) {
        (void)top;
        for (std::size_t r = 0; const VersionCollectionWithFrame* cell = cellAt(r, c); ++r) {
            if (taken.insert(key(*cell)).second)
                result.push_back(*cell);
            // Top-row neighbours are columns of their own, so they are read when the outer loop
            // reaches their column.
            if (r == 0)
                continue;
            // Follows right-hand neighbours until it reaches a missing cell, an unmarked cell or a
            // cell already read.
            for (std::size_t k = c + 1;; ++k) {
                const VersionCollectionWithFrame* right = cellAt(r, k);
                if (!right || !right->hasUpperGap || taken.contains(key(*right)))
                    break;
                taken.insert(key(*right));
                result.push_back(*right);
            }
        }
    }
    return result;
}

std::vector<VersionCollectionWithFrame> sortVersionCollectionsByPosition(
    const std::vector<ArtboardPair>& pairs)
{
    std::vector<VersionCollectionWithFrame> items;
    items.reserve(pairs.size());
    for (const ArtboardPair& pair : pairs)
        items.push_back({ pair.versionCollection, pair.frame, false });
    sortInRowOrder(items);
    // This one threshold, derived from all the artboards, governs grouping, grid placement and
    // group order.
    const double threshold = groupThreshold(items);

    std::vector<Group> groups;
    std::vector<VersionCollectionWithFrame> pending = items;
    while (!pending.empty()) {
        Group group;
        std::unordered_set<std::string> members;
        // Pending stays in row order, so each group starts from the topmost, then leftmost,
        // remaining artboard.
        Quendle::Rect merge(pending.front().frame.origin.x, pending.front().frame.origin.y,
            pending.front().frame.width(), pending.front().frame.height());
        // A single pass: a candidate joins when both of its gaps to the merge rectangle are within
        // the threshold. The rectangle keeps its origin and only grows right and down, so an
        // artboard skipped earlier is not retried for this group.
        for (const VersionCollectionWithFrame& candidate : pending) {
            if (horizontalGap(candidate.frame, merge) > threshold
                || verticalGap(candidate.frame, merge) > threshold
                || members.contains(key(candidate)))
                continue;
            members.insert(key(candidate));
            group.versionCollections.push_back(candidate);
            // A 100 by 100 merge rectangle at (0, 0) and a 100-wide candidate at x 130 give a
            // width of max(100, 100 + 130 − 0) = 230.
            merge.size.width = std::max(merge.size.width,
                candidate.frame.width() + candidate.frame.origin.x - merge.origin.x);
            merge.size.height = std::max(merge.size.height,
                candidate.frame.height() + candidate.frame.origin.y - merge.origin.y);
        }
        // Only the artboards the grid reading returns leave pending; the rest go on to later
        // groups, even though this merge rectangle already covered them.
        std::vector<VersionCollectionWithFrame> read
            = orderGroupWithHorizontalNeighbors(group.versionCollections, threshold);
        std::unordered_set<std::string> placed;
        for (const VersionCollectionWithFrame& artboard : read)
            placed.insert(key(artboard));
        // A group always places its first artboard; the guard only keeps frames that compare
        // strangely (NaN) from stalling the loop.
        if (placed.empty())
            placed.insert(key(pending.front()));
        else
            groups.push_back({ std::move(read), merge });
        // Each round removes at least one artboard from pending, so the loop ends.
        std::erase_if(
            pending, [&](const auto& artboard) { return placed.contains(key(artboard)); });
    }

    precedenceSort(groups,
        [](const Group& a, const Group& b) { return a.mergeRect.origin.x < b.mergeRect.origin.x; });
    // Groups whose merge rectangles are farther apart vertically than the threshold go top first;
    // all other groups go left first.
    precedenceSort(groups, [threshold](const Group& a, const Group& b) {
        if (verticalGap(a.mergeRect, b.mergeRect) > threshold)
            return a.mergeRect.origin.y < b.mergeRect.origin.y;
        return a.mergeRect.origin.x < b.mergeRect.origin.x;
    });

    std::vector<VersionCollectionWithFrame> result;
    result.reserve(items.size());
    for (Group& group : groups)
        for (VersionCollectionWithFrame& artboard : group.versionCollections)
            result.push_back(std::move(artboard));
    return result;
}

std::vector<std::shared_ptr<Quendle::VersionCollection>> orderedVersionCollections(
    const std::vector<ArtboardPair>& pairs, SketchAdapterSortKind sortKind)
{
    std::vector<std::shared_ptr<Quendle::VersionCollection>> result;
    result.reserve(pairs.size());
    switch (sortKind) {
    case SketchAdapterSortKind::position:
        // The artboards are moved out of the temporary position-sorted list, which is not read
        // again.
        for (VersionCollectionWithFrame& artboard : sortVersionCollectionsByPosition(pairs))
            result.push_back(std::move(artboard.versionCollection));
        break;
    // Keeps the pairs' own order; reverseLayerList walks that same order backwards.
    case SketchAdapterSortKind::layerList:
        for (const ArtboardPair& pair : pairs)
            result.push_back(pair.versionCollection);
        break;
    case SketchAdapterSortKind::reverseLayerList:
        for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair)
            result.push_back(pair->versionCollection);
        break;
    case SketchAdapterSortKind::name: {
        for (const ArtboardPair& pair : pairs)
            result.push_back(pair.versionCollection);
        // The sort is stable, so names that compare equal keep their layer-list order.
        precedenceSort(result, [](const auto& a, const auto& b) {
            return compareLocalizedStandard(a->name(), b->name()) < 0;
        });
        break;
    }
    }
    return result;
}

} // namespace Tarnwick
