#pragma once

#include <Moxary/Controllers/Components/Project+ComponentStatisticsActions.h>
#include <Moxary/Controllers/Screens/Layer+ComponentKind.h>
#include <Moxary/Screen/Assets/ScreenAssetsEmptyStateView.h>

#include <Quendle/Component.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class Layer;
class Screen;
} // namespace Quendle

namespace Moxary {

class ComponentSectionRequests;

// Where the "used in" figures of a component come from, as far as the statistics know yet.
using ComponentUsedInViewStatus = ComponentStatisticsActions::Status;

// What the component inspector is given for a selected component instance.
struct ComponentInspectorRequest
{
    using SourceApplication = ScreenAssetsEmptyStateView::SourceApplication;

    std::shared_ptr<Quendle::Barrel> barrel;
    LayerComponentKind componentKind;
    // The screen on display; none in a styleguide.
    std::optional<Quendle::Identifier> screenIdentifier = {};
    bool shouldShowHeaderView = true;
    bool shouldShowProperties = true;
    bool shouldShowVariantPanelButton = false;
    bool shouldShowUsedInScreens = false;
    SourceApplication sourceApplication = SourceApplication::sketch;
    // Copies of the instance's properties: an instance-swap value that names a component used by
    // a group layer of the snapshot shows that layer's name, while the model keeps the identifier.
    std::vector<std::shared_ptr<Quendle::Component::Property>> componentProperties = {};
    std::optional<Quendle::Component::Source> componentSource = {};
    ComponentUsedInViewStatus componentUsedInViewStatus = ComponentUsedInViewStatus::processing;
    // Where the section sends its requests; the inspector that hosts it, which outlives it.
    ComponentSectionRequests* requests = nullptr;
};

struct ComponentInspectorContext
{
    std::shared_ptr<Quendle::Barrel> barrel;
    std::shared_ptr<Quendle::Screen> screen;
    bool shouldShowVariantPanelButton = false;
    bool shouldShowUsedInScreens = false;
    ComponentUsedInViewStatus componentUsedInViewStatus = ComponentUsedInViewStatus::processing;
};

// The request for the instance that `selected` belongs to; `selected` gives the snapshot whose
// source and layers are read.
ComponentInspectorRequest componentInspectorRequest(const LayerComponentInstance& instance,
    const Quendle::Layer& selected, const ComponentInspectorContext& context);

} // namespace Moxary
