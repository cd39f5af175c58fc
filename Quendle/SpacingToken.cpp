/*
 * Decodes spacing tokens and their partial updates, and writes tokens back. A full token needs all
 * four keys, with its name stored under "token". The partial accepts any subset of them, and a
 * missing colour gives a null pointer. Encoding leaves out a local identifier.
 */
#include "SpacingToken.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

SpacingToken::Partial SpacingToken::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.name = decoder.decodeIfPresent<std::string>("token");
    partial.color = decoder.decodeIfPresent<std::shared_ptr<Color>>("color").value_or(nullptr);
    // Pushed updates have sent values that are not numbers; such a value is
    // simply not applied.
    partial.value = decoder.decodeLenient<double>("value");
    return partial;
}

SpacingToken::SpacingToken(
    Identifier identifier, std::string name, std::shared_ptr<Color> color, double value)
    : m_identifier(std::move(identifier))
    , m_name(std::move(name))
    , m_color(std::move(color))
    , m_value(value)
{ }

SpacingToken::~SpacingToken() = default;

std::shared_ptr<SpacingToken> SpacingToken::decode(const Decoder& decoder)
{
    auto identifier = decoder.decode<Identifier>("_id");
    auto name = decoder.decode<std::string>("token");
    auto color = decoder.decode<std::shared_ptr<Color>>("color");
    // Unlike the partial, a full token reads its value strictly, so a value that is not a number
    // is not skipped here.
    const double value = decoder.decode<double>("value");
    return std::make_shared<SpacingToken>(
        std::move(identifier), std::move(name), std::move(color), value);
}

void SpacingToken::encode(Encoder& encoder) const
{
    if (!m_identifier.isLocal())
        encoder.encode("_id", m_identifier);
    encoder.encode("token", m_name);
    // The colour is handed to the encoder even when it is null.
    encoder.encode("color", m_color);
    encoder.encode("value", m_value);
}

} // namespace Quendle
