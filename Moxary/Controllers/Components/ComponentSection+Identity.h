#pragma once

#include <Quendle/ComponentSection.h>
#include <Quendle/Identifier.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Moxary {

// Component sections are one and the same section when their identifiers are: two objects decoded
// separately for one section are one key of a map or member of a set.
struct ComponentSectionIdentifierHash
{
    std::size_t operator()(const std::shared_ptr<Quendle::ComponentSection>& section) const;
};
struct ComponentSectionIdentifierEqual
{
    bool operator()(const std::shared_ptr<Quendle::ComponentSection>& lhs,
        const std::shared_ptr<Quendle::ComponentSection>& rhs) const;
};
template <class Value>
using ComponentSectionMap = std::unordered_map<std::shared_ptr<Quendle::ComponentSection>, Value,
    ComponentSectionIdentifierHash, ComponentSectionIdentifierEqual>;

bool isSameComponentSection(const Quendle::ComponentSection& lhs, const Quendle::ComponentSection& rhs);

// Whether the section is the first top-level section of its barrel (by identifier). False once the
// barrel is gone.
bool isFirst(const Quendle::ComponentSection& section);

// The variant properties that every component of the section carries with one and the same value,
// in the order they first appear on the components. Only sections of variants (their own variant,
// or their parent's) have any; a component naming one value twice is counted once.
std::vector<Quendle::Identifier> commonVariantPropertyIdentifiers(
    const Quendle::ComponentSection& section);

} // namespace Moxary
