#pragma once

#include <Quendle/Barrel.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Quendle {
class BarrelColor;
class BarrelTextStyle;
class Color;
} // namespace Quendle

namespace Moxary {

class BarrelController;

// How long imported colour and text-style names may be. The service's configuration sets them;
// a limit below 1 (none loaded, or one that could not cut a name) counts as 100.
struct StyleNameLimits
{
    std::int64_t colorName = 100;
    std::int64_t textStyleName = 100;
    // The loaded configuration's limits.
    static StyleNameLimits current();
    StyleNameLimits sanitized() const;
};

// Imported text styles sorted against a barrel and the styleguides it inherits from: styles of the
// barrel's own that the import changes, and new styles offered as candidates under names unique
// among the barrel's styles and candidates.
struct TextStyleImportAnalysis
{
    std::vector<std::pair<std::shared_ptr<Quendle::BarrelTextStyle>, Quendle::Barrel::CandidateTextStyle>> updates;
    std::vector<Quendle::Barrel::CandidateTextStyle> candidates;
};
TextStyleImportAnalysis textStyleImportAnalysis(const Quendle::Barrel& barrel,
    const std::vector<Quendle::Barrel::CandidateTextStyle>& imported, bool skippingProcessed,
    const BarrelController& controller, StyleNameLimits limits = StyleNameLimits::current());

// Imported colours sorted the same way. Their names are cut to the limit in place.
struct ColorImportAnalysis
{
    std::vector<std::pair<std::shared_ptr<Quendle::BarrelColor>, std::shared_ptr<Quendle::Color>>> updates;
    std::vector<std::shared_ptr<Quendle::Color>> unassigned;
    std::vector<std::shared_ptr<Quendle::Color>> newColors;
    // Whether new colours were dropped because the linked styleguide has them.
    bool inLinkedStyleguide = false;
};
ColorImportAnalysis colorImportAnalysis(const Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::Color>>& imported, bool autoUpdateNames, bool excludesProcessed,
    const BarrelController& controller, StyleNameLimits limits = StyleNameLimits::current());

// What the styleguide views list of the candidates: nothing when there are none; text styles
// largest first; at most 100 of each.
std::optional<std::vector<Quendle::Barrel::CandidateTextStyle>> displayedCandidateTextStyles(
    const Quendle::Barrel& barrel);
std::optional<std::vector<std::shared_ptr<Quendle::Color>>> displayedCandidateColors(const Quendle::Barrel& barrel);

// The weight a font or face name suggests, regular when it names none.
enum class FontWeight {
    light = 300,
    regular = 400,
    medium = 500,
    semibold = 600,
    bold = 700,
    heavy = 800,
};
FontWeight fontWeight(const QString& fontName);

// The order of a styleguide's text styles: larger first, then heavier, then by colour name, font
// name and style name (lower-cased, plain character order).
bool textStyleOrder(const Quendle::BarrelTextStyle& a, const Quendle::BarrelTextStyle& b);

} // namespace Moxary

namespace Moxary {

// Stores the candidates the given text styles leave after the barrel's own and inherited ones
// (and those offered before) are set aside, and says so. Nothing while the barrel's text styles
// are not loaded.
void setCandidateTextStyles(Quendle::Barrel& barrel, const std::vector<Quendle::Barrel::CandidateTextStyle>& from,
    const BarrelController& controller);
// Suggested colours that the barrel or its styleguides have meanwhile are dropped whenever its
// colours change: installs that rule for the colour-list updates.
void installCandidateColorReconciler(const BarrelController& controller);

} // namespace Moxary
