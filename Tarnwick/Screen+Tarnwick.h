#pragma once

#include "SketchAdapterOptions.h"

#include <memory>

namespace Quendle {
class Screen;
class Version;
} // namespace Quendle

namespace Tarnwick {

struct ArtboardProperties;
struct Layer;

// The shell of a screen made from an artboard or symbol master: one version whose snapshot has the
// layer's size, background colour and grid, and empty layers, links and assets. Null for any
// other kind of layer (the export never asks for one).
std::shared_ptr<Quendle::Screen> makeScreen(const Layer& layer, SketchAdapterOptions options);

// The version of a new screen or component shell, with its snapshot.
std::shared_ptr<Quendle::Version> makeShellVersion(
    const Layer& layer, const ArtboardProperties& properties, SketchAdapterOptions options);

} // namespace Tarnwick
