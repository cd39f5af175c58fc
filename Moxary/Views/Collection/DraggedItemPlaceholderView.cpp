/*
 * Fills its whole rectangle with the secondary background colour and lets every mouse event pass
 * through to the widgets under it.
 */
#include "DraggedItemPlaceholderView.h"

#include <Moxary/Views/Kit/NamedColors.h>

#include <QPainter>

namespace Moxary {

DraggedItemPlaceholderView::DraggedItemPlaceholderView(QWidget* parent)
    : CollectionViewCell(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DraggedItemPlaceholderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::secondaryBackgroundColor().resolve());
}

} // namespace Moxary
