/*
 * Maps export file-format names to the Extension enum in both directions through one shared table.
 * It also decodes an export format from "scale" and an optional "fileFormat".
 */
#include "ExportFormat.h"

#include "DecodingSupport.h"

#include <array>
#include <utility>

namespace Tarnwick {

namespace {

// Both lookups scan this table. A new Extension needs a row here, or it gets no name and is never
// decoded.
constexpr std::array<std::pair<ExportFormat::Extension, std::string_view>, 7> extensions { {
    { ExportFormat::Extension::PNG, "png" },
    { ExportFormat::Extension::JPG, "jpg" },
    { ExportFormat::Extension::TIFF, "tiff" },
    { ExportFormat::Extension::WEBP, "webp" },
    { ExportFormat::Extension::PDF, "pdf" },
    { ExportFormat::Extension::EPS, "eps" },
    { ExportFormat::Extension::SVG, "svg" },
} };

} // namespace

std::string_view rawValue(ExportFormat::Extension extension)
{
    for (const auto& [value, text] : extensions) {
        if (value == extension)
            return text;
    }
    // Only a value with no row reaches this, and it yields an empty view.
    return {};
}

std::optional<ExportFormat::Extension> exportExtensionFromRawValue(std::string_view text)
{
    for (const auto& [value, valueText] : extensions) {
        if (valueText == text)
            return value;
    }
    return std::nullopt;
}

ExportFormat ExportFormat::decode(const Quendle::Decoder& decoder)
{
    ExportFormat format;
    format.scale = decoder.decode<double>("scale");
    // A missing "fileFormat", a non-string one, or a name with no exact, case-sensitive row such
    // as "PNG" leaves extension empty.
    if (auto value = decoder.nestedIfPresent("fileFormat");
        value && value->type() == Quendle::JsonType::string)
        format.extension = exportExtensionFromRawValue(value->decodeStringView());
    return format;
}

} // namespace Tarnwick
