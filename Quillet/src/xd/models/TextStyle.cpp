/*
 * Decodes the character style record, in which every key is optional, and derives a PostScript
 * name. Each key is read through readOptional, so it may hold a value or be absent. The two enum
 * readers serve as the element decoders for align and textTransform, and their name tables follow
 * the enum order.
 */
#include "TextStyle.h"

#include "NodeDecoding.h"

#include <Quillet/src/json/Decoder.h>

#include <algorithm>

namespace Quillet::xd::models {

namespace {
// Position in each table gives the enumerator, so "center" is TextAlign::Center and "none" is
// TextTransform::None.
constexpr std::string_view alignNames[] = { "left", "right", "center" };
constexpr std::string_view transformNames[] = { "uppercase", "lowercase", "titlecase", "none" };
constexpr std::string_view keys[] = { "fontFamily", "fontStyle", "postscriptName", "fontSize",
    "align", "charSpacing", "lineSpacing", "textTransform" };
const json::RecordShape shape { "TextStyle", keys };
} // namespace

TextAlign decodeTextAlign(json::Decoder& decoder)
{
    return readEnumOf<TextAlign>(decoder, alignNames);
}

TextTransform decodeTextTransform(json::Decoder& decoder)
{
    return readEnumOf<TextTransform>(decoder, transformNames);
}

TextStyle TextStyle::decode(json::Decoder& decoder)
{
    TextStyle style;
    const auto text = [](json::Decoder& d) { return d.readString(); };
    const auto number = [](json::Decoder& d) { return d.readNumber(); };
    // No requireFields call follows, so keys missing from the record leave their members empty.
    json::readRecord(decoder, shape, [&](std::size_t field) {
        switch (field) {
        case 0:
            style.fontFamily = json::readOptional<std::string>(decoder, text);
            break;
        case 1:
            style.fontStyle = json::readOptional<std::string>(decoder, text);
            break;
        case 2:
            style.postscriptName = json::readOptional<std::string>(decoder, text);
            break;
        case 3:
            style.fontSize = json::readOptional<double>(decoder, number);
            break;
        case 4:
            // decodeTextAlign runs only when readOptional finds a value, and its result is wrapped
            // in the optional.
            style.align = json::readOptional<TextAlign>(decoder, decodeTextAlign);
            break;
        case 5:
            style.charSpacing = json::readOptional<double>(decoder, number);
            break;
        case 6:
            style.lineSpacing = json::readOptional<double>(decoder, number);
            break;
        case 7:
            style.textTransform = json::readOptional<TextTransform>(decoder, decodeTextTransform);
            break;
        }
    });
    return style;
}

std::optional<std::string> TextStyle::postscriptNameOf(const TextStyle& style)
{
    // A stored PostScript name is returned unchanged, even when family and style are also present.
    if (style.postscriptName)
        return style.postscriptName;
    if (!style.fontFamily || !style.fontStyle)
        return std::nullopt;
    // For example, family "My Font" and style "Bold Italic" give "My Font-Bold Italic", and
    // removing the spaces turns that into "MyFont-BoldItalic".
    std::string name = *style.fontFamily + "-" + *style.fontStyle;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

} // namespace Quillet::xd::models
