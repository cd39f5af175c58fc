/*
 * Default delegate hooks that leave the view's own behaviour alone: no key is handled, nothing is
 * dragged and every drop is refused.
 */
#include "CollectionViewDelegate.h"

namespace Moxary {

bool CollectionViewDelegate::keyPressed(CollectionViewBase&, QKeyEvent*)
{
    // False lets the view go on handling the key itself.
    return false;
}

void CollectionViewDelegate::mousePressed(CollectionViewBase&, QMouseEvent*)
{ }

QMimeData* CollectionViewDelegate::mimeDataForItems(
    CollectionViewBase&, const std::vector<IndexPath>&)
{
    return nullptr;
}

Qt::DropAction CollectionViewDelegate::validateDrop(
    CollectionViewBase&, const QMimeData*, DropTarget&)
{
    return Qt::IgnoreAction;
}

bool CollectionViewDelegate::acceptDrop(
    CollectionViewBase&, const QMimeData*, const DropTarget&, Qt::DropAction)
{
    return false;
}

} // namespace Moxary
