#pragma once

#include <Quendle/Identifier.h>

#include <vector>

namespace Quendle {
class Decoder;
}

namespace Moxary {

// The body of the event that moves component sections: "componentSections", required.
struct MoveComponentSectionsBody
{
    std::vector<Quendle::Identifier> componentSectionIdentifiers;

    static MoveComponentSectionsBody decode(const Quendle::Decoder& decoder);
};

} // namespace Moxary
