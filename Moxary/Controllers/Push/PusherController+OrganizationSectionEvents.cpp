/*
 * Applies pushed workspace section events: creating, deleting, renaming and reordering sections,
 * changing which projects a section lists, and managing a section's links. Every handler starts
 * with targetOf, which decodes the event, resolves the workspace and looks up the loaded section
 * named in the parameters. It stops only when decoding or the workspace lookup fails. Changes then
 * go through the section actions, using a context built from the center, the organization
 * controller and the barrel controller. Sections that are not loaded are handled through the
 * workspace's identifier order or through a fetch instead.
 */
#include "PushEnvironment.h"
#include "PushEventLookups.h"
#include "PushEventNameTable.h"
#include "PusherController+OrganizationSectionEvents.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Organizations/Organization+SectionActions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Quendle/Organization.h>

#include <algorithm>

namespace Moxary {

namespace {

using Kind = OrganizationSectionEventKind;
using Identifiers = std::vector<Quendle::Identifier>;

// The new section's identifier, from "_id", and its wanted position in the section order; both are
// required.
struct CreateBody
{
    Quendle::Identifier identifier;
    std::int64_t index = 0;

    static CreateBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<Quendle::Identifier>("_id"),
            decoder.decode<std::int64_t>("index") };
    }
};

// The position is optional, and its presence chooses between moving the listed projects and
// inserting them.
struct UpdateProjectsBody
{
    std::optional<std::int64_t> index;
    Identifiers identifiers;

    static UpdateProjectsBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decodeIfPresent<std::int64_t>("index"),
            decoder.decode<Identifiers>("projects") };
    }
};

// Target position and the sections to move, from "index" and "sections".
struct UpdateOrderBody
{
    std::int64_t index = 0;
    Identifiers identifiers;

    static UpdateOrderBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::int64_t>("index"), decoder.decode<Identifiers>("sections") };
    }
};

// Clamps into [0, count], so a negative index becomes the start and an index past the end appends.
// For example, index 7 with count 3 gives 3, and -2 gives 0.
qsizetype clampedIndex(std::int64_t index, std::size_t count)
{
    return static_cast<qsizetype>(
        std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(count)));
}

// Null when no identifier is given, when the workspace's sections are not loaded, or when none
// matches.
std::shared_ptr<WorkspaceSection> sectionOf(
    const Quendle::Organization& workspace, const std::optional<Quendle::Identifier>& identifier)
{
    if (!identifier || !workspace.sections())
        return nullptr;
    const auto& sections = *workspace.sections();
    const auto found = std::find_if(sections.begin(), sections.end(),
        [&](const auto& section) { return section && section->identifier == *identifier; });
    return found == sections.end() ? nullptr : *found;
}

// Holds pointers to the controllers in the environment, which must outlive any action that uses
// the context.
WorkspaceSectionContext contextOf(const PushEnvironment& environment)
{
    return { environment.center, &environment.organizations, &environment.barrels };
}

// The workspace and, where the event names one, its loaded section; decoded from the event.
template <class Body> struct Target
{
    // The decoded parameters and body; section may still be null when the named section is not
    // loaded or none is named.
    PusherEventData<Body> data;
    std::shared_ptr<Quendle::Organization> workspace;
    std::shared_ptr<WorkspaceSection> section;
};
// Returns nothing only when decoding fails or the workspace is unknown. A missing section is left
// for each handler to judge.
template <class Body>
std::optional<Target<Body>> targetOf(const PusherEvent& event, const PushEnvironment& environment)
{
    auto data = decodeEventData<Body>(event);
    if (!data)
        return std::nullopt;
    auto workspace = pushedEventWorkspace(data->parameters, environment);
    if (!workspace)
        return std::nullopt;
    auto section = sectionOf(*workspace, data->parameters.organizationSectionIdentifier);
    return Target<Body> { std::move(*data), std::move(workspace), std::move(section) };
}

// The new section is fetched by identifier, and the callback acts only when that fetch fails. In
// that case the identifier is inserted into the workspace order at the clamped index, unless it is
// already listed or the order is not loaded. For example, with [a, b] and index 5 the new section
// lands at position 2.
void createSection(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = targetOf<CreateBody>(event, environment);
    if (!target)
        return;
    const auto workspace = target->workspace;
    const auto body = target->data.body;
    // The workspace pointer and body are captured by value, so the workspace object stays alive
    // until the callback runs.
    environment.organizations.fetchSection(body.identifier, workspace->identifier,
        [workspace, body](
            const std::shared_ptr<WorkspaceSection>&, const std::optional<Error>& error) {
            if (!error || !workspace->sectionIdentifiers)
                return;
            // The section could not be fetched: its place in the order is kept, once.
            auto& order = *workspace->sectionIdentifiers;
            if (std::find(order.begin(), order.end(), body.identifier) != order.end())
                return;
            order.insert(order.begin() + clampedIndex(body.index, order.size()), body.identifier);
        });
}

// A loaded section is removed through removeSection. An unloaded one is removed only from the
// identifier order, first occurrence only.
void deleteSection(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = targetOf<EmptyDataBody>(event, environment);
    if (!target || !target->data.parameters.organizationSectionIdentifier)
        return;
    if (target->section) {
        removeSection(*target->workspace, target->section, true, true, contextOf(environment));
        return;
    }
    if (auto& order = target->workspace->sectionIdentifiers) {
        const auto found = std::find(
            order->begin(), order->end(), *target->data.parameters.organizationSectionIdentifier);
        if (found != order->end())
            order->erase(found);
    }
}

// Requires the loaded section; name and description are each applied only when the partial carries
// them.
void updateSection(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = targetOf<WorkspaceSection::Partial>(event, environment);
    if (!target || !target->section)
        return;
    const auto context = contextOf(environment);
    const auto& partial = target->data.body;
    if (partial.name)
        setName(*target->workspace, *partial.name, *target->section, ChangeSource::push, context);
    if (partial.description)
        setDescription(
            *target->workspace, partial.description, *target->section, ChangeSource::push, context);
}

void updateSectionProjects(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = targetOf<UpdateProjectsBody>(event, environment);
    if (!target || !target->data.parameters.organizationSectionIdentifier)
        return;
    const auto& body = target->data.body;
    // When the section is not loaded, the pushed change is not applied; the section is fetched
    // instead, and the body is ignored.
    if (!target->section) {
        environment.organizations.fetchSection(
            *target->data.parameters.organizationSectionIdentifier, target->workspace->identifier,
            [](const auto&, const auto&) {});
        return;
    }
    const auto context = contextOf(environment);
    // With an index, the listed projects move to that position, clamped to the section's current
    // project count. Without one, they are inserted at the start.
    if (body.index) {
        const auto index = clampedIndex(*body.index, target->section->projectIdentifiers.size());
        moveProjectIdentifiers(
            *target->workspace, body.identifiers, index, *target->section, context);
    } else {
        insertProjectIdentifiers(
            *target->workspace, body.identifiers, *target->section, 0, true, context);
    }
}

// The moved set is built in the workspace's own order, without duplicates, and names the workspace
// does not list are dropped. For example, with order [a, b, c, d], body [d, b, x] and index 0, the
// moved set is [b, d], placed at 0.
void reorderSections(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = targetOf<UpdateOrderBody>(event, environment);
    if (!target || !target->workspace->sectionIdentifiers)
        return;
    const auto& order = *target->workspace->sectionIdentifiers;
    const auto& named = target->data.body.identifiers;
    // The workspace's own order decides; the body only says which sections move.
    Identifiers moved;
    for (const auto& identifier : order) {
        if (std::find(named.begin(), named.end(), identifier) != named.end()
            && std::find(moved.begin(), moved.end(), identifier) == moved.end())
            moved.push_back(identifier);
    }
    if (moved.empty())
        return;
    // Each moved entry is a distinct member of order, so the subtraction cannot go below zero. The
    // clamp range is the count of sections left unmoved.
    const auto index = clampedIndex(target->data.body.index, order.size() - moved.size());
    moveSections(*target->workspace, moved, index, contextOf(environment));
}

// Null when no identifier is given or no non-null link matches it.
std::shared_ptr<WorkspaceSectionLink> linkOf(
    const WorkspaceSection& section, const std::optional<Quendle::Identifier>& identifier)
{
    if (!identifier)
        return nullptr;
    const auto found = std::find_if(section.links.begin(), section.links.end(),
        [&](const auto& link) { return link && link->identifier == *identifier; });
    return found == section.links.end() ? nullptr : *found;
}

// A new link goes to the end. A link with an identifier already present is removed first and
// re-inserted at the position that removal reports.
void createLink(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = targetOf<std::shared_ptr<WorkspaceSectionLink>>(event, environment);
    if (!target || !target->section || !target->data.body)
        return;
    const auto context = contextOf(environment);
    const auto& link = target->data.body;
    auto index = static_cast<qsizetype>(target->section->links.size());
    // A link announced again replaces the one it announced before, where it stood.
    if (const auto previous = linkOf(*target->section, link->identifier)) {
        if (const auto at = removeLink(*target->workspace, *previous, *target->section, context))
            index = *at;
    }
    insertLink(*target->workspace, link, *target->section, index, context);
}

// The body type picks the action at compile time: EmptyDataBody deletes the link, while a partial
// sets its name and URL, each only when present. Both paths need the loaded section and an
// existing link.
template <class Body> void changeLink(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = targetOf<Body>(event, environment);
    if (!target || !target->section)
        return;
    const auto link
        = linkOf(*target->section, target->data.parameters.organizationSectionLinkIdentifier);
    if (!link)
        return;
    const auto context = contextOf(environment);
    if constexpr (std::is_same_v<Body, EmptyDataBody>) {
        removeLink(*target->workspace, *link, *target->section, context);
    } else {
        if (target->data.body.name)
            setName(*target->workspace, *target->data.body.name, *link, *target->section, context);
        if (target->data.body.url)
            setURL(*target->workspace, *target->data.body.url, *link, *target->section, context);
    }
}

} // namespace

// Linear lookup in organizationSectionEventNames; the position found becomes the enum value, so
// the table and the enum must stay in the same order.
std::optional<OrganizationSectionEventKind> organizationSectionEventKind(std::string_view name)
{
    return lookUpEventName<OrganizationSectionEventKind>(organizationSectionEventNames, name);
}

// Each kind maps to exactly one handler. Deletion and update of links share changeLink, told apart
// by body type.
void handleOrganizationSectionEvent(
    OrganizationSectionEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    switch (kind) {
    case Kind::createOrganizationSection:
        createSection(event, environment);
        break;
    case Kind::deleteOrganizationSection:
        deleteSection(event, environment);
        break;
    case Kind::updateOrganizationSection:
        updateSection(event, environment);
        break;
    case Kind::updateOrganizationSectionProjects:
        updateSectionProjects(event, environment);
        break;
    case Kind::updateOrganizationSectionsOrder:
        reorderSections(event, environment);
        break;
    case Kind::createOrganizationSectionLink:
        createLink(event, environment);
        break;
    case Kind::deleteOrganizationSectionLink:
        changeLink<EmptyDataBody>(event, environment);
        break;
    case Kind::updateOrganizationSectionLink:
        changeLink<WorkspaceSectionLink::Partial>(event, environment);
        break;
    }
}

} // namespace Moxary
