#include "Color.h"

#include "Decoder.h"
#include "Encoder.h"
#include "Geometry.h"

#include <cmath>

namespace Quendle {

bool ColorRepresenting::isSameOpaque(const ColorRepresenting& other) const
{
    // std::round rounds halves away from zero, so 254.5 and 255 match.
    return std::round(red()) == std::round(other.red())
        && std::round(green()) == std::round(other.green())
        && std::round(blue()) == std::round(other.blue());
}

bool ColorRepresenting::isSame(const ColorRepresenting& other) const
{
    const auto& source = sourceIdentifier();
    const auto& otherSource = other.sourceIdentifier();
    if (source && otherSource)
        return source->rawValue == otherSource->rawValue;
    return isSameOpaque(other) && isAlmostEqual(alpha(), other.alpha());
}

ColorRecord::ColorRecord(Identifier identifier, std::optional<Identifier> sourceIdentifier,
    double red, double green, double blue, double alpha)
    : m_identifier(std::move(identifier))
    , m_sourceIdentifier(std::move(sourceIdentifier))
    , m_red(red)
    , m_green(green)
    , m_blue(blue)
    , m_alpha(alpha)
{ }

void ColorRecord::encodeSource(Encoder& encoder) const
{
    if (m_sourceIdentifier && !m_sourceIdentifier->isLocal())
        encoder.encode("sourceId", *m_sourceIdentifier);
}

void ColorRecord::encodeComponents(Encoder& encoder) const
{
    encoder.encode("r", m_red);
    encoder.encode("g", m_green);
    encoder.encode("b", m_blue);
    encoder.encode("a", m_alpha);
}

Color::Color(Identifier identifier, std::optional<Identifier> sourceIdentifier,
    std::optional<std::string> name, double red, double green, double blue, double alpha)
    : ColorRecord(std::move(identifier), std::move(sourceIdentifier), red, green, blue, alpha)
    , m_name(std::move(name))
{ }

std::shared_ptr<Color> Color::decode(const Decoder& decoder)
{
    auto identifier = decoder.decodeIfPresent<Identifier>("_id");
    auto sourceIdentifier = decoder.decodeIfPresent<Identifier>("sourceId");
    auto name = decoder.decodeIfPresent<std::string>("name");
    if (name && name->empty())
        name.reset();
    const double red = decoder.decode<double>("r");
    const double green = decoder.decode<double>("g");
    const double blue = decoder.decode<double>("b");
    const double alpha = decoder.decode<double>("a");
    return std::make_shared<Color>(identifier ? std::move(*identifier) : Identifier::local(),
        std::move(sourceIdentifier), std::move(name), red, green, blue, alpha);
}

void Color::encode(Encoder& encoder) const
{
    encodeSource(encoder);
    encoder.encode("name", m_name);
    encodeComponents(encoder);
}

} // namespace Quendle
