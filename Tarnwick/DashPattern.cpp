/*
 * Builds a dash pattern from raw lengths. For example, {4} gives 4/4, {4, 0} gives 4/4, and {0, 2}
 * gives none.
 */
#include "DashPattern.h"

namespace Tarnwick {

std::optional<DashPattern> DashPattern::fromLengths(const std::vector<double>& lengths)
{
    if (lengths.empty() || !(lengths[0] > 0))
        return std::nullopt;
    const double dash = lengths[0];
    const double gap = lengths.size() >= 2 && lengths[1] > 0 ? lengths[1] : dash;
    return DashPattern { dash, gap };
}

} // namespace Tarnwick
