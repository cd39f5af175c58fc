#pragma once

#include <Quendle/Color.h>

namespace Quendle {

// A named colour of a project's or styleguide's palette.
class BarrelColor : public ColorRecord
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

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

private:
    std::string m_name;
};

} // namespace Quendle
