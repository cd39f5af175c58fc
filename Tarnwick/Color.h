#pragma once

#include <optional>
#include <string>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

// A colour as a Sketch document stores it: components kept exactly as read (not clamped), and the
// swatch it was taken from, if any.
struct Color
{
    std::optional<std::string> sourceIdentifier; // "swatchID"
    std::optional<std::string> name; // never read from a document
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static Color decode(const Quendle::Decoder& decoder);

    // Two colours that both name a swatch are equal when the swatches are; otherwise the four
    // components decide. The name never takes part.
    bool operator==(const Color& other) const;
};

} // namespace Tarnwick
