#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace Quendle {

class Decoder;
class Encoder;

// Where a prototype link leads: a screen of the project, or back to the screen shown before.
class Destination
{
public:
    // Go to the screen with this design-tool identifier or, without one, with this name.
    struct Screen
    {
        std::string name;
        std::optional<Identifier> sourceIdentifier;
    };
    // Go back to the screen shown before.
    struct Previous
    {
    };
    using Kind = std::variant<Screen, Previous>;

    Destination() = default;
    explicit Destination(std::optional<Kind> kind);

    // A type this version does not know leaves the kind empty instead of failing the link.
    static std::shared_ptr<Destination> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    std::optional<Kind> kind;
};

} // namespace Quendle
