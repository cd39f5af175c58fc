/*
 * Declares the stroke, shadow and blur records and Styles, the aggregate appearance of a node.
 * Styles keeps fill directly and puts the rarer members in a private Details record behind a
 * unique_ptr. Getters read through details(), which falls back to a shared empty record. Setters
 * create Details on the first present value. Copying makes a deep copy of that record, and
 * equality compares contents, so an unallocated record and an empty one count as equal.
 */
#pragma once

#include "Fill.h"
#include "TextStyle.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

// Member order matches the name tables in Styles.cpp, because readEnumOf maps a name's position to
// the enumerator.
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

// The appearance of an artboard or shape; every member may be absent. Most nodes carry a fill
// and nothing else, so the other members are kept apart, in a record that exists only when one
// of them is present: a node tree of many thousands of nodes then holds no room for them.
class Styles
{
public:
    std::optional<Fill> fill;

    Styles() = default;
    Styles(const Styles& other);
    Styles& operator=(const Styles& other);
    // A moved-from Styles has a null m_details and so reads as having no stroke, shadow, text
    // style or blur.
    Styles(Styles&&) noexcept = default;
    Styles& operator=(Styles&&) noexcept = default;
    ~Styles();

    // A reference taken while m_details is null points at the shared empty record and does not
    // follow a later setter that allocates Details.
    const std::optional<Stroke>& stroke() const { return details().stroke; }
    const std::optional<Shadow>& shadow() const { return details().shadow; }
    const std::optional<TextStyle>& textStyles() const { return details().textStyles; }
    const std::optional<ObjectBlur>& objectBlur() const { return details().objectBlur; }
    const std::optional<BackgroundBlur>& backgroundBlur() const { return details().backgroundBlur; }

    void setStroke(std::optional<Stroke> value) { set(&Details::stroke, std::move(value)); }
    void setShadow(std::optional<Shadow> value) { set(&Details::shadow, std::move(value)); }
    void setTextStyles(std::optional<TextStyle> value)
    {
        set(&Details::textStyles, std::move(value));
    }
    void setObjectBlur(std::optional<ObjectBlur> value)
    {
        set(&Details::objectBlur, std::move(value));
    }
    void setBackgroundBlur(std::optional<BackgroundBlur> value)
    {
        set(&Details::backgroundBlur, std::move(value));
    }

    static Styles decode(json::Decoder& decoder);
    // Compares through details(), so a Styles whose members were set and then cleared still equals
    // one that never had Details.
    friend bool operator==(const Styles& a, const Styles& b)
    {
        return a.fill == b.fill && a.details() == b.details();
    }

private:
    struct Details
    {
        std::optional<Stroke> stroke;
        std::optional<Shadow> shadow;
        std::optional<TextStyle> textStyles;
        std::optional<ObjectBlur> objectBlur;
        std::optional<BackgroundBlur> backgroundBlur;

        friend bool operator==(const Details&, const Details&) = default;
    };

    const Details& details() const;
    // Clearing a member when Details does not exist returns early without allocating. Clearing
    // after allocation leaves the record in place with that member empty.
    template <class T> void set(std::optional<T> Details::*member, std::optional<T> value)
    {
        if (!value && !m_details)
            return;
        if (!m_details)
            m_details = std::make_unique<Details>();
        (*m_details).*member = std::move(value);
    }

    // Null until a setter receives a present value, and owned exclusively by this Styles.
    std::unique_ptr<Details> m_details;
};

} // namespace Quillet::xd::models
