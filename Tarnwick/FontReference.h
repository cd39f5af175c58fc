#pragma once

#include <string>
#include <vector>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

// A font the document's text uses.
struct FontReference
{
    std::string familyName; // empty when unreadable
    std::vector<std::string> postscriptNames;

    static FontReference decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
