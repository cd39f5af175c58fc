/*
 * Turns screen identifiers into what the screen window shows, and steps through the navigation
 * order. resolve maps any identifier, base or variant, to a base screen and an optional variant.
 * reconcile decides how a changed variant group affects those identifiers. position and the
 * previous and next helpers find the shown entry in the list, preferring a listed variant over its
 * base. Every function here is free and stateless, reads only the lists and groups it is given,
 * and skips null entries.
 */
#include "ScreenNavigation.h"

#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>

#include <algorithm>

namespace Moxary::ScreenNavigation {

namespace {

// Linear search in which the first non-null screen with the identifier wins, so a duplicate later
// in the list is never found.
std::optional<std::size_t> indexOf(const ScreenList& screens, const Quendle::Identifier& identifier)
{
    for (std::size_t index = 0; index < screens.size(); ++index) {
        if (screens[index] && screens[index]->identifier() == identifier)
            return index;
    }
    return std::nullopt;
}

// Matches the group's entries by their identifier field; null entries never match.
bool groupHolds(const Quendle::VariantGroup& group, const Quendle::Identifier& identifier)
{
    return std::any_of(group.screens.begin(), group.screens.end(),
        [&](const auto& entry) { return entry && entry->identifier == identifier; });
}

} // namespace

// Runs in two passes: a listed screen first, then the variant groups of every listed screen.
std::optional<ScreenIdentifiers> resolve(
    const ScreenList& screens, const Quendle::Identifier& identifier)
{
    if (const auto index = indexOf(screens, identifier)) {
        const auto& listed = screens[*index];
        // A screen without a variant group is its own only candidate; the first candidate becomes
        // the base.
        ScreenList candidates = listed->variantGroup()
            ? variantGroupMemberScreens(*listed->variantGroup(), *listed)
            : ScreenList { listed };
        if (!candidates.empty() && candidates.front()) {
            const auto& base = candidates.front();
            // The named screen is recorded as variant only if it is among the base's members.
            // Example: a listed B in a group headed by A gives { A, B }, and resolving A itself
            // gives { A, A }.
            ScreenIdentifiers result { base->identifier(), std::nullopt };
            if (base->variantGroup()) {
                for (const auto& member : variantGroupMemberScreens(*base->variantGroup(), *base)) {
                    if (member && member->identifier() == identifier) {
                        result.variantIdentifier = member->identifier();
                        break;
                    }
                }
            }
            return result;
        }
    }
    // The identifier is not listed, so it may name a variant kept out of the order;
    // variantGroupScreen looks it up in each listed screen's group, and that listed screen becomes
    // the base.
    for (const auto& screen : screens) {
        if (!screen)
            continue;
        if (const auto variant = variantGroupScreen(*screen, identifier))
            return ScreenIdentifiers { screen->identifier(), variant->identifier() };
    }
    return std::nullopt;
}

Reconciliation reconcile(const ScreenIdentifiers& identifiers, const Quendle::VariantGroup& group,
    const ScreenList& screens, const std::shared_ptr<Quendle::Screen>& baseScreen)
{
    const bool holdsVariant
        = identifiers.variantIdentifier && groupHolds(group, *identifiers.variantIdentifier);
    const bool holdsScreen = groupHolds(group, identifiers.screenIdentifier);
    Reconciliation result;
    // Both are still in the group, so the identifiers stand and only the navigator needs
    // refreshing.
    if (holdsVariant && holdsScreen) {
        result.kind = Reconciliation::Kind::updateNavigator;
        return result;
    }
    // Only the base is held, so the variant left the group and the base is shown again. It gets
    // the first entry of its own group as variant, but only when the changed group has at least
    // two entries.
    if (holdsScreen) {
        result.kind = Reconciliation::Kind::show;
        result.identifiers = { identifiers.screenIdentifier, std::nullopt };
        if (group.screens.size() >= 2 && baseScreen && baseScreen->variantGroup()
            && !baseScreen->variantGroup()->screens.empty()
            && baseScreen->variantGroup()->screens.front())
            result.identifiers.variantIdentifier
                = baseScreen->variantGroup()->screens.front()->identifier;
        return result;
    }
    // A group that holds neither is another group of the project: it does not concern the window.
    if (!holdsVariant || group.screens.empty() || !group.screens.front())
        return result;
    // The variant stayed but the base left. The group's first entry heads it now and is looked up
    // through the base screen's barrel, which must be a project with loaded screens.
    const auto project
        = baseScreen ? std::dynamic_pointer_cast<Quendle::Project>(baseScreen->barrel()) : nullptr;
    if (!project || !project->screensByIdentifier())
        return result;
    const auto& byIdentifier = *project->screensByIdentifier();
    const auto found = byIdentifier.find(group.screens.front()->identifier);
    // A head that is not loaded leaves the result as none.
    if (found == byIdentifier.end() || !found->second)
        return result;
    result.kind = Reconciliation::Kind::show;
    result.insertedScreen = found->second;
    result.identifiers = { found->second->identifier(), std::nullopt };
    // The head goes right after the listed variant, else after the listed base, else at index 1 (0
    // for an empty list). Example: with the variant listed at 3, the head is inserted at 4.
    if (const auto variant = indexOf(screens, *identifiers.variantIdentifier))
        result.insertionIndex = *variant + 1;
    else if (const auto base = indexOf(screens, identifiers.screenIdentifier))
        result.insertionIndex = *base + 1;
    else
        result.insertionIndex = std::min<std::size_t>(1, screens.size());
    return result;
}

std::optional<std::size_t> position(const ScreenList& screens, const ScreenIdentifiers& identifiers)
{
    if (identifiers.variantIdentifier) {
        if (const auto index = indexOf(screens, *identifiers.variantIdentifier))
            return index;
    }
    return indexOf(screens, identifiers.screenIdentifier);
}

// False when the identifiers are not listed at all.
bool canShowPrevious(const ScreenList& screens, const ScreenIdentifiers& identifiers)
{
    const auto current = position(screens, identifiers);
    return current && *current > 0;
}

bool canShowNext(const ScreenList& screens, const ScreenIdentifiers& identifiers)
{
    // An unlisted position counts as 0, so the next one is index 1. Example: with three screens
    // and position 2, 2 + 1 < 3 fails.
    return position(screens, identifiers).value_or(0) + 1 < screens.size();
}

std::shared_ptr<Quendle::Screen> previousScreen(
    const ScreenList& screens, const ScreenIdentifiers& identifiers)
{
    // position is computed again here; canShowPrevious has already proven it is set and above
    // zero.
    return canShowPrevious(screens, identifiers) ? screens[*position(screens, identifiers) - 1]
                                                 : nullptr;
}

std::shared_ptr<Quendle::Screen> nextScreen(
    const ScreenList& screens, const ScreenIdentifiers& identifiers)
{
    return canShowNext(screens, identifiers)
        ? screens[position(screens, identifiers).value_or(0) + 1]
        : nullptr;
}

ScreenIdentifiers identifiersShowing(const Quendle::Screen& screen)
{
    // The variant is the screen itself when its group lists it, otherwise the group's first entry;
    // a screen without a group has no variant.
    ScreenIdentifiers result { screen.identifier(), std::nullopt };
    if (const auto& group = screen.variantGroup()) {
        auto entry = std::find_if(group->screens.begin(), group->screens.end(),
            [&](const auto& each) { return each && each->identifier == screen.identifier(); });
        if (entry != group->screens.end())
            result.variantIdentifier = (*entry)->identifier;
        else if (!group->screens.empty() && group->screens.front())
            result.variantIdentifier = group->screens.front()->identifier;
    }
    return result;
}

} // namespace Moxary::ScreenNavigation
