/*
 * Turns auto layout settings to and from keyed objects. Layout::decode reads each field, hands
 * "padding" to Padding::decode, and passes everything to the constructor. Layout::encode writes
 * the same keys back, always giving padding as its four sides.
 */
#include "Layout.h"

#include "Decoder.h"
#include "Encoder.h"

#include <Quendle/VariableReference.h>

namespace Quendle {

Layout::Padding Layout::Padding::decode(const Decoder& decoder)
{
    const auto horizontal = decoder.decodeIfPresent<double>("horizontal");
    const auto vertical = decoder.decodeIfPresent<double>("vertical");
    const auto top = decoder.decodeIfPresent<double>("top");
    const auto right = decoder.decodeIfPresent<double>("right");
    const auto bottom = decoder.decodeIfPresent<double>("bottom");
    const auto left = decoder.decodeIfPresent<double>("left");
    // Each side takes its own key when given, else the matching shorthand, else stays empty. For
    // example, {"horizontal": 8, "left": 4} yields top none, right 8, bottom none and left 4.
    return Padding {
        top ? top : vertical,
        right ? right : horizontal,
        bottom ? bottom : vertical,
        left ? left : horizontal,
    };
}

void Layout::Padding::encode(Encoder& encoder) const
{
    // Shorthands are never written, so a padding read as {"vertical": 2} comes back out as "top":
    // 2 and "bottom": 2.
    encoder.encode("top", top);
    encoder.encode("right", right);
    encoder.encode("bottom", bottom);
    encoder.encode("left", left);
}

Layout::Layout(std::optional<Direction> direction, Padding padding, double gap,
    std::optional<Alignment> itemAlignment, std::optional<Distribution> distribution,
    std::optional<std::vector<std::shared_ptr<VariableReference>>> variableReferences)
    : direction(direction)
    , padding(padding)
    , gap(gap)
    , itemAlignment(itemAlignment)
    , distribution(distribution)
    , variableReferences(std::move(variableReferences))
{ }

Layout::~Layout() = default;

std::shared_ptr<Layout> Layout::decode(const Decoder& decoder)
{
    // The three enumerations use decodeLenient, but "padding" and "gap" use plain decode, so a
    // missing one of those two fails the whole layout.
    const auto direction = decoder.decodeLenient<Direction>("direction");
    const auto padding = decoder.decode<Padding>("padding");
    const double gap = decoder.decode<double>("gap");
    const auto itemAlignment = decoder.decodeLenient<Alignment>("itemAlignment");
    const auto distribution = decoder.decodeLenient<Distribution>("distribution");
    // An absent key gives an empty optional, which is not the same as a present empty list.
    auto variableReferences
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<VariableReference>>>(
            "variableReferences");
    return std::make_shared<Layout>(
        direction, padding, gap, itemAlignment, distribution, std::move(variableReferences));
}

void Layout::encode(Encoder& encoder) const
{
    encoder.encode("direction", direction);
    encoder.encode("padding", padding);
    encoder.encode("gap", gap);
    encoder.encode("itemAlignment", itemAlignment);
    encoder.encode("distribution", distribution);
    encoder.encode("variableReferences", variableReferences);
}

} // namespace Quendle
