/*
 * Resolves the styleguides a barrel inherits from and fetches data for them. Each method starts
 * from the styleguides listed for the barrel's source and from ancestorChain, the identifiers of
 * its ancestors. splitAncestors sorts that chain into loaded styleguides and bare identifiers. The
 * fetchers then issue one request per entry into a CompletionGroup, which is sealed once all
 * requests are added. loadedPersonalDescendant searches the other way, for a loaded personal
 * barrel that descends from the given one.
 */
#include "BarrelController.h"

#include "Barrel+Additions.h"
#include "CompletionGroup.h"

#include <Quendle/Project.h>

#include <algorithm>

namespace Moxary {

namespace {

// Returns the styleguide list of the barrel's source. It returns nothing when the barrel has no
// source or the controller lists no styleguides for it.
std::optional<BarrelController::StyleguideList> sourceStyleguides(
    const BarrelController& controller, const Quendle::Barrel& barrel)
{
    const auto barrelSource = source(barrel);
    if (!barrelSource)
        return std::nullopt;
    const auto bySource = controller.styleguidesBySource();
    const auto it = bySource.find(*barrelSource);
    if (it == bySource.end())
        return std::nullopt;
    return it->second;
}

// Returns the index of identifier in chain, or chain.size() when it is absent. For chain [A, B], B
// gives 1 and C gives 2, so the index serves both as the membership test and as the sort key.
std::ptrdiff_t position(const std::vector<Quendle::Identifier>& chain, const Quendle::Identifier& identifier)
{
    return std::find(chain.begin(), chain.end(), identifier) - chain.begin();
}

} // namespace

BarrelController::StyleguideList BarrelController::ancestorStyleguides(const Quendle::Barrel& barrel) const
{
    const auto listed = sourceStyleguides(*this, barrel);
    if (!listed)
        return {};
    const auto chain = ancestorChain(barrel);
    if (!chain)
        return {};
    // Observed styleguides join the listed ones, so ancestors held outside the source's list are
    // found too.
    StyleguideList candidates = *listed;
    for (const auto& [identifier, styleguide] : m_observedStyleguidesByIdentifier)
        candidates.push_back(styleguide);
    StyleguideList ancestors;
    for (const auto& candidate : candidates) {
        if (position(*chain, candidate->identifier) < static_cast<std::ptrdiff_t>(chain->size()))
            ancestors.push_back(candidate);
    }
    std::stable_sort(ancestors.begin(), ancestors.end(), [&](const auto& a, const auto& b) {
        return position(*chain, a->identifier) < position(*chain, b->identifier);
    });
    return ancestors;
}

// Only the source's listed styleguides count as loaded here, and every other chain identifier goes
// to missing, in chain order. The result is nothing when the source has no list or the barrel has
// no chain.
std::optional<BarrelController::AncestorSplit> BarrelController::splitAncestors(
    const std::shared_ptr<Quendle::Barrel>& barrel) const
{
    const auto listed = sourceStyleguides(*this, *barrel);
    const auto chain = listed ? ancestorChain(*barrel) : std::nullopt;
    if (!chain)
        return std::nullopt;
    AncestorSplit split;
    for (const auto& identifier : *chain) {
        const auto found = std::find_if(listed->begin(), listed->end(),
            [&](const auto& styleguide) { return styleguide->identifier == identifier; });
        if (found == listed->end()) {
            split.missing.push_back(identifier);
            continue;
        }
        // A loaded styleguide carries the barrel itself as request context, unless the signed-in
        // user is a member of it; then it is fetched with a null context.
        split.loaded.emplace_back(*found, isSignedInUserMember(**found) ? nullptr : barrel);
    }
    return split;
}

void BarrelController::loadAncestorStyleguides(
    const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion)
{
    if (!barrel)
        return;
    const auto split = splitAncestors(barrel);
    auto group = CompletionGroup::make([completion = std::move(completion)](const auto& error) {
        if (completion)
            completion(error);
    });
    // Loaded ancestors are refreshed with fetchBarrel, and missing ones are fetched by identifier
    // on behalf of the barrel. Without a split the group is sealed empty.
    if (split) {
        for (const auto& [styleguide, context] : split->loaded)
            fetchBarrel(styleguide, context, false, group->add());
        for (const auto& identifier : split->missing)
            fetchStyleguide(identifier, barrel, group->add());
    }
    group->seal();
}

void BarrelController::fetchAncestorConnectedComponents(
    const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion)
{
    if (!barrel)
        return;
    const auto split = splitAncestors(barrel);
    auto group = CompletionGroup::make(std::move(completion));
    if (split) {
        // Loaded ancestors use the non-forced fetch. Missing ones use the identifier overload,
        // which keeps its result in the ancestor store.
        for (const auto& [styleguide, context] : split->loaded)
            fetchConnectedComponents(styleguide, context, false, group->add());
        for (const auto& identifier : split->missing)
            fetchConnectedComponents(identifier, barrel, group->add());
    }
    group->seal();
}

void BarrelController::fetchAncestorLocalConnectedComponents(
    const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion)
{
    if (!barrel)
        return;
    const auto listed = sourceStyleguides(*this, *barrel);
    const auto chain = listed ? ancestorChain(*barrel) : std::nullopt;
    auto group = CompletionGroup::make(std::move(completion));
    // Only loaded ancestors are asked, because the local request is built from a barrel object;
    // missing identifiers are skipped.
    if (chain) {
        for (const auto& styleguide : *listed) {
            if (std::find(chain->begin(), chain->end(), styleguide->identifier) != chain->end())
                fetchLocalConnectedComponents(styleguide, group->add());
        }
    }
    group->seal();
}

// Returns nothing when the signed-in user is a member of barrel or barrel is not personal.
// Otherwise it returns the first personal project, and failing that the first personal styleguide,
// whose ancestor chain holds barrel's identifier.
std::shared_ptr<Quendle::Barrel> BarrelController::loadedPersonalDescendant(const Quendle::Barrel& barrel) const
{
    if (isSignedInUserMember(barrel))
        return nullptr;
    const auto barrelSource = source(barrel);
    if (!barrelSource || !barrelSource->isPersonal())
        return nullptr;
    const auto descends = [&](const Quendle::Barrel& candidate) {
        const auto chain = ancestorChain(candidate);
        return chain && std::find(chain->begin(), chain->end(), barrel.identifier) != chain->end();
    };
    const auto projects = projectsBySource();
    if (const auto it = projects.find(BarrelSource::personal()); it != projects.end()) {
        for (const auto& project : it->second) {
            if (descends(*project))
                return project;
        }
    }
    const auto styleguides = styleguidesBySource();
    if (const auto it = styleguides.find(BarrelSource::personal()); it != styleguides.end()) {
        for (const auto& styleguide : it->second) {
            if (descends(*styleguide))
                return styleguide;
        }
    }
    return nullptr;
}

} // namespace Moxary
