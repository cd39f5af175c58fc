/*
 * Declares the seven leaf shape records, all derived from GraphicalNode, and the Shape variant
 * that holds one of them. Each shape carries a recordName, which its decode uses to name its
 * RecordShape, and a defaultName. It also has a static decode and makeDefault. CornerRadius and
 * StyleRange are plain value records nested inside Rect and Text.
 */
#pragma once

#include "GraphicalNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

struct BooleanPath : GraphicalNode
{
    static constexpr std::string_view recordName = "BooleanPath";
    static constexpr std::string_view defaultName = "Boolean Path";
    static BooleanPath decode(json::Decoder& decoder);
    static BooleanPath makeDefault();
};

struct Ellipse : GraphicalNode
{
    static constexpr std::string_view recordName = "Ellipse";
    static constexpr std::string_view defaultName = "Ellipse";
    static Ellipse decode(json::Decoder& decoder);
    static Ellipse makeDefault();
};

struct Line : GraphicalNode
{
    static constexpr std::string_view recordName = "Line";
    static constexpr std::string_view defaultName = "Line";
    static Line decode(json::Decoder& decoder);
    static Line makeDefault();
};

struct Path : GraphicalNode
{
    static constexpr std::string_view recordName = "Path";
    static constexpr std::string_view defaultName = "Path";
    static Path decode(json::Decoder& decoder);
    static Path makeDefault();
};

struct Polygon : GraphicalNode
{
    static constexpr std::string_view recordName = "Polygon";
    static constexpr std::string_view defaultName = "Polygon";
    // The defaults describe a triangle with three zero radii. Decode sets cornerCount and
    // cornerRadii separately, each only if its key is present.
    std::uint32_t cornerCount = 3;
    std::vector<double> cornerRadii { 0.0, 0.0, 0.0 };

    static Polygon decode(json::Decoder& decoder);
    static Polygon makeDefault();
};

struct CornerRadius
{
    double tl = 0.0;
    double tr = 0.0;
    double bl = 0.0;
    double br = 0.0;

    static CornerRadius decode(json::Decoder& decoder);
    friend bool operator==(const CornerRadius&, const CornerRadius&) = default;
};

struct Rect : GraphicalNode
{
    static constexpr std::string_view recordName = "Rect";
    static constexpr std::string_view defaultName = "Rect";
    CornerRadius cornerRadius;

    static Rect decode(json::Decoder& decoder);
    static Rect makeDefault();
};

// One run of a text with its own style or fill; the range counts UTF-16 code units, end excluded.
struct StyleRange
{
    // A default range of {0, 0} covers no code units.
    std::pair<std::uint64_t, std::uint64_t> range { 0, 0 };
    std::optional<TextStyle> textStyles;
    std::optional<Fill> fill;

    static StyleRange decode(json::Decoder& decoder);
    friend bool operator==(const StyleRange&, const StyleRange&) = default;
};

struct Text : GraphicalNode
{
    static constexpr std::string_view recordName = "Text";
    static constexpr std::string_view defaultName = "Text";
    // Until decode replaces them, a Text holds this placeholder string and one StyleRange with an
    // empty range and no style or fill.
    std::string text = "Type something";
    std::vector<StyleRange> styleRanges { StyleRange {} };

    static Text decode(json::Decoder& decoder);
    static Text makeDefault();
    // The stored name with every line feed turned into a space (the "-g-" prefix stays).
    std::string nameNormalized() const;
};

// A leaf node, chosen by "subType".
struct Shape
{
    // The alternatives are in the same order as shapeNames in Shapes.cpp, so the tag index and the
    // variant index agree.
    std::variant<BooleanPath, Ellipse, Line, Path, Polygon, Rect, Text> value;

    static Shape decode(json::Decoder& decoder);
    const GraphicalNode& node() const;
};

} // namespace Quillet::xd::models
