#pragma once

#include <Quendle/Geometry.h>
#include <Tarnwick/Color.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

struct ArchivedDictionary;

// The character and paragraph attributes of a piece of text: a shared text style's, a layer
// style's, or one run of a text layer (with its range, in UTF-16 code units).
struct TextStyle
{
    enum class Alignment {
        left = 0,
        right = 1,
        center = 2,
        justify = 3,
        natural = 4,
    };
    enum class VerticalAlignment {
        top = 0,
        center = 1,
        bottom = 2,
    };
    enum class Transform {
        uppercase = 1,
        lowercase = 2,
    };

    std::string fontName;
    double fontSize = 0;
    std::optional<Color> color;
    Alignment alignment = Alignment::left;
    std::optional<VerticalAlignment> verticalAlignment;
    std::optional<double> lineHeight;
    std::optional<std::string> hyperlink;
    std::optional<double> letterSpacing;
    std::optional<Quendle::Range> range;
    std::optional<std::map<std::uint32_t, double>> fontVariationSettings;
    std::optional<double> paragraphSpacing;
    std::optional<bool> strikethrough; // true or absent
    std::optional<bool> underline; // true or absent
    std::optional<Transform> transform;

    // A text-style object or a run object of an attributed string.
    static TextStyle decode(const Quendle::Decoder& decoder);
    // One run of an archived attributed string; raises DecodingError when it has no usable font.
    static TextStyle fromAttributes(
        const ArchivedDictionary& attributes, std::optional<Quendle::Range> range);

    // Every field but the range.
    bool operator==(const TextStyle& other) const;
    // The same, letter spacing left out too.
    bool isSameWithTextStyleIgnoringLetterSpacing(const TextStyle& other) const;
};

std::optional<TextStyle::Alignment> alignmentFromRawValue(std::int64_t rawValue);

} // namespace Tarnwick
