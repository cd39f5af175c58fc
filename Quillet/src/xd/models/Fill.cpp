/*
 * Decodes an XD fill from JSON. Fill::decode reads the "type" tag, chooses a private decoder by
 * the tag's position in fillNames, and wraps the result in the matching variant alternative. Each
 * decoder walks its record with readRecord, which hands back indexes into its key array, and then
 * passes the set of seen fields to requireFields. The linear gradient decodes its colour stops
 * through ColorStop::decode. Solid fills pass no required fields, while stops, both gradients and
 * images require every one of their keys.
 */
#include "Fill.h"

#include "NodeDecoding.h"

#include <Quillet/src/json/Decoder.h>
#include <Quillet/src/json/Tagged.h>

namespace Quillet::xd::models {

namespace {

// These positions are the cases of the switch in Fill::decode. Reordering them without changing
// the switch would send one kind to another kind's decoder.
constexpr std::string_view fillNames[] = { "image", "linearGradient", "radialGradient", "solid" };
// The position is cast to ImageScaleBehavior, so this order follows the enum: "cover" is Cover and
// "fill" is Fill.
constexpr std::string_view scaleNames[] = { "cover", "fill" };

constexpr std::string_view colorFillKeys[] = { "enabled", "color" };
const json::RecordShape colorFillShape { "ColorFill", colorFillKeys };
constexpr std::string_view colorStopKeys[] = { "color", "position" };
const json::RecordShape colorStopShape { "ColorStop", colorStopKeys };
constexpr std::string_view linearKeys[] = { "enabled", "colorStops", "x1", "y1", "x2", "y2" };
const json::RecordShape linearShape { "LinearGradient", linearKeys };
constexpr std::string_view radialKeys[] = { "cx", "cy", "fx", "fy", "r" };
const json::RecordShape radialShape { "RadialGradient", radialKeys };
constexpr std::string_view imageKeys[]
    = { "enabled", "originalWidth", "originalHeight", "scaleBehavior" };
const json::RecordShape imageShape { "Image", imageKeys };

ColorFill decodeColorFill(json::Decoder& decoder)
{
    ColorFill fill; // missing keys keep their defaults: enabled, colour 0
    json::readRecord(decoder, colorFillShape, [&](std::size_t field) {
        if (field == 0)
            fill.enabled = decoder.readBoolean();
        else
            fill.color = decoder.readU32();
    });
    return fill;
}

LinearGradient decodeLinear(json::Decoder& decoder)
{
    LinearGradient gradient;
    // These pointers let fields 2 to 5 share one line. For example, field 4, "x2", writes
    // numbers[2], which is gradient.x2.
    double* numbers[] = { &gradient.x1, &gradient.y1, &gradient.x2, &gradient.y2 };
    const auto seen = json::readRecord(decoder, linearShape, [&](std::size_t field) {
        if (field == 0)
            gradient.enabled = decoder.readBoolean();
        else if (field == 1)
            gradient.colorStops = json::readList<ColorStop>(decoder, ColorStop::decode);
        else
            *numbers[field - 2] = decoder.readNumber();
    });
    json::requireFields(linearShape, seen, json::allFields(6));
    return gradient;
}

RadialGradient decodeRadial(json::Decoder& decoder)
{
    RadialGradient gradient;
    // Field indexes match radialKeys directly, so field 4, "r", writes gradient.r.
    double* numbers[] = { &gradient.cx, &gradient.cy, &gradient.fx, &gradient.fy, &gradient.r };
    const auto seen = json::readRecord(
        decoder, radialShape, [&](std::size_t field) { *numbers[field] = decoder.readNumber(); });
    json::requireFields(radialShape, seen, json::allFields(5));
    return gradient;
}

Image decodeImage(json::Decoder& decoder)
{
    Image image;
    const auto seen = json::readRecord(decoder, imageShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            image.enabled = decoder.readBoolean();
            break;
        case 1:
            image.originalWidth = decoder.readU32();
            break;
        case 2:
            image.originalHeight = decoder.readU32();
            break;
        case 3:
            image.scaleBehavior = readEnumOf<ImageScaleBehavior>(decoder, scaleNames);
            break;
        }
    });
    json::requireFields(imageShape, seen, json::allFields(4));
    return image;
}

} // namespace

ColorStop ColorStop::decode(json::Decoder& decoder)
{
    ColorStop stop;
    const auto seen = json::readRecord(decoder, colorStopShape, [&](std::size_t field) {
        if (field == 0)
            stop.color = decoder.readU32();
        else
            stop.position = decoder.readNumber();
    });
    json::requireFields(colorStopShape, seen, json::allFields(2));
    return stop;
}

Fill Fill::decode(json::Decoder& decoder)
{
    json::Tagged tagged = decoder.readTagged("type", fillNames);
    json::Decoder& rest = tagged.rest();
    switch (tagged.index) {
    case 0:
        return { decodeImage(rest) };
    case 1:
        return { decodeLinear(rest) };
    case 2:
        return { decodeRadial(rest) };
    default:
        // Index 3, "solid", lands in this default case.
        return { decodeColorFill(rest) };
    }
}

bool Fill::isEnabledImage() const
{
    // get_if returns null for the three non-image kinds, so they all answer false.
    const auto* image = std::get_if<Image>(&value);
    return image && image->enabled;
}

} // namespace Quillet::xd::models
