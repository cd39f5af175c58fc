/*
 * Builds sorting groups, picks which identifier section actions may use, and filters out the
 * sections hidden under collapsed ones.
 */
#include "DashboardSection.h"

#include <limits>

namespace Moxary {

std::shared_ptr<DashboardSection> DashboardSection::group(QString name, Screens screens)
{
    auto section = std::make_shared<DashboardSection>();
    section->sectionIdentifier = Quendle::Identifier::local();
    section->title = std::move(name);
    // Copied before the move below, so both lists start with the same screens.
    section->screensWithVariants = screens;
    section->screens = std::move(screens);
    return section;
}

std::optional<Quendle::Identifier> DashboardSection::actionableSectionIdentifier() const
{
    // Groups and unsaved sections carry no identifier or a local one, so actions get nothing.
    if (!kindIdentifier || kindIdentifier->isLocal())
        return std::nullopt;
    return kindIdentifier;
}

DashboardSections visibleDashboardSections(const DashboardSections& sections)
{
    DashboardSections visible;
    visible.reserve(sections.size());
    // Sections must be in tree order; levels 0 collapsed, 1, 2, 0 keep only both level-0 sections,
    // since the threshold stays 0 until a section at level 0 or above appears.
    int threshold = std::numeric_limits<int>::max();
    for (const auto& section : sections) {
        if (section->depthLevel > threshold)
            continue;
        visible.push_back(section);
        threshold = section->isCollapsed ? section->depthLevel : std::numeric_limits<int>::max();
    }
    return visible;
}

} // namespace Moxary
