/*
 * Keeps only the snapshot links that can be followed. A link stays when it has a destination kind
 * and either points back or resolves to a screen through the project's screen lookup.
 */
#include "Snapshot+Links.h"

#include <Moxary/Controllers/Barrels/Project+Additions.h>

#include <Quendle/Destination.h>
#include <Quendle/Link.h>
#include <Quendle/Project.h>
#include <Quendle/Snapshot.h>

namespace Moxary {

std::vector<std::shared_ptr<Quendle::Link>> followableLinks(
    const Quendle::Snapshot& snapshot, const Quendle::Project* project)
{
    std::vector<std::shared_ptr<Quendle::Link>> followable;
    if (!snapshot.links)
        return followable;
    for (const auto& link : *snapshot.links) {
        if (!link || !link->destination || !link->destination->kind)
            continue;
        const auto& kind = *link->destination->kind;
        // Previous links need no project, so with a null project they are the only links kept.
        if (std::holds_alternative<Quendle::Destination::Previous>(kind)
            || (project && screen(*project, *link->destination)))
            followable.push_back(link);
    }
    return followable;
}

} // namespace Moxary
