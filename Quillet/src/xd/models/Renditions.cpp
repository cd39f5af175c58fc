/*
 * Decodes the reply that lists rendition files. The reply is a record with the one key
 * "renditions", whose value is read as a list of strings in the order it arrives.
 */
#include "Renditions.h"

#include <Quillet/src/json/Decoder.h>

#include <array>

namespace Quillet::xd::models {

namespace {

constexpr std::array<std::string_view, 1> keys { "renditions" };
constexpr json::RecordShape shape { "Renditions", keys };

} // namespace

Renditions Renditions::decode(json::Decoder& decoder)
{
    Renditions result;
    const auto seen = json::readRecord(decoder, shape, [&](std::size_t) {
        result.renditions
            = json::readList<std::string>(decoder, [](json::Decoder& d) { return d.readString(); });
    });
    // allFields(keys.size()) marks the only key as required, so a reply without "renditions" is
    // turned away here instead of yielding an empty list.
    json::requireFields(shape, seen, json::allFields(keys.size()));
    return result;
}

} // namespace Quillet::xd::models
