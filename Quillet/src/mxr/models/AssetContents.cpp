/*
 * Turns the files XD rendered into the export document. fromXd pairs each requested rendition with
 * the path at the same index, taking the node id, the format and, for PNG and JPG only, the scale.
 * toJson writes the resulting list as one object holding a "contents" array.
 */
#include "AssetContents.h"

#include "ModelJson.h"

#include <Quillet/src/json/JsonWriter.h>

#include <type_traits>
#include <variant>

namespace Quillet::mxr::models {

Result<AssetContents, xd::models::XDError> AssetContents::fromXd(
    const std::vector<xd::models::Rendition>& renditions, const std::vector<std::string>& paths)
{
    using xd::models::XDError;
    // A count mismatch fails before any entry is built; for example, three renditions with two
    // paths give "XD returned 2 files for 3 requested renditions".
    if (renditions.size() != paths.size())
        return XDError(xd::models::XDErrorKind::Unknown,
            "XD returned " + std::to_string(paths.size()) + " files for "
                + std::to_string(renditions.size()) + " requested renditions");
    AssetContents result;
    result.contents.reserve(renditions.size());
    for (std::size_t i = 0; i < renditions.size(); ++i) {
        AssetContent content;
        content.path = paths[i];
        // Every rendition alternative supplies the node id. Only PNG and JPG supply a scale, so
        // every other format keeps the default 1.0.
        std::visit(
            [&content](const auto& rendition) {
                using T = std::decay_t<decltype(rendition)>;
                content.id = rendition.node;
                if constexpr (std::is_same_v<T, xd::models::PNGRendition>) {
                    content.format = AssetFormat::Png;
                    content.scale = rendition.scale;
                } else if constexpr (std::is_same_v<T, xd::models::JPGRendition>) {
                    content.format = AssetFormat::Jpg;
                    content.scale = rendition.scale;
                } else if constexpr (std::is_same_v<T, xd::models::SVGRendition>) {
                    content.format = AssetFormat::Svg;
                } else {
                    // Any alternative other than the three named ones becomes Pdf.
                    content.format = AssetFormat::Pdf;
                }
            },
            renditions[i]);
        result.contents.push_back(std::move(content));
    }
    return result;
}

std::string AssetContents::toJson() const
{
    JsonWriter writer;
    writer.beginObject();
    writer.key("contents");
    writer.beginArray();
    // appendJson writes each entry in rendition order, so positions in the output match the
    // request.
    for (const auto& content : contents)
        appendJson(writer, content);
    writer.endArray();
    writer.endObject();
    return writer.take();
}

} // namespace Quillet::mxr::models
