#pragma once

#include <Moxary/Views/Collection/IndexPath.h>

#include <QString>

namespace Moxary {

class CollectionViewBase;

// Scrolls a header (or any supplementary element) of a collection view to the top of the
// viewport, leaving the layout's top inset (for a sectioned layout) and `topOffset` above it.
// Nothing happens when the layout places no such element.
void scrollToSupplementaryElement(
    CollectionViewBase& view, const QString& kind, const IndexPath& path, qreal topOffset = 0);

} // namespace Moxary
