#pragma once

#include <optional>
#include <string>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

// A layer's prototyping link ("flow"): the artboard a click leads to, or "back".
struct Connection
{
    std::optional<std::string> destinationArtboardIdentifier; // "destinationArtboardID"

    static Connection decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
