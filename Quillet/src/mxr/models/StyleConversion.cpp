/*
 * Turns XD style records and document-library styles into the output model's fills, borders,
 * shadows, blurs, colours and text styles. Text runs are filtered by scanning the node's UTF-8
 * text in UTF-16 offsets, because runs are measured that way. A run's style is resolved member by
 * member against the node's own style. Library colours and character styles are read from their
 * first representation.
 */
#include "StyleConversion.h"

#include <charconv>
#include <cmath>

namespace Quillet::mxr::models {

namespace {

// Left, and any value not named here, become Left.
TextAlign convert(xd::models::TextAlign align)
{
    switch (align) {
    case xd::models::TextAlign::Right:
        return TextAlign::Right;
    case xd::models::TextAlign::Center:
        return TextAlign::Center;
    default:
        return TextAlign::Left;
    }
}

// A template, so one mapping serves both the XD text-transform enum and the library's. Anything
// other than Uppercase, Lowercase and Titlecase becomes None.
template <class Transform> TextTransform convertTransform(Transform transform)
{
    switch (transform) {
    case Transform::Uppercase:
        return TextTransform::Uppercase;
    case Transform::Lowercase:
        return TextTransform::Lowercase;
    case Transform::Titlecase:
        return TextTransform::Titlecase;
    default:
        return TextTransform::None;
    }
}

// The code points with the Unicode White_Space property, from tab and line breaks up to the
// ideographic space.
bool isWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F
        || c == 0x3000;
}

// Decodes the UTF-8 character at text[pos] and advances pos; the text was validated when read.
char32_t nextCodePoint(const std::string& text, std::size_t& pos)
{
    const auto byte = static_cast<unsigned char>(text[pos]);
    std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    // Clamped so that a sequence cut short at the end of the text reads only the bytes that are
    // there.
    length = std::min(length, text.size() - pos);
    // The lead byte keeps 7, 5, 4 or 3 payload bits. For C3 A9: 0xC3 & 0x1F = 3, then (3 << 6) |
    // 0x29 = 0xE9.
    char32_t c = length == 1 ? byte : byte & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i)
        c = (c << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    pos += length;
    return c;
}

// Whether the characters between the UTF-16 offsets start and end (end excluded) hold anything
// other than white space. A character counts only when it lies wholly inside.
bool coversVisibleText(const std::string& text, std::uint64_t start, std::uint64_t end)
{
    std::uint64_t offset = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = nextCodePoint(text, pos);
        const std::uint64_t begin = offset;
        // Characters above U+FFFF take a surrogate pair, which is two UTF-16 units.
        offset += c > 0xFFFF ? 2 : 1;
        // A character that starts before start is passed over, even when it reaches into the
        // range.
        if (begin < start)
            continue;
        // Each later character ends further out, so the first one past end settles the answer. For
        // text "a b" and range [1, 2), the space is white space and "b" ends at 3, so the result
        // is false.
        if (offset > end)
            return false;
        if (!isWhiteSpace(c))
            return true;
    }
    return false;
}

std::string plainNumber(double value)
{
    char buffer[512];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // Fixed notation with the fewest digits that read back to the same value, so 16.0 gives "16"
    // and 12.5 gives "12.5". An error gives an empty string.
    return std::string(buffer, result.ec == std::errc {} ? result.ptr : buffer);
}

Color libraryColor(const xdfile::models::ColorContent& content)
{
    Color color;
    color.r = content.value.r;
    color.g = content.value.g;
    color.b = content.value.b;
    color.a = content.alpha;
    return color;
}

} // namespace

std::vector<Fill> fillsFromXd(const std::optional<xd::models::Fill>& fill)
{
    if (!fill)
        return {};
    if (const auto* solid = std::get_if<xd::models::ColorFill>(&fill->value)) {
        // A disabled fill falls through to the empty result, as an image or radial gradient does.
        if (solid->enabled)
            return { ColorFill { Color::fromPacked(solid->color), 1.0 } };
    } else if (const auto* linear = std::get_if<xd::models::LinearGradient>(&fill->value)) {
        if (linear->enabled) {
            LinearGradient gradient;
            gradient.from = { linear->x1, linear->y1 };
            gradient.to = { linear->x2, linear->y2 };
            for (const auto& stop : linear->colorStops)
                gradient.colorStops.push_back({ Color::fromPacked(stop.color), stop.position });
            return { GradientFill { gradient } };
        }
    }
    return {};
}

std::optional<Border> borderFromXd(const std::optional<xd::models::Stroke>& stroke)
{
    if (!stroke || !stroke->enabled)
        return std::nullopt;
    Border border;
    border.thickness = stroke->weight;
    // There is no default case, so a position outside these three keeps the Border's default
    // position.
    switch (stroke->position) {
    case xd::models::StrokePosition::Inside:
        border.position = BorderPosition::Inside;
        break;
    case xd::models::StrokePosition::Outside:
        border.position = BorderPosition::Outside;
        break;
    case xd::models::StrokePosition::Center:
        border.position = BorderPosition::Center;
        break;
    }
    border.color = Color::fromPacked(stroke->color);
    border.opacity = 1.0;
    return border;
}

std::optional<Shadow> shadowFromXd(const std::optional<xd::models::Shadow>& shadow)
{
    if (!shadow || !shadow->enabled)
        return std::nullopt;
    Shadow result;
    result.offsetX = shadow->offset.first;
    result.offsetY = shadow->offset.second;
    result.blurRadius = shadow->blur;
    // Spread is always 0 and opacity always 1, whatever the source holds.
    result.spread = 0.0;
    result.color = Color::fromPacked(shadow->color);
    result.opacity = 1.0;
    return result;
}

std::optional<Blur> blurFromXd(const std::optional<xd::models::ObjectBlur>& objectBlur,
    const std::optional<xd::models::BackgroundBlur>& backgroundBlur)
{
    if (objectBlur)
        return Blur { BlurType::Gaussian, objectBlur->amount };
    if (backgroundBlur)
        return Blur { BlurType::Background, backgroundBlur->amount };
    return std::nullopt;
}

std::vector<StyleRange> styleRangesFromXd(const xd::models::Text& text)
{
    std::vector<StyleRange> ranges;
    for (const auto& run : text.styleRanges) {
        const auto [start, end] = run.range;
        if (!coversVisibleText(text.text, start, end))
            continue;
        StyleRange range;
        // Converts an end-exclusive pair to location and length, so [3, 8) becomes {3, 5}. A run
        // whose end is at or before its start was already dropped above, since every character
        // from start on ends past end, so this subtraction never wraps.
        range.range = { start, end - start };
        range.style = textStyleFromXd(run, text.styles.fill, text.styles.textStyles());
        ranges.push_back(std::move(range));
    }
    return ranges;
}

TextStyle textStyleFromXd(const xd::models::StyleRange& range,
    const std::optional<xd::models::Fill>& nodeFill,
    const std::optional<xd::models::TextStyle>& nodeStyle)
{
    // A text without a style of its own reads as a style with every member absent.
    const xd::models::TextStyle node = nodeStyle.value_or(xd::models::TextStyle {});
    // When the run has no style of its own it reads the node's, and pick then gives the node's
    // value.
    const xd::models::TextStyle& style = range.textStyles ? *range.textStyles : node;
    const auto pick
        = [&](auto member) { return (style.*member) ? (style.*member) : (node.*member); };

    TextStyle result;
    result.fontSize = pick(&xd::models::TextStyle::fontSize).value_or(0.0);
    const double charSpacing = pick(&xd::models::TextStyle::charSpacing).value_or(0.0);
    // Spacing is in thousandths of the font size: 50 at size 20 gives 1.0.
    result.letterSpacing = charSpacing * result.fontSize / 1000.0;
    result.lineHeight = pick(&xd::models::TextStyle::lineSpacing).value_or(0.0);
    result.textAlign
        = convert(pick(&xd::models::TextStyle::align).value_or(xd::models::TextAlign::Left));
    result.textTransform = convertTransform(
        pick(&xd::models::TextStyle::textTransform).value_or(xd::models::TextTransform::None));
    // The face is taken whole from the run's style, or else from the node's, not member by member.
    auto fontFace = xd::models::TextStyle::postscriptNameOf(style);
    if (!fontFace)
        fontFace = xd::models::TextStyle::postscriptNameOf(node);
    result.fontFace = fontFace.value_or(std::string());

    // Only a solid fill has a colour that a text style can hold; any other leaves it absent.
    const std::optional<xd::models::Fill>& fill = range.fill ? range.fill : nodeFill;
    if (fill) {
        if (const auto* solid = std::get_if<xd::models::ColorFill>(&fill->value))
            result.color = Color::fromPacked(solid->color);
    }
    return result;
}

Color colorFromLibrary(const xdfile::models::Color& color)
{
    Color result = libraryColor(color.representations.front().content);
    if (!color.name.empty())
        result.name = color.name;
    return result;
}

TextStyle textStyleFromLibrary(const xdfile::models::CharacterStyle& style)
{
    const auto& content = style.representations.front().content;
    TextStyle result;
    result.sourceId = style.id;
    // An unnamed style is named from its family, the separator, and its size through plainNumber
    // followed by "pt"; a size of 12.5 gives a name ending in " 12.5pt".
    result.name = style.name.empty()
        ? content.fontFamily + " \xE2\x80\x94 " + plainNumber(content.fontSize) + "pt"
        : style.name;
    result.fontSize = content.fontSize;
    result.fontFace = xdfile::models::CharacterStyle::postscriptNameOf(style);
    result.letterSpacing = content.charSpacing * content.fontSize / 1000.0;
    result.lineHeight = content.lineSpacing;
    // Alignment is not read here, so textAlign stays absent.
    result.textTransform = convertTransform(content.textTransform);
    result.color = libraryColor(content.fontColor);
    return result;
}

} // namespace Quillet::mxr::models
