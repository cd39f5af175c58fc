/*
 * Defaults of a layout: no supplementary views or decorations, re-preparing on width changes only,
 * and invalidation that schedules a layout pass.
 */
#include "CollectionViewLayout.h"

#include "CollectionViewBase.h"

namespace Moxary {

CollectionViewLayout::~CollectionViewLayout() = default;

std::optional<CollectionLayoutAttributes> CollectionViewLayout::attributesForSupplementary(
    const QString&, const IndexPath&) const
{
    return std::nullopt;
}

std::optional<CollectionLayoutAttributes> CollectionViewLayout::attributesForDecoration(
    const QString&, const IndexPath&) const
{
    return std::nullopt;
}

bool CollectionViewLayout::shouldInvalidateForSizeChange(
    const QSizeF& oldSize, const QSizeF& newSize) const
{
    // Adding 1 avoids qFuzzyCompare failing at zero: 0 to 0 answers false, and 300 to 320 answers
    // true.
    return !qFuzzyCompare(oldSize.width() + 1, newSize.width() + 1);
}

void CollectionViewLayout::invalidate()
{
    m_valid = false;
    // Without a view, only the flag is cleared.
    if (m_collectionView)
        m_collectionView->setNeedsLayout();
}

} // namespace Moxary
