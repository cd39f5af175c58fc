/*
 * Produces the density sheets' texts from the barrel's platform kind and the design tool the
 * density is chosen for. These are an explanation whose last words are finished by a closing
 * phrase about the tool's artboard or frame size, the unit to highlight in it and to label
 * pictures with, and the logo image's name. They also include the failure title, the analytics
 * platform name and, for Android only, a guide address. densityInformationText joins the
 * explanation and the phrase into one attributed string.
 */
#include "DensityTexts.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>

namespace Moxary {

namespace {

// It ends mid-sentence on "your" because densityClosingPhrase supplies the rest.
const QString helps = QStringLiteral(" density helps Moxary generate matching assets and convert units.\nPick the density based on your");

} // namespace

std::optional<QString> densityExplanation(const Quendle::Barrel& barrel)
{
    // A barrel with no kind has no explanation, and densityInformationText then shows the closing
    // phrase alone.
    if (!barrel.kind)
        return std::nullopt;
    const QString word = classKind(barrel).capitalizedName();
    using Kind = Quendle::Barrel::Kind;
    switch (*barrel.kind) {
    case Kind::android:
        return QStringLiteral("Android developers use dp/sp during development. ") + word + helps;
    case Kind::iOS:
        return QStringLiteral("iOS developers use pt during development. ") + word + helps;
    case Kind::macOS:
        return QStringLiteral("macOS developers use pt during development. ") + word + helps;
    case Kind::base:
        return word + helps;
    case Kind::web:
        // The web text names no unit and uses a fixed opening instead of the barrel's class name.
        return QStringLiteral("Project density helps Moxary generate the right assets and measurements. Pick the density based on your");
    }
    return std::nullopt;
}

QString densityClosingPhrase(std::optional<DensitySourceApplication> source)
{
    // Without a source, the phrase names no design tool.
    if (!source)
        return QStringLiteral("artboard size.");
    switch (*source) {
    case DensitySourceApplication::sketch:
        return QStringLiteral("artboard size in Sketch.");
    case DensitySourceApplication::photoshop:
        return QStringLiteral("artboard size in Adobe Photoshop.");
    case DensitySourceApplication::xd:
        return QStringLiteral("artboard size in Adobe XD.");
    case DensitySourceApplication::figma:
        return QStringLiteral("frame size in Figma.");
    }
    return QStringLiteral("artboard size.");
}

AttributedString densityInformationText(const Quendle::Barrel* barrel, std::optional<DensitySourceApplication> source, const QFont& font)
{
    const std::optional<QString> opening = barrel ? densityExplanation(*barrel) : std::nullopt;
    const QString phrase = densityClosingPhrase(source);
    // The space is added only with an opening, so a lone phrase has no leading blank.
    const QString prefix = opening ? *opening + QLatin1Char(' ') : QString();
    AttributedString text(prefix + phrase, TextAttributes { font, {}, {}, {}, {} });
    QFont medium = font;
    medium.setWeight(QFont::Medium);
    // The closing phrase, from the end of the prefix to the end of the text, is set in medium
    // weight.
    text.setFont(medium, { prefix.size(), phrase.size() });
    if (const auto unit = densityHighlightedUnit(barrel ? barrel->kind : std::nullopt); unit && opening) {
        // The opening sits at the start of the text, so its index for the unit is also the index
        // in the whole string; only the first "pt" or "dp/sp" is highlighted.
        if (const qsizetype at = opening->indexOf(*unit); at >= 0)
            text.setFont(medium, { at, unit->size() });
    }
    return text;
}

std::optional<QString> densityHighlightedUnit(std::optional<Quendle::Barrel::Kind> kind)
{
    using Kind = Quendle::Barrel::Kind;
    if (kind == Kind::android)
        return QStringLiteral("dp/sp");
    if (kind == Kind::iOS || kind == Kind::macOS)
        return QStringLiteral("pt");
    return std::nullopt;
}

QString densityGuideUnit(std::optional<Quendle::Barrel::Kind> kind)
{
    using Kind = Quendle::Barrel::Kind;
    if (kind == Kind::android)
        return QStringLiteral("dp");
    if (kind == Kind::iOS || kind == Kind::macOS)
        return QStringLiteral("pt");
    // Web, base and unknown kinds measure in pixels, the same unit as the design side.
    return QStringLiteral("px");
}

QString densityLogoImage(std::optional<DensitySourceApplication> source)
{
    // An empty name makes DensityDescriptionView draw no logo at all.
    if (!source)
        return {};
    switch (*source) {
    case DensitySourceApplication::sketch:
        return QStringLiteral("logoSketch");
    case DensitySourceApplication::photoshop:
        return QStringLiteral("logoAdobePhotoshop");
    case DensitySourceApplication::xd:
        return QStringLiteral("logoXD");
    case DensitySourceApplication::figma:
        return QStringLiteral("logoFigma");
    }
    return {};
}

QString densityChangeFailureTitle(const Quendle::Barrel& barrel)
{
    return QStringLiteral("Changing ") + classKind(barrel).singularName() + QStringLiteral(" density failed");
}

QString densityPlatformName(std::optional<Quendle::Barrel::Kind> kind)
{
    // With no kind, the "Type" property of the density event is empty.
    if (!kind)
        return {};
    using Kind = Quendle::Barrel::Kind;
    switch (*kind) {
    case Kind::android:
        return QStringLiteral("Android");
    case Kind::iOS:
        return QStringLiteral("iOS");
    case Kind::web:
        return QStringLiteral("Web");
    case Kind::macOS:
        return QStringLiteral("macOS");
    case Kind::base:
        return QStringLiteral("Base");
    }
    return {};
}

std::optional<QString> densityGuideAddress(std::optional<Quendle::Barrel::Kind> kind)
{
    // Only Android gets a guide; every other kind, and none, gets none.
    if (kind != Quendle::Barrel::Kind::android)
        return std::nullopt;
    return QStringLiteral("https://m2.material.io/design/tool/devices/");
}

} // namespace Moxary
