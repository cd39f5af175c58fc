/*
 * Builds the rows of the floating section list and works out where that list sits inside its
 * owner's view. makeElevatorRows turns the owner's sections and sorting into a row vector.
 * totalHeight sums the heights of those rows, and the ElevatorGeometry functions clamp that total
 * to the room the owner's view leaves. sectionIndexAt maps a line in the owner's content to the
 * index of the section under it.
 */
#include "ElevatorRows.h"

#include "SectionRepresenting.h"

#include <algorithm>

namespace Moxary {

// Fixed heights in points. The final return only runs for a value outside the enum.
int ElevatorRow::height() const
{
    switch (kind) {
    case Kind::section:
        return 30;
    case Kind::separator:
        return 13;
    case Kind::spacer:
        return 6;
    }
    return 0;
}

std::vector<ElevatorRow> makeElevatorRows(const std::vector<const SectionRepresenting*>& sections,
    const std::optional<HeaderViewController::SortingKind>& sortingKind)
{
    using SortingKind = HeaderViewController::SortingKind;
    // With no sorting, `kind` is empty, so none of the comparisons below match and no separators
    // are added.
    const auto kind = sortingKind ? std::optional(sortingKind->kind()) : std::nullopt;
    std::vector<ElevatorRow> rows { { ElevatorRow::Kind::spacer, nullptr } };
    const ElevatorRow separator { ElevatorRow::Kind::separator, nullptr };
    for (const SectionRepresenting* section : sections) {
        // A null entry adds no row at all.
        if (!section)
            continue;
        const bool fixed = !section->isDraggable();
        // The separator goes before each fixed workspace section, so several fixed sections in a
        // row each get their own separator.
        if (kind == SortingKind::Kind::sections && fixed && section->owner() == SectionRepresenting::Owner::workspace)
            rows.push_back(separator);
        rows.push_back({ ElevatorRow::Kind::section, section });
        if (kind == SortingKind::Kind::sections && fixed && section->owner() == SectionRepresenting::Owner::dashboard)
            rows.push_back(separator);
        // The separator goes after each section named "#".
        if (kind == SortingKind::Kind::name && section->name() == QLatin1String("#"))
            rows.push_back(separator);
    }
    rows.push_back({ ElevatorRow::Kind::spacer, nullptr });
    return rows;
}

int totalHeight(const std::vector<ElevatorRow>& rows)
{
    int total = 0;
    for (const ElevatorRow& row : rows)
        total += row.height();
    return total;
}

namespace ElevatorGeometry {

namespace {
// With verticalInset 0 this is 4 points.
constexpr int insetAllowance = 2 * (verticalInset + 2);
}

int width(const std::optional<HeaderViewController::SortingKind>& sortingKind)
{
    return sortingKind && sortingKind->kind() == HeaderViewController::SortingKind::Kind::name ? narrowWidth : wideWidth;
}

Fitting fittingListHeight(std::optional<int> superviewHeight, int totalRowHeight)
{
    if (!superviewHeight)
        return {};
    // For example, a height of 500 leaves 500 - 16 - 4 = 480. Rows of 300 then fit whole, while
    // rows of 600 are cut to 480. Too small a view makes `available` negative.
    const int available = *superviewHeight - scrollViewTop - insetAllowance;
    return { available, std::min(totalRowHeight, available) };
}

// For example, topOffset 100, height 400 and rows 300 give top = 102 and room = 294. Since room ≤
// 300, top becomes max(2, 102 - 6) = 96, and the function returns 112.
int topForButton(int topOffset, int superviewHeight, int totalRowHeight, bool hasRows)
{
    int top = topOffset + 2;
    const int room = superviewHeight - insetAllowance - top;
    if (hasRows && room <= totalRowHeight)
        top = std::max(2, top - (totalRowHeight - room));
    else if (!hasRows && room <= 0)
        top = std::max(2, top + room);
    return top + scrollViewTop;
}

SectionPlacement placementBesideHeader(int topOffset, int superviewHeight, int totalRowHeight)
{
    // When the header is below the top, the list starts at the header and is as tall as whatever
    // lies below it, capped by the rows. No scroll is needed.
    if (topOffset > 0)
        return { scrollViewTop + topOffset - 2,
            std::min(superviewHeight - (insetAllowance + topOffset + scrollViewTop), totalRowHeight), 0 };
    const int fitting = fittingListHeight(superviewHeight, totalRowHeight).fitting;
    // When the header has scrolled above the top, the list starts at the top and loses the hidden
    // part, and the rows scroll by the same amount. For example, topOffset -40 with rows 300 gives
    // a height of min(fitting, 260) and a scroll of 40.
    return { scrollViewTop - 2, std::min(fitting, totalRowHeight + topOffset), -topOffset };
}

std::optional<int> sectionIndexAt(qreal y, const std::vector<SectionFrames>& frames, int sectionCount)
{
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].headerFrame.top() <= y && y <= frames[i].footerFrame.top()) {
            // For example, 3 frames for 5 sections map frame 0 to section 2. More frames than
            // sections make the index negative, and the function then answers nothing.
            const int index = int(i) + (sectionCount - int(frames.size()));
            if (index < 0 || index >= sectionCount)
                return std::nullopt;
            return index;
        }
    }
    return std::nullopt;
}

} // namespace ElevatorGeometry

} // namespace Moxary
