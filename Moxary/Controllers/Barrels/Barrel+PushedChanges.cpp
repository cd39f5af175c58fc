/*
 * Swaps a listed project for its replacement across the controller's state, in order: the source's
 * project list, then the pinned items, then the lookup index is invalidated and one update
 * notification is posted at the list position. A null argument, a missing source, no list for that
 * source, or `listed` not in that list returns early before anything is changed.
 */
#include "Barrel+Additions.h"
#include "Barrel+PushedChanges.h"
#include "BarrelController.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Project.h>

#include <algorithm>

namespace Moxary {

void replaceListedProject(BarrelController& barrels,
    const std::shared_ptr<Quendle::Project>& listed,
    const std::shared_ptr<Quendle::Project>& replacement)
{
    if (!listed || !replacement)
        return;
    const auto source = Moxary::source(*listed);
    if (!source)
        return;
    // `auto` makes a copy of the map; the edited copy is written back whole with
    // setProjectsBySource.
    auto lists = barrels.projectsBySource();
    const auto list = lists.find(*source);
    if (list == lists.end())
        return;
    // The match is by pointer identity, so only that exact object is replaced.
    const auto found = std::find(list->second.begin(), list->second.end(), listed);
    if (found == list->second.end())
        return;
    const auto position = static_cast<qsizetype>(found - list->second.begin());
    // The replacement takes the listed project's source, so lookups by source find it.
    setSource(*replacement, *source);
    *found = replacement;
    barrels.setProjectsBySource(std::move(lists));
    barrels.modifyFocusBarrelItemsBySource([&](auto& bySource) {
        for (auto& [itemSource, items] : bySource) {
            for (auto& item : items) {
                if (item.barrel == listed)
                    item.barrel = replacement;
            }
        }
    });
    // Once the lists change, the index would still point at the old project.
    barrels.invalidateLookupIndex();
    // Posted as an update at the old position rather than as a removal and an insertion, carrying
    // the replacement's pointer.
    barrels.postListChange(BarrelController::projectsDidChangeNotification, *source,
        ChangeType::update, position,
        QVariant::fromValue(static_cast<const void*>(replacement.get())));
}

} // namespace Moxary
