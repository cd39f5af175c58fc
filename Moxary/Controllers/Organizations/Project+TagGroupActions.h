#pragma once

#include "ModelActionEnvironment.h"

#include <Quendle/TagGroup.h>

#include <QtGlobal>

#include <memory>
#include <optional>
#include <string>

namespace Quendle {
class Project;
} // namespace Quendle

namespace Moxary {

// Changes of a project's tag groups on the service, applied to the loaded model first and undone
// (while the project lives) when the service refuses. An action that sends nothing returns no
// task and does not call its block.

// Adds a group (with a local identifier) at the end of the list; the service's identifier, name
// and key replace the local ones. A group that shows on thumbnails takes over from the one that did.
ActionTask createTagGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::TagGroup>& group, const ModelActionEnvironment& environment,
    ActionCompletion block);
ActionTask updateTagGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::TagGroup>& group, const std::string& name,
    std::optional<bool> shouldShowOnThumbnails, const ModelActionEnvironment& environment,
    ActionCompletion block);
// Moves a group in front of the group at `index` of the list sorted by key.
ActionTask reorderTagGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::TagGroup>& group, qsizetype index,
    const ModelActionEnvironment& environment, ActionCompletion block);
// A refused deletion brings the group back at the end of the list, with its tags.
ActionTask deleteTagGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::TagGroup>& group, const ModelActionEnvironment& environment,
    ActionCompletion block);

// Switches how a group orders its tags; the service's keys replace the ones computed here. A
// refused switch restores the mode and every key the switch rewrote.
ActionTask updateTagsOrder(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::TagGroup>& group, Quendle::TagGroup::TagsOrderBy orderBy,
    const ModelActionEnvironment& environment, ActionCompletion block);

} // namespace Moxary
