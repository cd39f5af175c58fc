/*
 * Guesses a project's pixel density from the sizes of its artboards. Each size is matched against
 * fixed per-platform tables: exact width and height pairs for Android, width alone for iOS and
 * web. The matched scales must all agree. The result is undecided when nothing matches, when
 * matches conflict, or when the platform has no table.
 */
#include "Project+DensityGuess.h"

#include <algorithm>
#include <initializer_list>

namespace Moxary {

namespace {

// Widths are compared for exact floating-point equality, so 375.5 matches no entry.
bool isOneOf(double width, std::initializer_list<double> widths)
{
    return std::find(widths.begin(), widths.end(), width) != widths.end();
}

std::optional<double> androidScale(double width, double height)
{
    // Android recognises only 1080×1920 in either orientation as scale 3. Example: 1080×1080
    // matches neither rule and is skipped.
    if ((width == 1080 && height == 1920) || (width == 1920 && height == 1080))
        return 3;
    if (width == 360 || (width == 640 && height == 360))
        return 1;
    return std::nullopt;
}

std::optional<double> iOSScale(double width)
{
    // Height is ignored for iOS. The three width lists share no value, so the order of the checks
    // never changes the result.
    if (isOneOf(width, { 272, 312, 320, 340, 375, 390, 414, 568, 667, 736, 768, 812, 1024, 1366 }))
        return 1;
    if (isOneOf(width, { 640, 750, 1136, 1334, 1536, 1624, 2048, 2732 }))
        return 2;
    if (isOneOf(width, { 1125, 1242, 2208, 2436 }))
        return 3;
    return std::nullopt;
}

std::optional<double> webScale(double width)
{
    if (isOneOf(width, { 320, 768, 1024, 1280, 1366, 1440, 1920 }))
        return 1;
    if (isOneOf(width, { 2560, 2880 }))
        return 2;
    return std::nullopt;
}

} // namespace

std::optional<double> densityScale(
    const std::vector<std::pair<double, double>>& artboardSizes, Quendle::Barrel::Kind kind)
{
    // Holds the scale of the first matching size; every later match must equal it.
    std::optional<double> result;
    for (const auto& [width, height] : artboardSizes) {
        std::optional<double> candidate;
        switch (kind) {
        case Quendle::Barrel::Kind::android:
            candidate = androidScale(width, height);
            break;
        case Quendle::Barrel::Kind::iOS:
            candidate = iOSScale(width);
            break;
        case Quendle::Barrel::Kind::web:
            candidate = webScale(width);
            break;
        case Quendle::Barrel::Kind::macOS:
        case Quendle::Barrel::Kind::base:
            // These platforms end the search at the first size. With an empty size list the loop
            // never runs and the result is still nothing.
            return std::nullopt;
        }
        if (!candidate)
            continue;
        // Example for iOS with widths 375, 1000 and 750: 375 gives 1, 1000 is skipped, 750 gives
        // 2, so the answer is nothing.
        if (result && *result != *candidate)
            return std::nullopt;
        result = candidate;
    }
    return result;
}

} // namespace Moxary
