/*
 * Reads and writes a gradient and its colour stops under the same key names in both directions.
 * Decoding reads "type" leniently, requires "from", "to" and "colorStops", and takes the other
 * numbers only if present. Encoding writes every field in turn, with stops written through
 * Stop::encode in their stored order.
 */
#include "Gradient.h"

#include "Decoder.h"
#include "Encoder.h"

#include <Quendle/Color.h>

namespace Quendle {

Gradient::Stop::Stop(double position, std::shared_ptr<Color> color)
    : position(position)
    , color(std::move(color))
{ }

std::shared_ptr<Gradient::Stop> Gradient::Stop::decode(const Decoder& decoder)
{
    // Reading the position in its own statement fixes that it is read before the colour; if both
    // reads were arguments to one call, their order would be unspecified.
    const double position = decoder.decode<double>("position");
    return std::make_shared<Stop>(position, decoder.decode<std::shared_ptr<Color>>("color"));
}

void Gradient::Stop::encode(Encoder& encoder) const
{
    encoder.encode("position", position);
    encoder.encode("color", color);
}

Gradient::Gradient(std::optional<Kind> kind, Point from, Point to, std::optional<double> angle,
    std::optional<double> scale, std::vector<std::shared_ptr<Stop>> stops,
    std::optional<double> aspectRatio)
    : kind(kind)
    , from(from)
    , to(to)
    , angle(angle)
    , scale(scale)
    , stops(std::move(stops))
    , aspectRatio(aspectRatio)
{ }

std::shared_ptr<Gradient> Gradient::decode(const Decoder& decoder)
{
    // Because this read is lenient, an unrecognised type does not stop the rest of the gradient
    // from decoding.
    auto kind = decoder.decodeLenient<Kind>("type");
    const auto from = decoder.decode<Point>("from");
    const auto to = decoder.decode<Point>("to");
    const auto angle = decoder.decodeIfPresent<double>("angle");
    const auto scale = decoder.decodeIfPresent<double>("scale");
    // Each element is read through Stop::decode, and the order given in the input is kept.
    auto stops = decoder.decode<std::vector<std::shared_ptr<Stop>>>("colorStops");
    const auto aspectRatio = decoder.decodeIfPresent<double>("aspectRatio");
    return std::make_shared<Gradient>(kind, from, to, angle, scale, std::move(stops), aspectRatio);
}

void Gradient::encode(Encoder& encoder) const
{
    // A type read as no kind has lost its original text, so it cannot be written back as it
    // arrived.
    encoder.encode("type", kind);
    encoder.encode("from", from);
    encoder.encode("to", to);
    encoder.encode("angle", angle);
    encoder.encode("scale", scale);
    encoder.encode("colorStops", stops);
    encoder.encode("aspectRatio", aspectRatio);
}

} // namespace Quendle
