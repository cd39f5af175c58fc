/*
 * Draws the drop gap as a centred accent line that ignores the mouse, so that drag events reach
 * the widgets beneath.
 */
#include "DashboardCollectionViewInterItemGapIndicator.h"

#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <algorithm>

namespace Moxary {

DashboardCollectionViewInterItemGapIndicator::DashboardCollectionViewInterItemGapIndicator(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_separator = makeBox({ Colors::controlAccent(), Qt::transparent, false, 0, 1, 1 }, this);
}

void DashboardCollectionViewInterItemGapIndicator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int line = int(pt(lineWidth));
    const int inset = int(pt(verticalInset));
    // Centred horizontally; below twice the inset in height, the line shrinks to zero height
    // instead of going negative.
    m_separator->setGeometry((width() - line) / 2, inset, line, std::max(0, height() - 2 * inset));
}

} // namespace Moxary
