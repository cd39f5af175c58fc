#pragma once

#include "IndexPath.h"

#include <QObject>

#include <vector>

class QKeyEvent;
class QMimeData;
class QMouseEvent;

namespace Moxary {

class CollectionViewBase;

// The owner's hooks into a CollectionViewBase's keyboard, mouse and drag-and-drop handling. Every
// hook has a default that leaves the view's own behaviour alone; the view holds its delegate
// weakly.
class CollectionViewDelegate : public QObject
{
    Q_OBJECT

public:
    // Where a drop would land: on an item, or in the gap before it. An index path one past the last
    // item of a section means after the section's last item.
    struct DropTarget
    {
        enum class Position {
            on,
            before,
        };
        IndexPath indexPath;
        Position position = Position::before;

        bool operator==(const DropTarget&) const = default;
    };

    using QObject::QObject;

    // Told of a key press before the view handles it; answering true means the owner handled it and
    // the view does nothing more with it.
    virtual bool keyPressed(CollectionViewBase& view, QKeyEvent* event);
    // Told after the view has handled a mouse press (selection, the start of a rubber band).
    virtual void mousePressed(CollectionViewBase& view, QMouseEvent* event);

    // The data to drag for these items; none (the default) means the items cannot be dragged.
    // The view takes ownership of the result.
    virtual QMimeData* mimeDataForItems(
        CollectionViewBase& view, const std::vector<IndexPath>& paths);
    // Whether data dragged over the view may drop at a target, and how; the delegate may move the
    // target (for instance from "on" to "before"). IgnoreAction (the default) refuses the drop.
    virtual Qt::DropAction validateDrop(
        CollectionViewBase& view, const QMimeData* data, DropTarget& target);
    // Performs a drop that validateDrop() allowed; answers whether it took the data.
    virtual bool acceptDrop(CollectionViewBase& view, const QMimeData* data,
        const DropTarget& target, Qt::DropAction action);
};

} // namespace Moxary
