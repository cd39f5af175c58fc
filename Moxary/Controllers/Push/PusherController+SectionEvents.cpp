/*
 * Applies pushed changes to a loaded project's section tree: creating, deleting and updating
 * sections, placing screens in a section, reordering a section's screens, and moving sections.
 * handleSectionEvent builds one ProjectSectionContext from the environment and decodes the event
 * against the loaded barrels for a project only. It then hands the decoded body to a local
 * function or a section action. Sections are looked up by identifier in the project's section map;
 * a missing map, identifier or section makes the event change nothing.
 */
#include "PusherController+SectionEvents.h"

#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PushedBarrelEvent.h"

#include <Moxary/Controllers/Organizations/Project+SectionActions.h>

#include <Quendle/Decoder.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/VariantGroup.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace Moxary {

namespace {

using SectionPointer = std::shared_ptr<Quendle::Section>;

struct CreateBody
{
    // One object: a section plus its position among its siblings.
    struct Item
    {
        std::int64_t index = 0;
        SectionPointer section;

        // Both fields come from the same object: first its "index" key, then the whole object
        // decoded as a section.
        static Item decode(const Quendle::Decoder& decoder)
        {
            const auto index = decoder.decode<std::int64_t>("index");
            return { index, Quendle::Section::decode(decoder) };
        }
    };
    std::vector<Item> items;

    static CreateBody decode(const Quendle::Decoder& decoder) { return { decoder.decode<std::vector<Item>>("sections") }; }
};

struct UpdateScreensBody
{
    // A screen, or a variant group standing for all of its screens.
    struct Item
    {
        Quendle::Identifier identifier;
        bool isVariantGroup = false;

        // A type other than "screen" or "variantGroup" throws a data-corrupted error on the "type"
        // key instead of returning an item.
        static Item decode(const Quendle::Decoder& decoder)
        {
            auto identifier = decoder.decode<Quendle::Identifier>("_id");
            const auto type = decoder.decode<std::string>("type");
            if (type != "screen" && type != "variantGroup")
                throw decoder.dataCorruptedError("type", "Unknown dashboard item type \"" + type + "\".");
            return { std::move(identifier), type == "variantGroup" };
        }
    };
    std::optional<std::int64_t> index;
    std::optional<std::vector<Item>> items;

    // Both keys are optional. A missing or empty "items" makes updateSectionScreens do nothing,
    // and a missing "index" means adding instead of moving.
    static UpdateScreensBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decodeIfPresent<std::int64_t>("index"), decoder.decodeIfPresent<std::vector<Item>>("items") };
    }
};

struct UpdateScreensOrderBody
{
    struct Item
    {
        Quendle::Identifier identifier;
        std::int64_t index = 0;

        static Item decode(const Quendle::Decoder& decoder)
        {
            return { decoder.decode<Quendle::Identifier>("_id"), decoder.decode<std::int64_t>("to") };
        }
    };
    std::vector<Item> items;

    static UpdateScreensOrderBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::vector<Item>>("screens") };
    }
};

// Body of a section move: under "sections", each section's "_id", its optional new "parent" and
// its target position under "to". A missing parent leaves the moved section with no parent
// identifier.
struct UpdateOrderBody
{
    struct Item
    {
        Quendle::Identifier identifier;
        std::optional<Quendle::Identifier> parentSectionIdentifier;
        std::int64_t index = 0;

        static Item decode(const Quendle::Decoder& decoder)
        {
            return { decoder.decode<Quendle::Identifier>("_id"), decoder.decodeIfPresent<Quendle::Identifier>("parent"),
                decoder.decode<std::int64_t>("to") };
        }
    };
    std::vector<Item> items;

    static UpdateOrderBody decode(const Quendle::Decoder& decoder) { return { decoder.decode<std::vector<Item>>("sections") }; }
};

// Positions from the service are clamped by the operations; this only keeps them in range of the
// type they take.
qsizetype position(std::int64_t value)
{
    // For example, -3 becomes 0 and 5000000000 becomes 2147483647, so the cast never gets a value
    // outside an int's range.
    return static_cast<qsizetype>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

// Returns null when the project's section map isn't loaded or doesn't hold the identifier.
SectionPointer sectionOf(const Quendle::Project& project, const Quendle::Identifier& identifier)
{
    const auto& sections = project.sectionsByIdentifier();
    if (!sections)
        return nullptr;
    const auto found = sections->find(identifier);
    return found == sections->end() ? nullptr : found->second;
}

// Styleguides have no screen sections: only a loaded project counts.
template <class Body> using ProjectEvent = PushedBarrelEvent<Body, Quendle::Project>;

// The section "seid" names in the project.
template <class Body> SectionPointer targetSection(const ProjectEvent<Body>& decoded)
{
    const auto& identifier = decoded.data.parameters.sectionIdentifier;
    // With no section parameter the result is null, which every caller takes as nothing to do.
    return identifier ? sectionOf(*decoded.barrel, *identifier) : nullptr;
}

void createSections(Quendle::Project& project, const CreateBody& body, const ProjectSectionContext& context)
{
    for (const auto& item : body.items) {
        const auto& section = item.section;
        // A section can be no parent of itself.
        if (section->parentSectionIdentifier == section->identifier)
            section->parentSectionIdentifier.reset();
        // The creator's own client hears its creation again: the pushed section takes the place
        // of the listed one, keeping its sub-sections, instead of standing twice in the tree.
        if (const auto listed = sectionOf(project, section->identifier)) {
            removeSection(project, listed, false, false, false, context);
            // A pushed section with no sub-section list of its own takes the listed one's; a
            // pushed list replaces it.
            if (!section->sectionIdentifiers)
                section->sectionIdentifiers = listed->sectionIdentifiers;
        }
        // Each item is inserted at its own clamped index, in the order the body lists them.
        insertSection(project, section, position(item.index), false, true, context);
    }
}

void updateSectionScreens(Quendle::Project& project, Quendle::Section& section, const UpdateScreensBody& body,
    const ProjectSectionContext& context)
{
    if (!body.items || body.items->empty())
        return;
    // Screen identifiers are collected in item order, and each variant group is expanded into its
    // member screens. A group the project doesn't list adds nothing, and neither does any group
    // while the variant groups aren't loaded.
    std::vector<Quendle::Identifier> screens;
    for (const auto& item : *body.items) {
        if (!item.isVariantGroup) {
            screens.push_back(item.identifier);
            continue;
        }
        if (!project.variantGroups())
            continue;
        const auto& groups = *project.variantGroups();
        const auto group = std::find_if(
            groups.begin(), groups.end(), [&](const auto& candidate) { return candidate && candidate->identifier == item.identifier; });
        if (group == groups.end())
            continue;
        for (const auto& screen : (*group)->screens) {
            if (screen)
                screens.push_back(screen->identifier);
        }
    }
    // With an index such as 2, the screens are moved to position 2 of the section; without one
    // they are added at position 0.
    if (body.index)
        moveScreens(project, screens, position(*body.index), section, true, context);
    else
        addScreenIdentifiers(project, screens, section, 0, true, context);
}

void reorderSectionScreens(Quendle::Project& project, Quendle::Section& section, const UpdateScreensOrderBody& body,
    const ProjectSectionContext& context)
{
    const auto& loaded = project.screensByIdentifier();
    if (!loaded)
        return;
    // Screens the project hasn't loaded are skipped along with their positions, so screens and
    // indexes stay paired one to one.
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    std::vector<qsizetype> indexes;
    for (const auto& item : body.items) {
        const auto found = loaded->find(item.identifier);
        if (found == loaded->end())
            continue;
        screens.push_back(found->second);
        indexes.push_back(position(item.index));
    }
    if (!screens.empty())
        reorderScreens(project, screens, indexes, section, context);
}

// One planned section move: the section, the parent it should take (none for no parent) and its
// clamped position.
struct Move
{
    SectionPointer section;
    std::optional<Quendle::Identifier> parent;
    qsizetype index = 0;
};

// Drops the moves that would make a section its own ancestor (they leave the section where it
// is), then orders the rest so that a moved parent is back in the tree before its children.
std::vector<Move> soundMoves(const Quendle::Project& project, std::vector<Move> moves)
{
    // parents holds the planned parent of every moved section. parentOf prefers it over the
    // current parent, so ancestry is checked in the tree as it will stand after all the moves.
    std::unordered_map<Quendle::Identifier, std::optional<Quendle::Identifier>> parents;
    for (const auto& move : moves)
        parents[move.section->identifier] = move.parent;
    const auto parentOf = [&](const Quendle::Identifier& identifier) -> std::optional<Quendle::Identifier> {
        if (const auto moved = parents.find(identifier); moved != parents.end())
            return moved->second;
        const auto section = sectionOf(project, identifier);
        return section ? section->parentSectionIdentifier : std::nullopt;
    };
    // Walks parent links upward. Reaching the section itself means it would be its own ancestor.
    // Revisiting any other identifier means a loop above it that doesn't pass through it, so the
    // walk stops with false.
    const auto isOwnAncestor = [&](const Quendle::Identifier& identifier) {
        std::unordered_set<Quendle::Identifier> visited;
        for (auto current = parentOf(identifier); current; current = parentOf(*current)) {
            if (*current == identifier)
                return true;
            if (!visited.insert(*current).second)
                return false;
        }
        return false;
    };
    // One looping move is dropped per pass before the pass restarts. Erasing invalidates the
    // iterator, and dropping a move restores that section's current parent, which can break the
    // loop for the others. Example: A moves under B and B under A. The first pass drops A's move;
    // B under A is then checked against A's current parent and kept if no loop remains.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto it = moves.begin(); it != moves.end(); ++it) {
            if (!isOwnAncestor(it->section->identifier))
                continue;
            parents.erase(it->section->identifier);
            moves.erase(it);
            dropped = true;
            break;
        }
    }

    // Each pass places every move whose parent isn't itself moving, or whose moving parent is
    // already placed; a pass that places nothing ends the loop. Example: with C under D and D
    // under E all moving and listed C, D, E, the passes yield E, then D, then C.
    std::vector<Move> ordered;
    std::unordered_set<Quendle::Identifier> placed;
    for (bool progressed = true; progressed && ordered.size() < moves.size();) {
        progressed = false;
        for (const auto& move : moves) {
            const auto& identifier = move.section->identifier;
            if (placed.contains(identifier))
                continue;
            const bool waitsForParent = move.parent && parents.contains(*move.parent) && !placed.contains(*move.parent);
            if (waitsForParent)
                continue;
            progressed = true;
            ordered.push_back(move);
            placed.insert(identifier);
        }
    }
    return ordered;
}

void reorderSections(Quendle::Project& project, const UpdateOrderBody& body, const ProjectSectionContext& context)
{
    std::vector<Move> moves;
    for (const auto& item : body.items) {
        const auto section = sectionOf(project, item.identifier);
        if (!section)
            continue;
        // A section listed twice moves once, as its last item says.
        std::erase_if(moves, [&](const Move& move) { return move.section == section; });
        moves.push_back({ section, item.parentSectionIdentifier, position(item.index) });
    }
    moves = soundMoves(project, std::move(moves));
    if (moves.empty())
        return;
    // Every moved section leaves the tree before any is put back. insertSections then receives
    // them in soundMoves' order, each with its new parent identifier already set.
    for (const auto& move : moves)
        removeSection(project, move.section, false, false, false, context);
    std::vector<std::pair<SectionPointer, qsizetype>> placements;
    for (const auto& move : moves) {
        move.section->parentSectionIdentifier = move.parent;
        placements.emplace_back(move.section, move.index);
    }
    insertSections(project, placements, context);
}

} // namespace

std::optional<SectionEventKind> sectionEventKind(std::string_view name)
{
    return lookUpEventName<SectionEventKind>(sectionEventNames, name);
}

void handleSectionEvent(SectionEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    const ProjectSectionContext context { environment.center, environment.client, nullptr, &environment.barrels };
    switch (kind) {
    case SectionEventKind::createSectionV2:
        if (const auto decoded = decodeEventForLoadedBarrel<CreateBody, Quendle::Project>(event, environment.barrels))
            createSections(*decoded->barrel, decoded->data.body, context);
        return;
    case SectionEventKind::deleteSectionV2:
        if (const auto decoded = decodeEventForLoadedBarrel<EmptyDataBody, Quendle::Project>(event, environment.barrels)) {
            // A pushed delete passes true for all three flags, while the replace and move paths in
            // this file pass false.
            if (const auto section = targetSection(*decoded))
                removeSection(*decoded->barrel, section, true, true, true, context);
        }
        return;
    case SectionEventKind::updateSection:
        if (const auto decoded = decodeEventForLoadedBarrel<Quendle::Section::Partial, Quendle::Project>(event, environment.barrels)) {
            const auto section = targetSection(*decoded);
            if (!section)
                return;
            const auto& body = decoded->data.body;
            // Name and description are applied separately and only when present; the description
            // is passed as the optional itself.
            if (body.name)
                updateName(*decoded->barrel, *section, *body.name, ChangeSource::push, context);
            if (body.description)
                updateDescription(*decoded->barrel, *section, body.description, ChangeSource::push, context);
        }
        return;
    case SectionEventKind::updateSectionScreens:
        if (const auto decoded = decodeEventForLoadedBarrel<UpdateScreensBody, Quendle::Project>(event, environment.barrels)) {
            if (const auto section = targetSection(*decoded))
                updateSectionScreens(*decoded->barrel, *section, decoded->data.body, context);
        }
        return;
    case SectionEventKind::updateSectionScreensOrder:
        if (const auto decoded = decodeEventForLoadedBarrel<UpdateScreensOrderBody, Quendle::Project>(event, environment.barrels)) {
            if (const auto section = targetSection(*decoded))
                reorderSectionScreens(*decoded->barrel, *section, decoded->data.body, context);
        }
        return;
    case SectionEventKind::updateSectionsOrderV2:
        if (const auto decoded = decodeEventForLoadedBarrel<UpdateOrderBody, Quendle::Project>(event, environment.barrels))
            reorderSections(*decoded->barrel, decoded->data.body, context);
        return;
    }
}

} // namespace Moxary
