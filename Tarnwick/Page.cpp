/*
 * Decodes one page: its identifier and name, then every top-level layer as a shared Layer, in file
 * order.
 */
#include "Page.h"

#include "DecodingSupport.h"
#include "Layer.h"

namespace Tarnwick {

Page Page::decode(const Quendle::Decoder& decoder)
{
    Page page;
    page.identifier = decoder.decode<std::string>("do_objectID");
    // A missing or unreadable name becomes empty, but the layer list stays required.
    page.name = attempt([&] { return decoder.decode<std::string>("name"); }).value_or("");
    Quendle::UnkeyedDecoder layers = decoder.nestedUnkeyed("layers");
    page.layers.reserve(layers.count());
    while (!layers.isAtEnd())
        page.layers.push_back(Layer::decodeShared(layers.next()));
    return page;
}

} // namespace Tarnwick
