/*
 * Index arithmetic for dragging sections in the elevator list, in two modes. In table mode,
 * counting the draggable section rows above a drop row turns that row into a position among
 * draggable sections, and tableMove pairs it with the dragged section's position. In cell mode,
 * cellDropLevel clamps the nesting level, dropParent picks the parent, and cellDropIndex counts
 * the siblings under that parent that come before the target. Sections are matched by identifier,
 * and null entries are skipped.
 */
#include "ElevatorDropIndexes.h"

#include "SectionRepresenting.h"

#include <algorithm>

namespace Moxary::ElevatorDropIndexes {

namespace {

bool isDraggableSectionRow(const std::vector<ElevatorRow>& rows, int row)
{
    // Out-of-range rows, non-section rows and rows without a section all count as not draggable,
    // so callers may pass row - 1 or a past-the-end row.
    return row >= 0 && std::size_t(row) < rows.size() && rows[std::size_t(row)].kind == ElevatorRow::Kind::section
        && rows[std::size_t(row)].section && rows[std::size_t(row)].section->isDraggable();
}

std::optional<int> indexOf(const Sections& sections, const SectionRepresenting& section)
{
    const Quendle::Identifier identifier = section.identifier();
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (sections[i] && sections[i]->identifier() == identifier)
            return int(i);
    return std::nullopt;
}

// Sections before position `end` whose parent is `parent`.
int countWithParent(const Sections& sections, int end, const std::optional<Quendle::Identifier>& parent)
{
    int count = 0;
    for (int i = 0; i < end && std::size_t(i) < sections.size(); ++i)
        if (sections[std::size_t(i)] && sections[std::size_t(i)]->parentSectionIdentifier() == parent)
            ++count;
    return count;
}

} // namespace

bool isValidTableDrop(const std::vector<ElevatorRow>& rows, int row)
{
    // A gap is valid when a draggable section lies just below it or just above it.
    return isDraggableSectionRow(rows, row) || isDraggableSectionRow(rows, row - 1);
}

int numberOfDraggableSections(const std::vector<ElevatorRow>& rows, int row)
{
    int count = 0;
    for (int i = 0; i < row && std::size_t(i) < rows.size(); ++i)
        count += isDraggableSectionRow(rows, i);
    return count;
}

std::optional<TableMove> tableMove(const Sections& sections, const std::vector<ElevatorRow>& rows,
    int draggingSectionIndex, int row)
{
    int from = draggingSectionIndex;
    // A first section that cannot be dragged has no slot in the draggable order, so the dragged
    // index shifts down by one.
    if (!sections.empty() && sections.front() && !sections.front()->isDraggable())
        --from;
    const int to = numberOfDraggableSections(rows, row);
    if (from == to)
        return std::nullopt;
    // Moving down, the count above the gap includes the dragged section itself, so one is taken
    // off: from 1 with 4 draggable rows above gives to 3; moving up, from 3 to 1 stays 1.
    return TableMove { from, from < to ? to - 1 : to };
}

std::optional<int> cellDropLevel(const SectionRepresenting& dragged, const SectionRepresenting& target, int proposedLevel)
{
    constexpr int deepestLevel = 2;
    if (dragged.identifier() == target.identifier() || !target.isDraggable())
        return std::nullopt;
    if (target.parentSectionIdentifier() == dragged.identifier())
        return std::nullopt;
    // Example: over a level-1 target a proposed 3 clamps to 2; over a level-0 target a proposed 2
    // clamps to 1.
    const int level = std::clamp(proposedLevel, 0, std::min(target.level() + 1, deepestLevel));
    // A dragged section whose subsections reach childDepth 2 can only land at level 0.
    if (dragged.childDepth() + level > deepestLevel)
        return std::nullopt;
    return level;
}

std::optional<Quendle::Identifier> dropParent(const SectionRepresenting& target, int level)
{
    // A level one deeper than the target nests the section under it; any other level makes it the
    // target's sibling.
    if (level - 1 == target.level())
        return target.identifier();
    return target.parentSectionIdentifier();
}

std::optional<int> cellDropIndex(const Sections& sections, const SectionRepresenting& dragged,
    const SectionRepresenting& target, const std::optional<Quendle::Identifier>& parent, bool isBelow)
{
    const std::optional<int> targetIndex = indexOf(sections, target);
    if (parent) {
        if (!targetIndex)
            return std::nullopt;
        int index = 0;
        // A drop on the lower half of the parent row itself puts the section first, at index 0.
        if (!(target.identifier() == *parent && isBelow)) {
            const int before = countWithParent(sections, *targetIndex, parent);
            if (dragged.parentSectionIdentifier() == parent) {
                const std::optional<int> draggedIndex = indexOf(sections, dragged);
                const int k = draggedIndex ? countWithParent(sections, *draggedIndex, parent) : 0;
                // Same parent, example: siblings A, B, C; dragging C onto B gives before 1 and k
                // 2, so index 2 on the lower half and 1 on the upper half.
                index = before < k ? before + 1 : before;
            } else {
                // From another parent nothing of this parent is removed, so the slot after the
                // target is before + 1.
                index = before + 1;
            }
            if (!isBelow)
                --index;
        }
        return std::max(0, index);
    }
    if (!targetIndex)
        return std::nullopt;
    // A default first section shifts top-level indices down by one.
    const int d = !sections.empty() && sections.front() && sections.front()->isDefault() ? 1 : 0;
    const int s = countWithParent(sections, *targetIndex, target.parentSectionIdentifier());
    int w = 0;
    if (dragged.level() == target.level()) {
        const std::optional<int> draggedIndex = indexOf(sections, dragged);
        if (!draggedIndex)
            return std::nullopt;
        // When the target comes before the dragged section, one more is added.
        w = s + 1 + (*targetIndex < *draggedIndex ? 1 : 0);
    } else {
        w = s + 2;
    }
    // Upper-half drops take one less than lower-half drops and never go below zero.
    return isBelow ? w - d : std::max(w - d - 1, 0);
}

} // namespace Moxary::ElevatorDropIndexes
