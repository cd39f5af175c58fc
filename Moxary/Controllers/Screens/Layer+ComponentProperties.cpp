/*
 * Builds the inspector's list of an instance layer's component properties. It first maps each
 * component identifier to the name of the first group layer in the snapshot's flattened layers
 * that uses it. It then copies every non-null property of the layer's group. For an instance-kind
 * copy whose value is a mapped identifier, the value becomes that layer's name.
 */
#include "Layer+ComponentProperties.h"

#include <Quendle/Layer.h>
#include <Quendle/Snapshot.h>

#include <string>
#include <unordered_map>

namespace Moxary {

std::vector<std::shared_ptr<Quendle::Component::Property>> displayedComponentProperties(
    const Quendle::Layer& instanceLayer, const Quendle::Snapshot* snapshot)
{
    std::vector<std::shared_ptr<Quendle::Component::Property>> shown;
    const auto* group = instanceLayer.group();
    if (!group || !group->componentProperties)
        return shown;
    // The first group layer of each component identifier, in flattened order.
    std::unordered_map<std::string, std::string> nameByComponent;
    if (snapshot && snapshot->flattenedLayers()) {
        for (const auto& layer : *snapshot->flattenedLayers()) {
            const auto* each = layer ? layer->group() : nullptr;
            // try_emplace keeps the first layer found, so a later layer using the same component
            // does not replace the name.
            if (each && each->componentIdentifier)
                nameByComponent.try_emplace(each->componentIdentifier->rawValue, layer->name);
        }
    }
    for (const auto& property : *group->componentProperties) {
        if (!property)
            continue;
        auto copy = std::make_shared<Quendle::Component::Property>(*property);
        if (property->kind() == Quendle::Component::Property::Kind::instance) {
            // A value that no group layer uses stays as sent, as does every value when the
            // snapshot or its flattened layers are null.
            if (const auto found = nameByComponent.find(property->value()); found != nameByComponent.end())
                copy->setValue(found->second);
        }
        shown.push_back(std::move(copy));
    }
    return shown;
}

} // namespace Moxary
