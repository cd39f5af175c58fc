/*
 * Converts a column width into a two-row avatar count; width 250 gives (5 + 1) · 2 = 12.
 */
#include "BarrelInspectorLayout.h"

#include <algorithm>
#include <cmath>

namespace Moxary::BarrelInspectorLayout {

int memberViewCount(int width)
{
    const int perRow = int(std::floor((width - 24 - 30) / 36.0)) + 1;
    return std::max(1, 2 * perRow);
}

} // namespace Moxary::BarrelInspectorLayout
