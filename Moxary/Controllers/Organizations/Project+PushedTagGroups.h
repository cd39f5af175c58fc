#pragma once

#include <memory>

namespace Quendle {
class Project;
class TagGroup;
} // namespace Quendle

namespace Moxary {

class NotificationCenter;

// Puts `replacement` in place of the group of the project with the same identifier, keeping the
// project's tags, and announces it as a change of that group; false when the project lists no
// such group.
bool replaceTagGroup(Quendle::Project& project,
    const std::shared_ptr<Quendle::TagGroup>& replacement, NotificationCenter& center);

} // namespace Moxary
