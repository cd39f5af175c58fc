#pragma once

#include <Quendle/EnumText.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Quendle {

class Decoder;
class Encoder;
class VariableReference;

// The auto layout of a container layer: stacking direction, padding, gap, alignment and
// distribution of its children, and which of these values are bound to design variables.
class Layout
{
public:
    enum class Direction {
        row,
        column,
    };

    enum class Alignment : std::uint8_t {
        center,
        max,
        min,
        stretch,
        inherit,
    };

    enum class Distribution {
        center,
        max,
        min,
        spaceBetween,
    };

    // A side without a value was not given. The JSON may also use the shorthands "horizontal"
    // and "vertical"; a side key always wins over a shorthand, and only the sides are written.
    struct Padding
    {
        std::optional<double> top;
        std::optional<double> right;
        std::optional<double> bottom;
        std::optional<double> left;

        static Padding decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;
    };

    Layout(std::optional<Direction> direction, Padding padding, double gap,
        std::optional<Alignment> itemAlignment, std::optional<Distribution> distribution,
        std::optional<std::vector<std::shared_ptr<VariableReference>>> variableReferences);
    ~Layout();

    // "padding" and "gap" are required; unknown enumeration texts give none.
    static std::shared_ptr<Layout> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    std::optional<Direction> direction;
    Padding padding;
    double gap = 0;
    std::optional<Alignment> itemAlignment;
    std::optional<Distribution> distribution;
    std::optional<std::vector<std::shared_ptr<VariableReference>>> variableReferences;
};

template <> struct EnumText<Layout::Direction>
{
    static constexpr std::string_view name = "Layout.Direction";
    static constexpr std::pair<Layout::Direction, std::string_view> cases[] = {
        { Layout::Direction::row, "row" },
        { Layout::Direction::column, "column" },
    };
};

template <> struct EnumText<Layout::Alignment>
{
    static constexpr std::string_view name = "Layout.Alignment";
    static constexpr std::pair<Layout::Alignment, std::string_view> cases[] = {
        { Layout::Alignment::center, "center" },
        { Layout::Alignment::max, "max" },
        { Layout::Alignment::min, "min" },
        { Layout::Alignment::stretch, "stretch" },
        { Layout::Alignment::inherit, "inherit" },
    };
};

template <> struct EnumText<Layout::Distribution>
{
    static constexpr std::string_view name = "Layout.Distribution";
    static constexpr std::pair<Layout::Distribution, std::string_view> cases[] = {
        { Layout::Distribution::center, "center" },
        { Layout::Distribution::max, "max" },
        { Layout::Distribution::min, "min" },
        { Layout::Distribution::spaceBetween, "space-between" },
    };
};

} // namespace Quendle
