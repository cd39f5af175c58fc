/*
 * Writes a rendition request as one JSON object: "type" and "node" come first, then the members of
 * that kind. Background and path are written only when set. The SVG and PDF kinds get make helpers
 * that set the node and keep the other defaults.
 */
#include "Rendition.h"

#include <Quillet/src/json/JsonWriter.h>

namespace Quillet::xd::models {

namespace {

void appendPath(JsonWriter& writer, const std::optional<std::string>& path)
{
    // An unset path writes no key at all rather than a null.
    if (path) {
        writer.key("path");
        writer.string(*path);
    }
}

void appendBackground(JsonWriter& writer, const std::optional<std::uint32_t>& background)
{
    if (background) {
        writer.key("background");
        writer.unsignedInteger(*background);
    }
}

} // namespace

// The rendition keeps minify false and embedImages true.
SVGRendition SVGRendition::make(std::string node)
{
    SVGRendition rendition;
    rendition.node = std::move(node);
    return rendition;
}

PDFRendition PDFRendition::make(std::string node)
{
    PDFRendition rendition;
    rendition.node = std::move(node);
    return rendition;
}

void appendJson(JsonWriter& writer, const Rendition& rendition)
{
    writer.beginObject();
    if (const auto* png = std::get_if<PNGRendition>(&rendition)) {
        writer.key("type");
        writer.string("png");
        writer.key("node");
        writer.string(png->node);
        writer.key("scale");
        writer.number(png->scale);
        appendBackground(writer, png->background);
        appendPath(writer, png->path);
    } else if (const auto* jpg = std::get_if<JPGRendition>(&rendition)) {
        writer.key("type");
        writer.string("jpg");
        writer.key("node");
        writer.string(jpg->node);
        writer.key("scale");
        writer.number(jpg->scale);
        appendBackground(writer, jpg->background);
        // For JPG, quality comes after background and before path.
        writer.key("quality");
        writer.number(jpg->quality);
        appendPath(writer, jpg->path);
    } else if (const auto* svg = std::get_if<SVGRendition>(&rendition)) {
        writer.key("type");
        writer.string("svg");
        writer.key("node");
        writer.string(svg->node);
        writer.key("minify");
        writer.boolean(svg->minify);
        writer.key("embedImages");
        writer.boolean(svg->embedImages);
        appendPath(writer, svg->path);
    } else {
        // The three other kinds are ruled out above, so this branch writes the PDF kind.
        const auto& pdf = std::get<PDFRendition>(rendition);
        writer.key("type");
        writer.string("pdf");
        writer.key("node");
        writer.string(pdf.node);
        appendPath(writer, pdf.path);
    }
    writer.endObject();
}

} // namespace Quillet::xd::models
