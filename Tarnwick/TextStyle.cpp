/*
 * Decodes Sketch text styles from two shapes: JSON style objects through TextStyle::decode, and
 * archived attribute dictionaries through fromAttributes. Each attribute may be a JSON record or
 * an archived platform object, held as a variant. Both paths fill an Arguments bundle and pass it
 * to the internal makeTextStyle, which resolves each variant into TextStyle fields and raises when
 * no font is found. Plain-data archived dictionaries are written back out as JSON so that the same
 * record decoders read them. Equality compares every field but the range, with one form that also
 * ignores letter spacing.
 */
#include "TextStyle.h"

#include "ArchivedValue.h"
#include "DecodingSupport.h"
#include "KeyedArchive.h"

#include <Quendle/JsonDocument.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <variant>

namespace Tarnwick {

namespace {

// The JSON shapes of the font and paragraph-style attributes; archived platform objects are the
// other shape each attribute may take.
struct FontRecord
{
    std::string name;
    double size = 0;
    // Keyed by the numeric axis tag parsed from each JSON key; keys that do not parse are dropped.
    std::optional<std::map<std::uint32_t, double>> variationSettings;

    static FontRecord decode(const Quendle::Decoder& decoder);
};

struct ParagraphRecord
{
    // Nullopt when absent or when the raw value falls outside 0 to 4.
    std::optional<TextStyle::Alignment> alignment;
    std::optional<double> lineHeight;
    std::optional<double> paragraphSpacing;

    static ParagraphRecord decode(const Quendle::Decoder& decoder);
};

using FontAttribute = std::variant<FontRecord, ArchivedFontDescriptor>;
using ColorAttribute = std::variant<Color, ArchivedColor>;
using ParagraphAttribute = std::variant<ParagraphRecord, ArchivedParagraphStyle>;

// "+7", "0007", "-0" parse; "-1", "abc", "" and values beyond 32 bits do not.
std::optional<std::uint32_t> parseAxisKey(std::string_view text)
{
    // A single leading sign is stripped first; only "-" with a nonzero value is refused
    // afterwards.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char character : text) {
        if (character < '0' || character > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(character - '0');
        // Checking after every digit keeps the 64-bit accumulator below 4294967295 * 10 + 9, so it
        // can never overflow.
        if (value > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

FontRecord FontRecord::decode(const Quendle::Decoder& decoder)
{
    // The name falls back from "name" to "NSFontNameAttribute" and then to the outer "family",
    // which must be present. The size falls back to "NSFontSizeAttribute", which must be present.
    Quendle::Decoder attributes = decoder.nested("attributes");
    FontRecord font;
    if (auto name = attributes.decodeIfPresent<std::string>("name"))
        font.name = std::move(*name);
    else if (auto systemName = attributes.decodeIfPresent<std::string>("NSFontNameAttribute"))
        font.name = std::move(*systemName);
    else
        font.name = decoder.decode<std::string>("family");
    if (auto size = attributes.decodeIfPresent<double>("size"))
        font.size = *size;
    else
        font.size = attributes.decode<double>("NSFontSizeAttribute");
    // Settings are set only when "variation" yields a map. An empty map, or one whose keys all
    // fail to parse, still gives an engaged, empty settings map.
    if (auto variation = attempt(
            [&] { return attributes.decodeIfPresent<std::map<std::string, double>>("variation"); });
        variation && *variation) {
        std::map<std::uint32_t, double> settings;
        for (const auto& [key, value] : **variation) {
            // Keys that parse to the same axis overwrite each other in string order. With "+7" and
            // "7", the value of "7" wins because '+' sorts first.
            if (auto axis = parseAxisKey(key))
                settings[*axis] = value;
        }
        font.variationSettings = std::move(settings);
    }
    return font;
}

ParagraphRecord ParagraphRecord::decode(const Quendle::Decoder& decoder)
{
    // contains is called only so that a non-object raises its type-mismatch error here.
    if (decoder.type() != Quendle::JsonType::object)
        (void)decoder.contains("style"); // raises the type mismatch
    // Fields are read from a nested "style" object when there is one, else from the object itself.
    const Quendle::Decoder style = objectIfPresent(decoder, "style").value_or(decoder);
    ParagraphRecord paragraph;
    if (auto alignment = style.decodeIfPresent<std::int64_t>("alignment"))
        paragraph.alignment = alignmentFromRawValue(*alignment);
    paragraph.lineHeight = style.decodeIfPresent<double>("minimumLineHeight");
    paragraph.paragraphSpacing = style.decodeIfPresent<double>("paragraphSpacing");
    return paragraph;
}

// An attribute stored as an archived platform object ({"_archive": Base64}); nullopt when the
// key holds no such object. An archive that does not yield an object of the expected kind fails.
template <class System>
std::optional<System> decodeArchivedAttribute(
    const Quendle::Decoder& attributes, std::string_view key)
{
    // Returns nullopt when the key holds no object or the object has no "_archive". It raises when
    // the Base64 or the unarchiving fails, or when the result is not a `System`.
    std::optional<Quendle::Decoder> object = objectIfPresent(attributes, key);
    if (!object)
        return std::nullopt;
    std::optional<std::string_view> archive = object->decodeIfPresent<std::string_view>("_archive");
    if (!archive)
        return std::nullopt;
    if (auto bytes = decodeBase64(*archive)) {
        if (auto value = unarchive(*bytes)) {
            if (const System* system = value->get<System>())
                return *system;
        }
    }
    throw object->dataCorruptedError("_archive",
        "Unarchiving system object attribute for key \u201C" + std::string(key) + "\u201D failed");
}

// The first of `keys` that holds the attribute, as an archived object or as a JSON record.
template <class Model, class System>
std::optional<std::variant<Model, System>> decodeTextStyleAttribute(
    const Quendle::Decoder& attributes, std::initializer_list<std::string_view> keys)
{
    // Keys are tried in order, and for each key the archived form comes before the JSON record.
    // The first key holding either one wins. An "_archive" that fails raises instead of falling
    // through to the next key.
    for (const std::string_view key : keys) {
        if (auto system = decodeArchivedAttribute<System>(attributes, key))
            return std::variant<Model, System>(std::move(*system));
        if (auto model = attributes.decodeIfPresent<Model>(key))
            return std::variant<Model, System>(std::move(*model));
    }
    return std::nullopt;
}

// --- Attribute dictionaries of archived attributed strings ---

bool appendJson(const ArchivedValue& value, std::string& out);

void appendJsonString(std::string_view text, std::string& out)
{
    out += '"';
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\') {
            out += '\\';
            out += character;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += character;
        }
    }
    out += '"';
}

// Plain data only: a dictionary holding a platform object or a non-finite number has no JSON form.
bool appendJson(const ArchivedValue& value, std::string& out)
{
    // When this returns false, `out` may already hold part of the text, so the caller must discard
    // it.
    if (std::holds_alternative<std::monostate>(value.value)) {
        out += "null";
    } else if (const bool* flag = value.get<bool>()) {
        out += *flag ? "true" : "false";
    } else if (const std::int64_t* integer = value.get<std::int64_t>()) {
        out += std::to_string(*integer);
    } else if (const double* number = value.get<double>()) {
        if (!std::isfinite(*number))
            return false;
        char text[32];
        // Seventeen significant digits are enough to read back the same double.
        std::snprintf(text, sizeof text, "%.17g", *number);
        out += text;
    } else if (const std::string* string = value.get<std::string>()) {
        appendJsonString(*string, out);
    } else if (const auto* array = value.get<std::vector<ArchivedValue>>()) {
        out += '[';
        for (std::size_t index = 0; index < array->size(); ++index) {
            if (index)
                out += ',';
            if (!appendJson((*array)[index], out))
                return false;
        }
        out += ']';
    } else if (const auto* dictionary = value.get<ArchivedDictionary>()) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : dictionary->entries) {
            if (!first)
                out += ',';
            first = false;
            appendJsonString(key, out);
            out += ':';
            if (!appendJson(member, out))
                return false;
        }
        out += '}';
    } else {
        return false;
    }
    return true;
}

template <class Model, class System>
std::optional<std::variant<Model, System>> textStyleAttribute(
    const ArchivedDictionary& attributes, std::string_view key)
{
    // A `System` object is returned as it is. Otherwise only a dictionary is tried: it is written
    // out as JSON and decoded as `Model`.
    const ArchivedValue* value = attributes.find(key);
    if (!value)
        return std::nullopt;
    if (const System* system = value->get<System>())
        return std::variant<Model, System>(*system);
    // Strings, numbers and arrays at the key give nullopt.
    if (!value->get<ArchivedDictionary>())
        return std::nullopt;
    std::string json;
    if (!appendJson(*value, json))
        return std::nullopt;
    try {
        Quendle::JsonDocument document(json);
        // A decoding failure gives nullopt instead of raising, unlike the JSON path of
        // TextStyle::decode.
        return std::variant<Model, System>(document.root().decode<Model>());
    } catch (const Quendle::DecodingError&) {
        return std::nullopt;
    }
}

// Integers are widened to double; booleans and every other kind give nullopt.
std::optional<double> numberAt(const ArchivedDictionary& attributes, std::string_view key)
{
    const ArchivedValue* value = attributes.find(key);
    if (!value)
        return std::nullopt;
    if (const std::int64_t* integer = value->get<std::int64_t>())
        return static_cast<double>(*integer);
    if (const double* number = value->get<double>())
        return *number;
    return std::nullopt;
}

// Doubles are not accepted, so a kerning-like 1.0 stored as a double gives nullopt here.
std::optional<std::int64_t> integerAt(const ArchivedDictionary& attributes, std::string_view key)
{
    const ArchivedValue* value = attributes.find(key);
    if (!value)
        return std::nullopt;
    if (const std::int64_t* integer = value->get<std::int64_t>())
        return *integer;
    return std::nullopt;
}

// Unlike decodeTextStyleAttribute, a key whose value cannot be used falls through to the next key.
template <class Model, class System>
std::optional<std::variant<Model, System>> firstAttribute(
    const ArchivedDictionary& attributes, std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys) {
        if (auto attribute = textStyleAttribute<Model, System>(attributes, key))
            return attribute;
    }
    return std::nullopt;
}

// --- The common constructor ---

struct Arguments
{
    std::optional<FontAttribute> font;
    std::optional<ColorAttribute> color;
    std::optional<ParagraphAttribute> paragraph;
    std::optional<TextStyle::VerticalAlignment> verticalAlignment;
    std::optional<std::string> hyperlink;
    std::optional<double> kern;
    std::optional<Quendle::Range> range;
    std::optional<bool> strikethrough;
    std::optional<bool> underline;
    // Raw transform: 1 gives uppercase, 2 gives lowercase, and any other value gives none.
    std::optional<std::int64_t> transformValue;
};

[[noreturn]] void failFont(const char* description)
{
    // The error carries an empty coding path.
    throw Quendle::DecodingError(Quendle::DecodingError::Kind::dataCorrupted, {}, description);
}

TextStyle makeTextStyle(Arguments arguments)
{
    TextStyle style;
    // A font is the one attribute every text style must have.
    if (!arguments.font)
        failFont("Reading text style font attribute failed");
    // Only the JSON record carries variation settings; a style built from an archived descriptor
    // keeps the TextStyle default.
    if (auto* record = std::get_if<FontRecord>(&*arguments.font)) {
        style.fontName = std::move(record->name);
        style.fontSize = record->size;
        style.fontVariationSettings = std::move(record->variationSettings);
    } else {
        auto& descriptor = std::get<ArchivedFontDescriptor>(*arguments.font);
        // An archived descriptor without a PostScript name cannot give a font name, so decoding
        // fails.
        if (!descriptor.postscriptName)
            failFont("Reading text style font attribute font descriptor PostScript name failed");
        style.fontName = std::move(*descriptor.postscriptName);
        style.fontSize = descriptor.pointSize;
    }

    if (arguments.color) {
        if (auto* record = std::get_if<Color>(&*arguments.color)) {
            style.color = std::move(*record);
        } else {
            const auto& archived = std::get<ArchivedColor>(*arguments.color);
            Color color;
            // Gray copies its white value into red, green and blue. Colour models other than gray
            // and rgb leave the style without a colour.
            if (archived.model == ArchivedColor::Model::gray) {
                color.red = color.green = color.blue = clampUnit(archived.white);
                color.alpha = clampUnit(archived.alpha);
                style.color = color;
            } else if (archived.model == ArchivedColor::Model::rgb) {
                color.red = clampUnit(archived.red);
                color.green = clampUnit(archived.green);
                color.blue = clampUnit(archived.blue);
                color.alpha = clampUnit(archived.alpha);
                style.color = color;
            }
        }
    }

    if (arguments.paragraph) {
        // The record defaults to left alignment and a paragraph spacing of 0. The archived path
        // below defaults to natural and leaves the spacing untouched.
        if (const auto* record = std::get_if<ParagraphRecord>(&*arguments.paragraph)) {
            style.alignment = record->alignment.value_or(TextStyle::Alignment::left);
            style.lineHeight = record->lineHeight;
            style.paragraphSpacing = record->paragraphSpacing.value_or(0);
        } else {
            const auto& archived = std::get<ArchivedParagraphStyle>(*arguments.paragraph);
            style.alignment
                = alignmentFromRawValue(archived.alignment).value_or(TextStyle::Alignment::natural);
            // A line height of zero, a negative one or a non-finite one stays unset.
            if (archived.minimumLineHeight > 0 && std::isfinite(archived.minimumLineHeight))
                style.lineHeight = archived.minimumLineHeight;
        }
    }

    // These fields are copied as given, with none of them required.
    style.verticalAlignment = arguments.verticalAlignment;
    style.hyperlink = std::move(arguments.hyperlink);
    style.range = arguments.range;
    style.strikethrough = arguments.strikethrough;
    style.underline = arguments.underline;
    style.letterSpacing = arguments.kern;
    if (arguments.transformValue == 1)
        style.transform = TextStyle::Transform::uppercase;
    else if (arguments.transformValue == 2)
        style.transform = TextStyle::Transform::lowercase;
    return style;
}

// Only 1 gives true. A value of 0 or 2, or no value, gives nullopt, never false.
std::optional<bool> trueWhenOne(std::optional<std::int64_t> value)
{
    return value == 1 ? std::optional<bool>(true) : std::nullopt;
}

} // namespace

// The static_cast relies on the Alignment enum having members for the raw values 0 to 4, so 5
// gives nullopt.
std::optional<TextStyle::Alignment> alignmentFromRawValue(std::int64_t rawValue)
{
    if (rawValue < 0 || rawValue > 4)
        return std::nullopt;
    return static_cast<TextStyle::Alignment>(rawValue);
}

TextStyle TextStyle::decode(const Quendle::Decoder& top)
{
    // contains is called only so that a non-object raises its type-mismatch error here.
    if (top.type() != Quendle::JsonType::object)
        (void)top.contains("attributes"); // raises the type mismatch

    // Attributes come from "attributes", else from "encodedAttributes", else from the top object
    // itself.
    Quendle::Decoder attributes = top;
    if (auto object = objectIfPresent(top, "attributes"))
        attributes = *object;
    else if (auto encoded = objectIfPresent(top, "encodedAttributes"))
        attributes = *encoded;

    Arguments arguments;
    arguments.font = decodeTextStyleAttribute<FontRecord, ArchivedFontDescriptor>(
        attributes, { "MSAttributedStringFontAttribute", "NSFont" });
    // A link is read only in its archived form.
    std::optional<ArchivedURL> link = decodeArchivedAttribute<ArchivedURL>(attributes, "link");
    // The "foregroundColor" key is tried here but not in fromAttributes.
    arguments.color = decodeTextStyleAttribute<Color, ArchivedColor>(attributes,
        { "MSAttributedStringColorAttribute", "MSAttributedStringColorDictionaryAttribute",
            "NSColor", "foregroundColor" });
    arguments.paragraph = decodeTextStyleAttribute<ParagraphRecord, ArchivedParagraphStyle>(
        attributes, { "paragraphStyle", "NSParagraphStyle" });
    // "kerning" takes precedence over "NSKern".
    arguments.kern = attributes.decodeIfPresent<double>("kerning");
    if (!arguments.kern)
        arguments.kern = attributes.decodeIfPresent<double>("NSKern");
    arguments.transformValue
        = attributes.decodeIfPresent<std::int64_t>("MSAttributedStringTextTransformAttribute");
    // The range is read only when both keys are present.
    if (top.contains("location") && top.contains("length"))
        arguments.range = attempt([&] { return Quendle::Range::decode(top); });
    arguments.strikethrough
        = trueWhenOne(attributes.decodeIfPresent<std::int64_t>("strikethroughStyle"));
    arguments.underline = trueWhenOne(attributes.decodeIfPresent<std::int64_t>("underlineStyle"));
    // Vertical alignment is read from the top object, not from the attributes. Only raw values 0
    // to 2 are accepted; anything else leaves it unset.
    if (auto raw = attempt([&] { return top.decodeIfPresent<std::int64_t>("verticalAlignment"); });
        raw && *raw && **raw >= 0 && **raw <= 2)
        arguments.verticalAlignment = static_cast<VerticalAlignment>(**raw);
    if (link)
        arguments.hyperlink = link->absoluteString;
    return makeTextStyle(std::move(arguments));
}

// This path sets no hyperlink and no vertical alignment; the caller supplies the range.
TextStyle TextStyle::fromAttributes(
    const ArchivedDictionary& attributes, std::optional<Quendle::Range> range)
{
    Arguments arguments;
    arguments.font = firstAttribute<FontRecord, ArchivedFontDescriptor>(
        attributes, { "MSAttributedStringFontAttribute", "NSFont" });
    arguments.color = firstAttribute<Color, ArchivedColor>(attributes,
        { "MSAttributedStringColorAttribute", "MSAttributedStringColorDictionaryAttribute",
            "NSColor" });
    arguments.paragraph = firstAttribute<ParagraphRecord, ArchivedParagraphStyle>(
        attributes, { "paragraphStyle", "NSParagraphStyle" });
    arguments.kern = numberAt(attributes, "kerning");
    if (!arguments.kern)
        arguments.kern = numberAt(attributes, "NSKern");
    arguments.transformValue = integerAt(attributes, "MSAttributedStringTextTransformAttribute");
    arguments.strikethrough = trueWhenOne(integerAt(attributes, "strikethroughStyle"));
    arguments.underline = trueWhenOne(integerAt(attributes, "underlineStyle"));
    arguments.range = range;
    return makeTextStyle(std::move(arguments));
}

namespace {

bool sameIgnoringLetterSpacing(const TextStyle& a, const TextStyle& b)
{
    // Font size is compared exactly. The range is not part of either comparison.
    return a.fontName == b.fontName && a.fontSize == b.fontSize && a.color == b.color
        && a.alignment == b.alignment && a.verticalAlignment == b.verticalAlignment
        && a.lineHeight == b.lineHeight && a.hyperlink == b.hyperlink
        && a.fontVariationSettings == b.fontVariationSettings
        && a.paragraphSpacing == b.paragraphSpacing && a.strikethrough == b.strikethrough
        && a.underline == b.underline && a.transform == b.transform;
}

} // namespace

bool TextStyle::operator==(const TextStyle& other) const
{
    // Letter spacing is compared before the other fields.
    return letterSpacing == other.letterSpacing && sameIgnoringLetterSpacing(*this, other);
}

bool TextStyle::isSameWithTextStyleIgnoringLetterSpacing(const TextStyle& other) const
{
    return sameIgnoringLetterSpacing(*this, other);
}

} // namespace Tarnwick
