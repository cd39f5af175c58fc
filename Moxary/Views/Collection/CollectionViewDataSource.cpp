/*
 * Defaults of a data source: one section, and supplementary views only where a factory exists.
 */
#include "CollectionViewDataSource.h"

#include "CollectionViewBase.h"

namespace Moxary {

int CollectionViewDataSource::numberOfSections(const CollectionViewBase&) const
{
    return 1;
}

CollectionViewCell* CollectionViewDataSource::supplementaryView(
    CollectionViewBase& view, const QString& kind, const IndexPath& path)
{
    // Checked first because dequeueCell() stops the program for an unregistered identifier.
    return view.hasCellFactory(kind) ? view.dequeueCell(kind, path) : nullptr;
}

} // namespace Moxary
