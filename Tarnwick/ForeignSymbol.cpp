/*
 * Decodes a foreign symbol's library ID and both of its masters. Each master is read through
 * Layer::decodeShared on its own nested object.
 */
#include "ForeignSymbol.h"

#include "Layer.h"

#include <Quendle/Decoder.h>

namespace Tarnwick {

ForeignSymbol ForeignSymbol::decode(const Quendle::Decoder& decoder)
{
    ForeignSymbol foreign;
    foreign.libraryIdentifier = decoder.decode<std::string>("libraryID");
    foreign.symbol = Layer::decodeShared(decoder.nested("symbolMaster"));
    foreign.originalSymbol = Layer::decodeShared(decoder.nested("originalMaster"));
    return foreign;
}

} // namespace Tarnwick
