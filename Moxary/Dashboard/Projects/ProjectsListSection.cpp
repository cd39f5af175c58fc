/*
 * Counts and collects a section's items by kind, and builds the flat date and letter sections.
 * makeLetterSections calls makeDateSection once per letter group, so both modes use the same
 * position rule and fill the same identifier-to-path map.
 */
#include "ProjectsListSection.h"

#include <algorithm>

namespace Moxary {

int ProjectsListSection::numberOfContentItems() const
{
    // Only normal items count: items normal, placeholder, normal give 2.
    return int(std::count_if(items.begin(), items.end(),
        [](const ProjectsListContent::Item& item) { return item.kind == ProjectsListContent::Item::Kind::normal; }));
}

std::vector<std::shared_ptr<Quendle::Barrel>> ProjectsListSection::barrels() const
{
    std::vector<std::shared_ptr<Quendle::Barrel>> found;
    // Items without a barrel are skipped even when their kind qualifies.
    for (const auto& item : items)
        if (item.barrel && (item.kind == ProjectsListContent::Item::Kind::normal
                               || item.kind == ProjectsListContent::Item::Kind::placeholder))
            found.push_back(item.barrel);
    return found;
}

namespace ProjectsListContent {

ProjectsListSection makeDateSection(int index, const QString& title, const Barrels& barrels,
    const SearchHighlights& highlights, bool hasFocusArea, bool canUpdateWorkspaceSections, IndexPaths& indexPaths)
{
    ProjectsListSection section;
    section.title = title;
    section.shouldPerformUpdateWorkspaceSections = canUpdateWorkspaceSections;
    // When the focus area is shown it takes the first section, so flat index 0 becomes section 1.
    const int position = index + (hasFocusArea ? 1 : 0);
    for (const auto& barrel : barrels) {
        if (!barrel)
            continue;
        // The item index is the item count before the push, so the path matches the card's slot.
        // Null barrels take no slot, and a repeated identifier keeps the later path.
        indexPaths[barrel->identifier] = IndexPath { position, int(section.items.size()) };
        section.items.push_back(cardItem(barrel, highlights));
    }
    return section;
}

std::vector<ProjectsListSection> makeLetterSections(const Barrels& barrels, bool hasFocusArea,
    bool canUpdateWorkspaceSections, IndexPaths& indexPaths, bool isSortedByName)
{
    std::vector<ProjectsListSection> sections;
    const auto groups = letterGroups(barrels, isSortedByName);
    for (std::size_t i = 0; i < groups.size(); ++i)
        sections.push_back(makeDateSection(int(i), groups[i].first, groups[i].second, {}, hasFocusArea,
            canUpdateWorkspaceSections, indexPaths));
    return sections;
}

} // namespace ProjectsListContent

} // namespace Moxary
