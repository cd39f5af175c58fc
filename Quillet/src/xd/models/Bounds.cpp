/*
 * Decodes a Bounds record whose four numeric members are all required.
 */
#include "Bounds.h"

#include <Quillet/src/json/Decoder.h>

namespace Quillet::xd::models {

namespace {
constexpr std::string_view keys[] = { "x", "y", "w", "h" };
const json::RecordShape shape { "Bounds", keys };
} // namespace

Bounds Bounds::decode(json::Decoder& decoder)
{
    Bounds bounds;
    // readRecord's field indices follow the order of keys, so this array must stay in the order x,
    // y, w, h.
    double* members[] = { &bounds.x, &bounds.y, &bounds.w, &bounds.h };
    const auto seen = json::readRecord(
        decoder, shape, [&](std::size_t field) { *members[field] = decoder.readNumber(); });
    json::requireFields(shape, seen, json::allFields(4));
    return bounds;
}

} // namespace Quillet::xd::models
