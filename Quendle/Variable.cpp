/*
 * Decodes and encodes design variables and their per-mode values. Variable::decode reads the
 * required source identifier, name and values, builds the variable, and then fills the optional
 * description, variable identifier, collection source identifier and collection name, which the
 * constructor does not take. A Value's kind is a variant chosen by its "type" text, and each
 * choice reads its own payload key. Encoding writes the same keys back but leaves out source
 * identifiers that are local.
 */
#include "Variable.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

// The PassKey type is private to Variable, so only Variable's own code can call this public
// constructor, while std::make_shared can still forward to it.
Variable::Value::Value(
    PassKey, std::string modeIdentifier, std::string modeName, std::optional<Kind> kind)
    : m_modeIdentifier(std::move(modeIdentifier))
    , m_modeName(std::move(modeName))
    , m_kind(std::move(kind))
{ }

// "modeId" and "modeName" are read with decode, not decodeIfPresent, so both keys are required.
std::shared_ptr<Variable::Value> Variable::Value::decode(const Decoder& decoder)
{
    auto modeIdentifier = decoder.decode<std::string>("modeId");
    auto modeName = decoder.decode<std::string>("modeName");
    std::optional<Kind> kind;
    // The service adds value types over time; an unknown one must not sink the snapshot.
    if (const auto key = decoder.decodeLenient<KindKey>("type")) {
        // Each known type requires its own payload key; for example, "type": "number" reads
        // "value" as a double, and a missing "value" fails the whole value.
        switch (*key) {
        case KindKey::color:
            kind = ColorValue { decoder.decode<std::shared_ptr<Color>>("color") };
            break;
        case KindKey::number:
            kind = NumberValue { decoder.decode<double>("value") };
            break;
        case KindKey::text:
            kind = TextValue { decoder.decode<std::string>("content") };
            break;
        case KindKey::variable:
            kind = AliasValue { decoder.decode<Identifier>("variableSourceId") };
            break;
        }
    }
    return std::make_shared<Value>(
        PassKey {}, std::move(modeIdentifier), std::move(modeName), std::move(kind));
}

// With an empty kind only the two mode keys are written; "type" is left out, so decoding the
// output again gives an empty kind.
void Variable::Value::encode(Encoder& encoder) const
{
    encoder.encode("modeId", m_modeIdentifier);
    encoder.encode("modeName", m_modeName);
    if (!m_kind)
        return;
    // The checks follow Kind's alternatives in order, and each writes the matching KindKey text
    // followed by its payload key.
    if (const auto* color = std::get_if<ColorValue>(&*m_kind)) {
        encoder.encode("type", KindKey::color);
        encoder.encode("color", color->color);
    } else if (const auto* number = std::get_if<NumberValue>(&*m_kind)) {
        encoder.encode("type", KindKey::number);
        encoder.encode("value", number->value);
    } else if (const auto* text = std::get_if<TextValue>(&*m_kind)) {
        encoder.encode("type", KindKey::text);
        encoder.encode("content", text->content);
    } else if (const auto* alias = std::get_if<AliasValue>(&*m_kind)) {
        encoder.encode("type", KindKey::variable);
        if (!alias->variableSourceIdentifier.isLocal())
            encoder.encode("variableSourceId", alias->variableSourceIdentifier);
    }
}

Variable::Variable(PassKey, Identifier sourceIdentifier, std::string name,
    std::vector<std::shared_ptr<Value>> values)
    : m_sourceIdentifier(std::move(sourceIdentifier))
    , m_name(std::move(name))
    , m_values(std::move(values))
{ }

std::shared_ptr<Variable> Variable::decode(const Decoder& decoder)
{
    // Source identifier, name and values are required; the four fields after construction are
    // optional and stay nullopt when their key is missing.
    auto sourceIdentifier = decoder.decode<Identifier>("sourceId");
    auto name = decoder.decode<std::string>("name");
    auto values = decoder.decode<std::vector<std::shared_ptr<Value>>>("values");
    auto variable = std::make_shared<Variable>(
        PassKey {}, std::move(sourceIdentifier), std::move(name), std::move(values));
    // These are assigned after make_shared because the constructor takes only the required fields;
    // nothing else holds the variable yet.
    variable->m_description = decoder.decodeIfPresent<std::string>("description");
    variable->m_variableIdentifier = decoder.decodeIfPresent<std::string>("variableId");
    variable->m_collectionSourceIdentifier
        = decoder.decodeIfPresent<Identifier>("collectionSourceId");
    variable->m_collectionName = decoder.decodeIfPresent<std::string>("collectionName");
    return variable;
}

void Variable::encode(Encoder& encoder) const
{
    // A local identifier has no service meaning, so "sourceId" is left out for it.
    if (!m_sourceIdentifier.isLocal())
        encoder.encode("sourceId", m_sourceIdentifier);
    encoder.encode("name", m_name);
    encoder.encode("values", m_values);
    encoder.encode("description", m_description);
    encoder.encode("variableId", m_variableIdentifier);
    // Written only when the identifier is both present and not local.
    if (m_collectionSourceIdentifier && !m_collectionSourceIdentifier->isLocal())
        encoder.encode("collectionSourceId", *m_collectionSourceIdentifier);
    encoder.encode("collectionName", m_collectionName);
}

} // namespace Quendle
