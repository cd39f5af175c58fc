#pragma once

#include "SketchAdapterOptions.h"

#include <Quendle/Geometry.h>

#include <memory>
#include <vector>

namespace Quendle {
class VersionCollection;
}

namespace Tarnwick {

// A screen or component of an export with the frame of the artboard or symbol master it was built
// from, in page coordinates.
struct ArtboardPair
{
    std::shared_ptr<Quendle::VersionCollection> versionCollection;
    Quendle::Rect frame;
};

// An artboard as the position order handles it. Two values stand for the same artboard when their
// version collections have the same identifier.
struct VersionCollectionWithFrame
{
    std::shared_ptr<Quendle::VersionCollection> versionCollection;
    Quendle::Rect frame;
    // Set on an artboard that joined its row as the right-hand neighbour of another one rather
    // than under the row above.
    bool hasUpperGap = false;
};

// Reading order of the canvas: artboards that lie closer together than the usual spacing form
// groups, each group is read column by column under its top row, and the groups are read from the
// top left. Every identifier comes out once.
std::vector<VersionCollectionWithFrame> sortVersionCollectionsByPosition(
    const std::vector<ArtboardPair>& pairs);

// The largest usual gap between neighbouring artboards (plus a margin); 120 when there is none.
double groupThreshold(const std::vector<VersionCollectionWithFrame>& artboards);

// The artboards of one group laid out as a top row with columns hanging under it and right-hand
// neighbours beside them, in reading order. Artboards that find no place are left out.
std::vector<VersionCollectionWithFrame> orderGroupWithHorizontalNeighbors(
    const std::vector<VersionCollectionWithFrame>& group, double threshold);

// Row order: y values at most 5 apart count as one row, read left to right.
bool isBeforeInRowOrder(const Quendle::Rect& a, const Quendle::Rect& b);
// Column order: x values at most 5 apart count as one column, read top to bottom.
bool isBeforeInColumnOrder(const Quendle::Rect& a, const Quendle::Rect& b);

// The version collections of the pairs in the order the sort kind selects.
std::vector<std::shared_ptr<Quendle::VersionCollection>> orderedVersionCollections(
    const std::vector<ArtboardPair>& pairs, SketchAdapterSortKind sortKind);

} // namespace Tarnwick
