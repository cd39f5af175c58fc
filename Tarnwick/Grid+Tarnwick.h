#pragma once

#include "SketchAdapterOptions.h"

#include <memory>

namespace Quendle {
class Grid;
}

namespace Tarnwick {

struct Layout;

// The snapshot grid of an artboard's layout: null unless the layout draws columns or rows. The
// artboard's ruler offset and the layout's own add up.
std::shared_ptr<Quendle::Grid> makeGrid(
    const Layout& layout, double horizontalOffset, SketchAdapterOptions options);

} // namespace Tarnwick
