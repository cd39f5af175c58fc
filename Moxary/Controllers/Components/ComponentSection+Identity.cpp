/*
 * Component sections are given identity by their identifier for hashed containers. Two further
 * functions tell whether a section is its barrel's first top-level section and which variant
 * properties all its components share.
 */
#include "ComponentSection+Identity.h"

#include <Quendle/Barrel.h>
#include <Quendle/Component.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace Moxary {

std::size_t ComponentSectionIdentifierHash::operator()(
    const std::shared_ptr<Quendle::ComponentSection>& section) const
{
    // A null section hashes to 0, and the equality below makes it equal only to another null, so a
    // null key stays apart from every real section.
    return section ? std::hash<std::string> {}(section->identifier().rawValue) : 0;
}

bool ComponentSectionIdentifierEqual::operator()(const std::shared_ptr<Quendle::ComponentSection>& lhs,
    const std::shared_ptr<Quendle::ComponentSection>& rhs) const
{
    if (!lhs || !rhs)
        return lhs == rhs;
    return isSameComponentSection(*lhs, *rhs);
}

bool isSameComponentSection(const Quendle::ComponentSection& lhs, const Quendle::ComponentSection& rhs)
{
    return lhs.identifier() == rhs.identifier();
}

bool isFirst(const Quendle::ComponentSection& section)
{
    const auto barrel = section.barrel();
    if (!barrel)
        return false;
    const auto& top = barrel->componentSections();
    if (!top || top->empty() || !top->front())
        return false;
    return top->front()->identifier() == section.identifier();
}

std::vector<Quendle::Identifier> commonVariantPropertyIdentifiers(
    const Quendle::ComponentSection& section)
{
    const auto parent = section.parent();
    // A sub-section counts as a variant section through its parent: the parent's variant is
    // checked when there is a parent, else the section's own.
    const Quendle::ComponentSection& holder = parent ? *parent : section;
    if (!holder.variant())
        return {};
    const auto& components = section.components();
    if (!components || components->empty())
        return {};

    // Keys in the order they are first met, so the answer does not depend on hashing.
    using Key = std::pair<std::string, std::string>;
    std::vector<Key> order;
    std::map<Key, std::size_t> counts;
    for (const auto& component : *components) {
        if (!component || !component->variant())
            continue;
        std::set<Key> seenOnComponent;
        for (const auto& property : component->variant()->properties()) {
            if (!property)
                continue;
            Key key { property->identifier().rawValue, property->value() };
            // A pair repeated on one component is counted once, so no count can exceed the number
            // of listed components.
            if (!seenOnComponent.insert(key).second)
                continue;
            if (counts[key]++ == 0)
                order.push_back(std::move(key));
        }
    }
    std::vector<Quendle::Identifier> common;
    for (const auto& key : order) {
        // Every listed entry counts toward the total, null components and those without a variant
        // included, so one such entry leaves nothing common. With three components and color red
        // on only two, color is dropped.
        if (counts[key] == components->size())
            common.emplace_back(key.first);
    }
    return common;
}

} // namespace Moxary
