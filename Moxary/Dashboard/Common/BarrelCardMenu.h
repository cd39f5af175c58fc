#pragma once

#include <Moxary/Views/Menus/MenuItem.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Identifier.h>

#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class Organization;
} // namespace Quendle

namespace Moxary {

// What an entry of a project or styleguide card's menu asks the card's list to do.
enum class BarrelCardAction {
    join,
    invite,
    copyWebLink,
    copyAppURI,
    activate,
    archive,
    moveToSection,
    newSectionFromSelection,
    removeFromSection,
    makeCopy,
    transferOwnership,
    changeParentStyleguide,
    removeParentStyleguide,
    deleteBarrel,
    leave,
    none, // separators and submenu headers
};

// The context menu of a card, composed for one barrel from what the user may do with it.
struct BarrelCardMenu
{
    struct Context
    {
        const Quendle::Barrel* barrel = nullptr;
        // The signed-in user's role in the barrel; nothing when not joined or nobody is signed in.
        std::optional<Quendle::BarrelMember::Role> role = {};
        std::vector<Quendle::Identifier> selectedIdentifiers = {};
        // The workspace the list shows, when it is one; with its member profile's role.
        const Quendle::Organization* organization = nullptr;
        std::optional<Quendle::BarrelMember::Role> workspaceRole = {};
        bool hasDelegate = true;
        // A styleguide's parent choices: whether any candidate exists, whether its parent is loaded.
        bool hasParentCandidates = false;
        bool hasLoadedParent = false;
        // Entries the owner cannot carry out (their sheets are not there); they are left out, with
        // the separators that would then stand alone.
        std::vector<BarrelCardAction> unavailableActions = {};
    };

    std::vector<MenuItem> items;
    // One per entry of `items`, at the same index.
    std::vector<BarrelCardAction> actions;
    // The sections of the move submenu, in its order.
    std::vector<Quendle::Identifier> moveTargets;

    static BarrelCardMenu make(const Context& context);

    struct Choice
    {
        BarrelCardAction action = BarrelCardAction::none;
        std::optional<Quendle::Identifier> section; // the move target chosen
    };
    // The answer of MenuController: the entry's index in its own menu and, inside the submenu, the
    // path from the top level. Dismissed or out of range: no action.
    Choice choice(int index, const std::optional<std::vector<int>>& path) const;

private:
    // Every entry the context allows, before the unavailable ones are left out.
    static BarrelCardMenu compose(const Context& context);
};

// "Project" or "Styleguide".
QString barrelKindWord(const Quendle::Barrel& barrel);

} // namespace Moxary
