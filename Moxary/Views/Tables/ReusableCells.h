#pragma once

#include <Moxary/Foundation/ReuseIdentifier.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewCell.h>

namespace Moxary {

// Registers and makes a collection view's cells under their class's reuse identifier, the class's
// own unqualified name:
//
//     registerReusableCell<BarrelItem>(*view);
//     auto* item = makeItem<BarrelItem>(*view, path);   // in the data source's cellForItem()
//
// A class that was never registered, or an identifier that another class took, is a programmer
// error and stops the program.
template<typename Cell>
void registerReusableCell(CollectionViewBase& view)
{
    view.registerCell(reuseIdentifier<Cell>(), [] { return new Cell; });
}

template<typename Cell>
Cell* makeItem(CollectionViewBase& view, const IndexPath& path)
{
    const QString identifier = reuseIdentifier<Cell>();
    Cell* cell = view.hasCellFactory(identifier)
        ? qobject_cast<Cell*>(view.dequeueCell(identifier, path))
        : nullptr;
    if (!cell)
        qFatal("Making item with reuseIdentifier %s failed", qPrintable(identifier));
    return cell;
}

} // namespace Moxary
