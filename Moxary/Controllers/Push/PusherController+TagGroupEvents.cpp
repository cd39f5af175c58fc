/*
 * Applies pushed tag-group events to the project an event targets. targetOf decodes the body,
 * keeps the barrel only when it is a Project, and looks up the group named in the parameters,
 * leaving it null when there is none. Create needs the project's group list but no group; delete,
 * update and order-by changes need the group and ignore the event without it. Create replaces a
 * group announced again instead of listing it twice.
 */
#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PusherController+TagGroupEvents.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Organizations/Project+PushedTagGroups.h>
#include <Moxary/Controllers/Organizations/Project+TagGroupEvents.h>
#include <Quendle/Project.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>

#include <algorithm>

namespace Moxary {

namespace {

using Kind = TagGroupEventKind;
using OrderBy = Quendle::TagGroup::TagsOrderBy;

// A group's new tag ordering, with the keys the service gave its tags when it has them.
struct OrderByBody
{
    // Read from "_id" and required, as is "tagsOrderBy".
    Quendle::Identifier identifier;
    OrderBy tagsOrderBy = OrderBy::none;
    // The "tags" key is optional; it is absent when the service sent no new keys.
    std::optional<std::vector<Quendle::Tag::Partial>> reorderedTags;

    static OrderByBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<Quendle::Identifier>("_id"), decoder.decode<OrderBy>("tagsOrderBy"),
            decoder.decodeIfPresent<std::vector<Quendle::Tag::Partial>>("tags") };
    }
};

// The group is null when the parameters name none or the project has no such group.
template <class Body> struct Target
{
    PusherEventData<Body> data;
    std::shared_ptr<Quendle::Project> project;
    std::shared_ptr<Quendle::TagGroup> group;
};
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
    std::shared_ptr<Quendle::TagGroup> group;
    const auto& identifier = data->parameters.tagGroupIdentifier;
    // Without a loaded group list the group stays null, and the project is still returned.
    if (identifier && project->tagGroups()) {
        const auto& groups = *project->tagGroups();
        const auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& candidate) {
            return candidate && candidate->identifier == *identifier;
        });
        if (found != groups.end())
            group = *found;
    }
    return Target<Body> { std::move(*data), std::move(project), std::move(group) };
}

void createGroup(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = targetOf<std::shared_ptr<Quendle::TagGroup>>(event, environment);
    // A null body or an unloaded group list drops the event.
    if (!target || !target->data.body || !target->project->tagGroups())
        return;
    auto& project = *target->project;
    // A group announced again replaces the one it announced before instead of being listed twice.
    if (replaceTagGroup(project, target->data.body, environment.center))
        return;
    // New groups go to the end of the list.
    insertTagGroup(project, target->data.body, static_cast<qsizetype>(project.tagGroups()->size()),
        environment.center);
}

void deleteGroup(const PusherEvent& event, const PushEnvironment& environment)
{
    // An unknown group is ignored.
    const auto target = targetOf<EmptyDataBody>(event, environment);
    if (target && target->group)
        removeTagGroup(*target->project, target->group, environment.center);
}

void updateGroup(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = targetOf<Quendle::TagGroup::Partial>(event, environment);
    if (!target || !target->group)
        return;
    const auto& partial = target->data.body;
    const auto& group = target->group;
    // updateTagGroup needs both values, so a field the partial lacks falls back to the group's
    // current one; when both are missing the call is skipped.
    if (partial.name || partial.shouldShowOnThumbnails) {
        updateTagGroup(*target->project, group, partial.name.value_or(group->name),
            partial.shouldShowOnThumbnails ? partial.shouldShowOnThumbnails
                                           : group->shouldShowOnThumbnails,
            true, environment.center);
    }
    // The order key is applied apart from the name and thumbnail setting.
    if (partial.order)
        updateTagGroupOrder(*target->project, group, *partial.order, environment.center);
}

void updateOrderBy(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = targetOf<OrderByBody>(event, environment);
    if (!target || !target->group)
        return;
    // Unlike the tag handlers, this passes the service's reordered tag keys along with the
    // ordering.
    updateTagsOrderBy(*target->project, target->group, target->data.body.tagsOrderBy,
        target->data.body.reorderedTags, true, environment.center);
}

} // namespace

// The kinds follow the order of tagGroupEventNames.
std::optional<TagGroupEventKind> tagGroupEventKind(std::string_view name)
{
    return lookUpEventName<TagGroupEventKind>(tagGroupEventNames, name);
}

void handleTagGroupEvent(
    TagGroupEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    switch (kind) {
    case Kind::createProjectTagGroup:
        createGroup(event, environment);
        break;
    case Kind::deleteProjectTagGroup:
        deleteGroup(event, environment);
        break;
    case Kind::updateProjectTagGroup:
        updateGroup(event, environment);
        break;
    case Kind::updateProjectTagGroupOrderBy:
        updateOrderBy(event, environment);
        break;
    }
}

} // namespace Moxary
