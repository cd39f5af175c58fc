/*
 * Builds a component only for a symbol container whose id appears in componentNames. Its name
 * comes from that map through limitedName, and the snapshot of its latest version is built from
 * the symbol itself.
 */
#include "Component.h"

#include "NameLimit.h"

#include <Quillet/src/xd/models/Interactions.h>
#include <Quillet/src/xd/models/Node.h>

#include <variant>

namespace Quillet::mxr::models {

std::optional<Component> Component::fromXd(const xd::models::Node& node,
    const std::vector<xd::models::Trigger>& triggers,
    const std::map<std::string, std::string>* componentNames)
{
    if (!componentNames)
        return std::nullopt;
    const auto* container = std::get_if<xd::models::Container>(&node.value);
    // A node that is not a container leaves symbol null, so it returns nothing just as a
    // non-symbol container does.
    const auto* symbol = container ? std::get_if<xd::models::Symbol>(&container->value) : nullptr;
    if (!symbol)
        return std::nullopt;
    const auto reference = componentNames->find(symbol->id);
    if (reference == componentNames->end())
        return std::nullopt;
    Component component;
    component.sourceId = symbol->id;
    component.name = limitedName(reference->second);
    // The same triggers and name map are passed on to the symbol's snapshot.
    component.latestVersion.snapshot
        = Snapshot::fromXd(*symbol, triggers, componentNames, std::nullopt, std::nullopt);
    return component;
}

} // namespace Quillet::mxr::models
