#pragma once

#include <Quendle/Identifier.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quendle {
class Barrel;
class Component;
class ComponentSection;
class Decoder;
} // namespace Quendle

namespace Moxary {

// One moved component of a component-order push event: every key is required, also "csid",
// which the move itself does not use.
struct ComponentOrderItem
{
    Quendle::Identifier sectionIdentifier; // "csid"
    Quendle::Identifier componentIdentifier; // "coid"
    std::string toComponentSectionIdentifierPathComponent; // "tcsid"
    std::int64_t index = 0; // "to"

    static ComponentOrderItem decode(const Quendle::Decoder& decoder);
};

using ComponentMoves = std::vector<std::pair<std::shared_ptr<Quendle::Component>, std::int64_t>>;
using ComponentMovesBySection
    = std::vector<std::pair<std::shared_ptr<Quendle::ComponentSection>, ComponentMoves>>;

// The moves grouped by receiving section, sections in the order first met; items whose
// component or section the barrel does not hold add nothing.
ComponentMovesBySection groupComponentMoves(
    const std::vector<ComponentOrderItem>& items, const Quendle::Barrel& barrel);

} // namespace Moxary
