/*
 * Maintains the controller's per-source styleguide lists and each styleguide's parent and ancestor
 * chain. The lists are read as a copy from styleguidesBySource, edited, written back through
 * setStyleguidesBySource, and then announced with a list-change notification. removeStyleguide
 * takes a styleguide out of its source's list, can optionally rewrite the ancestry of styleguides
 * in that list and the links of projects from that source, and returns a StyleguideRemoval
 * recording what it changed. insertStyleguide puts a styleguide back, preferring an observed
 * object with the same identifier. attachStyleguide and detachStyleguideFromParent set a
 * styleguide's own chain, rebase every styleguide that lists it as an ancestor, and post key-path
 * notifications.
 */
#include "BarrelController.h"

#include "Barrel+Additions.h"
#include "Barrel+REMPreferences.h"

#include <Quendle/Project.h>

#include <algorithm>

namespace Moxary {

const QString BarrelController::styleguideDidChangeNotification
    = QStringLiteral("StyleguideDidChangeNotification");

namespace {

// These are the key paths named in styleguideDidChangeNotification posts.
const QString parentKeyPath = QStringLiteral("parentIdentifier");
const QString ancestorsKeyPath = QStringLiteral("ancestorIdentifiers");

} // namespace

BarrelController::StyleguideRemoval BarrelController::removeStyleguide(
    const std::shared_ptr<Quendle::Styleguide>& styleguide, bool updatingReferences)
{
    // A null styleguide, one with no source, or one not in its source's list yields a removal with
    // no source or index, and nothing is changed.
    StyleguideRemoval removal;
    if (!styleguide)
        return removal;
    const auto styleguideSource = source(*styleguide);
    if (!styleguideSource)
        return removal;
    auto lists = styleguidesBySource();
    const auto list = lists.find(*styleguideSource);
    if (list == lists.end())
        return removal;
    const auto found = std::find(list->second.begin(), list->second.end(), styleguide);
    if (found == list->second.end())
        return removal;
    const auto position = static_cast<qsizetype>(found - list->second.begin());
    const Quendle::Identifier& removed = styleguide->identifier;

    // With updatingReferences, all three record maps are present even if they end up empty.
    // Without it they stay unset.
    if (updatingReferences) {
        removal.reparentedIdentifiers.emplace();
        removal.ancestorPositions.emplace();
        removal.linkStatuses.emplace();
        // Only the same source's list is scanned. For each styleguide that has the removed one
        // among its ancestors, the index is recorded and that entry erased. For example, [A, R, B]
        // with R removed records 1 and leaves [A, B]. A direct child also adopts the removed
        // styleguide's parent.
        for (const auto& descendant : list->second) {
            auto& ancestors = descendant->ancestorIdentifiers;
            const auto at = std::find(ancestors.begin(), ancestors.end(), removed);
            if (at == ancestors.end())
                continue;
            (*removal.ancestorPositions)[descendant->identifier] = at - ancestors.begin();
            ancestors.erase(at);
            if (descendant->parentIdentifier == removed) {
                descendant->parentIdentifier = styleguide->parentIdentifier;
                removal.reparentedIdentifiers->push_back(descendant->identifier);
            }
        }
        const auto projects = projectsBySource();
        if (const auto linked = projects.find(*styleguideSource); linked != projects.end()) {
            for (const auto& project : linked->second) {
                const auto previous = project->styleguideLink;
                if (!previous || previous->styleguideIdentifier != removed)
                    continue;
                // A project linked to the removed styleguide is relinked, active, to that
                // styleguide's parent, using its ancestors minus the last entry. updateParent
                // makes that last entry the parent itself. With no parent, the link is cleared.
                std::shared_ptr<Quendle::Project::StyleguideLink> link;
                if (styleguide->parentIdentifier) {
                    const auto& ancestors = styleguide->ancestorIdentifiers;
                    link = std::make_shared<Quendle::Project::StyleguideLink>(*styleguide->parentIdentifier,
                        Quendle::Project::StyleguideLink::Status::active,
                        std::vector<Quendle::Identifier>(ancestors.begin(),
                            ancestors.empty() ? ancestors.end() : ancestors.end() - 1));
                }
                setStyleguideLink(std::move(link), *project);
                // A previous status is recorded only if one was set.
                if (previous->status)
                    (*removal.linkStatuses)[project->identifier] = *previous->status;
            }
        }
    } else if (loadedPersonalDescendant(*styleguide)) {
        addObservedStyleguide(styleguide);
    }

    // The erase uses the index found in the copied list, and happens after all reference edits.
    list->second.erase(list->second.begin() + position);
    setStyleguidesBySource(std::move(lists));
    postListChange(styleguidesDidChangeNotification, *styleguideSource, ChangeType::remove, position,
        QVariant::fromValue(static_cast<const void*>(styleguide.get())), ChangeSource::api);
    removal.source = styleguideSource;
    removal.index = position;
    return removal;
}

void BarrelController::insertStyleguide(
    const std::shared_ptr<Quendle::Styleguide>& styleguide, qsizetype index, const BarrelSource& source)
{
    // This is a no-op if the source has no list. Callers must restore into an existing source.
    if (!styleguide || !styleguidesBySource().contains(source))
        return;
    auto inserted = styleguide;
    // An observed styleguide with the same identifier is inserted instead of the one passed, and
    // it stops being observed.
    const auto observed = m_observedStyleguidesByIdentifier.find(styleguide->identifier);
    if (observed != m_observedStyleguidesByIdentifier.end()) {
        inserted = observed->second;
        removeObservedStyleguide(*inserted);
    }
    setSource(*inserted, source);
    // Read again: removing the observed object may have run callers that changed the lists.
    auto lists = styleguidesBySource();
    const auto list = lists.find(source);
    if (list == lists.end())
        return;
    const qsizetype position = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(list->second.size()));
    list->second.insert(list->second.begin() + position, inserted);
    setStyleguidesBySource(std::move(lists));
    postListChange(styleguidesDidChangeNotification, source, ChangeType::insert, position,
        QVariant::fromValue(static_cast<const void*>(styleguide.get())));
}

void BarrelController::removePersonalStyleguides(const std::vector<std::shared_ptr<Quendle::Styleguide>>& matching)
{
    auto lists = styleguidesBySource();
    const auto personal = lists.find(BarrelSource::personal());
    if (personal == lists.end())
        return;
    // Matching is by identifier, and null entries in matching are ignored. When nothing matches,
    // nothing is written back or posted; otherwise a reload is posted rather than per-index
    // removals.
    const auto removed = std::erase_if(personal->second, [&](const auto& styleguide) {
        return std::any_of(matching.begin(), matching.end(),
            [&](const auto& other) { return other && other->identifier == styleguide->identifier; });
    });
    if (removed == 0)
        return;
    setStyleguidesBySource(std::move(lists));
    postListChange(styleguidesDidChangeNotification, BarrelSource::personal(), ChangeType::reload);
}

void BarrelController::rebaseDescendants(
    const Quendle::Styleguide& styleguide, const std::vector<Quendle::Identifier>& newAncestors)
{
    // For each styleguide whose chain contains this one, everything before it is replaced with
    // newAncestors, keeping this styleguide and what follows. For example, [A, B, S, C] with new
    // [X] becomes [X, S, C]. A missing list is treated as empty.
    for (const auto& descendant : allStyleguides().value_or(StyleguideList())) {
        auto& ancestors = descendant->ancestorIdentifiers;
        const auto at = std::find(ancestors.begin(), ancestors.end(), styleguide.identifier);
        if (at == ancestors.end())
            continue;
        ancestors.erase(ancestors.begin(), at);
        ancestors.insert(ancestors.begin(), newAncestors.begin(), newAncestors.end());
        ModelChangeNotification::post(*m_center, styleguideDidChangeNotification, { ancestorsKeyPath }, descendant.get());
    }
}

void BarrelController::detachStyleguideFromParent(Quendle::Styleguide& styleguide)
{
    // Descendants are rebased with an empty prefix first, so their chains start at this
    // styleguide. Only then is its own chain cleared.
    rebaseDescendants(styleguide, {});
    styleguide.parentIdentifier.reset();
    styleguide.ancestorIdentifiers.clear();
    followStyleguideLink(styleguide, false, *m_center);
    ModelChangeNotification::post(
        *m_center, styleguideDidChangeNotification, { parentKeyPath, ancestorsKeyPath }, &styleguide);
}

void BarrelController::attachStyleguide(Quendle::Styleguide& styleguide,
    std::optional<Quendle::Identifier> parent, std::vector<Quendle::Identifier> ancestorIdentifiers)
{
    styleguide.parentIdentifier = std::move(parent);
    styleguide.ancestorIdentifiers = std::move(ancestorIdentifiers);
    // The styleguide's own chain is set before rebasing, so descendants take the new chain as
    // their prefix.
    rebaseDescendants(styleguide, styleguide.ancestorIdentifiers);
    followStyleguideLink(styleguide, true, *m_center);
    ModelChangeNotification::post(
        *m_center, styleguideDidChangeNotification, { parentKeyPath, ancestorsKeyPath }, &styleguide);
}

} // namespace Moxary
