/*
 * Shows the longest leading run of items that fits, keeping room for the separator and "Show more"
 * tail except for the last item; every item after that run is hidden, and the links and "Add link"
 * items among them are recorded for the menu.
 */
#include "SectionSummaryFolding.h"

namespace Moxary::SectionSummaryFolding {

Folded fold(const std::vector<Item>& items, double width, double tailWidth)
{
    Folded folded;
    double used = 0;
    bool overflowed = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (!overflowed) {
            // The last item needs no room for the tail.
            const double room = i + 1 == items.size() ? width : width - tailWidth;
            if (used + item.width <= room) {
                used += item.width;
                folded.shownCount = i + 1;
                continue;
            }
            // Once one item fails, no later item is tried, so the shown items are always a prefix.
            // Example: widths 40, 30, 50, width 100, tail 20: 40 and 70 fit within 80, 120 exceeds
            // 100, so two show.
            overflowed = true;
        }
        if (item.kind == ItemKind::link || item.kind == ItemKind::addLink)
            folded.foldedItems.push_back(i);
    }
    if (overflowed) {
        folded.showsMore = true;
        folded.separatorBeforeShowMore
            = folded.shownCount > 0 && items[folded.shownCount - 1].kind != ItemKind::separator;
    }
    return folded;
}

} // namespace Moxary::SectionSummaryFolding
