#pragma once

#include "CollectionViewCell.h"

namespace Moxary {

// A filled tile where a dragged item will land. Layouts place it as a decoration of the kind
// CollectionElementKind::draggedItemPlaceholder; owners register it for that kind:
//
//     view->registerCell(CollectionElementKind::draggedItemPlaceholder,
//         [] { return new DraggedItemPlaceholderView; });
//
// It never takes the mouse, so drops and clicks reach what lies under it.
class DraggedItemPlaceholderView : public CollectionViewCell
{
    Q_OBJECT

public:
    explicit DraggedItemPlaceholderView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Moxary
