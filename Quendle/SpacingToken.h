#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>

namespace Quendle {

class Color;
class Decoder;
class Encoder;
class SpacingSection;

// One named step of a spacing scale, shown in its colour.
class SpacingToken
{
public:
    // The fields a partial update may carry; only decoded.
    struct Partial
    {
        std::optional<Identifier> identifier;
        std::optional<std::string> name;
        std::shared_ptr<Color> color;
        std::optional<double> value;

        static Partial decode(const Decoder& decoder);
    };

    SpacingToken(
        Identifier identifier, std::string name, std::shared_ptr<Color> color, double value);
    ~SpacingToken();

    static std::shared_ptr<SpacingToken> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    const Identifier& identifier() const { return m_identifier; }
    void setIdentifier(Identifier value) { m_identifier = std::move(value); }
    const std::string& name() const { return m_name; }
    void setName(std::string value) { m_name = std::move(value); }
    const std::shared_ptr<Color>& color() const { return m_color; }
    void setColor(std::shared_ptr<Color> value) { m_color = std::move(value); }
    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    // The section whose token list holds this token; set by that section.
    std::shared_ptr<SpacingSection> section() const { return m_section.lock(); }
    void setSection(const std::shared_ptr<SpacingSection>& section) { m_section = section; }

private:
    Identifier m_identifier;
    std::string m_name;
    std::shared_ptr<Color> m_color;
    double m_value;
    std::weak_ptr<SpacingSection> m_section;
};

} // namespace Quendle
