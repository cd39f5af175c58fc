#pragma once

namespace Moxary::BarrelInspectorLayout {

constexpr int initialWidth = 250;
constexpr int minimumWidth = 220;
constexpr int initialMemberViewCount = 12;

// How many member avatars the column shows in its two rows at a width: 24 of margins, 30 for the
// first avatar and 36 for each further one. A collapsed column (width 0) or any width below the
// first avatar still shows one, so the count never goes to zero or below.
int memberViewCount(int width);

} // namespace Moxary::BarrelInspectorLayout
