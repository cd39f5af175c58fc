#pragma once

#include "SketchAdapterOptions.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quendle {
class TextStyle;
}

namespace Tarnwick {

struct FontReference;
struct TextStyle;

// Where the default values of a font's variation axes come from (the system's font catalogue).
class FontAxisDefaults
{
public:
    virtual ~FontAxisDefaults() = default;
    // The default of every variation axis of the installed font of this PostScript name, keyed by
    // the axis tag's text; nullopt when the font is not installed or has no axes.
    virtual std::optional<std::map<std::string, double>> defaults(
        std::string_view postscriptName) const = 0;
};

// The one place a Sketch text style becomes a model text style. With `respectColor` false the
// model style has no colour. Variation settings equal (within 0.0001) to the font's own defaults
// are dropped when `axisDefaults` knows the font; without it every setting is kept.
std::shared_ptr<Quendle::TextStyle> makeTextStyle(const TextStyle& textStyle, bool respectColor,
    SketchAdapterOptions options, const FontAxisDefaults* axisDefaults = nullptr);

// The four characters of a variation-axis tag, most significant byte first, up to the first zero
// byte.
std::string axisTagText(std::uint32_t tag);

// PostScript names that a document's font references list, to their references (the first
// reference wins), so that fixing the font name of many runs stays linear.
class FontNameIndex
{
public:
    explicit FontNameIndex(const std::vector<FontReference>& references);
    // The font name rebuilt from the family name ("Acme Sans" and "AcmeSans-Bold" give
    // "AcmeSans-Bold" from "ASans-Bold"); nullopt when the name has no hyphen or no reference
    // lists it.
    std::optional<std::string> adjustedFontName(std::string_view fontName) const;

private:
    std::unordered_map<std::string, const FontReference*> m_referenceByPostscriptName;
};

} // namespace Tarnwick
