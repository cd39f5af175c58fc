#pragma once

#include <optional>
#include <string_view>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

// One export size of a layer: a scale and, when the document names a known one, a file format.
struct ExportFormat
{
    enum class Extension {
        PNG,
        JPG,
        TIFF,
        WEBP,
        PDF,
        EPS,
        SVG,
    };

    double scale = 1;
    std::optional<Extension> extension; // "fileFormat", matched exactly

    static ExportFormat decode(const Quendle::Decoder& decoder);
};

// "png", "jpg", "tiff", "webp", "pdf", "eps", "svg".
std::string_view rawValue(ExportFormat::Extension extension);
std::optional<ExportFormat::Extension> exportExtensionFromRawValue(std::string_view text);

} // namespace Tarnwick
