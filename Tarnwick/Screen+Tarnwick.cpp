/*
 * Builds the empty shell of a screen for an artboard or symbol master. artboardProperties finds
 * the properties that either kind carries. makeShellVersion turns them into one version whose
 * snapshot has the layer's frame size, an optional background colour and grid, and empty assets,
 * layers and links. makeScreen wraps that version in a screen named from the layer. With
 * useFixedIdentifiersAndDates the identifiers and date come from the testable helpers; otherwise
 * they come from local identifiers and the current clock.
 */
#include "Color+Tarnwick.h"
#include "Grid+Tarnwick.h"
#include "Layer.h"
#include "NameRules.h"
#include "Screen+Tarnwick.h"
#include "TestableValues.h"

#include <Quendle/Color.h>
#include <Quendle/Grid.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>

#include <chrono>

namespace Tarnwick {

namespace {

const ArtboardProperties* artboardProperties(const Layer& layer)
{
    // A layer with no kind, or with any other kind, has no properties and therefore gets no
    // screen.
    if (!layer.kind)
        return nullptr;
    if (const auto* symbol = layer.kind->get<LayerKind::Symbol>())
        return symbol->properties.get();
    if (const auto* artboard = layer.kind->get<LayerKind::Artboard>())
        return artboard->properties.get();
    return nullptr;
}

} // namespace

std::shared_ptr<Quendle::Version> makeShellVersion(
    const Layer& layer, const ArtboardProperties& properties, SketchAdapterOptions options)
{
    const bool fixed = options.contains(SketchAdapterOptions::useFixedIdentifiersAndDates);
    std::shared_ptr<Quendle::Color> background;
    // Background and grid stay null when the properties have no colour or no layout.
    if (properties.backgroundColor)
        background = makeColor(std::nullopt, std::nullopt, *properties.backgroundColor, options);
    std::shared_ptr<Quendle::Grid> grid;
    if (properties.layout)
        grid = makeGrid(*properties.layout, properties.horizontalOffset, options);
    auto snapshot
        = Quendle::Snapshot::make(fixed ? testableIdentifier() : Quendle::Identifier::local(),
            Quendle::Size { layer.frame.width, layer.frame.height }, std::nullopt, std::nullopt,
            Quendle::Snapshot::Source::sketch, {}, {}, std::move(background), std::move(grid),
            std::vector<std::shared_ptr<Quendle::Asset>>(),
            std::vector<std::shared_ptr<Quendle::Layer>>(),
            std::vector<std::shared_ptr<Quendle::Link>>(), nullptr, nullptr, std::nullopt);
    return Quendle::Version::make(fixed ? testableIdentifier() : Quendle::Identifier::local(),
        std::move(snapshot),
        fixed ? testableDate()
              : std::chrono::time_point_cast<Quendle::Date::duration>(
                  std::chrono::system_clock::now()));
}

std::shared_ptr<Quendle::Screen> makeScreen(const Layer& layer, SketchAdapterOptions options)
{
    const ArtboardProperties* properties = artboardProperties(layer);
    if (!properties)
        return nullptr;
    auto version = makeShellVersion(layer, *properties, options);
    const bool fixed = options.contains(SketchAdapterOptions::useFixedIdentifiersAndDates);
    return Quendle::Screen::make(fixed ? testableIdentifier() : Quendle::Identifier::local(),
        versionCollectionName(layer.name, false), std::string(), std::move(version),
        Quendle::Identifier(layer.identifier), std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, nullptr, std::nullopt);
}

} // namespace Tarnwick
