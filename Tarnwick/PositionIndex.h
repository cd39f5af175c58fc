#pragma once

#include <Quendle/Geometry.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Tarnwick {

// Finds which rectangles of a fixed list may overlap a given one without testing every one of
// them: the rectangles are filed once in the cells of a grid they cover, so a page of thousands of
// top-level layers is not scanned once per artboard.
class PositionIndex
{
public:
    explicit PositionIndex(const std::vector<Quendle::Rect>& rectangles);

    // Ascending indices of the rectangles that share at least one point with `rectangle` (edges and
    // zero-sized rectangles included): every rectangle that overlaps it, and possibly some that do
    // not, so the caller still tests each one.
    std::vector<std::size_t> candidates(const Quendle::Rect& rectangle) const;

private:
    struct Cells
    {
        std::int64_t minX;
        std::int64_t minY;
        std::int64_t maxX;
        std::int64_t maxY;
        double count() const;
    };
    // The cells a rectangle covers, or false when it is not finite or too far out to file.
    bool cellsOf(const Quendle::Rect& rectangle, Cells& cells) const;

    std::size_t m_count;
    double m_cellSize = 1;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_cells;
    // Rectangles not filed in cells (not finite, or covering too many): always candidates.
    std::vector<std::size_t> m_everywhere;
};

} // namespace Tarnwick
