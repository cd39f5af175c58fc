/*
 * Steps cyclically through the filter kinds by their enum numbers.
 */
#include "SearchFilterKind.h"

namespace Moxary {

namespace {

constexpr int kindCount = static_cast<int>(SearchFilterKind::components) + 1;

SearchFilterKind stepped(SearchFilterKind kind, int step)
{
    // Adding kindCount keeps the sum non-negative: all (0) stepped by -1 gives (0 - 1 + 6) % 6 =
    // 5, components.
    return static_cast<SearchFilterKind>((static_cast<int>(kind) + step + kindCount) % kindCount);
}

} // namespace

SearchFilterKind nextFilterKind(SearchFilterKind kind)
{
    return stepped(kind, 1);
}

SearchFilterKind previousFilterKind(SearchFilterKind kind)
{
    return stepped(kind, -1);
}

} // namespace Moxary
