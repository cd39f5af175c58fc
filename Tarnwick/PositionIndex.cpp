#include "PositionIndex.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Tarnwick {

namespace {

// A rectangle covering more cells than this is kept on the list that every query reads, so a
// page-sized background does not fill the grid.
constexpr double mostCellsPerRectangle = 64;
// Cell coordinates stay within 32 bits so that two of them make one key.
constexpr double largestCell = 2147483647.0;

std::uint64_t key(std::int64_t x, std::int64_t y)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32)
        | static_cast<std::uint32_t>(y);
}

} // namespace

double PositionIndex::Cells::count() const
{
    return static_cast<double>(maxX - minX + 1) * static_cast<double>(maxY - minY + 1);
}

PositionIndex::PositionIndex(const std::vector<Quendle::Rect>& rectangles)
    : m_count(rectangles.size())
{
    // Cells the size of a typical rectangle: most rectangles then cover a few cells, and a query
    // reads few cells besides its neighbours'.
    std::vector<double> extents;
    extents.reserve(rectangles.size());
    for (const Quendle::Rect& rectangle : rectangles) {
        const double extent = std::max(rectangle.width(), rectangle.height());
        if (std::isfinite(extent) && extent > 0)
            extents.push_back(extent);
    }
    if (!extents.empty()) {
        const auto middle = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
        std::nth_element(extents.begin(), middle, extents.end());
        m_cellSize = *middle;
    }

    for (std::size_t index = 0; index < rectangles.size(); ++index) {
        Cells cells {};
        if (!cellsOf(rectangles[index], cells) || cells.count() > mostCellsPerRectangle) {
            m_everywhere.push_back(index);
            continue;
        }
        for (std::int64_t x = cells.minX; x <= cells.maxX; ++x)
            for (std::int64_t y = cells.minY; y <= cells.maxY; ++y)
                m_cells[key(x, y)].push_back(index);
    }
}

bool PositionIndex::cellsOf(const Quendle::Rect& rectangle, Cells& cells) const
{
    const double bounds[] = { std::floor(rectangle.minX() / m_cellSize),
        std::floor(rectangle.minY() / m_cellSize), std::floor(rectangle.maxX() / m_cellSize),
        std::floor(rectangle.maxY() / m_cellSize) };
    for (double bound : bounds)
        if (!(std::abs(bound) < largestCell))
            return false;
    cells = Cells { static_cast<std::int64_t>(bounds[0]), static_cast<std::int64_t>(bounds[1]),
        static_cast<std::int64_t>(bounds[2]), static_cast<std::int64_t>(bounds[3]) };
    return true;
}

std::vector<std::size_t> PositionIndex::candidates(const Quendle::Rect& rectangle) const
{
    std::vector<std::size_t> result;
    Cells cells {};
    if (!cellsOf(rectangle, cells) || cells.count() > static_cast<double>(m_cells.size())) {
        // Reading the cells would cost more than testing everything.
        result.resize(m_count);
        std::iota(result.begin(), result.end(), std::size_t { 0 });
        return result;
    }
    result = m_everywhere;
    for (std::int64_t x = cells.minX; x <= cells.maxX; ++x) {
        for (std::int64_t y = cells.minY; y <= cells.maxY; ++y) {
            const auto found = m_cells.find(key(x, y));
            if (found != m_cells.end())
                result.insert(result.end(), found->second.begin(), found->second.end());
        }
    }
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

} // namespace Tarnwick
