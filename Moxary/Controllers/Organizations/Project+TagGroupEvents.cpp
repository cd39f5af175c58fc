/*
 * Keeps a project's tag groups, and the tags they list, in step with edits, and posts a change
 * notification after each change it makes. Each mutator first checks that the project still lists
 * this very group object, and returns false or an empty change when it altered nothing. Thumbnail
 * state follows the group flagged to show on thumbnails: inserting or removing such a group, or
 * changing a flag, rebuilds a per-project map from each screen to the first of its tags that this
 * group lists. That map is kept in a process-wide table outside the model and is read back by
 * screen identifier.
 */
#include "Project+TagGroupEvents.h"

#include "FractionalIndexer.h"
#include "ProjectTagNotifications.h"
#include "TagOrderKeys.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/WeakKeyedTable.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>

#include <algorithm>

namespace Moxary {

namespace {

using Quendle::Identifier;
using ThumbnailMap = std::unordered_map<Identifier, Identifier>;

// The thumbnail map lives beside the project: it is the application's, not the model's.
using ThumbnailTable = WeakKeyedTable<Quendle::Barrel, ThumbnailMap>;

// Allocated on first call and never deleted, so the table stays reachable for the rest of the
// process, static destruction included.
ThumbnailTable& thumbnailTable()
{
    static auto* table = new ThumbnailTable();
    return *table;
}

// The variant carries only the group's address as the changed child; it does not keep the group
// alive.
QVariant child(const void* object)
{
    return QVariant::fromValue(object);
}

// Matches by pointer, so another group object with the same identifier does not count; a project
// without a group list holds nothing.
bool holds(const Quendle::Project& project, const std::shared_ptr<Quendle::TagGroup>& group)
{
    const auto& groups = project.tagGroups();
    return groups && std::find(groups->begin(), groups->end(), group) != groups->end();
}

void postGroupChange(NotificationCenter& center, Quendle::Project& project, ChangeType type,
    const std::shared_ptr<Quendle::TagGroup>& group)
{
    ModelChangeNotification::post(center, ProjectTagNotification::tagGroupsDidChange, type,
        std::nullopt, child(group.get()), &project);
}

// Absent rather than empty when the group has no project or the project has no tag table, so
// callers can tell "unknown" from "no tags".
std::optional<TagList> groupTags(const Quendle::TagGroup& group)
{
    const auto project = group.project();
    if (!project || !project->tagsByIdentifier())
        return std::nullopt;
    return tags(*project, group.tagIdentifiers);
}

// Sorts a copy, so the project's own list order is untouched; groups with equal keys keep their
// list order.
std::vector<std::shared_ptr<Quendle::TagGroup>> groupsByOrder(const Quendle::Project& project)
{
    std::vector<std::shared_ptr<Quendle::TagGroup>> sorted;
    if (project.tagGroups())
        sorted = *project.tagGroups();
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
    return sorted;
}

} // namespace

// Example: identifiers [b, x, a] with x unknown give [tag b, tag a]; an identifier listed twice
// yields its tag twice.
TagList tags(const Quendle::Project& project, const std::vector<Identifier>& identifiers)
{
    TagList found;
    const auto& table = project.tagsByIdentifier();
    if (!table)
        return found;
    for (const auto& identifier : identifiers) {
        if (const auto it = table->find(identifier); it != table->end())
            found.push_back(it->second);
    }
    return found;
}

std::optional<TagList> orderedTags(const Quendle::TagGroup& group)
{
    auto list = groupTags(group);
    if (list)
        std::stable_sort(list->begin(), list->end(),
            [](const auto& a, const auto& b) { return orderKeyPrecedes(a->order, b->order); });
    return list;
}

std::optional<TagList> alphabeticallyOrderedTags(const Quendle::TagGroup& group)
{
    // Absent for any other mode, even when the group has tags.
    if (group.tagsOrderBy != Quendle::TagGroup::TagsOrderBy::ascendingAlphaNumeric)
        return std::nullopt;
    auto list = groupTags(group);
    if (list)
        sortByName(*list);
    return list;
}

bool isFirst(const Quendle::TagGroup& group)
{
    const auto project = group.project();
    if (!project)
        return false;
    // Compares identifiers of the first sorted group, so with equal keys the group earlier in the
    // list counts as first.
    const auto sorted = groupsByOrder(*project);
    return !sorted.empty() && sorted.front()->identifier == group.identifier;
}

bool updateTagsOrderBy(Quendle::Project& project, const std::shared_ptr<Quendle::TagGroup>& group,
    Quendle::TagGroup::TagsOrderBy orderBy,
    const std::optional<std::vector<Quendle::Tag::Partial>>& reorderedTags, bool calculatingOrder,
    NotificationCenter& center)
{
    // The same mode with service keys is still applied: the keys are written even though the mode
    // does not change.
    if (group->tagsOrderBy == orderBy && !reorderedTags)
        return false;
    if (!holds(project, group))
        return false;
    group->tagsOrderBy = orderBy;
    if (reorderedTags) {
        const auto& table = project.tagsByIdentifier();
        for (const auto& partial : *reorderedTags) {
            // Partials without an identifier or key, and identifiers missing from the table, are
            // skipped.
            if (!partial.identifier || !partial.order || !table)
                continue;
            if (const auto it = table->find(*partial.identifier); it != table->end())
                it->second->order = partial.order;
        }
    } else if (calculatingOrder && orderBy == Quendle::TagGroup::TagsOrderBy::ascendingAlphaNumeric) {
        // Example: tags named b, a, c sort to a, b, c; a gets "a0", b a key after "a0", c a key
        // after b's. A tag whose predecessor has no key restarts at "a0".
        auto sorted = tags(project, group->tagIdentifiers);
        sortByName(sorted);
        const std::optional<std::string> first = std::string("a0");
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (i == 0 || !sorted[i - 1]->order) {
                sorted[i]->order = first;
                continue;
            }
            // A failed key leaves this tag's key as it was; the walk goes on.
            if (auto key = makeOrderKey(sorted[i - 1]->order, std::nullopt, project,
                    QStringLiteral("Generating key to reorder tags failed")))
                sorted[i]->order = std::move(key);
        }
    }
    // Unlike the other posts here, the object is the group, with the order-mode key path.
    ModelChangeNotification::post(center, ProjectTagNotification::tagGroupsDidChange,
        QStringList { TagGroupKeyPath::tagsOrderBy }, group.get());
    return true;
}

bool insertTagGroup(Quendle::Project& project, const std::shared_ptr<Quendle::TagGroup>& group,
    qsizetype index, NotificationCenter& center)
{
    // No list is created: a project without one refuses the insert.
    if (!project.tagGroups())
        return false;
    project.modifyTagGroups([&](auto& groups) {
        // Example: index -3 inserts at 0; index 10 into four groups appends at 4.
        const auto at = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(groups->size()));
        groups->insert(groups->begin() + at, group);
    });
    postGroupChange(center, project, ChangeType::insert, group);
    if (group->shouldShowOnThumbnails.value_or(false))
        updateThumbnailTagIdentifiers(project, true, center);
    return true;
}

bool removeTagGroup(
    Quendle::Project& project, const std::shared_ptr<Quendle::TagGroup>& group, NotificationCenter& center)
{
    if (!holds(project, group))
        return false;
    // The tags leave the project's table, but the group keeps its own identifier list.
    for (const auto& identifier : group->tagIdentifiers) {
        project.modifyTagsByIdentifier([&](auto& table) {
            if (table)
                table->erase(identifier);
        });
    }
    // Removes every slot holding this pointer.
    project.modifyTagGroups([&](auto& groups) { std::erase(*groups, group); });
    postGroupChange(center, project, ChangeType::remove, group);
    // Uses the removed group's flag; the rebuilt map then comes from whichever listed group is
    // flagged, or is empty.
    if (group->shouldShowOnThumbnails.value_or(false))
        updateThumbnailTagIdentifiers(project, true, center);
    return true;
}

TagGroupChange updateTagGroup(Quendle::Project& project, const std::shared_ptr<Quendle::TagGroup>& group,
    const std::string& name, std::optional<bool> shouldShowOnThumbnails, bool notify,
    NotificationCenter& center)
{
    if (group->name == name && group->shouldShowOnThumbnails == shouldShowOnThumbnails)
        return {};
    if (!holds(project, group))
        return {};
    // Taken before assignment; an absent flag and false differ here, so changing absent to false
    // counts as a change and rebuilds the thumbnail map.
    const bool flagChanged = group->shouldShowOnThumbnails != shouldShowOnThumbnails;
    group->shouldShowOnThumbnails = shouldShowOnThumbnails;
    TagGroupChange change { true, nullptr };
    // The loop stops at the first other flagged group, so only one is switched off and returned.
    if (shouldShowOnThumbnails.value_or(false)) {
        for (const auto& other : *project.tagGroups()) {
            if (other->identifier != group->identifier && other->shouldShowOnThumbnails.value_or(false)) {
                other->shouldShowOnThumbnails = false;
                change.switchedOff = other;
                break;
            }
        }
    }
    group->name = name;
    if (notify)
        postGroupChange(center, project, ChangeType::reload, group);
    // A rename alone posts at most the reload and leaves the thumbnail map as it was.
    if (flagChanged)
        updateThumbnailTagIdentifiers(project, notify, center);
    return change;
}

bool updateTagGroupOrder(Quendle::Project& project, const std::shared_ptr<Quendle::TagGroup>& group,
    const std::string& order, NotificationCenter& center)
{
    // The order key does not touch thumbnail state, so only a reload is posted.
    if (group->order == order || !holds(project, group))
        return false;
    group->order = order;
    postGroupChange(center, project, ChangeType::reload, group);
    return true;
}

void updateThumbnailTagIdentifiers(Quendle::Project& project, bool notify, NotificationCenter& center)
{
    ThumbnailMap map;
    std::shared_ptr<Quendle::TagGroup> shown;
    // The first flagged group in list order is the one used.
    if (const auto& groups = project.tagGroups()) {
        const auto it = std::find_if(groups->begin(), groups->end(),
            [](const auto& group) { return group->shouldShowOnThumbnails.value_or(false); });
        if (it != groups->end())
            shown = *it;
    }
    if (shown && project.screensByIdentifier()) {
        const auto& listed = shown->tagIdentifiers;
        // Example: a screen tagged [t3, t1] under a group listing [t1, t3] maps to t3, the
        // screen's own first match; screens without tags or without a match get no entry.
        for (const auto& [identifier, screen] : *project.screensByIdentifier()) {
            const auto& screenTags = screen->tagIdentifiers();
            if (!screenTags)
                continue;
            const auto first = std::find_if(screenTags->begin(), screenTags->end(), [&](const auto& tag) {
                return std::find(listed.begin(), listed.end(), tag) != listed.end();
            });
            if (first != screenTags->end())
                map.emplace(identifier, *first);
        }
    }
    // Stored even when empty, replacing the project's previous map.
    thumbnailTable().set(project, std::move(map));
    if (notify)
        ModelChangeNotification::post(center, ProjectTagNotification::tagGroupShownOnThumbnailDidChange,
            ChangeType::reload, std::nullopt, {}, &project);
}

std::unordered_map<Identifier, Identifier> thumbnailTagIdentifiersByScreenIdentifier(
    const Quendle::Project& project)
{
    // Returns a copy; empty when the project was never mapped.
    return thumbnailTable().value(project).value_or(ThumbnailMap {});
}

} // namespace Moxary
