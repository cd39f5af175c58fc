#pragma once

#include <Quendle/Geometry.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>

namespace Quendle {

class Decoder;
class Destination;
class Encoder;

// A prototype hotspot on a snapshot and where clicking it leads.
class Link
{
public:
    Link() = default;
    Link(std::optional<Identifier> sourceIdentifier,
        std::optional<Identifier> layerSourceIdentifier, Rect frame,
        std::shared_ptr<Destination> destination);

    static std::shared_ptr<Link> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    // The design tool's identifier of the link itself (the Sketch adapter has none).
    std::optional<Identifier> sourceIdentifier;
    // The design tool's identifier of the layer carrying the hotspot.
    std::optional<Identifier> layerSourceIdentifier;
    Rect frame; // "rect"
    std::shared_ptr<Destination> destination;
};

} // namespace Quendle
