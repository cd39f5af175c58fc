// Feeds arbitrary bytes to the record decoders in every mode: a whole XD document read directly,
// a node tree read from a buffered value, an archive's graphic content and the generic value.
#include <Quillet/src/json/Decode.h>
#include <Quillet/src/xd/models/Interactions.h>
#include <Quillet/src/xd/models/Node.h>
#include <Quillet/src/xdfile/models/GraphicContent.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace Quillet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)json::decodeText<xd::models::Artboard>(text);
    (void)json::decodeText<xd::models::Node>(text);
    (void)json::decodeText<xd::models::InteractionsResponse>(text);
    (void)json::decodeText<xdfile::models::GraphicContent>(text);
    if (auto value = json::parseText(text)) {
        (void)json::decodeBuffered<xd::models::Node>(value.value());
        json::BufferedDecoder generic(
            std::move(value).value().toGeneric(), json::BufferedDecoder::Flavour::Generic);
        try {
            (void)xdfile::models::Color::decode(generic);
        } catch (const json::DecodeError&) { }
    }
    return 0;
}
