#pragma once

#include <Quendle/Barrel.h>

#include <optional>
#include <utility>
#include <vector>

namespace Moxary {

// The density scale (1, 2 or 3) that exported artboard sizes (width, height) suggest for a
// project of this platform: nothing when no size is a known one, when known sizes disagree, or
// for a platform without known sizes (macOS, base).
std::optional<double> densityScale(
    const std::vector<std::pair<double, double>>& artboardSizes, Quendle::Barrel::Kind kind);

} // namespace Moxary
