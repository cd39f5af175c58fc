#pragma once

#include <Tarnwick/Color.h>

#include <optional>
#include <string>
#include <string_view>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

// A named colour of a document ("sharedSwatches"); also built from colour assets in documents
// that have no swatches, then without identifiers.
struct SharedSwatch
{
    std::optional<std::string> identifier;
    std::optional<std::string> matchingOverrideIdentifier;
    std::optional<std::string> name; // cleaned; absent when it is only a hex colour code
    Color color; // "value"

    static SharedSwatch decode(const Quendle::Decoder& decoder);

    // Drops a "12. " numbering prefix (and one "#" after it); nullopt when what is left is a
    // hexadecimal colour code such as "#FF00AA" or "FFF".
    static std::optional<std::string> cleanedName(std::string_view name);
};

} // namespace Tarnwick
