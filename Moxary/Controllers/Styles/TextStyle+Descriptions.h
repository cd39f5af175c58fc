#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Quendle {
class Barrel;
class BarrelTextStyle;
class Styleguide;
class TextStyle;
} // namespace Quendle

namespace Moxary {

// The words of a font name: "Roboto-BoldItalic" is Roboto, Bold, Italic and the width "Normal".
// Missing words read "Regular" (weight) and "Normal" (slant and width).
struct FontNameComponents
{
    QString family;
    QString weight;
    QString slant;
    QString width;
    friend bool operator==(const FontNameComponents&, const FontNameComponents&) = default;
};
FontNameComponents fontNameComponents(const QString& fontName);

enum class FontWidth {
    ultraCondensed = 0,
    extraCondensed = 1,
    condensed = 2,
    semiCondensed = 3,
    normal = 4,
    semiExpanded = 5,
    expanded = 6,
    extraExpanded = 7,
    ultraExpanded = 8,
};
FontWidth fontWidth(const QString& name);

enum class FontSlant {
    normal = 0,
    italic = 1,
    oblique = 2,
};
FontSlant fontSlant(const QString& name);

// One axis of a variable font; only the known axes have a label.
struct VariationAxis
{
    std::optional<QString> label;
    QString tag;
    double value = 0;
    friend bool operator==(const VariationAxis&, const VariationAxis&) = default;
};
// Known axes first (weight, width, slant, italic, optical sizing), then the others by tag,
// numbers in tags ordered by value. Nothing when the style has no variation settings.
std::optional<std::vector<VariationAxis>> variationAxes(const Quendle::TextStyle& style);

// The attributes beyond font and size that a candidate shares with a text style.
enum class MatchedAttribute { lineHeight, letterSpacing, color, alignment };
using MatchedAttributes = std::set<MatchedAttribute>;

// Whether the candidate matches the style: the same font name in any letter case, sizes and
// variation settings within 0.0001, and no conflict in line height, letter spacing, colour or
// alignment (a candidate without alignment takes any). The set names what both had and agreed on;
// its size is the match's score. Nothing when they do not match.
std::optional<MatchedAttributes> matchedAttributes(
    const Quendle::TextStyle& candidate, const Quendle::TextStyle& style);

struct TextStyleMatch
{
    std::shared_ptr<Quendle::BarrelTextStyle> textStyle;
    // Where it was found when that is not the searched barrel.
    std::shared_ptr<Quendle::Styleguide> styleguide;
};

// The barrel text style a style from `sourceBarrel` stands for: the barrel's own best match (the
// highest score, the first on a tie), else the first ancestor styleguide with a match, where the
// lowest score wins. Sizes are compared after scaling between the barrels' densities.
TextStyleMatch matchingBarrelTextStyle(const Quendle::TextStyle& style, const Quendle::Barrel& barrel,
    const Quendle::Barrel& sourceBarrel,
    const std::vector<std::shared_ptr<Quendle::Styleguide>>& ancestorStyleguides);

} // namespace Moxary
