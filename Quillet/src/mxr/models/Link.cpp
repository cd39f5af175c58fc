/*
 * Builds prototype hotspots from a converted layer tree and the triggers of its snapshot.
 * Link::fromXd walks the tree depth first and turns each layer's parent-relative rect into
 * snapshot coordinates by adding the origin built up so far. It emits a link for any layer whose
 * source id has a trigger whose first tap leads to a named screen or back to the previous one.
 */
#include "Link.h"

#include "Layer.h"

#include <Quillet/src/xd/models/Interactions.h>

#include <algorithm>

namespace Quillet::mxr::models {

namespace {

std::optional<Destination> tapDestination(const xd::models::Trigger& trigger)
{
    const auto tap = std::find_if(trigger.interactions.begin(), trigger.interactions.end(),
        [](const xd::models::Interaction& interaction) {
            return interaction.gesture.kind == xd::models::Gesture::Kind::Tap;
        });
    // Only the first tap counts, even when it leads nowhere and a later one would.
    if (tap == trigger.interactions.end())
        return std::nullopt;
    // The screen destination carries the artboard name that planning put in place of the id.
    if (const auto* artboard = std::get_if<xd::models::ArtboardDestination>(&tap->destination))
        return Destination { artboard->artboard, DestinationType::Screen };
    if (std::holds_alternative<xd::models::PreviousArtboard>(tap->destination))
        return Destination { std::nullopt, DestinationType::Previous };
    // Any other kind of destination gives no link.
    return std::nullopt;
}

} // namespace

void Link::fromXd(const Layer& layer, double originX, double originY,
    const std::vector<const xd::models::Trigger*>& triggers, std::vector<Link>& links)
{
    // Example: a child at (5, 5) inside a group whose hotspot is at (10, 20) gets a hotspot at
    // (15, 25).
    const Rect hotspot { layer.rect.x + originX, layer.rect.y + originY, layer.rect.width,
        layer.rect.height };
    // The children are handled before the layer's own trigger, so a group's link follows those of
    // its contents.
    if (layer.type == LayerType::Group && layer.layers) {
        for (const auto& child : *layer.layers)
            fromXd(child, hotspot.x, hotspot.y, triggers, links);
    }
    // Only the first trigger with a matching id is used; any others for the same layer are
    // ignored.
    const auto trigger = std::find_if(triggers.begin(), triggers.end(),
        [&](const xd::models::Trigger* t) { return t->triggerNodeId == layer.sourceId; });
    if (trigger == triggers.end())
        return;
    if (auto destination = tapDestination(**trigger))
        links.push_back(Link { layer.sourceId, hotspot, std::move(*destination) });
}

} // namespace Quillet::mxr::models
