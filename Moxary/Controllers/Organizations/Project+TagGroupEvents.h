#pragma once

#include <Quendle/Identifier.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>

#include <QtGlobal>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quendle {
class Project;
} // namespace Quendle

namespace Moxary {

class NotificationCenter;

using TagList = std::vector<std::shared_ptr<Quendle::Tag>>;

// The views of one group's tags. Both are absent while the group has no project or the project
// has no tag table; identifiers without a tag are skipped.
// By order key (plain character codes), tags without a key last.
std::optional<TagList> orderedTags(const Quendle::TagGroup& group);
// By name, as file browsers sort; only for a group ordered by name.
std::optional<TagList> alphabeticallyOrderedTags(const Quendle::TagGroup& group);
// Whether the group comes first among its project's groups by order key.
bool isFirst(const Quendle::TagGroup& group);
// The project's tags with these identifiers, in this order, skipping unknown ones.
TagList tags(const Quendle::Project& project, const std::vector<Quendle::Identifier>& identifiers);

// Changes how a group orders its tags. The service's keys, when given, replace the tags' keys;
// otherwise a switch to name order with `calculatingOrder` rewrites the keys to follow the names
// ("a0", "a1", ...). Posts the group's order-mode change; false when nothing was changed.
bool updateTagsOrderBy(Quendle::Project& project, const std::shared_ptr<Quendle::TagGroup>& group,
    Quendle::TagGroup::TagsOrderBy orderBy,
    const std::optional<std::vector<Quendle::Tag::Partial>>& reorderedTags, bool calculatingOrder,
    NotificationCenter& center);

// Inserts a group at `index` (appended past the end); false without a tag-group list.
bool insertTagGroup(Quendle::Project& project, const std::shared_ptr<Quendle::TagGroup>& group,
    qsizetype index, NotificationCenter& center);
// Removes this very group and drops its tags from the tag table; false when it is not listed.
bool removeTagGroup(
    Quendle::Project& project, const std::shared_ptr<Quendle::TagGroup>& group, NotificationCenter& center);

struct TagGroupChange
{
    bool changed = false;
    // The group that showed on thumbnails until this one took over.
    std::shared_ptr<Quendle::TagGroup> switchedOff;
};
// Renames a group and sets its thumbnail flag; at most one group of a project shows on thumbnails.
TagGroupChange updateTagGroup(Quendle::Project& project, const std::shared_ptr<Quendle::TagGroup>& group,
    const std::string& name, std::optional<bool> shouldShowOnThumbnails, bool notify,
    NotificationCenter& center);
bool updateTagGroupOrder(Quendle::Project& project, const std::shared_ptr<Quendle::TagGroup>& group,
    const std::string& order, NotificationCenter& center);

// Rebuilds the map from screen to the tag its thumbnail shows, from the group shown on thumbnails.
void updateThumbnailTagIdentifiers(Quendle::Project& project, bool notify, NotificationCenter& center);
// Empty until first built, and while no group shows on thumbnails.
std::unordered_map<Quendle::Identifier, Quendle::Identifier> thumbnailTagIdentifiersByScreenIdentifier(
    const Quendle::Project& project);

} // namespace Moxary
