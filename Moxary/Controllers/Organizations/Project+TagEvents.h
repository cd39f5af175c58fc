#pragma once

#include <Quendle/TagGroup.h>

#include <QtGlobal>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {
class Color;
class Project;
class Screen;
class Tag;
} // namespace Quendle

namespace Moxary {

class NotificationCenter;

// Changes of a project's loaded tags. Each keeps the tag table, the groups' tag lists and the
// screens' tag lists in step and posts the tag change (and the thumbnail change where a tag of the
// group shown on thumbnails is involved). A missing table, a tag the project does not hold or an
// unchanged value changes and posts nothing.

// Adds a tag to a group. A tag without a key gets one between the group's tags at `index`; when
// none can be made nothing changes and the result is false.
bool insertTag(Quendle::Project& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::shared_ptr<Quendle::TagGroup>& group, qsizetype index, NotificationCenter& center);

struct TagRename
{
    bool changed = false;
    // In a group ordered by name: a key for the tag's new place, for the caller to store or drop.
    std::optional<std::string> orderKey;
};
// When the new place by name needs a key that cannot be made, the old name is kept.
TagRename updateTagName(Quendle::Project& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::string& name, NotificationCenter& center);
bool updateTagOrderKey(Quendle::Project& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::optional<std::string>& orderKey, NotificationCenter& center);
bool updateTagColor(Quendle::Project& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::shared_ptr<Quendle::Color>& color, NotificationCenter& center);

struct TagMove
{
    bool changed = false;
    // Name order, when the target group was ordered by name before the move.
    std::optional<Quendle::TagGroup::TagsOrderBy> previousTagsOrderBy;
};
// Moves a tag into a group with a new key. A group ordered by name whose order the move breaks
// switches to manual order.
TagMove moveTag(Quendle::Project& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::shared_ptr<Quendle::TagGroup>& group, const std::string& orderKey,
    NotificationCenter& center);

// Takes a tag out of the table and the groups; screens keep listing it. Gives the identifier
// of the removed tag.
std::optional<std::string> removeTag(Quendle::Project& project, const std::shared_ptr<Quendle::Tag>& tag,
    bool notify, NotificationCenter& center);

// Removes, then adds, tags on one screen. A change that involves the group shown on thumbnails
// rebuilds the thumbnail map with its notification, whatever `notify` says.
void updateScreenTags(Quendle::Project& project, const std::shared_ptr<Quendle::Screen>& screen,
    const std::vector<std::shared_ptr<Quendle::Tag>>& removing,
    const std::vector<std::shared_ptr<Quendle::Tag>>& adding, bool notify, NotificationCenter& center);

} // namespace Moxary
