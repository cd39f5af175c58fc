#pragma once

#include <Moxary/Views/Menus/MenuItem.h>

#include <memory>
#include <vector>

namespace Quendle {
class TagGroup;
}

namespace Moxary {

// One "Sort by <group>" entry per tag group, in order; only the entry of the selected group (by
// identifier, so two groups of one name stay apart) is marked.
std::vector<MenuItem> sortingMenuItems(const std::vector<std::shared_ptr<Quendle::TagGroup>>& tagGroups,
    const std::shared_ptr<Quendle::TagGroup>& selectedTagGroup);

} // namespace Moxary
