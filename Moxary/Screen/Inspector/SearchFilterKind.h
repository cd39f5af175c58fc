#pragma once

namespace Moxary {

// The kinds the search results can be narrowed to, in the order of the header's buttons.
enum class SearchFilterKind {
    all,
    screens,
    projects,
    sections,
    comments,
    components,
};

// The kind after or before the given one, wrapping around at both ends (Tab and Shift-Tab).
SearchFilterKind nextFilterKind(SearchFilterKind kind);
SearchFilterKind previousFilterKind(SearchFilterKind kind);

} // namespace Moxary
