#pragma once

#include <Moxary/Foundation/AttributedString.h>

#include <Quendle/Barrel.h>

#include <QString>

#include <optional>

namespace Moxary {

// The design tool whose artboards an export or a density sheet talks about.
enum class DensitySourceApplication { sketch, photoshop, xd, figma };

// The opening sentences of the density sheets, by platform; none for a barrel without one.
std::optional<QString> densityExplanation(const Quendle::Barrel& barrel);
// The phrase that closes them: "artboard size." or "frame size in Figma.".
QString densityClosingPhrase(std::optional<DensitySourceApplication> source);
// The unit word set in medium weight in the explanation ("dp/sp", "pt"); none for web and base.
std::optional<QString> densityHighlightedUnit(std::optional<Quendle::Barrel::Kind> kind);
// The whole paragraph over the choices in `font`: the opening sentences and the closing phrase,
// with the phrase and the first mention of the platform's unit in medium weight.
AttributedString densityInformationText(const Quendle::Barrel* barrel, std::optional<DensitySourceApplication> source, const QFont& font);

// The unit the product measures in for the platform.
QString densityGuideUnit(std::optional<Quendle::Barrel::Kind> kind);
// The logo shown in the guide for the source; empty for none.
QString densityLogoImage(std::optional<DensitySourceApplication> source);

// "Changing project density failed" / "Changing styleguide density failed".
QString densityChangeFailureTitle(const Quendle::Barrel& barrel);
// The platform's name as the analytics name it; empty without one.
QString densityPlatformName(std::optional<Quendle::Barrel::Kind> kind);

// The outside guide on device densities, offered for Android only.
std::optional<QString> densityGuideAddress(std::optional<Quendle::Barrel::Kind> kind);

} // namespace Moxary
