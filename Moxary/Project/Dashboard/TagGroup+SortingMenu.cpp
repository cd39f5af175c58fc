/*
 * Turns tag groups into sort-menu entries: one per non-null group, in the given order, each titled
 * with the translated "Sort by " prefix and the group's name.
 */
#include "TagGroup+SortingMenu.h"

#include <Quendle/TagGroup.h>

#include <QCoreApplication>

namespace Moxary {

std::vector<MenuItem> sortingMenuItems(const std::vector<std::shared_ptr<Quendle::TagGroup>>& tagGroups,
    const std::shared_ptr<Quendle::TagGroup>& selectedTagGroup)
{
    std::vector<MenuItem> items;
    for (const auto& group : tagGroups) {
        // Null groups are skipped, so the menu may be shorter than the list.
        if (!group)
            continue;
        const bool selected = selectedTagGroup && selectedTagGroup->identifier == group->identifier;
        items.push_back(MenuItem::item(
            QCoreApplication::translate("Dashboard", "Sort by ") + QString::fromStdString(group->name),
            selected, true));
    }
    return items;
}

} // namespace Moxary
