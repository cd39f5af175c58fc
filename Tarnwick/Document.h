#pragma once

#include <Tarnwick/FontReference.h>
#include <Tarnwick/ForeignSharedStyle.h>
#include <Tarnwick/ForeignSharedSwatch.h>
#include <Tarnwick/ForeignSharedTextStyle.h>
#include <Tarnwick/ForeignSymbol.h>
#include <Tarnwick/SharedStyle.h>
#include <Tarnwick/SharedSwatch.h>
#include <Tarnwick/SharedTextStyle.h>

#include <string>
#include <vector>

namespace Tarnwick {

// The document-wide part of a Sketch document ("document.json"). Only the identifier is
// required; every list is present, possibly empty, in file order.
struct Document
{
    std::string identifier; // "do_objectID"
    std::vector<SharedSwatch> swatches; // or, without swatches, built from the colour assets
    std::vector<FontReference> fontReferences;
    std::vector<SharedStyle> styles; // "layerStyles" → "objects"
    std::vector<SharedTextStyle> textStyles; // "layerTextStyles" → "objects"
    std::vector<ForeignSymbol> foreignSymbols;
    std::vector<ForeignSharedSwatch> foreignSwatches;
    std::vector<ForeignSharedStyle> foreignStyles; // "foreignLayerStyles"
    std::vector<ForeignSharedTextStyle> foreignTextStyles;

    static Document decode(const Quendle::Decoder& decoder);

    // Local entries first, then the library copies; nothing merged.
    std::vector<SharedSwatch> allSwatches() const;
    std::vector<SharedTextStyle> allTextStyles() const;
};

} // namespace Tarnwick
