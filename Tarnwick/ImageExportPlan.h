#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace Tarnwick {

// Which images the design tool's command-line exporter must render for converted screens and
// components: each whole snapshot that is not exported as an asset, and every exportable snapshot
// and layer at each density relative to the target's own. No rendered image may exceed a billion
// pixels, a limit of the exporter.
class ImageExportPlan
{
public:
    static constexpr double maximumPixels = 1'000'000'000;

    struct Size
    {
        double width = 0;
        double height = 0;
    };

    // One layer of a snapshot that is exported as an asset.
    struct Layer
    {
        std::string exportIdentifier; // the layer's own export identifier, else its source one
        Size size;
        bool exportsBitmap = false;
    };

    // One converted screen (or component) with what its snapshot says.
    struct Item
    {
        std::string sourceIdentifier;
        std::string name;
        bool isComponent = false;
        Size size;
        bool isExportable = false;
        bool exportsBitmap = false;
        std::vector<Layer> exportableLayers;
    };

    enum class Format {
        png = 1,
        jpg = 2,
        svg = 4,
        pdf = 8,
    };

    struct Request
    {
        std::set<std::string> identifiers;
        double scale = 1;
        Format format = Format::png;
        std::string suffix;
        std::string path;

        bool operator==(const Request&) const = default;
    };

    // The export cannot start: a whole image would be too large even at scale 1.
    struct TooLarge
    {
        std::string description;
    };

    // `targetDensityScale` is the target barrel's density scale, when it has one; Android targets
    // name densities "mdpi" to "xxxhdpi" instead of "1x" to "4x".
    static std::variant<ImageExportPlan, TooLarge> make(const std::vector<Item>& items,
        std::optional<double> targetDensityScale, bool android, const std::string& documentPath);

    // The scale each whole image is rendered at, by source identifier.
    const std::map<std::string, double>& wholeImageScales() const { return m_wholeImageScales; }
    const std::vector<Request>& requests() const { return m_requests; }

    static constexpr double densityScales[] = { 1, 1.5, 2, 3, 4 };
    static std::string densityName(double densityScale, bool android);

private:
    std::map<std::string, double> m_wholeImageScales;
    std::vector<Request> m_requests;
};

} // namespace Tarnwick
