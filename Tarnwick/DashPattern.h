#pragma once

#include <optional>
#include <vector>

namespace Tarnwick {

// The dash of a style's borders; both lengths are always greater than 0.
struct DashPattern
{
    double dash = 0;
    double gap = 0;

    // From "borderOptions" → "dashPattern": absent unless the first length is positive; the gap
    // falls back to the dash when missing or not positive.
    static std::optional<DashPattern> fromLengths(const std::vector<double>& lengths);
    bool operator==(const DashPattern&) const = default;
};

} // namespace Tarnwick
