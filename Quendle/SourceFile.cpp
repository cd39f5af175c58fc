/*
 * Decodes and encodes the record of where an imported version came from. decode reads every key
 * first and then builds the object through the full constructor. "id" and "coordinates" are
 * required, and the other keys are optional. encode leaves out each identifier that is missing or
 * local, while the names and coordinates always go to the encoder.
 */
#include "SourceFile.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

SourceFile::SourceFile(Identifier identifier, std::optional<std::string> name,
    std::optional<Identifier> pageIdentifier, std::optional<std::string> pageName,
    std::optional<Identifier> nodeIdentifier, Point coordinates,
    std::optional<Identifier> shareIdentifier)
    : identifier(std::move(identifier))
    , name(std::move(name))
    , pageIdentifier(std::move(pageIdentifier))
    , pageName(std::move(pageName))
    , nodeIdentifier(std::move(nodeIdentifier))
    , coordinates(coordinates)
    , shareIdentifier(std::move(shareIdentifier))
{ }

std::shared_ptr<SourceFile> SourceFile::decode(const Decoder& decoder)
{
    auto identifier = decoder.decode<Identifier>("id");
    auto name = decoder.decodeIfPresent<std::string>("name");
    auto pageIdentifier = decoder.decodeIfPresent<Identifier>("pageId");
    auto pageName = decoder.decodeIfPresent<std::string>("pageName");
    auto nodeIdentifier = decoder.decodeIfPresent<Identifier>("nodeId");
    const auto coordinates = decoder.decode<Point>("coordinates");
    auto shareIdentifier = decoder.decodeIfPresent<Identifier>("shareId");
    return std::make_shared<SourceFile>(std::move(identifier), std::move(name),
        std::move(pageIdentifier), std::move(pageName), std::move(nodeIdentifier), coordinates,
        std::move(shareIdentifier));
}

namespace {

// Shared by all four identifier fields. It writes nothing when the value is absent or local, so
// the key is left out entirely.
void encodeUnlessLocal(
    Encoder& encoder, std::string_view key, const std::optional<Identifier>& identifier)
{
    if (identifier && !identifier->isLocal())
        encoder.encode(key, *identifier);
}

} // namespace

void SourceFile::encode(Encoder& encoder) const
{
    // decode requires "id", but encode omits it when the identifier is local.
    encodeUnlessLocal(encoder, "id", identifier);
    encoder.encode("name", name);
    encodeUnlessLocal(encoder, "pageId", pageIdentifier);
    encoder.encode("pageName", pageName);
    encodeUnlessLocal(encoder, "nodeId", nodeIdentifier);
    encoder.encode("coordinates", coordinates);
    encodeUnlessLocal(encoder, "shareId", shareIdentifier);
}

} // namespace Quendle
