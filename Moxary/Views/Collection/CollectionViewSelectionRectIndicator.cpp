/*
 * Paints the selection rectangle: a 10 % fill and a 50 % border, both in the control background
 * colour, over the whole widget, and it lets every mouse event pass through.
 */
#include "CollectionViewSelectionRectIndicator.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QPainter>

namespace Moxary {

CollectionViewSelectionRectIndicator::CollectionViewSelectionRectIndicator(QWidget* parent)
    : CollectionViewCell(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CollectionViewSelectionRectIndicator::paintEvent(QPaintEvent*)
{
    // The colour references are built once; resolve() runs at each paint.
    static const ColorRef fill = Colors::controlBackgroundColor().withAlpha(0.1);
    static const ColorRef border = Colors::controlBackgroundColor().withAlpha(0.5);
    QPainter painter(this);
    painter.fillRect(rect(), fill.resolve());
    painter.setPen(QPen(border.resolve(), pt(1)));
    // The half-pixel inset keeps the stroke inside the widget instead of half of it falling
    // outside and being clipped.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace Moxary
