#pragma once

#include "Fill.h"
#include "TextStyle.h"

#include <optional>
#include <utility>
#include <vector>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

enum class StrokeType { Solid };
enum class StrokePosition { Inside, Outside, Center };
enum class StrokeJoinType { Bevel, Round, Miter };
enum class StrokeEndCapType { None, Square, Round };

struct Stroke
{
    bool enabled = false;
    StrokeType type = StrokeType::Solid;
    PackedColor color = 0;
    double weight = 0.0;
    StrokePosition position = StrokePosition::Inside;
    StrokeJoinType joins = StrokeJoinType::Miter;
    StrokeEndCapType endCaps = StrokeEndCapType::None;
    double miterLimit = 0.0;
    std::optional<std::vector<double>> dashArray;

    static Stroke decode(json::Decoder& decoder);
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

struct Shadow
{
    bool enabled = false;
    PackedColor color = 0;
    double blur = 0.0;
    // Horizontal, then vertical.
    std::pair<double, double> offset { 0.0, 0.0 };

    static Shadow decode(json::Decoder& decoder);
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

struct ObjectBlur
{
    bool enabled = false;
    double amount = 0.0;

    static ObjectBlur decode(json::Decoder& decoder);
    friend bool operator==(const ObjectBlur&, const ObjectBlur&) = default;
};

struct BackgroundBlur
{
    bool enabled = false;
    double amount = 0.0;
    double brighten = 0.0;
    double fillOpacity = 0.0;

    static BackgroundBlur decode(json::Decoder& decoder);
    friend bool operator==(const BackgroundBlur&, const BackgroundBlur&) = default;
};

// The appearance of an artboard or shape; every member may be absent.
struct Styles
{
    std::optional<Fill> fill;
    std::optional<Stroke> stroke;
    std::optional<Shadow> shadow;
    std::optional<TextStyle> textStyles;
    std::optional<ObjectBlur> objectBlur;
    std::optional<BackgroundBlur> backgroundBlur;

    static Styles decode(json::Decoder& decoder);
    friend bool operator==(const Styles&, const Styles&) = default;
};

} // namespace Quillet::xd::models
