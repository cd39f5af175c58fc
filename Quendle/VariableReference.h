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

// Binds one property of a layer, layout, fill, border or text style to a design variable of the
// same snapshot, named by the variable's source identifier. Created only by decoding. Reached as
// Variable::Reference.
class VariableReference
{
    struct PassKey
    {
        explicit PassKey() = default;
    };

public:
    // The names are whole texts: "rect.width" is one name, never a path to split.
    enum class Property {
        color,
        content,
        rectHeight,
        rectWidth,
        minWidth,
        maxWidth,
        minHeight,
        maxHeight,
        cornerRadiusTopLeft,
        cornerRadiusTopRight,
        cornerRadiusBottomLeft,
        cornerRadiusBottomRight,
        gap,
        paddingLeft,
        paddingRight,
        paddingTop,
        paddingBottom,
        wrapGap,
    };

    // The text of a property, also reported in usage events.
    static std::string_view rawValue(Property property);
    // The property with exactly this text, else nullopt.
    static std::optional<Property> propertyFromRawValue(std::string_view text);

    // A property name this version does not know leaves the property empty; the reference stays.
    static std::shared_ptr<VariableReference> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    VariableReference(
        PassKey, Identifier variableSourceIdentifier, std::optional<Property> property);

    const Identifier& variableSourceIdentifier() const { return m_variableSourceIdentifier; }
    const std::optional<Property>& property() const { return m_property; }

private:
    Identifier m_variableSourceIdentifier;
    std::optional<Property> m_property;
};

template <> struct EnumText<VariableReference::Property>
{
    using P = VariableReference::Property;
    static constexpr std::string_view name = "Variable.Reference.Property";
    static constexpr std::pair<P, std::string_view> cases[] = {
        { P::color, "color" },
        { P::content, "content" },
        { P::rectHeight, "rect.height" },
        { P::rectWidth, "rect.width" },
        { P::minWidth, "minWidth" },
        { P::maxWidth, "maxWidth" },
        { P::minHeight, "minHeight" },
        { P::maxHeight, "maxHeight" },
        { P::cornerRadiusTopLeft, "cornerRadius.topLeft" },
        { P::cornerRadiusTopRight, "cornerRadius.topRight" },
        { P::cornerRadiusBottomLeft, "cornerRadius.bottomLeft" },
        { P::cornerRadiusBottomRight, "cornerRadius.bottomRight" },
        { P::gap, "gap" },
        { P::paddingLeft, "padding.left" },
        { P::paddingRight, "padding.right" },
        { P::paddingTop, "padding.top" },
        { P::paddingBottom, "padding.bottom" },
        { P::wrapGap, "wrapGap" },
    };
};

} // namespace Quendle
