/*
 * Builds a component shell from a symbol master layer, using the same shell version a screen gets
 * and naming it with versionCollectionName.
 */
#include "Component+Tarnwick.h"
#include "Layer.h"
#include "NameRules.h"
#include "Screen+Tarnwick.h"
#include "TestableValues.h"

#include <Quendle/Component.h>
#include <Quendle/Version.h>

namespace Tarnwick {

std::shared_ptr<Quendle::Component> makeComponent(const Layer& layer, SketchAdapterOptions options)
{
    const auto* symbol = layer.kind ? layer.kind->get<LayerKind::Symbol>() : nullptr;
    // A layer with no kind, or with any kind other than a symbol, yields null.
    if (!symbol)
        return nullptr;
    auto version = makeShellVersion(layer, *symbol->properties, options);
    const bool fixed = options.contains(SketchAdapterOptions::useFixedIdentifiersAndDates);
    // With useFixedIdentifiersAndDates, the fixed test identifier replaces a fresh local one. The
    // naming flag is true unless keepGroupedSymbolNames is set.
    return Quendle::Component::create(fixed ? testableIdentifier() : Quendle::Identifier::local(),
        versionCollectionName(
            layer.name, !options.contains(SketchAdapterOptions::keepGroupedSymbolNames)),
        std::string(), std::move(version), Quendle::Identifier(layer.identifier), std::nullopt,
        std::nullopt, nullptr, std::nullopt);
}

} // namespace Tarnwick
