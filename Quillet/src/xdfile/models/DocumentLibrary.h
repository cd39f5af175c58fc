#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xdfile::models {

// The library's case transform (not the local API's enumeration of the same name).
enum class TextTransform { Uppercase, Lowercase, Titlecase, None };

TextTransform decodeTextTransform(json::Decoder& decoder);

struct ColorValue
{
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    static ColorValue decode(json::Decoder& decoder);
    friend bool operator==(const ColorValue&, const ColorValue&) = default;
};

struct ColorContent
{
    std::string mode = "RGB";
    ColorValue value;
    double alpha = 1.0;

    static ColorContent decode(json::Decoder& decoder);
    friend bool operator==(const ColorContent&, const ColorContent&) = default;
};

struct ColorRepresentation
{
    std::string id;
    ColorContent content;

    static ColorRepresentation decode(json::Decoder& decoder);
    friend bool operator==(const ColorRepresentation&, const ColorRepresentation&) = default;
};

struct Color
{
    std::string id;
    std::string name;
    std::vector<ColorRepresentation> representations;

    static Color decode(json::Decoder& decoder);
    friend bool operator==(const Color&, const Color&) = default;
};

struct CharacterStyleContent
{
    std::string fontFamily;
    std::string fontStyle;
    double fontSize = 0.0;
    ColorContent fontColor;
    double charSpacing = 0.0;
    double lineSpacing = 0.0;
    TextTransform textTransform = TextTransform::None;

    static CharacterStyleContent decode(json::Decoder& decoder);
    friend bool operator==(const CharacterStyleContent&, const CharacterStyleContent&) = default;
};

struct CharacterStyleRepresentation
{
    CharacterStyleContent content;

    static CharacterStyleRepresentation decode(json::Decoder& decoder);
    friend bool operator==(const CharacterStyleRepresentation&, const CharacterStyleRepresentation&)
        = default;
};

struct CharacterStyle
{
    std::string id;
    std::string name;
    std::vector<CharacterStyleRepresentation> representations;

    static CharacterStyle decode(json::Decoder& decoder);
    // Family and style of the first representation joined by "-", spaces removed.
    static std::string postscriptNameOf(const CharacterStyle& style);

    friend bool operator==(const CharacterStyle&, const CharacterStyle&) = default;
};

// An element of another kind than colour or character style; only its type is kept.
struct OtherElement
{
    std::string type;
    friend bool operator==(const OtherElement&, const OtherElement&) = default;
};

using LibraryElement = std::variant<Color, CharacterStyle, OtherElement>;

// Reads one library element: the item is read whole into a generic value and decoded by the kind
// its "type" names. An item without a textual "type" counts as an element of another kind.
LibraryElement decodeLibraryElement(json::Decoder& decoder);

// The document's colours and character styles. After decoding, "elements" holds only colours
// and character styles, each with at least one representation, in array order.
struct DocumentLibrary
{
    std::int32_t version = 0;
    std::vector<LibraryElement> elements;

    static DocumentLibrary decode(json::Decoder& decoder);
};

} // namespace Quillet::xdfile::models
