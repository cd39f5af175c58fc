/*
 * Turns decoded Sketch text styles into model text styles and rebuilds font names from a
 * document's font references. makeTextStyle maps each field in turn, using axisTagText to give
 * numeric variation tags the text keys that FontAxisDefaults reports. A FontNameIndex is built
 * once from a reference list and then queried for each font name.
 */
#include "Color+Tarnwick.h"
#include "FontReference.h"
#include "NameRules.h"
#include "TextStyle+Tarnwick.h"
#include "TextStyle.h"

#include <Quendle/Geometry.h>
#include <Quendle/TextStyle.h>

namespace Tarnwick {

// Reads the bytes from high to low. For example, 0x41420000 gives "AB" because the third byte is
// zero, and a tag whose top byte is zero gives "".
std::string axisTagText(std::uint32_t tag)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char byte = static_cast<char>((tag >> shift) & 0xFF);
        if (byte == 0)
            break;
        text.push_back(byte);
    }
    return text;
}

std::shared_ptr<Quendle::TextStyle> makeTextStyle(const TextStyle& textStyle, bool respectColor,
    SketchAdapterOptions options, const FontAxisDefaults* axisDefaults)
{
    using Model = Quendle::TextStyle;
    std::shared_ptr<Quendle::Color> color;
    // No colour is made when the caller asks for none or when the text has none.
    if (respectColor && textStyle.color)
        color = makeColor(std::nullopt, std::nullopt, *textStyle.color, options);

    std::optional<Model::Alignment> alignment;
    switch (textStyle.alignment) {
    // Left and natural both become left, unless the option is set, in which case alignment stays
    // nullopt.
    case TextStyle::Alignment::left:
    case TextStyle::Alignment::natural:
        if (!options.contains(SketchAdapterOptions::ignoreLeftTextAlignment))
            alignment = Model::Alignment::left;
        break;
    case TextStyle::Alignment::right:
        alignment = Model::Alignment::right;
        break;
    case TextStyle::Alignment::center:
        alignment = Model::Alignment::center;
        break;
    case TextStyle::Alignment::justify:
        alignment = Model::Alignment::justify;
        break;
    }

    std::optional<Model::VerticalAlignment> verticalAlignment;
    if (textStyle.verticalAlignment) {
        switch (*textStyle.verticalAlignment) {
        case TextStyle::VerticalAlignment::top:
            verticalAlignment = Model::VerticalAlignment::top;
            break;
        case TextStyle::VerticalAlignment::center:
            verticalAlignment = Model::VerticalAlignment::center;
            break;
        case TextStyle::VerticalAlignment::bottom:
            verticalAlignment = Model::VerticalAlignment::bottom;
            break;
        }
    }

    // Nullopt only when the text has no variation settings. If every setting matches a default,
    // the result is an engaged but empty map. Tags whose text coincides, such as 0x41000000 and
    // 0x41000042 (both "A"), keep the one met first, which is the lower tag.
    std::optional<std::map<std::string, double>> variations;
    if (textStyle.fontVariationSettings) {
        variations.emplace();
        for (const auto& [tag, value] : *textStyle.fontVariationSettings)
            variations->emplace(axisTagText(tag), value);
        if (axisDefaults) {
            if (const auto defaults = axisDefaults->defaults(textStyle.fontName)) {
                // Settings for axes the font's defaults do not list are always kept.
                std::erase_if(*variations, [&](const auto& entry) {
                    const auto found = defaults->find(entry.first);
                    return found != defaults->end()
                        && Quendle::isAlmostEqual(entry.second, found->second);
                });
            }
        }
    }

    std::optional<Model::TextDecoration> decoration;
    // A decoration is made when either underline or strikethrough is set, and it carries both
    // values.
    if (textStyle.underline || textStyle.strikethrough)
        decoration = Model::TextDecoration { textStyle.underline, textStyle.strikethrough };

    std::optional<Model::TextTransform> transform;
    // Any transform other than uppercase becomes lowercase.
    if (textStyle.transform)
        transform = *textStyle.transform == TextStyle::Transform::uppercase
            ? Model::TextTransform::uppercase
            : Model::TextTransform::lowercase;

    return std::make_shared<Model>(textStyle.fontName, textStyle.fontSize, textStyle.lineHeight,
        textStyle.letterSpacing, std::nullopt, std::move(color), alignment, verticalAlignment,
        std::move(variations), textStyle.paragraphSpacing, std::nullopt, decoration, transform,
        textStyle.hyperlink, std::nullopt);
}

// Stores pointers into `references`, so the vector must outlive the index and must not be resized.
// try_emplace keeps the first reference that lists a name.
FontNameIndex::FontNameIndex(const std::vector<FontReference>& references)
{
    for (const FontReference& reference : references)
        for (const std::string& name : reference.postscriptNames)
            m_referenceByPostscriptName.try_emplace(canonicalKey(name), &reference);
}

// The whole name is looked up, and only the part after its last hyphen is kept. For "A-Sans-Bold"
// with family "Acme Sans", the result is "AcmeSans-Bold".
std::optional<std::string> FontNameIndex::adjustedFontName(std::string_view fontName) const
{
    const std::size_t hyphen = fontName.rfind('-');
    if (hyphen == std::string_view::npos)
        return std::nullopt;
    const auto found = m_referenceByPostscriptName.find(canonicalKey(fontName));
    if (found == m_referenceByPostscriptName.end())
        return std::nullopt;
    std::string family;
    // Only space characters are removed from the family name.
    for (char c : found->second->familyName)
        if (c != ' ')
            family.push_back(c);
    return family + "-" + std::string(fontName.substr(hyphen + 1));
}

} // namespace Tarnwick
