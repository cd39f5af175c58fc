#pragma once

#include "HeaderViewController.h"

#include <Moxary/Foundation/SectionFrames.h>

#include <optional>
#include <vector>

namespace Moxary {

class SectionRepresenting;

// One row of the floating section list: a section, or a separator or spacer between them.
struct ElevatorRow
{
    enum class Kind { section, separator, spacer };
    Kind kind = Kind::spacer;
    // The section shown, not owned; rows are the same row when they show the same object.
    const SectionRepresenting* section = nullptr;

    int height() const;
    friend bool operator==(const ElevatorRow&, const ElevatorRow&) = default;
};

// The rows the list shows for the owner's sections in their order: spacers at both ends; when
// sorted by sections the fixed sections set off by a separator (above them in a workspace, below
// them on a dashboard); when sorted by name, a separator after the "#" group.
std::vector<ElevatorRow> makeElevatorRows(const std::vector<const SectionRepresenting*>& sections,
    const std::optional<HeaderViewController::SortingKind>& sortingKind);
int totalHeight(const std::vector<ElevatorRow>& rows);

// The geometry of the list inside its owner's view (all in points).
namespace ElevatorGeometry {

constexpr int verticalInset = 0;
constexpr int scrollViewTop = 16;
constexpr int wideWidth = 262;
constexpr int narrowWidth = 132;

// Narrow when sorted by name: the names are letters then.
int width(const std::optional<HeaderViewController::SortingKind>& sortingKind);

struct Fitting
{
    int available = 0;
    int fitting = 0;
};
// What room the owner's view leaves; zero without an owner's view.
Fitting fittingListHeight(std::optional<int> superviewHeight, int totalRowHeight);

// The scroll view's top constant when placed for the button at `topOffset`, moved up when the
// rows would run past the bottom (never above 2 points from the top).
int topForButton(int topOffset, int superviewHeight, int totalRowHeight, bool hasRows);

struct SectionPlacement
{
    int scrollViewTop = 0;
    int scrollViewHeight = 0;
    // How far the rows scroll so that the chosen row lies level with its header.
    int tableScroll = 0;
};
// Opening beside a section header whose row must start at `topOffset`.
SectionPlacement placementBesideHeader(int topOffset, int superviewHeight, int totalRowHeight);

// The section at the owner's header line `y`: the first whose header starts above it and whose
// footer starts below it, counted from the end of `sectionCount` (the frames may lack leading
// sections without frames). Nothing when none lies there.
std::optional<int> sectionIndexAt(qreal y, const std::vector<SectionFrames>& frames, int sectionCount);

} // namespace ElevatorGeometry

} // namespace Moxary
