#pragma once

#include "GroupNode.h"
#include "LayoutGrid.h"
#include "Styles.h"

#include <string_view>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

struct Artboard : GroupNode
{
    static constexpr std::string_view recordName = "Artboard";
    static constexpr std::string_view defaultName = "Artboard";
    double viewportHeight = 0.0;
    Styles styles;
    LayoutGrid layoutGrid;

    static Artboard decode(json::Decoder& decoder);
    // Every member at its default, with a fresh identifier.
    static Artboard makeDefault();
};

} // namespace Quillet::xd::models
