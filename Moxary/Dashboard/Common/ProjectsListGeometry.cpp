/*
 * Pure arithmetic for the projects list: how far scrolling pushes the workspace header up, section
 * header and footer heights, and where a dragged section lands. The functions share no state;
 * headerPosition carries its own in the HeaderPosition it returns, which the caller hands back
 * with the next scroll offset.
 */
#include "ProjectsListGeometry.h"

#include <algorithm>

namespace Moxary::ProjectsListGeometry {

HeaderPosition headerPosition(double y, const HeaderPosition& previous, bool isOrganization)
{
    // A personal workspace's header never moves, and the stored offset is left as it was.
    if (!isOrganization)
        return { 0, previous.scrollOffset };
    // Scrolling back up far from the top: only the offset moves, the header stays away.
    if (y < previous.scrollOffset && y > maximumPushUp)
        return { previous.pushUp, y };
    // Example: previous {pushUp 50, offset 100}, y = 130 gives 80; y = 300 gives 250, clamped to
    // 163 when scrolling down; scrolling up from {163, 200} to y = 150 gives 113.
    const double moved = y - previous.scrollOffset + previous.pushUp;
    const double pushUp = y < previous.scrollOffset ? std::max(moved, 0.0) : std::clamp(moved, 0.0, maximumPushUp);
    return { pushUp, y };
}

double groupedHeaderTextWidth(double width) { return width - 45; }

double groupedHeaderHeight(const GroupedHeader& header)
{
    // A non-positive configured limit falls back to 8.
    const int limit = header.linkLimit > 0 ? header.linkLimit : 8;
    const bool hasContentLine
        = header.hasBarrelItems || header.linkCount > 0 || (header.mayEditSections && header.linkCount < limit);
    // 103 with a line of items or links (or room to add one), 80 without.
    const double base = hasContentLine ? 103 : 80;
    if (!header.hasDescription && !header.isEditingDescription)
        return base;
    if (header.isEditingDescription)
        return base + std::max(header.editedTextHeight + 66, 137.0) + 12;
    // Each description height is at least 16, even for a negative measure.
    const double full = std::max(header.markdownHeight + 16, 16.0);
    const double twoLines = std::max(header.markdownTwoLineHeight + 16, 16.0);
    // Room for "Show more" or "Show less" only when the text is longer than two lines.
    const double toggle = full != twoLines ? 16 : 0;
    return base + (header.isDescriptionCollapsed ? twoLines : full) + toggle + 12;
}

double sectionHeaderHeight(SectionKind kind, bool hasFocusArea, bool isFirstAfterFocus, bool isPersonal,
    const std::optional<GroupedHeader>& grouped)
{
    if (kind == SectionKind::focus)
        return 12;
    // The first section after the focus area of a personal workspace gets a shorter header when
    // the focus area exists.
    if (isFirstAfterFocus && isPersonal)
        return hasFocusArea ? 48 : 60;
    if (kind == SectionKind::individual)
        return 123;
    return grouped ? groupedHeaderHeight(*grouped) : 0;
}

double focusFooterHeight(const FocusFooter& footer)
{
    double base = footer.isPersonal ? 36 : 96;
    // A stored sorting type of 3 (sections) gives 96, types 0 to 2 give 36; a missing or
    // out-of-range value keeps the personal-or-not choice.
    if (footer.storedSortingType && *footer.storedSortingType >= 0 && *footer.storedSortingType <= 3)
        base = *footer.storedSortingType == 3 ? 96 : 36;
    return base + footer.visibleEmptyStateHeight + footer.visibleHintHeight;
}

double sectionFooterHeight(bool isLast, bool isCollapsed, bool hasItems)
{
    if (isLast)
        return 18;
    return isCollapsed || !hasItems ? 0 : 18;
}

// Examples: from 1 to target 4 gives 3 before it and 4 after; from 5 to target 2 gives 2 before it
// and 3 after.
int sectionDropDestination(int from, int target, bool after)
{
    // Removing the section first shifts the later ones up by one.
    if (after)
        return from < target ? target : target + 1;
    return from < target ? target - 1 : target;
}

} // namespace Moxary::ProjectsListGeometry
