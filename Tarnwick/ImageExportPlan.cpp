/*
 * Plans the exporter's requests in two passes. The first pass picks each item's whole-image scale
 * and stops at the first item too large even at scale 1. It also sorts identifiers into
 * non-exportable screens grouped by scale, and into exportable assets kept with their size and
 * bitmap or vector kind. The second pass emits one png request per whole-image scale. Then, for
 * each density, it emits png requests for the assets that fit the pixel limit, jpg requests for
 * the bitmaps that fit, svg requests for vectors at the target density, and pdf requests for
 * vectors at density 1.
 */
#include "ImageExportPlan.h"

#include "ExportedImageName.h"

#include <array>
#include <utility>

namespace Tarnwick {

// The scale must match exactly, so only 1, 1.5, 2, 3 and 4 have names; any other scale gives an
// empty string.
std::string ImageExportPlan::densityName(double densityScale, bool android)
{
    static constexpr std::array<std::pair<double, const char*>, 5> scaleNames { { { 1, "1x" },
        { 1.5, "1.5x" }, { 2, "2x" }, { 3, "3x" }, { 4, "4x" } } };
    static constexpr std::array<std::pair<double, const char*>, 5> androidNames { { { 1, "mdpi" },
        { 1.5, "hdpi" }, { 2, "xhdpi" }, { 3, "xxhdpi" }, { 4, "xxxhdpi" } } };
    for (const auto& [scale, name] : android ? androidNames : scaleNames)
        if (scale == densityScale)
            return name;
    return {};
}

std::variant<ImageExportPlan, ImageExportPlan::TooLarge> ImageExportPlan::make(
    const std::vector<Item>& items, std::optional<double> targetDensityScale, bool android,
    const std::string& documentPath)
{
    ImageExportPlan plan;
    // Keyed by identifier: each identifier is rendered once per density and format, at the size
    // it was first met with.
    std::map<std::string, Size> exportables;
    std::map<std::string, Size> bitmaps;
    std::set<std::string> vectors;
    std::map<double, std::set<std::string>> screensByScale;

    auto addAsset = [&](const std::string& identifier, Size size, bool exportsBitmap) {
        // try_emplace keeps the first size, so a later, larger appearance of the same identifier
        // does not change what is checked against the limit.
        exportables.try_emplace(identifier, size);
        if (exportsBitmap)
            bitmaps.try_emplace(identifier, size);
        else
            vectors.insert(identifier);
    };

    for (const Item& item : items) {
        const double w = item.size.width;
        const double h = item.size.height;
        double scale = 0;
        // Scale 2 is used when the doubled image fits, otherwise 1. A 20,000 × 20,000 item needs
        // 1.6 billion pixels at 2 but 400 million at 1, so it gets 1. A 32,000 × 32,000 item needs
        // 1.024 billion even at 1, so the export fails.
        if ((2 * w) * (2 * h) <= maximumPixels) {
            scale = 2;
        } else if (w * h <= maximumPixels) {
            scale = 1;
        } else {
            // Returning here discards every request and scale gathered so far.
            return TooLarge { std::string("Selected ") + (item.isComponent ? "symbol" : "artboard")
                + " \u201c" + item.name
                + "\u201d is too large to export. Due to a limitation in Sketch, it\u2019s only "
                  "possible to export artboards smaller than 30,000 px \u2a09 30,000 px." };
        }
        // A repeated source identifier overwrites the scale recorded earlier.
        plan.m_wholeImageScales[item.sourceIdentifier] = scale;
        if (item.isExportable)
            addAsset(item.sourceIdentifier, item.size, item.exportsBitmap);
        else
            screensByScale[scale].insert(item.sourceIdentifier);
        for (const Layer& layer : item.exportableLayers)
            addAsset(layer.exportIdentifier, layer.size, layer.exportsBitmap);
    }

    // The map iterates by ascending scale, so the scale-1 whole-image request comes before the
    // scale-2 one.
    for (const auto& [scale, identifiers] : screensByScale)
        plan.m_requests.push_back({ identifiers, scale, Format::png,
            std::string(ExportedImageName::wholeImageSuffix), documentPath });

    auto fitting = [](const std::map<std::string, Size>& assets, double factor) {
        std::set<std::string> identifiers;
        for (const auto& [identifier, size] : assets)
            if ((size.width * factor) * (size.height * factor) <= maximumPixels)
                identifiers.insert(identifier);
        return identifiers;
    };
    for (const double density : densityScales) {
        // With a target, the factor is the density divided by the target's density: a target of 2
        // gives factors 0.5, 0.75, 1, 1.5 and 2. Without a target, the factor is the density
        // itself.
        const double factor
            = targetDensityScale ? (1 / *targetDensityScale) / (1 / density) : density;
        const std::string suffix = densityName(density, android);
        // Each asset is dropped only from the densities whose factor pushes it past the limit, so
        // a large asset can appear at 1x but not at 4x.
        if (auto identifiers = fitting(exportables, factor); !identifiers.empty())
            plan.m_requests.push_back(
                { std::move(identifiers), factor, Format::png, suffix, documentPath });
        if (auto identifiers = fitting(bitmaps, factor); !identifiers.empty())
            plan.m_requests.push_back(
                { std::move(identifiers), factor, Format::jpg, suffix, documentPath });
        // Vector requests skip the pixel check. Without a target no svg is requested, and the pdf
        // request uses the density-1 factor, which is 0.5 for a target of 2.
        if (targetDensityScale && density == *targetDensityScale && !vectors.empty())
            plan.m_requests.push_back({ vectors, factor, Format::svg, suffix, documentPath });
        if (density == 1 && !vectors.empty())
            plan.m_requests.push_back({ vectors, factor, Format::pdf, suffix, documentPath });
    }
    return plan;
}

} // namespace Tarnwick
