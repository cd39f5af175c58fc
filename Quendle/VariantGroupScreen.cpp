/*
 * Decodes variant group members and updates to a member's variant name; decoding never sets
 * requestProperties.
 */
#include "VariantGroupScreen.h"

#include "Decoder.h"

namespace Quendle {

VariantGroupScreen::VariantGroupScreen(Identifier identifier, std::string variantName)
    : identifier(std::move(identifier))
    , variantName(std::move(variantName))
{ }

std::shared_ptr<VariantGroupScreen> VariantGroupScreen::decode(const Decoder& decoder)
{
    // Both keys are required; the identifier comes from "id", not "_id".
    auto member = std::make_shared<VariantGroupScreen>();
    member->identifier = decoder.decode<Identifier>("id");
    member->variantName = decoder.decode<std::string>("variantName");
    return member;
}

VariantGroupScreen::Partial VariantGroupScreen::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.variantName = decoder.decodeIfPresent<std::string>("variantName");
    return partial;
}

} // namespace Quendle
