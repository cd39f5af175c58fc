/*
 * Replaces a project's tag group with a pushed copy that has the same identifier. It then re-sets
 * the tag map so the tags follow the new group object, posts an update for that group, and
 * recomputes thumbnail tags when either the old or the new group shows on thumbnails.
 */
#include "Project+PushedTagGroups.h"
#include "Project+TagGroupEvents.h"
#include "ProjectTagNotifications.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Project.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>

#include <algorithm>

namespace Moxary {

bool replaceTagGroup(Quendle::Project& project,
    const std::shared_ptr<Quendle::TagGroup>& replacement, NotificationCenter& center)
{
    // A null replacement or a project without a loaded group list changes nothing.
    if (!replacement || !project.tagGroups())
        return false;
    std::shared_ptr<Quendle::TagGroup> previous;
    // Only the first group with a matching identifier is swapped. Null entries are passed over.
    project.modifyTagGroups([&](auto& groups) {
        const auto found = std::find_if(groups->begin(), groups->end(), [&](const auto& group) {
            return group && group->identifier == replacement->identifier;
        });
        if (found == groups->end())
            return;
        previous = *found;
        *found = replacement;
    });
    if (!previous)
        return false;
    // The tags follow the group object that lists them now.
    if (project.tagsByIdentifier())
        project.setTagsByIdentifier(project.tagsByIdentifier());
    // The notification names no index; the changed group is carried as a raw pointer to the
    // replacement.
    ModelChangeNotification::post(center, ProjectTagNotification::tagGroupsDidChange,
        ChangeType::update, std::nullopt,
        QVariant::fromValue(static_cast<const void*>(replacement.get())), &project);
    // The old group's flag is checked too, so a group that stops showing on thumbnails still has
    // its tags removed from them.
    if (previous->shouldShowOnThumbnails.value_or(false)
        || replacement->shouldShowOnThumbnails.value_or(false))
        updateThumbnailTagIdentifiers(project, true, center);
    return true;
}

} // namespace Moxary
