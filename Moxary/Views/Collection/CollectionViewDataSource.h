#pragma once

#include "IndexPath.h"

#include <QObject>

namespace Moxary {

class CollectionViewBase;
class CollectionViewCell;

// What a CollectionViewBase shows: counts, and a cell for each element the layout places. The view
// holds its data source weakly (a QPointer), so a data source may go away before the view.
//
// cellForItem() answers collectionView.dequeueCell(identifier, path) configured for the item;
// supplementaryView() does the same for headers and indicators (by default it dequeues the cell
// registered under the kind's name, or none).
class CollectionViewDataSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual int numberOfSections(const CollectionViewBase& view) const;
    virtual int numberOfItems(const CollectionViewBase& view, int section) const = 0;
    virtual CollectionViewCell* cellForItem(CollectionViewBase& view, const IndexPath& path) = 0;
    virtual CollectionViewCell* supplementaryView(
        CollectionViewBase& view, const QString& kind, const IndexPath& path);
};

} // namespace Moxary
