#pragma once

#include <Quendle/Identifier.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Quendle {

class Decoder;

// One member of a variant group: the identifier of a screen of the project (under "id", not "_id")
// and the name of the variant it shows. Decode-only. Reached as VariantGroup::Screen.
class VariantGroupScreen
{
public:
    // Used by the application when it places members into a group in order; never coded.
    struct RequestProperties
    {
        std::optional<std::string> identifier;
        std::int64_t index = 0;
    };

    // The update of one member's variant name. Decode-only.
    struct Partial
    {
        std::optional<std::string> variantName;

        static Partial decode(const Decoder& decoder);
    };

    VariantGroupScreen() = default;
    VariantGroupScreen(Identifier identifier, std::string variantName);

    static std::shared_ptr<VariantGroupScreen> decode(const Decoder& decoder);

    Identifier identifier; // "id"
    std::string variantName;
    std::optional<RequestProperties> requestProperties;
};

} // namespace Quendle
