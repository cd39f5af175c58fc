/*
 * Decodes the document library from JSON through the json Decoder. Each record reads its keys by
 * their index in its shape's key list and then demands the fields it requires, except colour
 * content, which keeps defaults for whatever is absent. The library reads its element list item by
 * item and decodes each item by the kind its "type" string names. It keeps only colours and
 * character styles that have at least one representation.
 */
#include "DocumentLibrary.h"

#include <Quillet/src/json/BufferedDecoder.h>
#include <Quillet/src/json/Decoder.h>

#include <algorithm>

namespace Quillet::xdfile::models {

namespace {

// The order must match TextTransform, since the enum value is the index that readEnum returns.
constexpr std::string_view transformNames[] = { "uppercase", "lowercase", "titlecase", "none" };
constexpr std::string_view colorType = "application/vnd.adobe.element.color+dcx";
constexpr std::string_view characterStyleType = "application/vnd.adobe.element.characterstyle+dcx";

// Each shape pairs a record name with its keys; a key's index in these arrays is the field number
// that the readRecord callbacks switch on.
constexpr std::string_view valueKeys[] = { "r", "g", "b" };
const json::RecordShape valueShape { "ColorValue", valueKeys };
constexpr std::string_view contentKeys[] = { "mode", "value", "alpha" };
const json::RecordShape contentShape { "ColorContent", contentKeys };
constexpr std::string_view representationKeys[] = { "id", "content" };
const json::RecordShape representationShape { "ColorRepresentation", representationKeys };
constexpr std::string_view colorKeys[] = { "id", "name", "representations" };
const json::RecordShape colorShape { "Color", colorKeys };
constexpr std::string_view styleContentKeys[] = { "fontFamily", "fontStyle", "fontSize",
    "fontColor", "charSpacing", "lineSpacing", "textTransform" };
const json::RecordShape styleContentShape { "CharacterStyleContent", styleContentKeys };
constexpr std::string_view styleRepresentationKeys[] = { "content" };
const json::RecordShape styleRepresentationShape { "CharacterStyleRepresentation",
    styleRepresentationKeys };
constexpr std::string_view characterStyleKeys[] = { "id", "name", "representations" };
const json::RecordShape characterStyleShape { "CharacterStyle", characterStyleKeys };
constexpr std::string_view libraryKeys[] = { "version", "elements" };
const json::RecordShape libraryShape { "DocumentLibrary", libraryKeys };

bool hasRepresentations(const LibraryElement& element)
{
    // Colours and styles with at least one representation pass, and other kinds never do, so
    // DocumentLibrary::decode drops them.
    if (const auto* color = std::get_if<Color>(&element))
        return !color->representations.empty();
    if (const auto* style = std::get_if<CharacterStyle>(&element))
        return !style->representations.empty();
    return false;
}

} // namespace

TextTransform decodeTextTransform(json::Decoder& decoder)
{
    return static_cast<TextTransform>(decoder.readEnum(transformNames));
}

ColorValue ColorValue::decode(json::Decoder& decoder)
{
    ColorValue value;
    // Pointers are in valueKeys order, so field 0 writes r, field 1 writes g and field 2 writes b.
    std::uint8_t* channels[] = { &value.r, &value.g, &value.b };
    const auto seen = json::readRecord(
        decoder, valueShape, [&](std::size_t field) { *channels[field] = decoder.readU8(); });
    // All three channels are required, so a partial value is an error and does not fall back to
    // the white defaults.
    json::requireFields(valueShape, seen, json::allFields(3));
    return value;
}

ColorContent ColorContent::decode(json::Decoder& decoder)
{
    ColorContent content; // missing keys keep the defaults: RGB, white, opaque
    // Nothing is required afterwards, so an empty object decodes as opaque white RGB.
    json::readRecord(decoder, contentShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            content.mode = decoder.readString();
            break;
        case 1:
            content.value = ColorValue::decode(decoder);
            break;
        case 2:
            content.alpha = decoder.readNumber();
            break;
        }
    });
    return content;
}

ColorRepresentation ColorRepresentation::decode(json::Decoder& decoder)
{
    ColorRepresentation representation;
    // Field 1 is the only other key, so the else branch reads content.
    const auto seen = json::readRecord(decoder, representationShape, [&](std::size_t field) {
        if (field == 0)
            representation.id = decoder.readString();
        else
            representation.content = ColorContent::decode(decoder);
    });
    json::requireFields(representationShape, seen, json::allFields(2));
    return representation;
}

Color Color::decode(json::Decoder& decoder)
{
    Color color;
    const auto seen = json::readRecord(decoder, colorShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            color.id = decoder.readString();
            break;
        case 1:
            color.name = decoder.readString();
            break;
        case 2:
            color.representations
                = json::readList<ColorRepresentation>(decoder, ColorRepresentation::decode);
            break;
        }
    });
    // id, name and representations must all be present, though representations may be an empty
    // list at this stage.
    json::requireFields(colorShape, seen, json::allFields(3));
    return color;
}

CharacterStyleContent CharacterStyleContent::decode(json::Decoder& decoder)
{
    CharacterStyleContent content;
    const auto seen = json::readRecord(
        decoder, styleContentShape,
        [&](std::size_t field) {
            switch (field) {
            case 0:
                content.fontFamily = decoder.readString();
                break;
            case 1:
                content.fontStyle = decoder.readString();
                break;
            case 2:
                content.fontSize = decoder.readNumber();
                break;
            case 3:
                content.fontColor = ColorContent::decode(decoder);
                break;
            case 4:
                content.charSpacing = decoder.readNumber();
                break;
            case 5:
                content.lineSpacing = decoder.readNumber();
                break;
            case 6:
                content.textTransform = decodeTextTransform(decoder);
                break;
            }
        },
        6); // "textTransform" keeps its default in the array form too
    // Six rather than seven, matching the key left optional above.
    json::requireFields(styleContentShape, seen, json::allFields(6));
    return content;
}

CharacterStyleRepresentation CharacterStyleRepresentation::decode(json::Decoder& decoder)
{
    CharacterStyleRepresentation representation;
    const auto seen = json::readRecord(decoder, styleRepresentationShape,
        [&](std::size_t) { representation.content = CharacterStyleContent::decode(decoder); });
    json::requireFields(styleRepresentationShape, seen, json::allFields(1));
    return representation;
}

CharacterStyle CharacterStyle::decode(json::Decoder& decoder)
{
    CharacterStyle style;
    const auto seen = json::readRecord(decoder, characterStyleShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            style.id = decoder.readString();
            break;
        case 1:
            style.name = decoder.readString();
            break;
        case 2:
            style.representations = json::readList<CharacterStyleRepresentation>(
                decoder, CharacterStyleRepresentation::decode);
            break;
        }
    });
    json::requireFields(characterStyleShape, seen, json::allFields(3));
    return style;
}

std::string CharacterStyle::postscriptNameOf(const CharacterStyle& style)
{
    // Expects at least one representation, which DocumentLibrary::decode guarantees for the
    // elements it keeps. Example: family "My Font" and style "Bold Italic" give
    // "MyFont-BoldItalic".
    const CharacterStyleContent& content = style.representations.front().content;
    std::string name = content.fontFamily + "-" + content.fontStyle;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

LibraryElement decodeLibraryElement(json::Decoder& decoder)
{
    // The item is read whole first because its "type" key may come after the fields whose decoding
    // depends on it.
    json::BufferedValue value = decoder.readValue().toGeneric();
    std::string type;
    if (value.kind() == json::BufferedValue::Kind::Object) {
        // If "type" appears more than once, the last string value wins.
        for (const auto& entry : value.asObject()) {
            if (entry.key == "type" && entry.value.kind() == json::BufferedValue::Kind::String)
                type = entry.value.asString();
        }
    }
    if (type == colorType) {
        // The buffered value is replayed through a decoder, so the same record decoders serve both
        // this path and a direct read.
        json::BufferedDecoder generic(std::move(value), json::BufferedDecoder::Flavour::Generic);
        return Color::decode(generic);
    }
    if (type == characterStyleType) {
        json::BufferedDecoder generic(std::move(value), json::BufferedDecoder::Flavour::Generic);
        return CharacterStyle::decode(generic);
    }
    return OtherElement { std::move(type) };
}

DocumentLibrary DocumentLibrary::decode(json::Decoder& decoder)
{
    DocumentLibrary library;
    const auto seen = json::readRecord(decoder, libraryShape, [&](std::size_t field) {
        if (field == 0) {
            library.version = decoder.readI32();
            return;
        }
        // Cleared so that a repeated "elements" key keeps only the last array.
        library.elements.clear();
        decoder.beginList("an element with a non-empty representations array");
        while (decoder.nextElement()) {
            // Null items are skipped before decoding and never become elements.
            if (decoder.readNull())
                continue;
            LibraryElement element = decodeLibraryElement(decoder);
            // Elements without representations, and every OtherElement, are dropped here.
            if (hasRepresentations(element))
                library.elements.push_back(std::move(element));
        }
    });
    json::requireFields(libraryShape, seen, json::allFields(2));
    return library;
}

} // namespace Quillet::xdfile::models
