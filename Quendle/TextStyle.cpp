/*
 * Reads, writes and compares text styles. decode first builds an empty style through the tag
 * constructor. decodeFields then fills it from one pass over the object's members, so a subclass
 * can decode its own keys and call decodeFields on the same decoder. The rarely set properties
 * always go through their setters, so a style that never sets one never gets the separate record
 * behind them. encodeFields writes every key with the spelling it is read with. isSame compares
 * two styles with the looser rules defined just below the key table.
 */
#include "TextStyle.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"
#include "Geometry.h"
#include "VariableReference.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace Quendle {

namespace {

// The keys read in one pass over the object's members (see KeyedMembers).
constexpr KeyedMembers::Keys textStyleKeys { "fontFace", "fontSize", "lineHeight", "letterSpacing",
    "listSpacing", "color", "textAlign", "verticalAlignment", "fontVariationSettings",
    "paragraphSpacing", "paragraphIndent", "textDecoration", "textTransform", "hyperlink",
    "variableReferences" };
namespace TextStyleKey {
// Each value is the position of its key in textStyleKeys, so both lists must keep the same order.
// For example, color is 5, and the sixth key is "color".
enum : std::size_t {
    fontFace,
    fontSize,
    lineHeight,
    letterSpacing,
    listSpacing,
    color,
    textAlign,
    verticalAlignment,
    fontVariationSettings,
    paragraphSpacing,
    paragraphIndent,
    textDecoration,
    textTransform,
    hyperlink,
    variableReferences,
};
}

} // namespace

namespace {

// Font names from different tools differ in letter case only; compare them
// case-blind, with full Unicode lower-casing rather than ASCII folding.
bool isSameFontName(const std::string& a, const std::string& b)
{
    // Equal bytes need no Unicode work.
    if (a == b)
        return true;
    icu::UnicodeString left = icu::UnicodeString::fromUTF8(a);
    icu::UnicodeString right = icu::UnicodeString::fromUTF8(b);
    // Lowering with the root locale gives the same result whatever the user's locale is. Under
    // Turkish rules, for one, "I" would lower to a dotless i and would not match "i".
    left.toLower(icu::Locale::getRoot());
    right.toLower(icu::Locale::getRoot());
    return left == right;
}

// Two unset values are equal, and one set with one unset differ. Only two set values are compared
// with ==.
template <class T> bool isSameOptional(const std::optional<T>& a, const std::optional<T>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || *a == *b;
}

// Like isSameOptional, but set values are compared with isAlmostEqual.
bool isAlmostSameOptional(const std::optional<double>& a, const std::optional<double>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || isAlmostEqual(*a, *b);
}

} // namespace

// A missing key leaves its flag unset, never false.
TextStyle::TextDecoration TextStyle::TextDecoration::decode(const Decoder& decoder)
{
    TextDecoration decoration;
    decoration.isUnderline = decoder.decodeIfPresent<bool>("underline");
    decoration.isStrikethrough = decoder.decodeIfPresent<bool>("strikethrough");
    return decoration;
}

// Both keys are always handed to the encoder, unset flags included; the encoder decides how an
// unset value is written.
void TextStyle::TextDecoration::encode(Encoder& encoder) const
{
    encoder.encode("underline", isUnderline);
    encoder.encode("strikethrough", isStrikethrough);
}

// Fields kept inline are set in the initializer list. The rare ones go through their setters, so
// passing nullopt for all of them leaves m_rare empty.
TextStyle::TextStyle(std::string fontName, double fontSize, std::optional<double> lineHeight,
    std::optional<double> letterSpacing, std::optional<double> listSpacing,
    std::shared_ptr<Color> color, std::optional<Alignment> alignment,
    std::optional<VerticalAlignment> verticalAlignment,
    std::optional<std::map<std::string, double>> fontVariationSettings,
    std::optional<double> paragraphSpacing, std::optional<double> paragraphIndent,
    std::optional<TextDecoration> textDecoration, std::optional<TextTransform> textTransform,
    std::optional<std::string> hyperlink,
    std::optional<std::vector<std::shared_ptr<VariableReference>>> variableReferences)
    : m_fontName(std::move(fontName))
    , m_fontSize(fontSize)
    , m_lineHeight(lineHeight)
    , m_color(std::move(color))
    , m_alignment(alignment)
    , m_verticalAlignment(verticalAlignment)
    , m_textTransform(textTransform)
    , m_textDecoration(textDecoration)
{
    setLetterSpacing(letterSpacing);
    setListSpacing(listSpacing);
    setFontVariationSettings(std::move(fontVariationSettings));
    setParagraphSpacing(paragraphSpacing);
    setParagraphIndent(paragraphIndent);
    setHyperlink(std::move(hyperlink));
    setVariableReferences(std::move(variableReferences));
}

// Leaves an empty font name, a size of 0 and no rare record until decodeFields runs.
TextStyle::TextStyle(DecodingTag)
{ }

TextStyle::~TextStyle() = default;

// The style is made through the decoder, not with make_shared, and is only complete once
// decodeFields has run.
std::shared_ptr<TextStyle> TextStyle::decode(const Decoder& decoder)
{
    auto style = decoder.makeShared<TextStyle>(DecodingTag {});
    style->decodeFields(decoder);
    return style;
}

void TextStyle::encode(Encoder& encoder) const
{
    encodeFields(encoder);
}

void TextStyle::decodeFields(const Decoder& decoder)
{
    // Only fontFace and fontSize are read with decode, so they are required; every other key may
    // be absent.
    const KeyedMembers fields(decoder, textStyleKeys);
    m_fontName = fields.decode<std::string>(TextStyleKey::fontFace);
    m_fontSize = fields.decode<double>(TextStyleKey::fontSize);
    m_lineHeight = fields.decodeIfPresent<double>(TextStyleKey::lineHeight);
    setLetterSpacing(fields.decodeIfPresent<double>(TextStyleKey::letterSpacing));
    setListSpacing(fields.decodeIfPresent<double>(TextStyleKey::listSpacing));
    // An absent color becomes a null pointer, which isSame and encodeFields treat as no color.
    m_color = fields.decodeIfPresent<std::shared_ptr<Color>>(TextStyleKey::color).value_or(nullptr);
    m_alignment = fields.decodeLenient<Alignment>(TextStyleKey::textAlign);
    m_verticalAlignment = fields.decodeLenient<VerticalAlignment>(TextStyleKey::verticalAlignment);
    setFontVariationSettings(
        fields.decodeLenient<std::map<std::string, double>>(TextStyleKey::fontVariationSettings));
    setParagraphSpacing(fields.decodeIfPresent<double>(TextStyleKey::paragraphSpacing));
    setParagraphIndent(fields.decodeIfPresent<double>(TextStyleKey::paragraphIndent));
    m_textDecoration = fields.decodeIfPresent<TextDecoration>(TextStyleKey::textDecoration);
    m_textTransform = fields.decodeLenient<TextTransform>(TextStyleKey::textTransform);
    setHyperlink(fields.decodeIfPresent<std::string>(TextStyleKey::hyperlink));
    setVariableReferences(fields.decodeIfPresent<std::vector<std::shared_ptr<VariableReference>>>(
        TextStyleKey::variableReferences));
}

// Rare fields are read through their getters. A style without a record therefore writes them as
// unset, taken from the shared empty record.
void TextStyle::encodeFields(Encoder& encoder) const
{
    encoder.encode("fontFace", m_fontName);
    encoder.encode("fontSize", m_fontSize);
    encoder.encode("lineHeight", m_lineHeight);
    encoder.encode("letterSpacing", letterSpacing());
    encoder.encode("listSpacing", listSpacing());
    encoder.encode("color", m_color);
    encoder.encode("textAlign", m_alignment);
    encoder.encode("verticalAlignment", m_verticalAlignment);
    encoder.encode("fontVariationSettings", fontVariationSettings());
    encoder.encode("paragraphSpacing", paragraphSpacing());
    encoder.encode("paragraphIndent", paragraphIndent());
    encoder.encode("textDecoration", m_textDecoration);
    encoder.encode("textTransform", m_textTransform);
    encoder.encode("hyperlink", hyperlink());
    encoder.encode("variableReferences", variableReferences());
}

bool TextStyle::isSame(const TextStyle& other) const
{
    if (!isSameFontName(m_fontName, other.m_fontName))
        return false;
    // Font sizes use isAlmostEqual, not ==.
    if (!isAlmostEqual(m_fontSize, other.m_fontSize))
        return false;
    // Enum fields must match exactly, and a set value against an unset one counts as different.
    if (!isSameOptional(m_alignment, other.m_alignment)
        || !isSameOptional(m_verticalAlignment, other.m_verticalAlignment)
        || !isSameOptional(m_textTransform, other.m_textTransform))
        return false;

    // No decoration reads as a decoration with both flags unset; unset and false
    // still differ.
    const TextDecoration decoration = m_textDecoration.value_or(TextDecoration {});
    const TextDecoration otherDecoration = other.m_textDecoration.value_or(TextDecoration {});
    // For example, a decoration with underline true and strikethrough unset matches one whose
    // strikethrough is also unset. It does not match one whose strikethrough is false.
    if (decoration.isUnderline != otherDecoration.isUnderline
        || decoration.isStrikethrough != otherDecoration.isStrikethrough)
        return false;

    // Variation settings are compared exactly, with == rather than the tolerance. Because std::map
    // keeps its keys sorted, the order in which axes were added does not matter.
    if (!isSameOptional(fontVariationSettings(), other.fontVariationSettings()))
        return false;
    // A number that is unset differs from one set to 0. So a style without letter spacing is not
    // the same as one with letterSpacing 0.
    if (!isAlmostSameOptional(m_lineHeight, other.m_lineHeight)
        || !isAlmostSameOptional(letterSpacing(), other.letterSpacing())
        || !isAlmostSameOptional(listSpacing(), other.listSpacing())
        || !isAlmostSameOptional(paragraphSpacing(), other.paragraphSpacing())
        || !isAlmostSameOptional(paragraphIndent(), other.paragraphIndent()))
        return false;

    // Both null is a match; one null is a mismatch.
    if (static_cast<bool>(m_color) != static_cast<bool>(other.m_color))
        return false;
    // Both colors are non-null here because of the check above.
    if (m_color && !m_color->isSame(*other.m_color))
        return false;

    // Unlike every other optional field, a missing hyperlink and an empty one compare the same.
    return hyperlink().value_or(std::string {}) == other.hyperlink().value_or(std::string {});
}

} // namespace Quendle
