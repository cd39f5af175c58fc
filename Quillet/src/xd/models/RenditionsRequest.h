#pragma once

#include "Rendition.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quillet::xd::models {

// The "get.renditions" request of an export.
struct RenditionsRequest
{
    std::string request = "get.renditions";
    std::string document;
    std::vector<Rendition> renditions;

    // png and jpg alternate node identifier and comma-separated scale list; every scale that is
    // a finite decimal number gives one rendition, other pieces are skipped. svg and pdf hold
    // node identifiers. The renditions come PNG first, then JPG, SVG and PDF.
    static RenditionsRequest make(std::string document, const std::vector<std::string>& png,
        const std::vector<std::string>& jpg, const std::vector<std::string>& svg,
        const std::vector<std::string>& pdf);

    // The scales of one scale list, in order.
    static std::vector<double> parseScales(std::string_view scales);

    // Compact text, or indented by two spaces per level for the debug echo.
    std::string toJson(bool indented = false) const;
};

} // namespace Quillet::xd::models
