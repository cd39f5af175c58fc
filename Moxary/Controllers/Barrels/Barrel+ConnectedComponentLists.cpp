/*
 * Edits a barrel's connected-component list inside its modify callback and then, when asked, posts
 * a single change notice for the list. Removal records original indices, so passing its answer
 * back to the insertion restores the list, and appending is insertion at consecutive places from
 * the current end.
 */
#include "Barrel+ConnectedComponentLists.h"

#include "BarrelNotification.h"

#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/Barrel.h>
#include <Quendle/ConnectedComponent.h>

#include <algorithm>

namespace Moxary {

namespace {

void postListChange(NotificationCenter& center, const Quendle::Barrel& barrel)
{
    ModelChangeNotification::post(
        center, BarrelNotification::didChange, { BarrelNotification::KeyPath::connectedComponents }, &barrel);
}

} // namespace

std::optional<std::vector<PlacedConnectedComponent>> removeConnectedComponents(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::ConnectedComponent>>& components, NotificationCenter& center,
    bool notify)
{
    if (!barrel.connectedComponents())
        return std::nullopt;
    std::vector<PlacedConnectedComponent> removed;
    barrel.modifyConnectedComponents([&](auto& list) {
        std::vector<std::shared_ptr<Quendle::ConnectedComponent>> kept;
        kept.reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            const auto& component = (*list)[i];
            // Matched by pointer identity; a component held twice in the barrel's list is removed
            // both times, each with its own index.
            if (std::find(components.begin(), components.end(), component) != components.end())
                removed.push_back({ component, i });
            else
                kept.push_back(component);
        }
        *list = std::move(kept);
    });
    // Posted even when nothing matched, in which case the answer is an empty list rather than
    // nothing.
    if (notify)
        postListChange(center, barrel);
    return removed;
}

void insertConnectedComponents(Quendle::Barrel& barrel, const std::vector<PlacedConnectedComponent>& components,
    NotificationCenter& center, bool notify)
{
    barrel.modifyConnectedComponents([&](auto& list) {
        if (!list)
            list.emplace();
        // Inserts go in the given order against the growing list, so ascending places rebuild the
        // old order: [a, c] with (b, 1) then (d, 3) becomes [a, b, c, d].
        for (const auto& placed : components) {
            const auto at = std::min(placed.position, list->size());
            list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), placed.component);
        }
    });
    if (notify)
        postListChange(center, barrel);
}

void appendConnectedComponents(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::ConnectedComponent>>& components, NotificationCenter& center,
    bool notify)
{
    const auto& list = barrel.connectedComponents();
    // Without a list the places start at 0, and the insertion creates the list.
    std::size_t end = list ? list->size() : 0;
    std::vector<PlacedConnectedComponent> placed;
    placed.reserve(components.size());
    for (const auto& component : components)
        placed.push_back({ component, end++ });
    insertConnectedComponents(barrel, placed, center, notify);
}

} // namespace Moxary
