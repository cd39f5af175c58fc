#pragma once

#include "SketchAdapterOptions.h"

#include <memory>

namespace Quendle {
class Component;
}

namespace Tarnwick {

struct Layer;

// The shell of a component made from a symbol master, like a screen's but named by the symbol
// naming rule. Null for any other kind of layer (the export never asks for one).
std::shared_ptr<Quendle::Component> makeComponent(const Layer& layer, SketchAdapterOptions options);

} // namespace Tarnwick
