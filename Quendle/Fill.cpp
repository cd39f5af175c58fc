#include "Fill.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"
#include "Gradient.h"
#include "VariableReference.h"

namespace Quendle {

Fill::Fill(std::optional<Kind> kind, std::optional<double> opacity,
    std::optional<BlendMode> blendMode,
    std::optional<std::vector<std::shared_ptr<VariableReference>>> variableReferences)
    : kind(std::move(kind))
    , opacity(opacity)
    , blendMode(blendMode)
    , variableReferences(std::move(variableReferences))
{ }

std::shared_ptr<Fill> Fill::decode(const Decoder& decoder)
{
    auto fill = decoder.makeShared<Fill>();
    if (const auto key = decoder.decodeLenient<KindKey>("fillType")) {
        switch (*key) {
        case KindKey::color:
            fill->kind = Kind(decoder.decode<std::shared_ptr<Color>>("color"));
            break;
        case KindKey::gradient:
            fill->kind = Kind(decoder.decode<std::shared_ptr<Gradient>>("gradient"));
            break;
        }
    }
    fill->opacity = decoder.decodeIfPresent<double>("opacity");
    fill->blendMode = decoder.decodeLenient<BlendMode>("blendMode");
    fill->variableReferences
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<VariableReference>>>(
            "variableReferences");
    return fill;
}

void Fill::encode(Encoder& encoder) const
{
    if (kind) {
        if (const auto* color = std::get_if<std::shared_ptr<Color>>(&*kind)) {
            encoder.encode("fillType", KindKey::color);
            encoder.encode("color", *color);
        } else if (const auto* gradient = std::get_if<std::shared_ptr<Gradient>>(&*kind)) {
            encoder.encode("fillType", KindKey::gradient);
            encoder.encode("gradient", *gradient);
        }
    }
    encoder.encode("opacity", opacity);
    encoder.encode("blendMode", blendMode);
    encoder.encode("variableReferences", variableReferences);
}

} // namespace Quendle
