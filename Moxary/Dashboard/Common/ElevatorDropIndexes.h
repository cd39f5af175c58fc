#pragma once

#include "ElevatorRows.h"

#include <Quendle/Identifier.h>

#include <optional>
#include <vector>

namespace Moxary {

class SectionRepresenting;

// Where a section dragged in the floating section list goes. The list only works the indices out;
// its owner moves the section.
namespace ElevatorDropIndexes {

using Sections = std::vector<const SectionRepresenting*>;

// A drop above row `row` of the table lands next to a draggable section.
bool isValidTableDrop(const std::vector<ElevatorRow>& rows, int row);

// The draggable section rows before `row`.
int numberOfDraggableSections(const std::vector<ElevatorRow>& rows, int row);

struct TableMove
{
    int from = 0;
    int to = 0;
};
// A drop above `row` of the section at `draggingSectionIndex` of `sections`: nothing to ask when
// it lands where it is, else the move among the draggable sections.
std::optional<TableMove> tableMove(const Sections& sections, const std::vector<ElevatorRow>& rows,
    int draggingSectionIndex, int row);

// The level at which a section dragged over the row of `target` would land, from the level the
// pointer proposes: none over the section itself, over a section that may not move or over a direct
// child of the dragged one; never deeper than one below the target nor than the third level; and
// none when the dragged section's subsections would then lie deeper than the third level.
std::optional<int> cellDropLevel(const SectionRepresenting& dragged, const SectionRepresenting& target, int proposedLevel);

// The parent a dragged section would get over `target` at the proposed nesting `level`.
std::optional<Quendle::Identifier> dropParent(const SectionRepresenting& target, int level);

// The index under `parent` (none: the top level) of `dragged` dropped on `target`; nothing when
// the target or the dragged section is not among `sections`.
std::optional<int> cellDropIndex(const Sections& sections, const SectionRepresenting& dragged,
    const SectionRepresenting& target, const std::optional<Quendle::Identifier>& parent, bool isBelow);

} // namespace ElevatorDropIndexes

} // namespace Moxary
