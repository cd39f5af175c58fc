/*
 * Assembles the component inspector's request from the selected instance and the context. The
 * context's flags are copied over, and the source application is read from the selected layer's
 * snapshot. The component source and the displayed properties are filled in only when the
 * instance's layer has a group.
 */
#include "ComponentInspectorRequest.h"

#include <Moxary/Controllers/Screens/Layer+ComponentProperties.h>

#include <Quendle/Layer.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>

namespace Moxary {

ComponentInspectorRequest componentInspectorRequest(const LayerComponentInstance& instance,
    const Quendle::Layer& selected, const ComponentInspectorContext& context)
{
    ComponentInspectorRequest request { context.barrel, instance.componentKind };
    // Without a screen, as in a styleguide, screenIdentifier stays empty.
    if (context.screen)
        request.screenIdentifier = context.screen->identifier();
    request.shouldShowVariantPanelButton = context.shouldShowVariantPanelButton;
    request.shouldShowUsedInScreens = context.shouldShowUsedInScreens;
    request.componentUsedInViewStatus = context.componentUsedInViewStatus;

    const auto snapshot = selected.snapshot();
    // A missing snapshot passes nullopt, so the result is whatever sourceApplication returns for
    // no source.
    request.sourceApplication
        = ScreenAssetsEmptyStateView::sourceApplication(snapshot ? snapshot->source : std::nullopt);

    const auto* group = instance.layer ? instance.layer->group() : nullptr;
    // Without a group layer the request keeps no properties and no component source, but the flags
    // and the source application set above still hold.
    if (!group)
        return request;
    if (group->componentSource)
        request.componentSource = *group->componentSource;
    request.componentProperties = displayedComponentProperties(*instance.layer, snapshot.get());
    return request;
}

} // namespace Moxary
