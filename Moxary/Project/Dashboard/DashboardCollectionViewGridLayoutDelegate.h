#pragma once

#include <Moxary/Views/Collection/IndexPath.h>

#include <vector>

namespace Moxary {

// What the screens grid's layout asks the dashboard that owns it.
class DashboardCollectionViewGridLayoutDelegate
{
public:
    virtual ~DashboardCollectionViewGridLayoutDelegate() = default;

    // The level of each grid section (the visible sections, in order).
    virtual std::vector<int> visibleSectionLevels() const = 0;
    // Whether the sorting keeps the project's own order, where sections can be collapsed.
    virtual bool keepsCustomOrder() const = 0;
    // Whether the screens being dragged may land on the thumbnail at the index path.
    virtual bool canDropOnItem(const IndexPath& path) const = 0;
};

} // namespace Moxary
