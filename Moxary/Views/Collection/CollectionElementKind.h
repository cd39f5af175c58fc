#pragma once

#include <QString>

namespace Moxary {

// What a laid-out element of a collection view is: one of the items of the data source, a view that
// belongs to the data source but not to an item (headers, footers, indicators), or a decoration
// that the layout alone places (placeholders).
enum class CollectionElementCategory {
    item,
    supplementary,
    decoration,
};

// The names of the element kinds that the layouts, the data sources and the indicator views share.
// Each supplementary or decoration view is registered by its owner for one of these names.
namespace CollectionElementKind {

// The kind of every item; items have no other kind.
inline const QString item = QStringLiteral("CollectionElementKindItem");
inline const QString selectionRectIndicator
    = QStringLiteral("NSCollectionElementKindSelectionRectIndicator");
inline const QString draggedItemPlaceholder
    = QStringLiteral("CollectionViewLayoutDecorationElementKindDraggedItemPlaceholder");
inline const QString divideIndicatorBefore
    = QStringLiteral("CollectionViewLayoutSupplementaryElementKindDivideIndicatorBefore");
inline const QString divideIndicatorAfter
    = QStringLiteral("CollectionViewLayoutSupplementaryElementKindDivideIndicatorAfter");
inline const QString sectionCollapseIndicator
    = QStringLiteral("CollectionViewLayoutSupplementaryElementKindSectionCollapseIndicator");
inline const QString treeConnections
    = QStringLiteral("CollectionViewTreeLayoutSupplementaryElementKindConnections");
inline const QString sectionHeader
    = QStringLiteral("CollectionViewLayoutSupplementaryElementKindSectionHeader");
inline const QString sectionFooter
    = QStringLiteral("CollectionViewLayoutSupplementaryElementKindSectionFooter");

} // namespace CollectionElementKind

} // namespace Moxary
