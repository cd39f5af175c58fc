#pragma once

#include "ModelActionEnvironment.h"

#include <QtGlobal>

#include <memory>
#include <string>
#include <vector>

namespace Quendle {
class Color;
class Project;
class Screen;
class Tag;
class TagGroup;
} // namespace Quendle

namespace Moxary {

// Changes of a project's tags on the service. Each applies its change to the loaded model first,
// sends one request and, when the service refuses, undoes the change (while the project lives)
// before calling the block with the error. An action that sends nothing returns no task and does
// not call its block, unless said otherwise.

// Creates a tag (with a local identifier) in a group, tagging the given screens the project
// holds once the service has stored it. A tag that cannot be added (no tag table, or no key for
// its place) is an error for the block: nothing was created.
ActionTask createTag(const std::shared_ptr<Quendle::Project>& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::shared_ptr<Quendle::TagGroup>& group, const std::vector<std::shared_ptr<Quendle::Screen>>& screens,
    const ModelActionEnvironment& environment, ActionCompletion block);
// A tag not yet stored keeps its new name locally and sends nothing.
ActionTask renameTag(const std::shared_ptr<Quendle::Project>& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::string& name, const ModelActionEnvironment& environment, ActionCompletion block);
ActionTask updateColor(const std::shared_ptr<Quendle::Project>& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::shared_ptr<Quendle::Color>& color, const ModelActionEnvironment& environment, ActionCompletion block);
// Moves a tag to `index` of the group's tags by key, as they stand before the move.
ActionTask reorderTag(const std::shared_ptr<Quendle::Project>& project, const std::shared_ptr<Quendle::Tag>& tag,
    qsizetype index, const std::shared_ptr<Quendle::TagGroup>& group, const ModelActionEnvironment& environment,
    ActionCompletion block);
ActionTask deleteTag(const std::shared_ptr<Quendle::Project>& project, const std::shared_ptr<Quendle::Tag>& tag,
    const ModelActionEnvironment& environment, ActionCompletion block);

// Puts a tag on screens; a tag of a status group replaces the screen's other status tag.
ActionTask addTagToScreens(const std::shared_ptr<Quendle::Project>& project, const std::shared_ptr<Quendle::Tag>& tag,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, const ModelActionEnvironment& environment,
    ActionCompletion block);
ActionTask removeTagFromScreens(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Tag>& tag, const std::vector<std::shared_ptr<Quendle::Screen>>& screens,
    const ModelActionEnvironment& environment, ActionCompletion block);

// Where a tag goes back into a group: its place by name in a group ordered by name, else the end.
qsizetype tagInsertionIndex(const Quendle::TagGroup& group, const Quendle::Tag& tag);

} // namespace Moxary
