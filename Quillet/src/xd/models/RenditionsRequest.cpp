/*
 * Builds the "get.renditions" request and writes it as JSON. make pairs node identifiers with
 * comma-separated scale lists, splits each list with parseScales, and flattens the result into one
 * ordered vector of Rendition values. toJson then writes the request name, the document and each
 * rendition, the last through appendJson, as a single object.
 */
#include "RenditionsRequest.h"

#include <Quillet/src/json/JsonWriter.h>

#include <charconv>
#include <cmath>

namespace Quillet::xd::models {

// Splits on commas and keeps each piece that parses in full as a finite number. For example,
// "1,+2,abc," gives {1, 2}: "abc" fails to parse and the empty piece after the last comma is
// skipped.
std::vector<double> RenditionsRequest::parseScales(std::string_view scales)
{
    std::vector<double> result;
    std::size_t start = 0;
    // Using <= rather than < lets the loop visit the piece after a trailing comma, or the one
    // empty piece of an empty input. Both are dropped below, so "" gives an empty vector.
    while (start <= scales.size()) {
        auto end = scales.find(',', start);
        if (end == std::string_view::npos)
            end = scales.size();
        auto piece = scales.substr(start, end - start);
        // from_chars rejects a leading plus, so one plus is stripped here; "++2" still fails and
        // is skipped.
        if (!piece.empty() && piece.front() == '+')
            piece.remove_prefix(1);
        double value = 0;
        const auto parsed = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The whole piece must be consumed, so "2x" is skipped. isfinite drops "inf" and "nan",
        // which from_chars accepts.
        if (!piece.empty() && parsed.ec == std::errc {} && parsed.ptr == piece.data() + piece.size()
            && std::isfinite(value))
            result.push_back(value);
        // When end is the string size, start becomes size + 1 and the loop ends.
        start = end + 1;
    }
    return result;
}

RenditionsRequest RenditionsRequest::make(std::string document, const std::vector<std::string>& png,
    const std::vector<std::string>& jpg, const std::vector<std::string>& svg,
    const std::vector<std::string>& pdf)
{
    RenditionsRequest request;
    request.document = std::move(document);
    // Stepping by two pairs each node with the scale list that follows it, and an unpaired last
    // entry is ignored. For example, {"a", "1,2", "b"} gives two PNG renditions for "a" and none
    // for "b".
    for (std::size_t i = 0; i + 1 < png.size(); i += 2) {
        for (double scale : parseScales(png[i + 1]))
            request.renditions.emplace_back(
                PNGRendition { png[i], scale, std::nullopt, std::nullopt });
    }
    // JPG uses the same pairing, with the fourth member always set to 100.0.
    for (std::size_t i = 0; i + 1 < jpg.size(); i += 2) {
        for (double scale : parseScales(jpg[i + 1]))
            request.renditions.emplace_back(
                JPGRendition { jpg[i], scale, std::nullopt, 100.0, std::nullopt });
    }
    // SVG and PDF give one rendition per node and take no scale.
    for (const auto& node : svg)
        request.renditions.emplace_back(SVGRendition::make(node));
    for (const auto& node : pdf)
        request.renditions.emplace_back(PDFRendition::make(node));
    return request;
}

std::string RenditionsRequest::toJson(bool indented) const
{
    // Passes an indent of 2 for the indented form and 0 for compact text.
    JsonWriter writer(indented ? 2 : 0);
    writer.beginObject();
    writer.key("request");
    writer.string(request);
    writer.key("document");
    writer.string(document);
    writer.key("renditions");
    writer.beginArray();
    for (const auto& rendition : renditions)
        appendJson(writer, rendition);
    writer.endArray();
    writer.endObject();
    return writer.take();
}

} // namespace Quillet::xd::models
