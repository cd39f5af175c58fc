/*
 * Converts a variable reference's property to and from its wire text through the EnumText table,
 * and decodes and encodes the reference.
 */
#include "VariableReference.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

VariableReference::VariableReference(
    PassKey, Identifier variableSourceIdentifier, std::optional<Property> property)
    : m_variableSourceIdentifier(std::move(variableSourceIdentifier))
    , m_property(property)
{ }

std::string_view VariableReference::rawValue(Property property)
{
    // Looks up the table pair; for example, rectWidth gives "rect.width".
    return enumToText(property);
}

std::optional<VariableReference::Property> VariableReference::propertyFromRawValue(
    std::string_view text)
{
    return enumFromText<Property>(text);
}

std::shared_ptr<VariableReference> VariableReference::decode(const Decoder& decoder)
{
    // The identifier is required, unlike the property name, which is read leniently.
    auto identifier = decoder.decode<Identifier>("variableSourceId");
    const auto property = decoder.decodeLenient<Property>("propertyName");
    return std::make_shared<VariableReference>(PassKey {}, std::move(identifier), property);
}

void VariableReference::encode(Encoder& encoder) const
{
    // A local identifier is left out, while the property is always passed to the encoder.
    if (!m_variableSourceIdentifier.isLocal())
        encoder.encode("variableSourceId", m_variableSourceIdentifier);
    encoder.encode("propertyName", m_property);
}

} // namespace Quendle
