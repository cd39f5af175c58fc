#pragma once

#include <optional>
#include <string>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

enum class TextAlign { Left, Right, Center };

// The local API's case transform; "none" is a value of its own, unlike an absent transform.
enum class TextTransform { Uppercase, Lowercase, Titlecase, None };

TextAlign decodeTextAlign(json::Decoder& decoder);
TextTransform decodeTextTransform(json::Decoder& decoder);

// The character style of a node or of one run of a text; the local API sends only what it knows.
struct TextStyle
{
    std::optional<std::string> fontFamily;
    std::optional<std::string> fontStyle;
    std::optional<std::string> postscriptName;
    std::optional<double> fontSize;
    std::optional<TextAlign> align;
    std::optional<double> charSpacing;
    std::optional<double> lineSpacing;
    std::optional<TextTransform> textTransform;

    static TextStyle decode(json::Decoder& decoder);

    // The given PostScript name, else family and style joined by "-" without spaces.
    static std::optional<std::string> postscriptNameOf(const TextStyle& style);

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

} // namespace Quillet::xd::models
