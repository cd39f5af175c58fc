/*
 * Maps a barrel's platform to the density scales offered for it, and gives the scale a density
 * choice begins with.
 */
#include "Barrel+DensityChoices.h"

namespace Moxary {

std::vector<DensityChoice> densityChoices(std::optional<Quendle::Barrel::Kind> kind)
{
    using Kind = Quendle::Barrel::Kind;
    // No kind is treated as base; macOS and base fall through to the plain 1x and 2x choices,
    // which carry no width description.
    switch (kind.value_or(Kind::base)) {
    case Kind::android:
        return { { 1, QStringLiteral("mdpi"), QStringLiteral("320px, 360px width") },
            { 1.5, QStringLiteral("hdpi"), QStringLiteral("480px width") },
            { 2, QStringLiteral("xhdpi"), QStringLiteral("720px width") },
            { 3, QStringLiteral("xxhdpi"), QStringLiteral("1080px width") },
            { 4, QStringLiteral("xxxhdpi"), QStringLiteral("1440px width") } };
    case Kind::iOS:
        return { { 1, QStringLiteral("1x"), QStringLiteral("320px, 375px, 414px, 768px, 1024px width") },
            { 2, QStringLiteral("2x"), QStringLiteral("640px, 750px, 1536px width") },
            { 3, QStringLiteral("3x"), QStringLiteral("1242px, 1125px width") } };
    case Kind::web:
        return { { 1, QStringLiteral("1x"), QStringLiteral("320px, 768px, 1024px width") },
            { 2, QStringLiteral("2x"), QStringLiteral("2560px, 2880px width") } };
    case Kind::macOS:
    case Kind::base:
        break;
    }
    return { { 1, QStringLiteral("1x"), {} }, { 2, QStringLiteral("2x"), {} } };
}

double initialDensityScale(const Quendle::Barrel& barrel)
{
    // A barrel with no stored density starts at 1, the first choice of every platform list above.
    return barrel.densityScale.value_or(1);
}

} // namespace Moxary
