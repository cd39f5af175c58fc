/*
 * Decodes a layer's "style" object into a Style. It reads the fill, border and shadow lists, an
 * optional blur and an optional text style, then opacity and blend mode from "contextSettings" and
 * a dash pattern from "borderOptions".
 */
#include "Style.h"

#include "DecodingSupport.h"

namespace Tarnwick {

Style Style::decode(const Quendle::Decoder& decoder)
{
    Style style;
    style.fills = childrenOrEmpty<Fill>(decoder, "fills");
    style.borders = childrenOrEmpty<Border>(decoder, "borders");
    style.shadows = childrenOrEmpty<Shadow>(decoder, "shadows");
    style.innerShadows = childrenOrEmpty<Shadow>(decoder, "innerShadows");
    style.blur = decoder.decodeIfPresent<Blur>("blur");
    // The decoded text style is moved into a shared pointer, so every later copy of this Style
    // points at the same TextStyle.
    if (auto textStyle = decoder.decodeIfPresent<TextStyle>("textStyle"))
        style.textStyle = std::make_shared<const TextStyle>(std::move(*textStyle));
    // Without "contextSettings", opacity and blend mode keep the struct's defaults of 1 and
    // normal.
    if (auto settings = objectIfPresent(decoder, "contextSettings")) {
        // Unlike a fill's, a style's missing opacity reads as 0.
        style.opacity = clampUnit(settings->decodeIfPresent<double>("opacity", 0.0));
        style.blendMode = decodeBlendModeIfPresent(*settings);
    }
    // The dash pattern stays nullopt unless "borderOptions" holds a "dashPattern" array.
    if (auto options = objectIfPresent(decoder, "borderOptions")) {
        if (auto lengths = options->decodeIfPresent<std::vector<double>>("dashPattern"))
            style.dashPattern = DashPattern::fromLengths(*lengths);
    }
    return style;
}

} // namespace Tarnwick
