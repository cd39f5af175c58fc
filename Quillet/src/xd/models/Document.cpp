/*
 * Decodes a document and the reply that wraps it, and each of the two requires all of its keys.
 */
#include "Document.h"

#include <Quillet/src/json/Decoder.h>

#include <array>

namespace Quillet::xd::models {

namespace {

constexpr std::array<std::string_view, 3> documentKeys { "version", "artboards", "pasteboard" };
constexpr json::RecordShape documentShape { "Document", documentKeys };
constexpr std::array<std::string_view, 1> responseKeys { "document" };
constexpr json::RecordShape responseShape { "DocumentResponse", responseKeys };

} // namespace

Document Document::decode(json::Decoder& decoder)
{
    Document document;
    // Field indices follow documentKeys: 0 is the version text, 1 the artboards, and any other
    // index the pasteboard nodes.
    const auto seen = json::readRecord(decoder, documentShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            document.version = decoder.readString();
            break;
        case 1:
            document.artboards = json::readList<Artboard>(
                decoder, [](json::Decoder& d) { return Artboard::decode(d); });
            break;
        default:
            document.pasteboard
                = json::readList<Node>(decoder, [](json::Decoder& d) { return Node::decode(d); });
        }
    });
    // A document that lacks any of its three keys fails here, even when everything present
    // decoded.
    json::requireFields(documentShape, seen, json::allFields(documentKeys.size()));
    return document;
}

DocumentResponse DocumentResponse::decode(json::Decoder& decoder)
{
    DocumentResponse response;
    // The response has a single key, so every field index means "document".
    const auto seen = json::readRecord(decoder, responseShape,
        [&](std::size_t) { response.document = Document::decode(decoder); });
    json::requireFields(responseShape, seen, json::allFields(responseKeys.size()));
    return response;
}

} // namespace Quillet::xd::models
