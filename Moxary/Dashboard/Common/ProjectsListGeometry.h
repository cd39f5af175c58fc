#pragma once

#include <optional>

// The sizes of the workspace's projects list and of the header above it, as plain arithmetic; the
// views measure texts and hand the measures in.
namespace Moxary::ProjectsListGeometry {

// The workspace header slides away with the content for at most this much.
constexpr double maximumPushUp = 163;

struct HeaderPosition
{
    double pushUp = 0; // the header sits this far above its place
    double scrollOffset = 0; // the offset the next report compares with
};
// The header after the list reported scroll offset `y`. A personal workspace's header never moves.
HeaderPosition headerPosition(double y, const HeaderPosition& previous, bool isOrganization);

enum class SectionKind { focus, individual, grouped };

struct GroupedHeader
{
    bool hasBarrelItems = false;
    int linkCount = 0;
    bool mayEditSections = false;
    int linkLimit = 8; // from the configuration; non-positive limits fall back to 8
    bool hasDescription = false;
    bool isEditingDescription = false;
    bool isDescriptionCollapsed = true;
    // Measured by the caller: the edited text's height at the text width, and the description's
    // Markdown height at the text width less 51, whole and cut to two lines.
    double editedTextHeight = 0;
    double markdownHeight = 0;
    double markdownTwoLineHeight = 0;
};
// The text width of a grouped header for the room it has.
double groupedHeaderTextWidth(double width);
double groupedHeaderHeight(const GroupedHeader& header);

// The header of section `index`; `firstAfterFocus` is the section right after the focus area (or
// the first section without one).
double sectionHeaderHeight(SectionKind kind, bool hasFocusArea, bool isFirstAfterFocus, bool isPersonal,
    const std::optional<GroupedHeader>& grouped);

struct FocusFooter
{
    std::optional<int> storedSortingType; // 0 created, 1 last update, 2 name, 3 sections
    bool isPersonal = false;
    double visibleEmptyStateHeight = 0;
    double visibleHintHeight = 0;
};
double focusFooterHeight(const FocusFooter& footer);
double sectionFooterHeight(bool isLast, bool isCollapsed, bool hasItems);

// Where a section dragged from `from` lands when dropped on the header of section `target` (before
// it) or, with `after`, on that section's footer (after it).
int sectionDropDestination(int from, int target, bool after);

} // namespace Moxary::ProjectsListGeometry
