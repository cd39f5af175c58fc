/*
 * Decodes one fill: its enabled flag, its paint chosen by "fillType", and its opacity and blend
 * mode from optional context settings.
 */
#include "Fill.h"

#include "DecodingSupport.h"

namespace Tarnwick {

Fill::Kind Fill::decodeKind(const Quendle::Decoder& fillObject)
{
    // Values 2 and 3, and any other besides 0, 1, 4 and 5, throw a data-corrupted error.
    switch (fillObject.decode<std::int64_t>("fillType")) {
    case 0:
        return fillObject.decode<Color>("color");
    case 1:
        return fillObject.decode<Gradient>("gradient");
    case 4:
        return Pattern {};
    case 5:
        return Noise {};
    default:
        throw fillObject.dataCorruptedError("fillType", "Decoding fill type failed.");
    }
}

Fill Fill::decode(const Quendle::Decoder& decoder)
{
    Fill fill;
    fill.isEnabled = decodeFlag(decoder, "isEnabled");
    // A paint that fails to decode leaves kind empty instead of failing the whole fill.
    fill.kind = attempt([&] { return decodeKind(decoder); });
    if (auto settings = objectIfPresent(decoder, "contextSettings")) {
        fill.opacity = clampUnit(settings->decodeIfPresent<double>("opacity", 1.0));
        // Without "contextSettings" the defaults stay: opacity 1 and the normal blend mode.
        fill.blendMode = decodeBlendModeIfPresent(*settings);
    }
    return fill;
}

} // namespace Tarnwick
