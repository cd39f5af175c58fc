/*
 * Builds a card's context menu as parallel lists of items and actions, plus the section
 * identifiers that the "Move To" submenu entries stand for. compose() picks the entries by barrel
 * kind, role, status, workspace sections and selection. make() then removes unavailable actions
 * and tidies the separators. choice() maps a clicked index, or a submenu path, back to an action
 * and, for a move, its target section. Items and actions must stay the same length with matching
 * indices, and moveTargets must follow the submenu's entry order, since each lookup is by
 * position.
 */
#include "BarrelCardMenu.h"

#include "MenuText.h"

#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>

#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <algorithm>

namespace Moxary {

namespace {

// U+2026 is the single ellipsis character added after titles that open a dialog.
constexpr QChar ellipsis(0x2026);

// Returns true when the section lists at least one of the identifiers; it searches the section's
// list once for each identifier.
bool holdsAny(const Quendle::Organization::Section& section, const std::vector<Quendle::Identifier>& identifiers)
{
    return std::any_of(identifiers.begin(), identifiers.end(), [&](const Quendle::Identifier& identifier) {
        return std::find(section.projectIdentifiers.begin(), section.projectIdentifiers.end(), identifier)
            != section.projectIdentifiers.end();
    });
}

// Each add pushes one item and one action, which keeps index i of items paired with action i;
// separators are paired with none.
struct Composer
{
    BarrelCardMenu& menu;
    void add(MenuItem item, BarrelCardAction action)
    {
        menu.items.push_back(std::move(item));
        menu.actions.push_back(action);
    }
    void add(const QString& title, BarrelCardAction action) { add(MenuItem::item(title), action); }
    void separator() { add(MenuItem::separator(), BarrelCardAction::none); }
};

// The workspace-section entries; none outside a live workspace or without the right to move.
void addSectionEntries(Composer& composer, const BarrelCardMenu::Context& context)
{
    const Quendle::Organization* organization = context.organization;
    // Section entries need both a workspace and a delegate.
    if (!organization || !context.hasDelegate)
        return;
    // Only active or frozen workspaces offer section entries.
    if (organization->status != Quendle::Organization::Status::active
        && organization->status != Quendle::Organization::Status::frozen)
        return;
    if (!isActionPermitted(MemberAction::reorder, context.workspaceRole))
        return;
    const auto& sections = organization->sections();
    const std::vector<std::shared_ptr<Quendle::Organization::Section>> all = sections.value_or(
        std::vector<std::shared_ptr<Quendle::Organization::Section>>());
    const auto& selected = context.selectedIdentifiers;
    // The first section is the workspace's root: projects in no named section.
    const std::shared_ptr<Quendle::Organization::Section> root = all.empty() ? nullptr : all.front();
    std::vector<std::shared_ptr<Quendle::Organization::Section>> targets;
    for (const auto& section : all)
        if (section && section != root)
            targets.push_back(section);
    if (!targets.empty()) {
        // A submenu entry is checked only when exactly one named section holds any selected
        // project. A selection spread over two sections checks none.
        std::shared_ptr<Quendle::Organization::Section> checked;
        int holding = 0;
        for (const auto& section : targets)
            if (holdsAny(*section, selected)) {
                ++holding;
                checked = section;
            }
        if (holding != 1)
            checked = nullptr;
        std::vector<MenuItem> entries;
        for (const auto& section : targets) {
            entries.push_back(MenuItem::item(menuText(QString::fromStdString(section->name)), section == checked));
            // Targets are pushed in submenu order, so entry n moves to moveTargets[n].
            composer.menu.moveTargets.push_back(section->identifier);
        }
        // Zero or one selected project takes the singular title.
        composer.add(MenuItem::menu(selected.size() < 2 ? QStringLiteral("Move Project To") : QStringLiteral("Move Projects To"),
                         std::move(entries)),
            BarrelCardAction::moveToSection);
    }
    // This entry is offered once the checks above pass, even when there are no named sections.
    composer.add(QStringLiteral("New Section from Selection"), BarrelCardAction::newSectionFromSelection);
    // This count runs over all sections, root included. Removal is offered only if some section
    // holds a selected project and the root holds none. With two or more selected and two or more
    // holding sections, it reads "Remove Projects From Sections".
    int holding = 0;
    bool rootHolds = false;
    for (const auto& section : all) {
        if (section && holdsAny(*section, selected)) {
            ++holding;
            rootHolds = rootHolds || section == root;
        }
    }
    if (holding > 0 && !rootHolds)
        composer.add(QStringLiteral("Remove Project") + (selected.size() >= 2 ? QStringLiteral("s") : QString())
                + QStringLiteral(" From Section") + (holding >= 2 ? QStringLiteral("s") : QString()),
            BarrelCardAction::removeFromSection);
}

} // namespace

QString barrelKindWord(const Quendle::Barrel& barrel)
{
    return dynamic_cast<const Quendle::Styleguide*>(&barrel) ? QStringLiteral("Styleguide") : QStringLiteral("Project");
}

BarrelCardMenu BarrelCardMenu::make(const Context& context)
{
    BarrelCardMenu composed = compose(context);
    // With nothing unavailable, the composed menu is returned as it is.
    if (context.unavailableActions.empty())
        return composed;
    const auto isUnavailable = [&](BarrelCardAction action) {
        return std::find(context.unavailableActions.begin(), context.unavailableActions.end(), action) != context.unavailableActions.end();
    };
    const MenuItem separator = MenuItem::separator();
    BarrelCardMenu menu;
    menu.moveTargets = composed.moveTargets;
    for (std::size_t index = 0; index < composed.items.size(); ++index) {
        const BarrelCardAction action = composed.actions[index];
        // Entries paired with none, such as separators, are never filtered by availability.
        if (action != BarrelCardAction::none && isUnavailable(action))
            continue;
        // Separators are recognized by equality with a freshly made separator.
        const bool isSeparator = composed.items[index] == separator;
        // No separator first or after another one.
        if (isSeparator && (menu.items.empty() || menu.items.back() == separator))
            continue;
        menu.items.push_back(composed.items[index]);
        menu.actions.push_back(action);
    }
    // Trailing separators are dropped together with their actions, which keeps both lists aligned.
    while (!menu.items.empty() && menu.items.back() == separator) {
        menu.items.pop_back();
        menu.actions.pop_back();
    }
    return menu;
}

BarrelCardMenu BarrelCardMenu::compose(const Context& context)
{
    BarrelCardMenu menu;
    // Without a barrel, the menu is empty.
    if (!context.barrel)
        return menu;
    const Quendle::Barrel& barrel = *context.barrel;
    const QString kind = barrelKindWord(barrel);
    Composer composer { menu };
    const auto project = dynamic_cast<const Quendle::Project*>(&barrel);
    const auto styleguide = dynamic_cast<const Quendle::Styleguide*>(&barrel);
    const bool active = barrel.status == Quendle::Barrel::Status::active;
    const auto allowed = [&](MemberAction action) { return isActionPermitted(action, context.role); };

    // The onboarding sample gets a fixed short menu with no section entries or role checks.
    if (project && project->projectKind == Quendle::Project::ProjectKind::onboarding) {
        composer.add(QStringLiteral("Invite") + ellipsis, BarrelCardAction::invite);
        composer.add(QStringLiteral("Copy ") + kind + QStringLiteral(" Web Link"), BarrelCardAction::copyWebLink);
        composer.separator();
        composer.add(QStringLiteral("Delete ") + kind + ellipsis, BarrelCardAction::deleteBarrel);
        return menu;
    }

    // Section entries are built into a menu of their own so that each branch below can decide
    // where to place them; appending them also carries over their moveTargets.
    BarrelCardMenu sections;
    Composer sectionComposer { sections };
    addSectionEntries(sectionComposer, context);
    const auto appendSections = [&] {
        menu.items.insert(menu.items.end(), sections.items.begin(), sections.items.end());
        menu.actions.insert(menu.actions.end(), sections.actions.begin(), sections.actions.end());
        menu.moveTargets = sections.moveTargets;
    };

    // Without a role, the menu offers joining, the copy entries for active barrels, and the
    // section entries after a separator.
    if (!context.role) {
        composer.add(QStringLiteral("Join ") + kind + ellipsis, BarrelCardAction::join);
        if (active) {
            composer.add(QStringLiteral("Copy ") + kind + QStringLiteral(" Web Link"), BarrelCardAction::copyWebLink);
            composer.add(QStringLiteral("Copy ") + kind + QStringLiteral(" App URI"), BarrelCardAction::copyAppURI);
        }
        if (!sections.items.empty()) {
            composer.separator();
            appendSections();
        }
        return menu;
    }

    // With several cards selected, a member sees only the section entries when there are any.
    if (context.selectedIdentifiers.size() > 1 && !sections.items.empty()) {
        appendSections();
        return menu;
    }
    composer.add(QStringLiteral("Invite") + ellipsis, BarrelCardAction::invite);
    if (active) {
        composer.add(QStringLiteral("Copy ") + kind + QStringLiteral(" Web Link"), BarrelCardAction::copyWebLink);
        composer.add(QStringLiteral("Copy ") + kind + QStringLiteral(" App URI"), BarrelCardAction::copyAppURI);
    }
    composer.separator();
    if (!sections.items.empty()) {
        appendSections();
        composer.separator();
    }
    // The ownership group is closed with a separator only if it added an entry.
    const std::size_t ownershipStart = menu.items.size();
    if (allowed(MemberAction::makeCopy))
        composer.add(QStringLiteral("Make a Copy") + ellipsis, BarrelCardAction::makeCopy);
    if (allowed(MemberAction::transferOwnership))
        composer.add(QStringLiteral("Transfer Ownership") + ellipsis, BarrelCardAction::transferOwnership);
    if (menu.items.size() > ownershipStart)
        composer.separator();
    // The parent group appears only for active styleguides whose user may edit resources; its
    // title depends on whether a parent is already set.
    if (styleguide && active && allowed(MemberAction::editResources)) {
        const std::size_t parentStart = menu.items.size();
        if (context.hasParentCandidates)
            composer.add(styleguide->parentIdentifier ? QStringLiteral("Change Parent Styleguide")
                                                      : QStringLiteral("Select Parent Styleguide"),
                BarrelCardAction::changeParentStyleguide);
        // Removing the parent also needs the parent to be loaded.
        if (styleguide->parentIdentifier && context.hasLoadedParent)
            composer.add(QStringLiteral("Remove Parent Styleguide"), BarrelCardAction::removeParentStyleguide);
        if (menu.items.size() > parentStart)
            composer.separator();
    }
    // Archive and activate take the same permission and swap on the barrel's status.
    if (allowed(MemberAction::archive)) {
        if (active)
            composer.add(QStringLiteral("Archive ") + kind, BarrelCardAction::archive);
        else
            composer.add(QStringLiteral("Activate ") + kind, BarrelCardAction::activate);
    }
    if (allowed(MemberAction::leave))
        composer.add(QStringLiteral("Leave ") + kind, BarrelCardAction::leave);
    if (allowed(MemberAction::deleteBarrel))
        composer.add(QStringLiteral("Delete ") + kind + ellipsis, BarrelCardAction::deleteBarrel);
    return menu;
}

BarrelCardMenu::Choice BarrelCardMenu::choice(int index, const std::optional<std::vector<int>>& path) const
{
    // With a path, its first element picks the top-level item and `index` picks the entry inside
    // that submenu; without a path, `index` is the top-level item. For example, path [2] with
    // index 1, where item 2 is the move submenu, gives moveToSection and moveTargets[1].
    const int top = path && !path->empty() ? path->front() : index;
    // An index out of range gives a default Choice.
    if (top < 0 || std::size_t(top) >= actions.size())
        return {};
    Choice chosen { actions[std::size_t(top)], std::nullopt };
    if (chosen.action == BarrelCardAction::moveToSection) {
        // Only an entry of the submenu moves; the submenu's own title chooses nothing.
        if (!path || path->size() < 1 || index < 0 || std::size_t(index) >= moveTargets.size())
            return {};
        chosen.section = moveTargets[std::size_t(index)];
    }
    return chosen;
}

} // namespace Moxary
