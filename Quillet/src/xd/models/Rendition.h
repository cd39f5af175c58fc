#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace Quillet {
class JsonWriter;
}

namespace Quillet::xd::models {

// The rendition kinds XD's local API renders. Quillet never sets a background or an output
// path; XD then picks both.
struct PNGRendition
{
    std::string node;
    double scale = 1.0;
    std::optional<std::uint32_t> background;
    std::optional<std::string> path;

    bool operator==(const PNGRendition&) const = default;
};

struct JPGRendition
{
    std::string node;
    double scale = 1.0;
    std::optional<std::uint32_t> background;
    double quality = 100.0;
    std::optional<std::string> path;

    bool operator==(const JPGRendition&) const = default;
};

struct SVGRendition
{
    std::string node;
    bool minify = false;
    bool embedImages = true;
    std::optional<std::string> path;

    static SVGRendition make(std::string node);
    bool operator==(const SVGRendition&) const = default;
};

struct PDFRendition
{
    std::string node;
    std::optional<std::string> path;

    static PDFRendition make(std::string node);
    bool operator==(const PDFRendition&) const = default;
};

// Written as an object whose first member "type" names the kind.
using Rendition = std::variant<PNGRendition, JPGRendition, SVGRendition, PDFRendition>;

void appendJson(JsonWriter& writer, const Rendition& rendition);

} // namespace Quillet::xd::models
