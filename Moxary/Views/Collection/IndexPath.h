#pragma once

#include <QHashFunctions>

#include <compare>

namespace Moxary {

// The place of an element in a sectioned collection: a section and an item within it. Elements that
// belong to a whole section (headers, footers, collapse indicators) use item 0.
struct IndexPath
{
    int section = 0;
    int item = 0;

    auto operator<=>(const IndexPath&) const = default;
};

inline size_t qHash(const IndexPath& path, size_t seed = 0)
{
    return qHashMulti(seed, path.section, path.item);
}

} // namespace Moxary
