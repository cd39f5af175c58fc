/*
 * Decodes the leaf shapes of a node tree. Shape::decode reads the "subType" tag, picks an index in
 * shapeNames and hands the rest of the record to that type's decode. Each type's decode goes
 * through decodeNodeRecord with its own key list. That helper's callback reads only the members
 * the type adds, with "styles" as the fallback branch. makeDefault delegates to makeDefaultNode
 * for every shape.
 */
#include "Shapes.h"

#include "NodeDecoding.h"

#include <Quillet/src/json/Tagged.h>

#include <algorithm>

namespace Quillet::xd::models {

namespace {

// The order must match both the switch in Shape::decode and the alternatives of Shape::value:
// index 4 is "polygon" and becomes Polygon.
constexpr std::string_view shapeNames[]
    = { "booleanPath", "ellipse", "line", "path", "polygon", "rect", "text" };
// Used by the four shapes that add no members, and only the name in the RecordShape differs
// between them.
constexpr std::string_view plainKeys[] = { "id", "bounds", "visualBounds", "name", "userNamed",
    "opacity", "visible", "selected", "markedForExport", "styles" };
constexpr std::string_view polygonKeys[] = { "id", "bounds", "visualBounds", "name", "userNamed",
    "opacity", "visible", "selected", "markedForExport", "cornerCount", "cornerRadii", "styles" };
constexpr std::string_view rectKeys[] = { "id", "bounds", "visualBounds", "name", "userNamed",
    "opacity", "visible", "selected", "markedForExport", "cornerRadius", "styles" };
constexpr std::string_view textKeys[] = { "id", "bounds", "visualBounds", "name", "text",
    "userNamed", "opacity", "visible", "selected", "markedForExport", "styles", "styleRanges" };
// Listed in the same order as the numbers array in CornerRadius::decode, so field index 1 writes
// tr.
constexpr std::string_view cornerKeys[] = { "tl", "tr", "bl", "br" };
const json::RecordShape cornerShape { "CornerRadius", cornerKeys };
constexpr std::string_view rangeKeys[] = { "range", "textStyles", "fill" };
const json::RecordShape rangeShape { "StyleRange", rangeKeys };

// The shapes without members of their own read only "styles" beyond the shared members.
template <class R> R decodePlainShape(json::Decoder& decoder)
{
    // Being static inside the template, each instantiation builds one shape, named after
    // R::recordName, and reuses it on later calls.
    static const json::RecordShape shape { R::recordName, plainKeys };
    // The callback ignores the key and always reads Styles, because "styles" is the only key these
    // shapes add.
    return decodeNodeRecord<R>(decoder, shape,
        [&](R& record, std::string_view) { record.styles = Styles::decode(decoder); });
}

} // namespace

BooleanPath BooleanPath::decode(json::Decoder& decoder)
{
    return decodePlainShape<BooleanPath>(decoder);
}

BooleanPath BooleanPath::makeDefault()
{
    return makeDefaultNode<BooleanPath>();
}

Ellipse Ellipse::decode(json::Decoder& decoder)
{
    return decodePlainShape<Ellipse>(decoder);
}

Ellipse Ellipse::makeDefault()
{
    return makeDefaultNode<Ellipse>();
}

Line Line::decode(json::Decoder& decoder)
{
    return decodePlainShape<Line>(decoder);
}

Line Line::makeDefault()
{
    return makeDefaultNode<Line>();
}

Path Path::decode(json::Decoder& decoder)
{
    return decodePlainShape<Path>(decoder);
}

Path Path::makeDefault()
{
    return makeDefaultNode<Path>();
}

Polygon Polygon::decode(json::Decoder& decoder)
{
    static const json::RecordShape shape { recordName, polygonKeys };
    // Any key other than the two named here is read as styles.
    return decodeNodeRecord<Polygon>(decoder, shape, [&](Polygon& record, std::string_view key) {
        if (key == "cornerCount")
            record.cornerCount = decoder.readU32();
        else if (key == "cornerRadii")
            record.cornerRadii = json::readNumberList(decoder);
        else
            record.styles = Styles::decode(decoder);
    });
}

Polygon Polygon::makeDefault()
{
    return makeDefaultNode<Polygon>();
}

CornerRadius CornerRadius::decode(json::Decoder& decoder)
{
    CornerRadius radius;
    // Indexed by the field number that readRecord passes, so the pointers must stay in cornerKeys
    // order.
    double* numbers[] = { &radius.tl, &radius.tr, &radius.bl, &radius.br };
    const auto seen = json::readRecord(
        decoder, cornerShape, [&](std::size_t field) { *numbers[field] = decoder.readNumber(); });
    // All four corners are required, so a record missing "br" is rejected instead of keeping 0.0.
    json::requireFields(cornerShape, seen, json::allFields(4));
    return radius;
}

Rect Rect::decode(json::Decoder& decoder)
{
    static const json::RecordShape shape { recordName, rectKeys };
    // Any key other than "cornerRadius" is read as styles.
    return decodeNodeRecord<Rect>(decoder, shape, [&](Rect& record, std::string_view key) {
        if (key == "cornerRadius")
            record.cornerRadius = CornerRadius::decode(decoder);
        else
            record.styles = Styles::decode(decoder);
    });
}

Rect Rect::makeDefault()
{
    return makeDefaultNode<Rect>();
}

StyleRange StyleRange::decode(json::Decoder& decoder)
{
    StyleRange range;
    const auto seen = json::readRecord(decoder, rangeShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            // The range is read as a pair of unsigned 64-bit numbers.
            range.range = json::readPair<std::uint64_t>(
                decoder, [](json::Decoder& d) { return d.readU64(); });
            break;
        case 1:
            range.textStyles = json::readOptional<TextStyle>(decoder, TextStyle::decode);
            break;
        case 2:
            range.fill = json::readOptional<Fill>(decoder, Fill::decode);
            break;
        }
    });
    // Only "range" (bit 0) is required, while "textStyles" and "fill" may be missing and then stay
    // empty.
    json::requireFields(rangeShape, seen, json::fieldBit(0));
    return range;
}

Text Text::decode(json::Decoder& decoder)
{
    static const json::RecordShape shape { recordName, textKeys };
    return decodeNodeRecord<Text>(decoder, shape, [&](Text& record, std::string_view key) {
        // Any key other than "text" and "styleRanges" is read as styles.
        if (key == "text")
            record.text = decoder.readString();
        else if (key == "styleRanges")
            record.styleRanges = json::readList<StyleRange>(decoder, StyleRange::decode);
        else
            record.styles = Styles::decode(decoder);
    });
}

Text Text::makeDefault()
{
    return makeDefaultNode<Text>();
}

std::string Text::nameNormalized() const
{
    std::string normalized = name;
    // A name like "a\nb" becomes "a b", and nothing else in the name changes.
    std::replace(normalized.begin(), normalized.end(), '\n', ' ');
    return normalized;
}

Shape Shape::decode(json::Decoder& decoder)
{
    json::Tagged tagged = decoder.readTagged("subType", shapeNames);
    json::Decoder& rest = tagged.rest();
    switch (tagged.index) {
    case 0:
        return { BooleanPath::decode(rest) };
    case 1:
        return { Ellipse::decode(rest) };
    case 2:
        return { Line::decode(rest) };
    case 3:
        return { Path::decode(rest) };
    case 4:
        return { Polygon::decode(rest) };
    case 5:
        return { Rect::decode(rest) };
    // Index 6 and anything above it decode as Text.
    default:
        return { Text::decode(rest) };
    }
}

const GraphicalNode& Shape::node() const
{
    // Every alternative derives from GraphicalNode, so each converts to the base reference. The
    // reference points into value and lasts only as long as this Shape.
    return std::visit([](const auto& record) -> const GraphicalNode& { return record; }, value);
}

} // namespace Quillet::xd::models
