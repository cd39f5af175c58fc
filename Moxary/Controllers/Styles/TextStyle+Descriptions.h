#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace Quendle {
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

} // namespace Moxary
