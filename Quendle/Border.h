#pragma once

#include <Quendle/EnumText.h>

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Quendle {

class Decoder;
class Encoder;
class Fill;
class VariableReference;

// A fill drawn as a line along a layer's edge. The border and its fill share one JSON object: the
// fill's keys ("fillType", "color", "opacity", ...) sit beside the border's own.
class Border
{
public:
    enum class Position {
        center,
        inside,
        outside,
    };

    // Per-side widths, when the sides differ.
    struct IndividualThickness
    {
        double top = 0;
        double right = 0;
        double bottom = 0;
        double left = 0;

        static IndividualThickness decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;
        bool operator==(const IndividualThickness&) const = default;
    };

    struct DashPattern
    {
        double dash = 0;
        double gap = 0;

        static DashPattern decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;
        bool operator==(const DashPattern&) const = default;
    };

    Border(std::optional<Position> position, double thickness,
        std::optional<IndividualThickness> individualThickness, std::shared_ptr<Fill> fill,
        std::optional<DashPattern> dashPattern = {},
        std::optional<std::vector<std::shared_ptr<VariableReference>>> variableReferences = {});

    static std::shared_ptr<Border> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    std::optional<Position> position;
    double thickness = 0;
    std::optional<IndividualThickness> individualThickness;
    std::shared_ptr<Fill> fill; // never null after decoding
    std::optional<DashPattern> dashPattern;
    // Written after the fill's keys, so the border's own list wins over the fill's.
    std::optional<std::vector<std::shared_ptr<VariableReference>>> variableReferences;
};

template <> struct EnumText<Border::Position>
{
    static constexpr std::string_view name = "Border.Position";
    static constexpr std::pair<Border::Position, std::string_view> cases[] = {
        { Border::Position::center, "center" },
        { Border::Position::inside, "inside" },
        { Border::Position::outside, "outside" },
    };
};

} // namespace Quendle
