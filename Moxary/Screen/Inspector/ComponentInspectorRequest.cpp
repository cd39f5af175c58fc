#include "ComponentInspectorRequest.h"

#include <Quendle/Layer.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>

#include <unordered_map>

namespace Moxary {

namespace {

const Quendle::Layer::Group* groupKind(const Quendle::Layer& layer)
{
    const auto& kind = layer.kind();
    return kind ? std::get_if<Quendle::Layer::Group>(&*kind) : nullptr;
}

} // namespace

ComponentInspectorRequest componentInspectorRequest(const LayerComponentInstance& instance,
    const Quendle::Layer& selected, const ComponentInspectorContext& context)
{
    ComponentInspectorRequest request { context.barrel, instance.componentKind };
    if (context.screen)
        request.screenIdentifier = context.screen->identifier();
    request.shouldShowVariantPanelButton = context.shouldShowVariantPanelButton;
    request.shouldShowUsedInScreens = context.shouldShowUsedInScreens;
    request.componentUsedInViewStatus = context.componentUsedInViewStatus;

    const auto snapshot = selected.snapshot();
    request.sourceApplication
        = ScreenAssetsEmptyStateView::sourceApplication(snapshot ? snapshot->source : std::nullopt);

    const auto* group = instance.layer ? groupKind(*instance.layer) : nullptr;
    if (!group)
        return request;
    if (group->componentSource)
        request.componentSource = *group->componentSource;
    if (!group->componentProperties)
        return request;

    // The group layers of the snapshot by the component they use, the first one for each.
    std::unordered_map<std::string, std::string> namesByComponent;
    bool needsNames = false;
    for (const auto& property : *group->componentProperties)
        needsNames = needsNames || (property && property->kind() == Quendle::Component::Property::Kind::instance);
    if (needsNames && snapshot && snapshot->flattenedLayers()) {
        for (const auto& layer : *snapshot->flattenedLayers()) {
            const auto* used = layer ? groupKind(*layer) : nullptr;
            if (used && used->componentIdentifier)
                namesByComponent.try_emplace(used->componentIdentifier->rawValue, layer->name);
        }
    }
    for (const auto& property : *group->componentProperties) {
        if (!property)
            continue;
        auto copy = std::make_shared<Quendle::Component::Property>(*property);
        if (copy->kind() == Quendle::Component::Property::Kind::instance) {
            if (const auto found = namesByComponent.find(copy->value()); found != namesByComponent.end())
                copy->setValue(found->second);
        }
        request.componentProperties.push_back(std::move(copy));
    }
    return request;
}

} // namespace Moxary
