/*
 * Reads and writes layout constraints as keyed objects. LayerConstraints::decode reads one
 * Constraint per axis through Constraint::decode, and encode writes both axes back under the same
 * keys. Pinning flags stay empty when the source lacks them, so decoding keeps unsaid apart from
 * false.
 */
#include "LayerConstraints.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

LayerConstraints::Constraint::Constraint(
    std::optional<bool> pinnedToMinEdge, std::optional<bool> pinnedToMaxEdge, SizingMode sizingMode)
    : pinnedToMinEdge(pinnedToMinEdge)
    , pinnedToMaxEdge(pinnedToMaxEdge)
    , sizingMode(sizingMode)
{ }

LayerConstraints::Constraint LayerConstraints::Constraint::decode(const Decoder& decoder)
{
    Constraint constraint;
    // Absent keys leave these empty rather than false. The three-argument constructor is not used
    // here because it takes a plain SizingMode, while the decoded mode may itself be empty.
    constraint.pinnedToMinEdge = decoder.decodeIfPresent<bool>("min");
    constraint.pinnedToMaxEdge = decoder.decodeIfPresent<bool>("max");
    constraint.sizingMode = decoder.decodeLenient<SizingMode>("sizingMode");
    return constraint;
}

void LayerConstraints::Constraint::encode(Encoder& encoder) const
{
    encoder.encode("min", pinnedToMinEdge);
    encoder.encode("max", pinnedToMaxEdge);
    encoder.encode("sizingMode", sizingMode);
}

LayerConstraints::LayerConstraints(Constraint horizontal, Constraint vertical,
    std::optional<Identifier> relatedLayerSourceIdentifier)
    : horizontal(horizontal)
    , vertical(vertical)
    , relatedLayerSourceIdentifier(std::move(relatedLayerSourceIdentifier))
{ }

std::shared_ptr<LayerConstraints> LayerConstraints::decode(const Decoder& decoder)
{
    // Both axes use plain decode, so each is a required key, while "relativeTo" is optional.
    const auto horizontal = decoder.decode<Constraint>("horizontal");
    const auto vertical = decoder.decode<Constraint>("vertical");
    return std::make_shared<LayerConstraints>(
        horizontal, vertical, decoder.decodeIfPresent<Identifier>("relativeTo"));
}

void LayerConstraints::encode(Encoder& encoder) const
{
    encoder.encode("horizontal", horizontal);
    encoder.encode("vertical", vertical);
    // An identifier read from "relativeTo" that tests local is dropped when written, so decoding
    // and then encoding need not give back the same keys.
    if (relatedLayerSourceIdentifier && !relatedLayerSourceIdentifier->isLocal())
        encoder.encode("relativeTo", *relatedLayerSourceIdentifier);
}

} // namespace Quendle
