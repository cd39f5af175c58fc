#pragma once

#include <memory>
#include <string>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

struct Layer;

// A library symbol used by a document: the master as copied into it and as the library holds it.
struct ForeignSymbol
{
    std::string libraryIdentifier; // "libraryID"
    std::shared_ptr<const Layer> symbol; // "symbolMaster"
    std::shared_ptr<const Layer> originalSymbol; // "originalMaster"

    static ForeignSymbol decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
