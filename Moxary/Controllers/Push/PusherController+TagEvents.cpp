/*
 * Applies pushed tag events to the project that an event's parameters name. targetOf decodes the
 * body and resolves the barrel, keeping it only when it is a Project. Create chooses a tag group,
 * applies a new tag ordering, replaces any tag with the same identifier, works out an insertion
 * index and then tags the listed screens. Delete removes the tag and strips it from every screen.
 * Update changes ordering, name, colour and position. Adding a tag to screens and removing it from
 * them share changeScreens.
 */
#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PusherController+TagEvents.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Organizations/Project+TagEvents.h>
#include <Moxary/Controllers/Organizations/Project+TagGroupEvents.h>
#include <Quendle/Color.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>

#include <algorithm>

namespace Moxary {

namespace {

using Kind = TagEventKind;
using Identifiers = std::vector<Quendle::Identifier>;
using OrderBy = Quendle::TagGroup::TagsOrderBy;

// Body of a create event: the tag is required, while the screens, the group and the new ordering
// are read only when present.
struct CreateTagBody
{
    std::optional<Identifiers> screenIdentifiers;
    std::shared_ptr<Quendle::Tag> tag;
    std::optional<Quendle::Identifier> tagGroupIdentifier;
    std::optional<OrderBy> tagsOrderBy;

    static CreateTagBody decode(const Quendle::Decoder& decoder)
    {
        // The braces fill the fields in their declared order, so keys and fields must line up.
        return { decoder.decodeIfPresent<Identifiers>("screens"),
            decoder.decode<std::shared_ptr<Quendle::Tag>>("tag"),
            decoder.decodeIfPresent<Quendle::Identifier>("tagGroup"),
            decoder.decodeIfPresent<OrderBy>("tagsOrderBy") };
    }
};

// Body of an update event; each field is applied only when present.
struct UpdateTagBody
{
    std::optional<std::string> name;
    std::optional<std::string> order;
    std::shared_ptr<Quendle::Color> color;
    std::optional<Quendle::Identifier> tagGroupIdentifier;
    std::optional<OrderBy> tagsOrderBy;

    static UpdateTagBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decodeIfPresent<std::string>("name"),
            decoder.decodeIfPresent<std::string>("order"),
            decoder.decodeIfPresent<std::shared_ptr<Quendle::Color>>("color").value_or(nullptr),
            decoder.decodeIfPresent<Quendle::Identifier>("tagGroup"),
            decoder.decodeIfPresent<OrderBy>("tagsOrderBy") };
    }
};

struct ChangeScreenTagsBody
{
    Identifiers screens;

    static ChangeScreenTagsBody decode(const Quendle::Decoder& decoder)
    {
        // Unlike create, these events must carry "screens".
        return { decoder.decode<Identifiers>("screens") };
    }
};

// The tag group a body names, else the first by order key; none without groups.
std::shared_ptr<Quendle::TagGroup> chooseGroup(
    const Quendle::Project& project, const std::optional<Quendle::Identifier>& identifier)
{
    const auto& groups = project.tagGroups();
    if (!groups || groups->empty())
        return nullptr;
    // A named group that is not found falls through to the first by order key instead of failing.
    if (identifier) {
        const auto named = std::find_if(groups->begin(), groups->end(),
            [&](const auto& group) { return group && group->identifier == *identifier; });
        if (named != groups->end())
            return *named;
    }
    // Sorts a copy so the project's own list keeps its order, and stable_sort keeps list order
    // among equal keys. Example: orders "b", "a", "a" give the first group with "a".
    auto sorted = *groups;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const auto& x, const auto& y) { return x->order < y->order; });
    return sorted.front();
}

// Looks the tag up in the project's identifier map; it returns null without an identifier, without
// a loaded map or without a match.
std::shared_ptr<Quendle::Tag> tagOf(
    const Quendle::Project& project, const std::optional<Quendle::Identifier>& identifier)
{
    const auto& tags = project.tagsByIdentifier();
    if (!identifier || !tags)
        return nullptr;
    const auto found = tags->find(*identifier);
    return found == tags->end() ? nullptr : found->second;
}

// Screens named by a body, each looked up when its turn comes; unknown ones are passed over.
void changeScreens(Quendle::Project& project, const Identifiers& screens,
    const std::shared_ptr<Quendle::Tag>& tag, bool adding, NotificationCenter& center)
{
    for (const auto& identifier : screens) {
        // The map is fetched again on each pass, so every lookup sees the map as the previous
        // screen update left it.
        const auto& byIdentifier = project.screensByIdentifier();
        // Without a map, the remaining screens are all skipped.
        if (!byIdentifier)
            return;
        const auto found = byIdentifier->find(identifier);
        if (found == byIdentifier->end())
            continue;
        const auto screen = found->second;
        // Adding passes the tag in the second list, removing passes it in the first.
        if (adding)
            updateScreenTags(project, screen, {}, { tag }, true, center);
        else
            updateScreenTags(project, screen, { tag }, {}, true, center);
    }
}

// A decoded event together with the project it targets.
template <class Body> struct Target
{
    PusherEventData<Body> data;
    std::shared_ptr<Quendle::Project> project;
};
// Returns none when decoding fails or when the targeted barrel is not a Project.
template <class Body>
std::optional<Target<Body>> targetOf(const PusherEvent& event, const PushEnvironment& environment)
{
    auto data = decodeEventData<Body>(event);
    if (!data)
        return std::nullopt;
    auto project
        = std::dynamic_pointer_cast<Quendle::Project>(data->parameters.barrel(environment.barrels));
    if (!project)
        return std::nullopt;
    return Target<Body> { std::move(*data), std::move(project) };
}

void createTag(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = targetOf<CreateTagBody>(event, environment);
    // A create event without a tag has nothing to insert.
    if (!target || !target->data.body.tag)
        return;
    auto& project = *target->project;
    const auto& body = target->data.body;
    const auto group = chooseGroup(project, body.tagGroupIdentifier);
    // A project without tag groups gets no tag.
    if (!group)
        return;
    auto& center = environment.center;
    // The ordering is applied before the index is worked out below, so the insertion point follows
    // the new ordering.
    if (body.tagsOrderBy)
        updateTagsOrderBy(project, group, *body.tagsOrderBy, std::nullopt, true, center);
    // A tag announced again replaces the one it announced before.
    if (const auto previous = tagOf(project, body.tag->identifier))
        removeTag(project, previous, true, center);
    // By default the tag goes after the group's current tags.
    auto index = static_cast<qsizetype>(group->tagIdentifiers.size());
    // Alphabetical groups insert before the first tag whose name sorts after the new one. Example:
    // with "alpha" and "delta" and a new "beta", the index is 1; if no name sorts after it, or the
    // sorted list is unavailable, the tag stays at the end.
    if (group->tagsOrderBy == OrderBy::ascendingAlphaNumeric) {
        if (const auto sorted = alphabeticallyOrderedTags(*group)) {
            const auto after = std::find_if(sorted->begin(), sorted->end(),
                [&](const auto& tag) { return tag->name > body.tag->name; });
            if (after != sorted->end())
                index = static_cast<qsizetype>(after - sorted->begin());
        }
    }
    // Screens are tagged only when the insert succeeds.
    if (!insertTag(project, body.tag, group, index, center))
        return;
    if (body.screenIdentifiers)
        changeScreens(project, *body.screenIdentifiers, body.tag, true, center);
}

void deleteTag(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = targetOf<EmptyDataBody>(event, environment);
    if (!target)
        return;
    auto& project = *target->project;
    const auto tag = tagOf(project, target->data.parameters.tagIdentifier);
    if (!tag)
        return;
    removeTag(project, tag, true, environment.center);
    // Without a screen map there are no screens to untag.
    if (!project.screensByIdentifier())
        return;
    // Collects the screens first, so the map is not walked while screen tags are updated.
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    for (const auto& [identifier, screen] : *project.screensByIdentifier())
        screens.push_back(screen);
    // Every screen is updated, including screens that never carried the tag.
    for (const auto& screen : screens)
        updateScreenTags(project, screen, { tag }, {}, true, environment.center);
}

void updateTag(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = targetOf<UpdateTagBody>(event, environment);
    if (!target)
        return;
    auto& project = *target->project;
    const auto tag = tagOf(project, target->data.parameters.tagIdentifier);
    const auto& body = target->data.body;
    if (!tag)
        return;
    // Even without a group in the body, the first group by order is used; with no groups at all,
    // the whole update, name included, is dropped.
    const auto group = chooseGroup(project, body.tagGroupIdentifier);
    if (!group)
        return;
    auto& center = environment.center;
    // The ordering goes first, then name and colour, and finally the move to the new order key
    // within the chosen group.
    if (body.tagsOrderBy)
        updateTagsOrderBy(project, group, *body.tagsOrderBy, std::nullopt, true, center);
    if (body.name)
        updateTagName(project, tag, *body.name, center);
    if (body.color)
        updateTagColor(project, tag, body.color, center);
    if (body.order)
        moveTag(project, tag, group, *body.order, center);
}

void changeScreenTags(const PusherEvent& event, const PushEnvironment& environment, bool adding)
{
    const auto target = targetOf<ChangeScreenTagsBody>(event, environment);
    if (!target)
        return;
    // An unknown tag leaves every screen unchanged.
    const auto tag = tagOf(*target->project, target->data.parameters.tagIdentifier);
    if (tag)
        changeScreens(*target->project, target->data.body.screens, tag, adding, environment.center);
}

} // namespace

// The kinds follow the order of tagEventNames.
std::optional<TagEventKind> tagEventKind(std::string_view name)
{
    return lookUpEventName<TagEventKind>(tagEventNames, name);
}

void handleTagEvent(TagEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    switch (kind) {
    case Kind::createProjectTag:
        createTag(event, environment);
        break;
    case Kind::deleteProjectTag:
        deleteTag(event, environment);
        break;
    case Kind::updateProjectTag:
        updateTag(event, environment);
        break;
    case Kind::addProjectTagToScreens:
        changeScreenTags(event, environment, true);
        break;
    case Kind::removeProjectTagFromScreens:
        changeScreenTags(event, environment, false);
        break;
    }
}

} // namespace Moxary
