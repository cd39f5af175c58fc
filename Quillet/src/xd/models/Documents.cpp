/*
 * Decodes the open-documents reply from a JSON record. Its two keys map by position to the
 * optional active document and the list of document names.
 */
#include "Documents.h"

#include <Quillet/src/json/Decoder.h>

#include <array>

namespace Quillet::xd::models {

namespace {

constexpr std::array<std::string_view, 2> keys { "activeDocument", "documents" };
constexpr json::RecordShape shape { "Documents", keys };

} // namespace

Documents Documents::decode(json::Decoder& decoder)
{
    Documents result;
    // Field 0 is "activeDocument". Any other index can only be 1, "documents", because the shape
    // has two keys.
    const auto seen = json::readRecord(decoder, shape, [&](std::size_t field) {
        if (field == 0)
            result.activeDocument = json::readOptional<std::string>(
                decoder, [](json::Decoder& d) { return d.readString(); });
        else
            result.documents = json::readList<std::string>(
                decoder, [](json::Decoder& d) { return d.readString(); });
    });
    // Only "documents" is passed as required, so a reply without "activeDocument" leaves it empty.
    json::requireFields(shape, seen, json::fieldBit(1));
    return result;
}

} // namespace Quillet::xd::models
