/*
 * Decodes the handshake reply, a record whose single key "success" holds a boolean.
 */
#include "ServiceStatus.h"

#include <Quillet/src/json/Decoder.h>

#include <array>

namespace Quillet::xd::models {

namespace {

constexpr std::array<std::string_view, 1> keys { "success" };
constexpr json::RecordShape shape { "ServiceStatus", keys };

} // namespace

ServiceStatus ServiceStatus::decode(json::Decoder& decoder)
{
    ServiceStatus status;
    const auto seen = json::readRecord(
        decoder, shape, [&](std::size_t) { status.success = decoder.readBoolean(); });
    // The key is required, so a missing "success" is rejected rather than left at the default
    // false, which would look like a reported failure.
    json::requireFields(shape, seen, json::allFields(keys.size()));
    return status;
}

} // namespace Quillet::xd::models
