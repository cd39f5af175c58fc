#pragma once

#include <Quendle/EnumText.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace Quendle {

class Decoder;
class Encoder;

// How a layer resizes with the layer it is laid out against. On each axis "min" is the left or
// top edge and "max" the right or bottom edge; an absent value means the source did not say,
// which is not the same as false. Reached as Layer::Constraints.
class LayerConstraints
{
public:
    enum class SizingMode {
        fixed,
        stretch,
        hugContents,
    };

    struct Constraint
    {
        std::optional<bool> pinnedToMinEdge; // "min"
        std::optional<bool> pinnedToMaxEdge; // "max"
        std::optional<SizingMode> sizingMode;

        Constraint() = default;
        Constraint(std::optional<bool> pinnedToMinEdge, std::optional<bool> pinnedToMaxEdge,
            SizingMode sizingMode);

        // An unknown "sizingMode" gives none.
        static Constraint decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;
    };

    LayerConstraints(Constraint horizontal, Constraint vertical,
        std::optional<Identifier> relatedLayerSourceIdentifier = std::nullopt);

    static std::shared_ptr<LayerConstraints> decode(const Decoder& decoder);
    // A local related identifier is never sent.
    void encode(Encoder& encoder) const;

    Constraint horizontal;
    Constraint vertical;
    std::optional<Identifier> relatedLayerSourceIdentifier; // "relativeTo"
};

template <> struct EnumText<LayerConstraints::SizingMode>
{
    static constexpr std::string_view name = "SizingMode";
    static constexpr std::pair<LayerConstraints::SizingMode, std::string_view> cases[] = {
        { LayerConstraints::SizingMode::fixed, "fixed" },
        { LayerConstraints::SizingMode::stretch, "stretch" },
        { LayerConstraints::SizingMode::hugContents, "hug-contents" },
    };
};

} // namespace Quendle
