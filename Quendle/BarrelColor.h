#pragma once

#include <Quendle/Color.h>

namespace Quendle {

// A named colour of a project's or styleguide's palette.
class BarrelColor : public ColorRepresenting
{
public:
    // The fields a partial update may carry; only decoded.
    struct Partial
    {
        std::optional<Identifier> identifier;
        std::optional<Identifier> sourceIdentifier;
        std::optional<std::string> name;
        std::optional<double> red;
        std::optional<double> green;
        std::optional<double> blue;
        std::optional<double> alpha;

        static Partial decode(const Decoder& decoder);
    };

    BarrelColor(Identifier identifier, std::optional<Identifier> sourceIdentifier, std::string name,
        double red, double green, double blue, double alpha);
    virtual ~BarrelColor() = default;

    static std::shared_ptr<BarrelColor> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    const Identifier& identifier() const { return m_identifier; }
    void setIdentifier(Identifier identifier) { m_identifier = std::move(identifier); }
    const std::optional<Identifier>& sourceIdentifier() const override
    {
        return m_sourceIdentifier;
    }
    void setSourceIdentifier(std::optional<Identifier> value)
    {
        m_sourceIdentifier = std::move(value);
    }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    double red() const override { return m_red; }
    void setRed(double value) { m_red = value; }
    double green() const override { return m_green; }
    void setGreen(double value) { m_green = value; }
    double blue() const override { return m_blue; }
    void setBlue(double value) { m_blue = value; }
    double alpha() const override { return m_alpha; }
    void setAlpha(double value) { m_alpha = value; }

private:
    Identifier m_identifier;
    std::optional<Identifier> m_sourceIdentifier;
    std::string m_name;
    double m_red;
    double m_green;
    double m_blue;
    double m_alpha;
};

} // namespace Quendle
