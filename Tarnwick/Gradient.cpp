/*
 * Decodes a gradient: its kind from "gradientType", its stops, both end points, and the aspect
 * ratio.
 */
#include "Gradient.h"

#include "DecodingSupport.h"

namespace Tarnwick {

Gradient::Stop Gradient::Stop::decode(const Quendle::Decoder& decoder)
{
    Stop stop;
    // Out-of-range positions are pinned rather than rejected, so 1.2 becomes 1 and -0.5 becomes 0.
    stop.position = clampUnit(decoder.decode<double>("position"));
    stop.color = decoder.decode<Color>("color");
    return stop;
}

namespace {

// Sketch writes end points as "{x, y}" text; some writers use an object instead.
Point decodeEndPoint(const Quendle::Decoder& gradient, std::string_view key)
{
    Quendle::Decoder value = gradient.nested(key);
    if (value.type() == Quendle::JsonType::string)
        return Point::fromString(value.decodeStringView());
    return value.decode<Point>();
}

} // namespace

Gradient Gradient::decode(const Quendle::Decoder& decoder)
{
    Gradient gradient;
    // The outer optional is empty when reading failed, and the inner one is empty when the key is
    // absent. Either case, or a value outside 0 to 2 such as 3, leaves kind empty.
    if (auto rawKind
        = attempt([&] { return decoder.decodeIfPresent<std::int64_t>("gradientType"); });
        rawKind && *rawKind && **rawKind >= 0 && **rawKind <= 2)
        gradient.kind = static_cast<Kind>(**rawKind);
    Quendle::UnkeyedDecoder stops = decoder.nestedUnkeyed("stops");
    gradient.stops = children<Stop>(stops);
    gradient.from = decodeEndPoint(decoder, "from");
    gradient.to = decodeEndPoint(decoder, "to");
    gradient.aspectRatio = decoder.decode<double>("elipseLength");
    return gradient;
}

} // namespace Tarnwick
