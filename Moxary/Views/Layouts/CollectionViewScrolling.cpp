/*
 * Scrolls a collection view so that a supplementary element's top lands just under the layout's
 * top inset plus a caller's offset. The layout is brought up to date before the element is looked
 * up, so the frame it reads is current.
 */
#include "CollectionViewScrolling.h"

#include "SectionedCollectionLayout.h"

#include <Moxary/Views/Collection/CollectionViewBase.h>

#include <QScrollBar>

#include <cmath>

namespace Moxary {

void scrollToSupplementaryElement(
    CollectionViewBase& view, const QString& kind, const IndexPath& path, qreal topOffset)
{
    CollectionViewLayout* layout = view.collectionLayout();
    if (!layout)
        return;
    // Without this, the frame could belong to an older layout pass and the scroll would land off
    // target.
    view.layoutIfNeeded();
    const auto attributes = layout->attributesForSupplementary(kind, path);
    if (!attributes)
        return;
    const auto* sectioned = dynamic_cast<const SectionedCollectionLayout*>(layout);
    const qreal offset = (sectioned ? sectioned->insets().top() : 0) + topOffset;
    // Example: header top 500, inset top 20, topOffset 10 gives 470; the scroll bar clamps values
    // outside its range.
    view.verticalScrollBar()->setValue(int(std::lround(attributes->frame.top() - offset)));
    // Lays out again so the elements now in view are placed at the new offset.
    view.layoutIfNeeded();
}

} // namespace Moxary
