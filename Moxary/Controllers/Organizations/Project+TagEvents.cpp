/*
 * Applies tag changes to the loaded project model and announces them. Every function except
 * insertTag first checks that the project's tag table holds the very tag object given, by pointer
 * and not by identifier. It then edits the tag, the table, every group's identifier list or one
 * screen's list, and finally posts a tag notification carrying the tag's address, plus a thumbnail
 * reload when the tag's group is shown on thumbnails. Order keys come from makeOrderKey between
 * the keys on either side of a position, with an absent key at either end. Group-level effects,
 * such as switching a group to manual order or rebuilding the thumbnail map, go through the
 * tag-group event functions.
 */
#include "Project+TagEvents.h"

#include "Project+TagGroupEvents.h"
#include "ProjectTagNotifications.h"
#include "TagOrderKeys.h"

#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Color.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>

#include <algorithm>

namespace Moxary {

namespace {

using Quendle::Identifier;
using OrderBy = Quendle::TagGroup::TagsOrderBy;

// Membership is by pointer identity, so a different object with the same identifier counts as not
// held. A missing table holds nothing.
bool holds(const Quendle::Project& project, const std::shared_ptr<Quendle::Tag>& tag)
{
    const auto& table = project.tagsByIdentifier();
    return table && std::any_of(table->begin(), table->end(), [&](const auto& entry) { return entry.second == tag; });
}

// False when the tag has no group or the group's flag is unset.
bool inThumbnailGroup(const Quendle::Tag& tag)
{
    const auto group = tag.tagGroup();
    return group && group->shouldShowOnThumbnails.value_or(false);
}

void postTagChange(NotificationCenter& center, Quendle::Project& project, ChangeType type,
    const std::shared_ptr<Quendle::Tag>& tag)
{
    // The tag travels only as its bare address wrapped in a QVariant, and the project is the
    // sender.
    ModelChangeNotification::post(center, ProjectTagNotification::tagsDidChange, type, std::nullopt,
        QVariant::fromValue(static_cast<const void*>(tag.get())), &project);
}

void postThumbnailChange(NotificationCenter& center, Quendle::Project& project)
{
    ModelChangeNotification::post(center, ProjectTagNotification::tagGroupShownOnThumbnailDidChange,
        ChangeType::reload, std::nullopt, {}, &project);
}

// Gives the key of the tag at a position, or nothing outside the list, so -1 and the list's size
// stand for open ends. Example: with three tags, keyAt(list, 3) is empty, and a key made from
// (third key, nothing) sorts after all three.
std::optional<std::string> keyAt(const TagList& list, qsizetype position)
{
    if (position < 0 || position >= static_cast<qsizetype>(list.size()))
        return std::nullopt;
    return list[static_cast<std::size_t>(position)]->order;
}

// Two null colors count as equal, and a null color against a real one counts as different.
// Otherwise all four components must match.
bool sameColor(const std::shared_ptr<Quendle::Color>& a, const std::shared_ptr<Quendle::Color>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->red() == b->red() && a->green() == b->green() && a->blue() == b->blue() && a->alpha() == b->alpha();
}

// Removes only the first match and reports whether there was one.
bool eraseFirst(std::vector<Identifier>& list, const Identifier& identifier)
{
    const auto it = std::find(list.begin(), list.end(), identifier);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

std::vector<Identifier> identifiersOf(const TagList& list)
{
    std::vector<Identifier> identifiers;
    for (const auto& tag : list)
        identifiers.push_back(tag->identifier);
    return identifiers;
}

void switchToManualOrder(Quendle::Project& project, const std::shared_ptr<Quendle::TagGroup>& group,
    NotificationCenter& center)
{
    updateTagsOrderBy(project, group, OrderBy::none, std::nullopt, true, center);
}

} // namespace

bool insertTag(Quendle::Project& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::shared_ptr<Quendle::TagGroup>& group, qsizetype index, NotificationCenter& center)
{
    // Without a tag table nothing is touched, not even the group's list.
    if (!project.tagsByIdentifier())
        return false;
    // Example: index 7 in a group listing 3 identifiers becomes 3, giving neighbours (third key,
    // none), so the new key sorts last. Index -2 becomes 0, giving (none, first key).
    const qsizetype position = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(group->tagIdentifiers.size()));
    // A tag that already has a key keeps it, and index plays no part.
    if (!tag->order) {
        const TagList neighbours = orderedTags(*group).value_or(TagList {});
        auto key = makeOrderKey(keyAt(neighbours, position - 1), keyAt(neighbours, position), project,
            QStringLiteral("Generating key to insert screen tag failed"));
        if (!key)
            return false;
        tag->order = std::move(key);
    }
    // The identifier is appended whatever the index; the chosen place lives only in the key.
    group->tagIdentifiers.push_back(tag->identifier);
    // insert_or_assign replaces any tag already stored under the same identifier.
    project.modifyTagsByIdentifier([&](auto& table) { table->insert_or_assign(tag->identifier, tag); });
    postTagChange(center, project, ChangeType::insert, tag);
    return true;
}

TagRename updateTagName(Quendle::Project& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::string& name, NotificationCenter& center)
{
    // An unchanged name or a tag the project does not hold gives changed false and no key.
    if (tag->name == name || !holds(project, tag))
        return {};
    std::string previous = std::exchange(tag->name, name);
    TagRename rename { true, std::nullopt };
    if (const auto group = tag->tagGroup()) {
        // The list is taken after the new name is set, so the tag's position in it is its new
        // place. The key lies between the neighbours there: renaming a tag to fall between tags
        // keyed a and c asks for a key between a and c.
        if (const auto byName = alphabeticallyOrderedTags(*group)) {
            const auto it = std::find(byName->begin(), byName->end(), tag);
            if (it != byName->end()) {
                const auto m = static_cast<qsizetype>(it - byName->begin());
                rename.orderKey = makeOrderKey(keyAt(*byName, m - 1), keyAt(*byName, m + 1), project,
                    QStringLiteral("Generating key to update screen tag failed"));
                if (!rename.orderKey) {
                    // Nothing is reported as changed, so nothing may have changed.
                    tag->name = std::move(previous);
                    return {};
                }
            }
        }
    }
    postTagChange(center, project, ChangeType::reload, tag);
    if (inThumbnailGroup(*tag))
        postThumbnailChange(center, project);
    return rename;
}

bool updateTagOrderKey(Quendle::Project& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::optional<std::string>& orderKey, NotificationCenter& center)
{
    // Equal keys change nothing, and two absent keys count as equal.
    if (tag->order == orderKey || !holds(project, tag))
        return false;
    tag->order = orderKey;
    postTagChange(center, project, ChangeType::reload, tag);
    return true;
}

bool updateTagColor(Quendle::Project& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::shared_ptr<Quendle::Color>& color, NotificationCenter& center)
{
    if (sameColor(tag->color, color) || !holds(project, tag))
        return false;
    tag->color = color;
    postTagChange(center, project, ChangeType::reload, tag);
    if (inThumbnailGroup(*tag))
        postThumbnailChange(center, project);
    return true;
}

TagMove moveTag(Quendle::Project& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::shared_ptr<Quendle::TagGroup>& group, const std::string& orderKey,
    NotificationCenter& center)
{
    const auto former = tag->tagGroup();
    // Groups are compared by identifier, not by pointer.
    const bool withinGroup = former && former->identifier == group->identifier;
    // The same key in the same group is a no-op. A different group with the same key still moves
    // the tag.
    if (tag->order == orderKey && withinGroup)
        return {};
    if (!holds(project, tag))
        return {};
    tag->order = orderKey;
    tag->setTagGroup(group);
    // The identifier is dropped from every group, not only the former one, but just its first
    // occurrence in each.
    if (const auto& groups = project.tagGroups()) {
        for (const auto& each : *groups)
            eraseFirst(each->tagIdentifiers, tag->identifier);
    }
    group->tagIdentifiers.push_back(tag->identifier);

    TagMove move { true, std::nullopt };
    // The earlier mode is reported whenever the target was ordered by name, even when it stays
    // that way.
    if (group->tagsOrderBy == OrderBy::ascendingAlphaNumeric) {
        move.previousTagsOrderBy = OrderBy::ascendingAlphaNumeric;
        // A move inside a by-name group picks a place by hand, which name order cannot keep, so
        // the group always goes manual.
        if (withinGroup) {
            switchToManualOrder(project, group, center);
        } else {
            // A tag arriving from another group keeps name order only if ordering by key gives the
            // same sequence as sorting by name. For example, a key that places Beta before Alpha
            // switches the group to manual.
            TagList byName = tags(project, group->tagIdentifiers);
            sortByName(byName);
            if (identifiersOf(orderedTags(*group).value_or(TagList {})) != identifiersOf(byName))
                switchToManualOrder(project, group, center);
        }
    }
    // Posted after any switch to manual order, so the tag reload follows the mode change.
    postTagChange(center, project, ChangeType::reload, tag);
    return move;
}

std::optional<std::string> removeTag(Quendle::Project& project, const std::shared_ptr<Quendle::Tag>& tag,
    bool notify, NotificationCenter& center)
{
    if (!holds(project, tag))
        return std::nullopt;
    // Keep the group link: the table's re-wiring would drop it, and the thumbnail check and an
    // undo still need it.
    const auto group = tag->tagGroup();
    project.modifyTagsByIdentifier([&](auto& table) { table->erase(tag->identifier); });
    tag->setTagGroup(group);
    if (const auto& groups = project.tagGroups()) {
        for (const auto& each : *groups)
            eraseFirst(each->tagIdentifiers, tag->identifier);
    }
    if (notify) {
        postTagChange(center, project, ChangeType::remove, tag);
        if (inThumbnailGroup(*tag))
            postThumbnailChange(center, project);
    }
    // The raw identifier string is returned whether or not notify asked for notifications.
    return tag->identifier.rawValue;
}

void updateScreenTags(Quendle::Project& project, const std::shared_ptr<Quendle::Screen>& screen,
    const std::vector<std::shared_ptr<Quendle::Tag>>& removing,
    const std::vector<std::shared_ptr<Quendle::Tag>>& adding, bool notify, NotificationCenter& center)
{
    const auto& screens = project.screensByIdentifier();
    // Only a screen object held in the project's screen table is changed; an equal copy is
    // ignored.
    if (!screens || std::none_of(screens->begin(), screens->end(), [&](const auto& entry) { return entry.second == screen; }))
        return;
    // Works on a copy so the screen is written once, and only if something changed.
    std::vector<Identifier> list = screen->tagIdentifiers().value_or(std::vector<Identifier> {});
    bool changed = false;
    bool thumbnails = false;
    // Removals run first, so a tag in both lists ends up present but moved to the end, and it
    // counts as a change.
    for (const auto& tag : removing) {
        if (eraseFirst(list, tag->identifier)) {
            changed = true;
            thumbnails = thumbnails || inThumbnailGroup(*tag);
        }
    }
    for (const auto& tag : adding) {
        // A tag already listed, or repeated in adding, is appended only once.
        if (std::find(list.begin(), list.end(), tag->identifier) == list.end()) {
            list.push_back(tag->identifier);
            changed = true;
            thumbnails = thumbnails || inThumbnailGroup(*tag);
        }
    }
    if (!changed)
        return;
    screen->setTagIdentifiers(std::move(list));
    if (notify)
        ModelChangeNotification::post(center, ScreenNotification::screenDidChange,
            QStringList { ScreenTagKeyPath::tagIdentifiers }, screen.get());
    // thumbnails is set only by tags actually removed or added, not by every tag passed in.
    if (thumbnails)
        updateThumbnailTagIdentifiers(project, true, center);
}

} // namespace Moxary
